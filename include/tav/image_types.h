/* The values and records that the image functions share. */
#ifndef TAV_IMAGE_TYPES_H
#define TAV_IMAGE_TYPES_H

#include <tav/export.h>
#include <tav/types.h>

/** A bitmap in memory: lines from top to bottom, pixels packed from the most significant bit. */
typedef struct tagIMAGE {
    BYTE* bits;
    SIZE size;
    int32_t lineSize; /**< Bytes from one line to the next. */
    SIZE dpi;
    WORD bitsPerPixel;
} tagIMAGE;

/** Where the next image is loaded from. */
typedef enum tagIMG_SOURCE TAV_ENUM_BASE {
    IMG_SOURCE_SCANNER = 0,
    IMG_SOURCE_FILE = 1,
    IMG_SOURCE_MEMORY = 2
} tagIMG_SOURCE,
    IMG_SOURCE;

/** How gray and colour pixels are converted. */
typedef enum tagIMG_CONVERSION TAV_ENUM_BASE {
    IMG_CONVERSION_AUTO = 0,   /**< To black and white, by thresholds that follow the page. */
    IMG_CONVERSION_SET = 1,    /**< To black and white, by the threshold setting. */
    IMG_CONVERSION_NO = 2,     /**< Not at all. */
    IMG_CONVERSION_GLOBAL = 3, /**< To black and white, by one threshold found for the whole page. */
    IMG_CONVERSION_GRAY = 4    /**< To 8-bit gray. */
} tagIMG_CONVERSION,
    IMG_CONVERSION;

/** Whether a page is enlarged while it is made black and white. */
typedef enum tagIMG_RESENH TAV_ENUM_BASE {
    IMG_RESENH_NO = 0,
    IMG_RESENH_YES = 1, /**< By 2. */
    IMG_RESENH_AUTO = 2 /**< By 2 up to 150 dpi, by 1.5 up to 200 dpi. */
} tagIMG_RESENH,
    IMG_RESENH;

typedef enum tagIMG_INVERT TAV_ENUM_BASE {
    IMG_INVERT_NO = 0,
    IMG_INVERT_YES = 1,
    IMG_INVERT_AUTO = 2
} tagIMG_INVERT,
    IMG_INVERT;

typedef enum tagIMG_DESKEW TAV_ENUM_BASE {
    IMG_DESKEW_AUTO = 0,
    IMG_DESKEW_NO = 1,
    IMG_DESKEW_SET = 2 /**< By the slope setting. */
} tagIMG_DESKEW,
    IMG_DESKEW;

typedef enum tagIMG_ROTATE TAV_ENUM_BASE {
    IMG_ROTATE_AUTO = 0,
    IMG_ROTATE_NO = 1,
    IMG_ROTATE_RIGHT = 2,     /**< A quarter turn clockwise. */
    IMG_ROTATE_DOWN = 3,      /**< A half turn. */
    IMG_ROTATE_LEFT = 4,      /**< A quarter turn anticlockwise. */
    IMG_ROTATE_MIRROR = 0x80, /**< Added to a turn: left and right are exchanged before it. */
    IMG_ROTATE_MIRROR_NO = 0x81,
    IMG_ROTATE_MIRROR_RIGHT = 0x82,
    IMG_ROTATE_MIRROR_DOWN = 0x83, /**< Top and bottom exchanged. */
    IMG_ROTATE_MIRROR_LEFT = 0x84  /**< Transposed: each column, from the top, becomes a line. */
} tagIMG_ROTATE,
    IMG_ROTATE;

/** How pixels merge when an area is shrunk. */
typedef enum tagIMG_STRETCHMODE TAV_ENUM_BASE {
    IMG_STRETCH_DELETE = 0, /**< One pixel stands for its block. */
    IMG_STRETCH_OR = 1,     /**< Black when any pixel of the block is (1-bit images). */
    IMG_STRETCH_AND = 2,    /**< Black when all pixels of the block are (1-bit images). */
    IMG_STRETCH_GRAY = 3    /**< The mean of the block. */
} tagIMG_STRETCHMODE,
    IMG_STRETCHMODE;

/** The order of the lines in a client's bitmap. */
typedef enum tagIMG_LINEORDER TAV_ENUM_BASE {
    IMG_LINEORDER_TOPDOWN = 0,
    IMG_LINEORDER_BOTTOMUP = 1
} tagIMG_LINEORDER,
    IMG_LINEORDER;

/** The number of bytes that the lines of a client's bitmap are a multiple of. */
typedef enum tagIMG_PADDING TAV_ENUM_BASE {
    IMG_PADDING_BYTE = 1,
    IMG_PADDING_WORD = 2,
    IMG_PADDING_DWORD = 4
} tagIMG_PADDING,
    IMG_PADDING;

/** The order of the bytes of a colour pixel in a client's bitmap. */
typedef enum tagIMG_RGBORDER TAV_ENUM_BASE { IMG_RGBORDER_RGB = 0, IMG_RGBORDER_BGR = 1 } tagIMG_RGBORDER, IMG_RGBORDER;

#endif
