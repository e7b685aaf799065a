/* The values that the scanner functions and the scanner module share. Lengths are in 1/1200 inch. Values that are
 * powers of two are added up in the matching capability. */
#ifndef TAV_SCANNER_TYPES_H
#define TAV_SCANNER_TYPES_H

#include <tav/types.h>

enum { KEV_UNITS_PER_INCH = 1200 };

/** The depths of a scan. They are flags, not numbers of bits. */
enum {
    KEV_DEPTH_BILEVEL = 0x001,
    KEV_DEPTH_GRAY4 = 0x010,
    KEV_DEPTH_GRAY8 = 0x020,
    KEV_DEPTH_COLOR = 0x200,
    KEV_DEPTH_MASK = 0x231
};

enum {
    KEV_SOURCE_FLATBED = 1,
    KEV_SOURCE_FEEDER = 2,
    KEV_SOURCE_AUTO = 4 /**< The scanner's own choice. */
};

enum { KEV_SIMPLEX = 1, KEV_DUPLEX = 2 };

/** The ink colour that a scan leaves out. */
enum { KEV_DROPOUT_NONE = 1, KEV_DROPOUT_RED = 2, KEV_DROPOUT_GREEN = 4, KEV_DROPOUT_BLUE = 8 };

/** The states of the document feeder. */
enum {
    KEV_FEEDER_UNUSED = 1,
    KEV_FEEDER_LOADED = 2,
    KEV_FEEDER_BACK_SIDE = 4, /**< The back of the last sheet is still to come. */
    KEV_FEEDER_EMPTY = 7
};

/** The resolutions that a scanner offers. */
enum {
    KEV_DPI_75 = 0x01,
    KEV_DPI_100 = 0x02,
    KEV_DPI_150 = 0x04,
    KEV_DPI_200 = 0x08,
    KEV_DPI_300 = 0x10,
    KEV_DPI_400 = 0x20,
    KEV_DPI_600 = 0x40,
    KEV_DPI_1200 = 0x80
};

enum { KEV_ADJUST_AUTO_BRIGHTNESS = 0x10 /**< The scanner finds the brightness itself. */ };

/** Standard papers. */
typedef enum KEVPP TAV_ENUM_BASE { KEVPP_LETTER = 1, KEVPP_LEGAL = 2, KEVPP_A3 = 3, KEVPP_A4 = 4, KEVPP_A5 = 5 } KEVPP;

/** Status codes. A module may have more. */
enum {
    KEV_OK = 257,
    KEV_ERR_NO_SCANNER = 258,
    KEV_ERR_MEMORY = 259,
    KEV_ERR_UNSUPPORTED = 260, /**< The scanner lacks the parameter, or cannot take the value. */
    KEV_ERR_DEVICE = 261,
    KEV_ERR_RECEIVER = 262, /**< The receiver of the lines has failed. */
    KEV_ERR_BUSY = 263,
    KEV_ERR_JAMMED = 264,
    KEV_ERR_COVER_OPEN = 265,
    KEV_ERR_NO_PAPER = 343,
    KEV_ERR_CANCELLED = 358
};

#endif
