/* Reading and writing image files: whole pages, single lines, and the editing of multi-page TIFF files.
 *
 * Pages are numbered from 0. Two engines serve these functions. The object engine, which is the default, can have
 * many files open on many threads. The single-file engine has one file open at a time, and other threads wait for
 * it; it alone works on raw file descriptors, and a function that takes one (its name ends in H) selects that
 * engine for the whole process. The functions ending in Ex take a handle of the file layer. */
#ifndef TAV_IMAGEFILE_H
#define TAV_IMAGEFILE_H

#include <tav/image_types.h>
#include <tav/imagefile_types.h>

TAV_BEGIN_C

/* Start-up and settings. */

/** The object engine refuses to load wider or taller pages with TAV_ERR_IMG_TOO_LARGE. 0 is no limit. */
TAV_API extern UINT size_limit_x;
TAV_API extern UINT size_limit_y;

/** Called by TavInit and TavQuit. */
TAV_API tagTAVERR ImfInit(void);
TAV_API tagTAVERR ImfQuit(void);
TAV_API int ImfGetVer(void);

/** True selects the object engine, false the single-file engine. Open files stay with their engine. */
TAV_API void ImfSetImfMode(BOOL objectEngine);
/** 0 refuses LZW-compressed TIFF and GIF with TAV_ERR_IMF_UNSUPPORTED. */
TAV_API tagTAVERR ImfEL(int lzwEnabled);
/** The calling thread's JPEG quality: 0 to 100, or -1 to let the format decide. */
TAV_API tagTAVERR ImfSetJPGQuality(int quality);
TAV_API tagTAVERR ImfGetJPGQuality(int* quality);
/** 0 reads the pixels of 4- and 8-bit BMP files as gray levels. */
TAV_API tagTAVERR ImfEnableBMPPalette(int enable);
TAV_API tagTAVERR ImfIsBMPPaletteEnabled(int* enabled);

/** The name of a format, or "NONAME". A text that fills the buffer has no terminator. */
TAV_API tagTAVERR ImfGetFormatinfo(IMF_FORMAT format, int size, char* buffer);
/** Whether a file of the format can take further pages. */
TAV_API tagTAVERR ImfGetAppendMode(IMF_FORMAT format, int* canAppend);
/** The bits per pixel that the image must have to be saved in the format; 0 when the format cannot be written. */
TAV_API tagTAVERR ImfMatchFileformat(HIMG image, IMF_FORMAT format, WORD* bitsPerPixel);

/** The description of the last TIFF page read that had one. A text that fills the buffer has no terminator. */
TAV_API tagTAVERR ImfGetImageDescription(char* buffer, int size);
/** The description of the TIFF pages written from now on; null or empty for none. */
TAV_API tagTAVERR ImfSetImageDescription(const char* text);

/* Line by line. */

/** Opens a file. With IMF_READ, `type` is an IMF_FILETYPE; with IMF_WRITE, an IMF_FORMAT. */
TAV_API tagTAVERR ImfStart(const char* path, int mode, HIMF* file, int type);
TAV_API tagTAVERR ImfEnd(HIMF file);
/** An IMF_FILETYPE. */
TAV_API tagTAVERR ImfGetFileType(HIMF file, int* type);

/** Makes a page the current one and gives its geometry. */
TAV_API tagTAVERR ImfLoadHeader(HIMF file, int page, tagIMAGE* header);
TAV_API tagTAVERR ImfLoadHeaderTmp(HIMF* file, int page, tagIMAGE* header);
TAV_API tagTAVERR ImfIsPalette(HIMF file, int* hasPalette);
/** One red, green, blue triple for each value of the page's depth; nothing when the page has no palette. */
TAV_API tagTAVERR ImfGetPalette(HIMF file, BYTE* palette);
/** The IMF_ATTRIB bits, which tell the order and form in which ImfLoadLine delivers the lines. */
TAV_API tagTAVERR ImfGetImageAttrib(HIMF file, int* attributes);
/** The next line. Black is 1 in 1-bit pages and 0 in gray pages. A line of damaged data comes with an error. The
 *  object engine answers TAV_ERR_IMF_CODEC with a white line and may be asked for the lines after it; the single-file
 *  engine gives the format's code with a line of zero samples. */
TAV_API tagTAVERR ImfLoadLine(HIMF file, BYTE* line);
/** Goes to a line, counted as ImfLoadLine delivers them. Some formats cannot go back. Damaged lines on the way give
 *  the first one's error; the object engine reads past them, and stands at the line all the same. */
TAV_API tagTAVERR ImfSeekToLine(HIMF file, int line);
/** The whole page, in a buffer of the diagnostics allocator: 1-bit pages top-down, deeper pages bottom-up. Damaged
 *  data give no buffer; a page whose data are too short for its lines is refused with TAV_ERR_IMF_READ before one is
 *  made. */
TAV_API tagTAVERR ImfLoadBody(HIMF file, BYTE** body);

