/* What a PDF file has besides its pixels: passwords, and for each page an information block with its text layer.
 *
 * Pages are loaded like those of any image file (<tav/imagefile.h>). A file counts as PDF when it begins with
 * "%PDF-1."; the functions that take a path answer TAV_OK for any other file and do nothing. Each thread has its own
 * password and keeps one document open between calls. */
#ifndef TAV_PDF_H
#define TAV_PDF_H

#include <tav/files.h>
#include <tav/letter.h>

/** The information block of one page. */
typedef struct PDFINFO PDFINFO;

/** The bits of a block's attribute word. The others are free for clients. */
enum {
    PDF_ATTRIB_NO_TEXT = 0x01,      /**< The page has no text layer, or it may not be read. */
    PDF_ATTRIB_FOREIGN_FONT = 0x02, /**< The document uses a font that it does not embed. */
    PDF_ATTRIB_SUSPECT_TEXT = 0x04, /**< Recognition has found that part of the text layer does not read as words. */
    PDF_ATTRIB_TAGGED = 0x10        /**< The document has a structure tree. */
};

/** The bits of ImfGetInfoFromLastFile. */
enum {
    PDF_FILE_TEXT_LOCKED = 0x01, /**< The document does not allow its text to be taken. */
    PDF_FILE_COUNTED = 0x02      /**< The file is a PDF file. */
};

/* The next three records are filled by the PDF text module, and side files hold them as they stand. */

/** An element of the document's structure. 40 bytes. */
typedef struct PDF_TAG {
    char name[16];
    RECT box;
    int32_t firstLetter;
    int32_t letterCount;
} PDF_TAG;

/** A picture on the page. 36 bytes. */
typedef struct PDF_BITMAP {
    RECT box;
    SIZE size; /**< In its own pixels. */
    SIZE dpi;
    int32_t bitsPerPixel;
} PDF_BITMAP;

/** Bits of PDF_FONT::flags. */
enum { PDF_FONT_EMBEDDED = 0x01, PDF_FONT_SUBSET = 0x02 };

/** A font of the document. 88 bytes. */
typedef struct PDF_FONT {
    char name[84];
    DWORD flags;
} PDF_FONT;

TAV_BEGIN_C

/** Non-zero has the object engine rasterise pages in gray instead of colour. */
TAV_API extern BYTE pdf_load_grey;

/* Documents. */

/** 0 for a document that is not encrypted. */
TAV_API tagTAVERR ImfGetPDFEncLevel(const char* path, int* level);
/** Makes a password of at most 511 characters the thread's, if it opens the document. */
TAV_API tagTAVERR ImfSetPas(const char* path, const char* password);
/** Whether the PDF file whose pages the thread has counted last is tagged. */
TAV_API tagTAVERR ImfIsPdfTagged(const char* path, BYTE* tagged);
/** Closes the document that the thread keeps open. */
TAV_API tagTAVERR ImfCloseSamePDF(void);

/* Information blocks. */

/** Builds the block of a page, counted from 0. It has rectangles only when this thread has just loaded that page.
 *  `*info` is null for other files, and when PDF pages are loaded as images. */
TAV_API tagTAVERR ImfGetPdfInfo(const char* path, int page, PDFINFO** info);
/** Null is accepted. */
TAV_API tagTAVERR ImfFreePdfInfo(PDFINFO* info);

/* The arrays stay the block's, and either result pointer may be null. A null block gives TAV_ERR_POINTER.
 * Boxes are in pixels of the rasterised page. */

TAV_API tagTAVERR ImfGetTextFromPdfInfo(PDFINFO* info, tagLETTER** letters, int* count);
TAV_API tagTAVERR ImfGetTagsFromPdfInfo(PDFINFO* info, PDF_TAG** tags, int* count);
TAV_API tagTAVERR ImfGetBitmapsFromPdfInfo(PDFINFO* info, PDF_BITMAP** bitmaps, int* count);
/** The fonts of the whole document. */
TAV_API tagTAVERR ImfGetFontsFromPdfInfo(PDFINFO* info, PDF_FONT** fonts, int* count);
/** Where text was drawn. */
TAV_API tagTAVERR ImfGetRectsFromPdfInfo(PDFINFO* info, RECT** rects, int* count);
TAV_API tagTAVERR ImfGetAttribsFromPdfInfo(PDFINFO* info, DWORD* attributes);
TAV_API tagTAVERR ImfSetAttribsToPdfInfo(PDFINFO* info, DWORD attributes);

/* Side files. They hold letters, tags, fonts and bitmaps, but neither rectangles nor attributes. A null block is saved
 * as nothing. `*info` is written only on success; a file that ends early gives TAV_ERR_FILE_READ. */

TAV_API tagTAVERR ImfSavePdfInfoFile(const char* path, PDFINFO* info);
TAV_API tagTAVERR ImfLoadPdfInfoFile(const char* path, PDFINFO** info);
/** The same at the position of an open file, which is left behind the block. */
TAV_API tagTAVERR ImfSavePdfInfo(HTAVFILE file, PDFINFO* info);
TAV_API tagTAVERR ImfLoadPdfInfo(HTAVFILE file, PDFINFO** info);
/** Reads the older form: a count and that many letters. */
TAV_API tagTAVERR ImfLoadPdfInfo_12(HTAVFILE file, PDFINFO** info);

TAV_END_C

#endif
