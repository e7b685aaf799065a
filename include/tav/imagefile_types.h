/* The codes and records of the image-file functions. */
#ifndef TAV_IMAGEFILE_TYPES_H
#define TAV_IMAGEFILE_TYPES_H

#include <tav/types.h>

/** A file format together with its compression. */
typedef enum IMF_FORMAT TAV_ENUM_BASE {
    FF_TIFNO = 0,  /**< TIFF, uncompressed. */
    FF_TIFPB = 1,  /**< TIFF, PackBits. */
    FF_TIFHU = 2,  /**< TIFF, modified Huffman runs; 1 bit. */
    FF_TIFG31 = 3, /**< TIFF, Group 3 one-dimensional; 1 bit. */
    FF_TIFG32 = 4, /**< TIFF, Group 3 two-dimensional; 1 bit. */
    FF_TIFG4 = 5,  /**< TIFF, Group 4; 1 bit. */
    FF_TIFLZW = 6,
    FF_PCX = 7,
    FF_DCX = 8, /**< Several PCX pages in one file. */
    FF_SIM = 9, /**< SIMPLE: two size words and raw 1-bit rows. */
    FF_BMP_NO = 10,
    FF_BMP_RLE8 = 11,    /**< Read only. */
    FF_BMP_RLE4 = 12,    /**< Read only. */
    FF_AWD = 13,         /**< Read only, through the fax module. */
    FF_JPG_LOSLESS = 14, /**< JPEG of quality 100, unless the thread has set a quality. */
    FF_JPG_GOOD = 15,    /**< Quality 75. Every JPEG file that is read reports this code. */
    FF_JPG_MIN = 16,     /**< Quality 50. */
    FF_PDA = 17,         /**< Read only. */
    FF_PNG = 18,
    FF_XIF = 19, /**< Read only, through the mixed-raster module. */
    FF_GIF = 20,
    FF_MAX_Q0 = 21, /**< Through the MAX module, with quality 0, 80 and 60. */
    FF_MAX_Q80 = 22,
    FF_MAX_Q60 = 23,
    FF_PDF = 24,
    FF_TIFJPG = 25,    /**< TIFF, JPEG. */
    FF_UNCHANGED = 26, /**< For page copies: the page keeps its own format. */
    FF_PDA_RAW = 126,  /**< The three codes that pages of a PDA file report. */
    FF_PDA_G4 = 127,
    FF_PDA_G3 = 128
} IMF_FORMAT;

/** What a file is, as told from its first bytes. */
typedef enum IMF_FILETYPE TAV_ENUM_BASE {
    IMF_TYPE_DETECT = -1, /**< For ImfStart: find the type out. */
    IMF_TYPE_UNKNOWN = 0,
    IMF_TYPE_TIFF = 1,
    IMF_TYPE_PCX = 2,
    IMF_TYPE_DCX = 3,
    IMF_TYPE_SIMPLE = 4,
    IMF_TYPE_BMP = 5,
    IMF_TYPE_AWD = 7,
    IMF_TYPE_JPEG = 8,
    IMF_TYPE_PDA = 9,
    IMF_TYPE_PNG = 10,
    IMF_TYPE_XIF = 11,
    IMF_TYPE_GIF = 12,
    IMF_TYPE_MAX = 13,
    IMF_TYPE_PDF = 15
} IMF_FILETYPE;

/** The modes of ImfStart. */
enum { IMF_READ = 1, IMF_WRITE = 2 };

/** The bits of the page attribute word: how the lines of a page arrive. */
enum {
    IMF_ATTRIB_BOTTOM_UP = 0x01,
    IMF_ATTRIB_LINE_PLANES = 0x04, /**< Each row as three lines: its red, green and blue bytes. */
    IMF_ATTRIB_PAGE_PLANES = 0x08, /**< All red lines, then all green, then all blue. */
    IMF_ATTRIB_BGR = 0x10,         /**< Colour pixels are blue, green, red. */
    IMF_ATTRIB_INTERLACED = 0x20,  /**< Rows in the four passes of GIF. */
    IMF_ATTRIB_ASSUMED_DPI = 0x40  /**< A camera picture that states no resolution; 300 dpi is assumed. */
};

/** The bits of IMFTHREADDATA::loadFlags. */
enum {
    IMF_LOAD_PDF_AS_IMAGE = 0x01, /**< PDF pages are loaded without their text. */
    IMF_LOAD_NO_PDF_TAGS = 0x02
};

/** An image file opened by ImfStart. */
typedef struct tagIMFSTRUCT* HIMF;

enum { IMF_PATH_SIZE = 4096, IMF_PASSWORD_SIZE = 512 };

/** What the image-file functions keep for each thread. All zero at first. */
typedef struct IMFTHREADDATA {
    DWORD loadFlags;
    void* openPdf; /**< The PDF that is kept open between reads. */
    char pdfPassword[IMF_PASSWORD_SIZE];
    char currentPath[IMF_PATH_SIZE]; /**< The file opened last, for readers and writers that work by path. */
    char lastPdfPath[IMF_PATH_SIZE]; /**< The path of openPdf. */
    int64_t lastPdfTime;             /**< Its modification time when it was opened. */
    int16_t pdfPageCount;
    BYTE pdfTagged;
    BYTE pdfImageOnly;
    int32_t pdfEncryptionLevel;
    int32_t lastFileInfo; /**< See ImfGetInfoFromLastFile. */
} IMFTHREADDATA;

TAV_BEGIN_C

/** Clears the image-file record of a new thread. */
TAV_API void ImfInitTD(IMFTHREADDATA* data);

/** The record of the calling thread. */
TAV_API IMFTHREADDATA* TavGetImfTD(void);

TAV_END_C

#endif