/** Begins a page. Without `append` the file must be empty. `value` is the photometric tag of a 1-bit TIFF page. */
TAV_API tagTAVERR ImfSaveHeader(HIMF file, const tagIMAGE* header, int append, IMF_FORMAT format, int value);
/** The next `count` lines. For TIFF, BMP, PCX and DCX, lines deeper than 1 bit lie bottom-up in the buffer. */
TAV_API tagTAVERR ImfSaveLines(HIMF file, const tagIMAGE* header, const BYTE* lines, int count, IMF_FORMAT format);
TAV_API tagTAVERR ImfSaveEnd(HIMF file, const tagIMAGE* header, IMF_FORMAT format);

/* Whole pages. They are converted by the calling thread's conversion settings. When the data are damaged or end
 * early, the error comes with an image, which the caller frees like any other, and which is how a caller has what could
 * be read: in the object engine the whole page, its damaged lines white; in the single-file engine the lines before the
 * damage. A page whose data are too short for its lines ever to be whole is refused with TAV_ERR_IMF_READ before any
 * bitmap is made for it. */

/** Loads the page named by the thread's image file name and page, and moves on to the next page or to -1. */
TAV_API tagTAVERR ImfLoad(HIMG* image);
TAV_API tagTAVERR ImfLoadPage(const char* path, int page, HIMG* image);
TAV_API tagTAVERR ImfLoadPageH(int descriptor, int page, HIMG* image);
/** Loads page 0. */
TAV_API tagTAVERR ImfLoadEx(DWORD handle, HIMG* image);
/** Loads the part of a page that lies inside the rectangle. */
TAV_API tagTAVERR ImfLoadPageRect(const char* path, int page, const RECT* rect, HIMG* image);

TAV_API tagTAVERR ImfGetPageCount(const char* path, int* count);
TAV_API tagTAVERR ImfGetPageCountH(int descriptor, int* count);
TAV_API tagTAVERR ImfGetPageInfo(const char* path, int page, IMG_INFO* info, IMF_FORMAT* format);
TAV_API tagTAVERR ImfGetPageInfoH(int descriptor, int page, IMG_INFO* info, IMF_FORMAT* format);
/** Page 0 of an image file, or the first image in a "KX01" container. */
TAV_API tagTAVERR ImfGetPageInfoEx(DWORD handle, IMG_INFO* info, IMF_FORMAT* format);
/** What the thread's last ImfGetPageCount found out about a PDF file; 0 for other files. */
TAV_API tagTAVERR ImfGetInfoFromLastFile(int* info);

/** Saves an image as a page. Its depth must fit the format (see ImfMatchFileformat). A file is never overwritten:
 *  without `append` it must be missing or empty. A failed save leaves the file with the pages that it had. */
TAV_API tagTAVERR ImfSave(const char* path, IMF_FORMAT format, HIMG image, BOOL append);
TAV_API tagTAVERR ImfSaveRect(const char* path, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append);
/** Saves a copy of the depth that the format needs. */
TAV_API tagTAVERR ImfForceSave(const char* path, IMF_FORMAT format, HIMG image, BOOL append);
TAV_API tagTAVERR ImfSaveH(int descriptor, IMF_FORMAT format, HIMG image, BOOL append);
TAV_API tagTAVERR ImfSaveRectH(int descriptor, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append);
TAV_API tagTAVERR ImfSaveEx(DWORD handle, IMF_FORMAT format, HIMG image, BOOL append);
/** Saves into a file that ImfStart opened for writing. `rect` may be null. */
TAV_API tagTAVERR SaveRect(HIMF file, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append);

/* Editing TIFF files. Pages are copied without being decoded; LZW pages cannot be copied. */

/** `format` is FF_UNCHANGED or the page's own. */
TAV_API tagTAVERR ImfAppendPage(const char* path, IMF_FORMAT format, const char* sourcePath, int sourcePage);
/** A position beyond the file leaves the new page last. */
TAV_API tagTAVERR ImfInsertPage(HIMG image, IMF_FORMAT format, const char* path, int position);
TAV_API tagTAVERR ImfInsertPageCopy(const char* path, int position, const char* sourcePath, int sourcePage);
/** The page's data stay in the file until it is packed. */
TAV_API tagTAVERR ImfDeletePage(const char* path, int page);
TAV_API tagTAVERR ImfUpdatePage(HIMG image, IMF_FORMAT format, const char* path, int page);
TAV_API tagTAVERR ImfUpdatePageCopy(const char* path, int page, const char* sourcePath, int sourcePage);
/** Rewrites a file without the data of deleted pages. A file without pages is removed. */
TAV_API tagTAVERR ImfPackFile(const char* path);

/* Many pages into one PDF file. */

/** `format` must be FF_PDF. A file of that name is replaced only when the batch is closed with success. */
TAV_API tagTAVERR ImfBatchSaveOpen(const char* path, IMF_FORMAT format, void** batch);
/** `format` is FF_PDF or FF_UNCHANGED. */
TAV_API tagTAVERR ImfBatchSave(HIMG image, void* batch, IMF_FORMAT format);
TAV_API tagTAVERR ImfBatchSaveClose(void* batch);

TAV_END_C

#endif
