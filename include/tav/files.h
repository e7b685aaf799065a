/* The file layer, through which the library reads and writes every file.
 *
 * A path that begins with "*" names a memory file:
 *   "*name"          is made by opening it in a creating mode, and keeps its data, also when closed, until TavRemove or
 *                    the library's shut-down;
 *   "*ADDRESS,SIZE"  (decimal), opened with TAV_OPEN_READ, is a block that the client lends until it closes the file.
 *                    Without ",SIZE" reads are not bounded, its size is 0, and the file lasts until TavRemove; an
 *                    image in it is read as far as its own bytes say, from its first 8, which begin to tell its
 *                    format. A format that cannot say where it ends is refused with that cause.
 * All other files go through the file-manager module "qvfman.dll" when the home folder has it. Without it, 49 files can
 * be open at once. Threads may use different handles at the same time. */
#ifndef TAV_FILES_H
#define TAV_FILES_H

#include <tav/types.h>

TAV_BEGIN_C

/** An open file. 0 is never a handle. */
typedef uint32_t HTAVFILE;

/** Open modes. */
enum {
    TAV_OPEN_READ = 2,            /**< Reads an existing file. */
    TAV_OPEN_WRITE = 5,           /**< Writes a file, which is created or emptied. */
    TAV_OPEN_UPDATE = 6,          /**< Reads and writes an existing file. */
    TAV_OPEN_UPDATE_OR_CREATE = 7 /**< Reads and writes a file, which is created when missing but never emptied. */
};

/** Origins of TavSeek. */
enum { TAV_SEEK_START = 0, TAV_SEEK_CURRENT = 1, TAV_SEEK_END = 2 };

/** The room that a buffer for a found name must have. */
enum { TAV_MAX_PATH = 260 };

/** Opens a file. A failure is recorded with the path as its text. */
TAV_API tagTAVERR TavOpen(const char* path, int mode, HTAVFILE* file);

/** Opens a view on an open file that begins at `offset` and has the file's access and a position of its own.
 * TAV_ERR_MODULE_NOT_LOADED without the file-manager module. */
TAV_API tagTAVERR TavOpenAtOffset(HTAVFILE file, LONG offset, HTAVFILE* view);

/** Reads up to `size` bytes. At the end of the file `count` (may be null) falls short, which is no error. */
TAV_API tagTAVERR TavRead(HTAVFILE file, void* buffer, UINT size, UINT* count);

/** Writes `size` bytes, or gives TAV_ERR_DISK_FULL or TAV_ERR_FILE_WRITE. `count` may be null. */
TAV_API tagTAVERR TavWrite(HTAVFILE file, const void* data, UINT size, UINT* count);

/** Writes a text without its terminator. */
TAV_API tagTAVERR TavWriteString(HTAVFILE file, const char* text);

/** Moves the position. It may go past the end: a write there fills the gap with zeros. */
TAV_API tagTAVERR TavSeek(HTAVFILE file, LONG offset, int origin);
TAV_API tagTAVERR TavTell(HTAVFILE file, DWORD* position);
TAV_API tagTAVERR TavGetFileSize(HTAVFILE file, DWORD* size);

/** Whether the position equals the size. */
TAV_API BOOL TavEOF(HTAVFILE file);

TAV_API tagTAVERR TavClose(HTAVFILE file);

/** Deletes a memory file, a file, or all files that match a name with "*" or "?". Failures are ignored. */
TAV_API tagTAVERR TavRemove(const char* path);

/** Tests of TavAccess; they can be combined. */
enum { TAV_ACCESS_EXISTS = 0, TAV_ACCESS_WRITE = 2, TAV_ACCESS_READ = 4 };

/** Tests the access that `modeAndResult` names to a file on disk, and replaces it with 0 (granted) or -1. */
TAV_API tagTAVERR TavAccess(const char* path, int* modeAndResult);

/** Starts a search for the files that match a pattern, whose last component may hold "*" and "?" and is matched without
 * regard to case. Names come sorted and without their folder. TAV_ERR_NO_MORE_FILES when nothing matches. */
TAV_API tagTAVERR TavFindFirst(const char* pattern, int* search, char name[TAV_MAX_PATH]);
TAV_API tagTAVERR TavFindNext(int search, char name[TAV_MAX_PATH]);
TAV_API tagTAVERR TavFindClose(int search);

/** The data of a memory file, valid until it is written or removed. TAV_ERR_FILE_ACCESS when there is no such file. */
TAV_API tagTAVERR TavGetMemFilePtr(const char* name, void** address, DWORD* size);

/** Hands page numbers to the file-manager module. TAV_ERR_NOT_AVAILABLE without one that takes them. */
TAV_API tagTAVERR TavSetPagesToSaveArray(const int* pages);

/** Turns the image name stored in an open file into the name to load, of at most `size` characters. */
TAV_API tagTAVERR TavUpdateImageFilename(HTAVFILE file, const char* storedName, char* buffer, int size);

/** Asked, with the argument 0, after an open or a write has failed. TAV_RETRY tries again; all else gives up. */
typedef int (*TAV_ERROR_CALLBACK)(int reserved);
enum { TAV_RETRY = 1 };

TAV_API tagTAVERR TavSetErrorCallback(TAV_ERROR_CALLBACK callback);
TAV_API tagTAVERR TavGetErrorCallback(TAV_ERROR_CALLBACK* callback);

/** The temporary folder with a trailing "/": that of TEMP, else of TMP, else a private folder of the user. It is cut to
 * fit the buffer; TAV_ERR_ARGUMENT for a size of 4 or less. */
TAV_API tagTAVERR TavGetTmpPath(char* buffer, int size);

/** Creates an empty file, private to the user, named folder + prefix + the first free number + extension. A null folder
 * is the temporary folder. TAV_ERR_FILE_OPEN when none can be made, TAV_ERR_ARGUMENT when its name does not fit. */
TAV_API tagTAVERR TavGetTmpFileName(const char* folder, const char* prefix, const char* extension, char* buffer,
                                    int size);

/** Deletes this process's temporary font files, and lists those that will not go. Runs when the process ends. */
TAV_API tagTAVERR TavDelTempFontFiles(void);

/** Deletes the temporary font files that earlier processes have listed. Runs when the library is loaded. */
TAV_API tagTAVERR TavDelFilesFromList(void);

TAV_END_C

#ifdef __cplusplus
/// The data of the memory file behind a handle. TAV_ERR_FILE_ACCESS for any other file.
TAV_API tagTAVERR TavGetMemFilePtr(HTAVFILE file, void** address, DWORD* size);
#endif

#endif
