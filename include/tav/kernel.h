/* The kernel: start-up and shut-down, versions, the last error, progress callbacks and critical sections.
 *
 * Start the library from one thread while no other call runs, and stop it the same way. To trace every call, put an
 * empty file "TAVAPI.!" (calls) or "TAVAPI2.!" (calls and details) into the home folder before the first call. */
#ifndef TAV_KERNEL_H
#define TAV_KERNEL_H

#include <tav/types.h>

TAV_BEGIN_C

/* ---- Start-up and shut-down ---- */

/** Starts the library; the argument is only traced. TAV_ERR_INIT when it is started already. API_INIT_WARN means that
 * it has started, but without some module: TavGetModulesInfo tells which. */
TAV_API tagTAVERR TavInit(DWORD reserved);

/** How much of the recognition manager TavInitPart starts. */
enum {
    TAV_LEVEL_NO_RECOGNITION = 0,
    TAV_LEVEL_DECOMPOSITION = 1,
    TAV_LEVEL_SPELLING = 2,
    TAV_LEVEL_ENGINES = 3,
    TAV_LEVEL_ALL = 4
};

/** Starts a subset of the library. The time-out, the parallel-recognition flag, the scanner settings and the error
 * callback are all zero afterwards, so call TavSetTimeOut before working on a page. */
TAV_API tagTAVERR TavInitPart(int level);

/** Stops the library; it can be started again. TAV_ERR_QUIT when it is not started, TAV_ERR_BUSY during recognition. */
TAV_API tagTAVERR TavQuit(void);

/** Stops what TavInitPart started. */
TAV_API tagTAVERR TavQuitPart(void);

/* ---- Versions and modules ---- */

enum { TAV_VERSION = 1270 /**< Version 12.70. */ };

TAV_API int TavGetVersion(void);

/** Stores the version number and returns the date and time of the build. */
TAV_API const char* TavGetIntVer(int* version);

typedef struct TAV_MODULE_INFO {
    int32_t version;  /**< Positive when the module is loaded, -1 when its load failed, 0 when it is not loaded. */
    tagTAVERR status; /**< The result of its load. */
} TAV_MODULE_INFO;

/** Entries of the module table. The others belong to the recognition engines. */
enum {
    TAV_MODULE_LIBRARY = 0,
    TAV_MODULE_DECOMPOSITION = 7,
    TAV_MODULE_CHARACTER_TABLES = 8,
    TAV_MODULE_CHARACTER_SETS = 9,
    TAV_MODULE_SCANNER = 13,
    TAV_MODULE_COUNT = 24
};

/** The module table, which stays the library's, and its length. */
TAV_API tagTAVERR TavGetModulesInfo(TAV_MODULE_INFO** table, int* count);

/** The folder of the library's file, where modules and data files lie, with a trailing "/". TAV_ERR_ARGUMENT for a null
 * buffer; TAV_ERR_MODULE_NOT_LOADED, with the buffer emptied, when the folder cannot be had or does not fit. */
TAV_API tagTAVERR TavGetHomePath(char* buffer, int size);

/** Whether a recognition module stays loaded between pages. */
TAV_API tagTAVERR TavSetRMResident(int module, int resident);
TAV_API tagTAVERR TavGetRMResident(int module, int* resident);

/** Sets the knowledge-base parameter of the second handwriting engine. */
TAV_API tagTAVERR TavSetIcr2LoadKnowledgeBaseParam(int parameter);

/** Accepts and ignores both values. */
TAV_API tagTAVERR TavSetOcrPriority(int first, int second);

/** Shifts the zones of an image, taken as a template, onto the text of its page. */
TAV_API tagTAVERR TavImgAutoZonePosition(HIMG image);

/* ---- The last error: one record for the whole process ---- */

/** Records an error and returns `code`. The text is cut to 509 characters; null keeps the previous text. */
TAV_API tagTAVERR TavSetError(tagTAVERR code, int value, const char* text);

/** Returns the last recorded code, with its extra value and its text; either may be null. A text that fills the buffer
 * is not terminated. */
TAV_API tagTAVERR TavGetLastError(int* value, char* text, int size);

/* ---- Progress ---- */

/** Sets the progress callback of the calling thread, and of threads that first use the library later. Null: none. */
TAV_API tagTAVERR TavSetCBProgMon(LPCALLBACKFN callback);
TAV_API tagTAVERR TavGetCallback(LPCALLBACKFN* callback);

/** The same for a second callback, which is called after the first and whose answer wins unless it is TAV_OK. */
TAV_API tagTAVERR TavSetCallback2(LPCALLBACKFN2 callback, void* context);
TAV_API tagTAVERR TavGetCallback2(LPCALLBACKFN2* callback, void** context);

/** Hands a progress report to the client's callbacks and takes the time spent there out of the statistics. */
TAV_API tagTAVERR apicallback(tagPROGRESSMONITOR* progress);

/* ---- Critical sections ---- */

/** The process-wide critical sections that the library takes. The other indexes are free for modules. */
enum {
    TAV_SECTION_BITMAPS = 0,     /**< Bitmap memory, lock counts and packing. */
    TAV_SECTION_IMAGE_FILES = 1, /**< Image loading, and single-file sessions from open to close. */
    TAV_SECTION_PAGE_HEADER = 3, /**< Reading of image-file headers, and PDF rasterising. */
    TAV_SECTION_COUNT = 11
};

/** Sections are recursive. While the library is not started, entering one does nothing. */
TAV_API tagTAVERR TavEnterCriticalSection(int index);
TAV_API tagTAVERR TavLeaveCriticalSection(int index);

/** The millisecond clock of the diagnostics. */
TAV_API DWORD TavGetTimeMSec(void);

TAV_END_C

#endif
