/* What the module "JWMAXAPI.DLL" exports, through which MAX files (they begin with "ViG") are read and written. It is
 * not part of the toolkit: without one in the home folder, these files give TAV_ERR_IMF_UNSUPPORTED.
 *
 * Pages count from 1. Bilevel pages have 1 for black, gray ones 0 for black; colour pixels are blue, green, red. */
#ifndef TAV_MAX_MODULE_H
#define TAV_MAX_MODULE_H

#include <tav/types.h>

TAV_BEGIN_C

/** An open file or page. */
typedef intptr_t MAXAPI_HANDLE;
enum { MAXAPI_NO_HANDLE = -1 };

#define MAXAPI_ACCESS_READ 0x80000000u
#define MAXAPI_ACCESS_WRITE 0x40000000u

/** Colour types. The library writes colour pages as MAXAPI_COLOR_FULL. */
enum { MAXAPI_COLOR_BILEVEL = 1, MAXAPI_COLOR_GRAY = 2, MAXAPI_COLOR_REDUCED = 3, MAXAPI_COLOR_FULL = 4 };

/* The library puts its size at the start of each record and clears the rest. */

typedef struct MAXAPI_OPEN_INFO {
    DWORD size;
    DWORD reserved[3];
} MAXAPI_OPEN_INFO;

typedef struct MAXAPI_FILE_INFO {
    DWORD size;
    DWORD reserved1[2];
    int32_t pageCount;
    DWORD reserved2[6];
} MAXAPI_FILE_INFO;

typedef struct MAXAPI_PAGE_INFO {
    DWORD size;
    DWORD reserved1[3];
    int32_t width;
    int32_t height;
    int32_t dpi;
    int32_t colorType;
    DWORD reserved2[5];
} MAXAPI_PAGE_INFO;

TAV_API MAXAPI_HANDLE MAXAPI_FileOpen(const char* path, DWORD access, MAXAPI_OPEN_INFO* info);
TAV_API MAXAPI_HANDLE MAXAPI_FileCreate(const char* path);
TAV_API BOOL MAXAPI_FileClose(MAXAPI_HANDLE file);
TAV_API BOOL MAXAPI_FileGetInfo(MAXAPI_HANDLE file, MAXAPI_FILE_INFO* info);

TAV_API MAXAPI_HANDLE MAXAPI_PageOpen(MAXAPI_HANDLE file, int page, int reserved);
TAV_API MAXAPI_HANDLE MAXAPI_PageAddToFile(MAXAPI_HANDLE file, int page, int quality, int width, int height, int dpi,
                                           int colorType);
TAV_API BOOL MAXAPI_PageClose(MAXAPI_HANDLE page);
TAV_API BOOL MAXAPI_PageGetInfo(MAXAPI_HANDLE page, MAXAPI_PAGE_INFO* info);

/** The area is always one whole line. Its size is given in bytes, padding included, for reading, and in bits for
 * writing. */
TAV_API BOOL MAXAPI_PageReadImage(MAXAPI_HANDLE page, int reserved, const RECT* area, BYTE* line, int bytes);
TAV_API BOOL MAXAPI_PageWriteToImage(MAXAPI_HANDLE page, int reserved, const RECT* area, const BYTE* line, int bits);

TAV_END_C

#endif
