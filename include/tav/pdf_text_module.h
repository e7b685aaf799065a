/* What the PDF text module "pdread.dll" exports. Results other than TAV_OK reach the client unchanged.
 *
 * Threads call it side by side, each with a document of its own. Pages count from 0. Boxes are in pixels of the page as
 * the rasteriser (<tav/pdf_raster_module.hpp>) draws it. */
#ifndef TAV_PDF_TEXT_MODULE_H
#define TAV_PDF_TEXT_MODULE_H

#include <tav/pdf.h>

TAV_BEGIN_C

typedef void* HPDFDOCUMENT;

/** The resolution at which pages are rasterised. */
enum { PDF_RASTER_DPI = 300 };

TAV_API tagTAVERR PdInit(void);
/** Also closes the documents that are still open. */
TAV_API tagTAVERR PdQuit(void);

/** Must exist, but the library does not call it. */
TAV_API tagTAVERR PdIsPDF(const char* path);
/** The password, where one is needed, is the thread's. `textAvailable` is 0 when the text may not be taken. */
TAV_API tagTAVERR PdGetPageCount(const char* path, int32_t* count, BYTE* tagged, BYTE* textAvailable);
/** 0 when the document is not encrypted. */
TAV_API tagTAVERR PdGetEncLevel(const char* path, int32_t* level);
/** TAV_ERR_IMF_UNSUPPORTED when the document opens, but its text may not be taken. */
TAV_API tagTAVERR PdTryPas(const char* path, const char* password);

TAV_API tagTAVERR PdOpen(const char* path, const char* password, HPDFDOCUMENT* document);
TAV_API tagTAVERR PdClose(HPDFDOCUMENT document);

/* The arrays of the next three stay the module's, and are valid until the next call for the document. */

/** A letter with a `doubt` of 0 has its internal code; any other is decoded from the PDF's own code. */
TAV_API tagTAVERR PdGetLetters(HPDFDOCUMENT document, int page, const tagLETTER** letters, int* count);
TAV_API tagTAVERR PdGetTags(HPDFDOCUMENT document, int page, const PDF_TAG** tags, int* count);
TAV_API tagTAVERR PdGetBitmaps(HPDFDOCUMENT document, int page, const PDF_BITMAP** bitmaps, int* count);

/** The caller owns the array, which comes from the diagnostics allocator. */
TAV_API tagTAVERR PdGetFonts(HPDFDOCUMENT document, PDF_FONT** fonts, int* count, BYTE* usesForeignFont);

/** The value of `match` that tells the rasteriser to choose a substitute itself. */
enum { PDF_FONT_MATCH_NONE = 1 };

/** The file of an installed font to draw `fontName` with. `style` has TT_STYLE_ bits (<tav/truetype.hpp>). */
TAV_API tagTAVERR PdGetMatchedFontFile(HPDFDOCUMENT document, const char* fontName, char* file, int fileSize, int style,
                                       int32_t* match);

TAV_END_C

#endif
