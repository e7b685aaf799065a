/* What clients, the recognition manager and the engine modules have in common: the letter callback and the settings. */
#ifndef TAV_ENGINE_TYPES_H
#define TAV_ENGINE_TYPES_H

#include <tav/letter.h>
#include <tav/types.h>
#include <tav/zone.h>

/** Receives one recognised letter. The engine stops at an answer other than TAV_OK, and returns it. */
typedef tagTAVERR (*TAV_LETTER_CALLBACK)(tagLETTER* letter);

/** A number or a pointer that the library passes between a client and an engine without looking at it. */
typedef intptr_t TAV_VALUE;

/** A tagPROGRESSMONITOR, byte for byte, with the text that an engine has just read in its reserved words. */
typedef struct TAV_PROGRESS_WITH_TEXT {
    tagPROCESSID process;
    int32_t percent;
    /** Null, or internal codes with room for a terminator after them. The client sees terminated Unicode. */
    WCHAR* text;
    int32_t textBytes;
    int32_t reserved;
} TAV_PROGRESS_WITH_TEXT;

/** Which engine reads the machine print of zones that name no recognition module. */
enum {
    TAV_ENGINE_AUTO = 0, /**< A vote of the engines that are installed and know the languages. */
    TAV_ENGINE_CORE = 1,
    TAV_ENGINE_KUMBO = 2,
    TAV_ENGINE_KELVEX = 4,
    TAV_ENGINE_TOP_WINDOW = 6, /**< None; Core starts in its top-window mode. */
    TAV_ENGINE_ASIAN = 7       /**< The Asian module zones and reads every page. Set it before TavInit. */
};

typedef enum RMTRADEOFF TAV_ENUM_BASE { TRADEOFF_ACCURATE = 0, TRADEOFF_BALANCED = 1, TRADEOFF_FAST = 2 } RMTRADEOFF;

/** What locates the zones. */
typedef enum IMG_DECOMP TAV_ENUM_BASE {
    DECOMP_AUTO = 0,
    DECOMP_LEGACY = 1,   /**< The library's own page decomposition. */
    DECOMP_STANDARD = 2, /**< The zoning module. */
    DECOMP_FAST = 3
} IMG_DECOMP;

/** Tables without rules are looked for only with NONGRIDDED_NEW. */
enum { NONGRIDDED_AUTO = 0, NONGRIDDED_NEW = 1, NONGRIDDED_NO = 3 };

/* ---- Barcodes ---- */

typedef enum BAR_TYPE TAV_ENUM_BASE {
    BAR_EAN = 0,
    BAR_EAN_SUPPLEMENT = 1, /**< EAN or UPC with two or five further digits. */
    BAR_UPC_A = 2,
    BAR_UPC_E = 3,
    BAR_ITF = 4,
    BAR_ITF_CHECKED = 5,
    BAR_CODE39 = 6,
    BAR_CODE39_CHECKED = 7,
    BAR_CODE39_START_STOP = 8, /**< The start and stop characters are delivered too. */
    BAR_CODE39_FULL_ASCII = 9,
    BAR_CODE128 = 10,
    BAR_CODE128_CHECK_DIGIT = 11, /**< The check digit is delivered too. */
    BAR_CODABAR = 12,
    BAR_CODABAR_START_STOP = 13,
    BAR_POSTNET = 14,
    BAR_AIRLINE_2_OF_5 = 15,
    BAR_UCC_128 = 16,
    BAR_2_OF_5 = 17,
    BAR_CODE93 = 18,
    BAR_PATCH = 19, /**< This and the next have no line in the settings text. */
    BAR_2D = 20,
    BAR_TYPE_COUNT = 21
} BAR_TYPE;

/** Whether a barcode type is looked for. The types are enabled through an array of BAR_TYPE_COUNT of these. */
typedef int32_t BAR_ENA;

/* ---- Marks ---- */

/** Whether the boxes have a printed frame. */
typedef enum OMR_FRAME TAV_ENUM_BASE { OMR_FRAME_AUTO = 0, OMR_FRAME_NO = 1, OMR_FRAME_YES = 2 } OMR_FRAME;

/** The lower the sensitivity, the more ink a box needs to count as marked. */
enum { OMR_SENSE_NORMAL = 0, OMR_SENSE_LOW = 1, OMR_SENSE_LOWER = 2, OMR_SENSE_LOWEST = 3 };

/* ---- Handprint ---- */

/** The boxes of a form that hold one character each. */
typedef struct HNR_BOXDATA {
    int32_t box_height;
    int32_t box_width;
    int32_t box_space;
} HNR_BOXDATA;

typedef enum HNR_METHOD TAV_ENUM_BASE { HNR_NORMAL = 0, HNR_SAFE = 1 } HNR_METHOD;
typedef enum HNR_STYLE TAV_ENUM_BASE { HNR_EURO = 0, HNR_USA = 1 } HNR_STYLE;

/** Bits of ICR2PLUS::flags. */
enum { ICR2_NOISE_REDUCTION = 1, ICR2_SLOPE_CORRECTION = 2 };

/** The fields of ICR2PLUS::modes. A field is (modes >> its SHIFT) & ICR2_MODE_MAX. */
enum {
    ICR2_SPACING_SHIFT = 0, /**< 0 detected, 1 proportional, 2 equidistant. */
    ICR2_CONTEXT_SHIFT = 2, /**< 0 that of the line, 1 none, 2 hard. */
    ICR2_LINES_SHIFT = 4,   /**< 0 several lines, 1 one line, 2 one character. */
    ICR2_MODE_MAX = 3
};

/** The parameters of the second handprint engine. */
typedef struct ICR2PLUS {
    BOOL loadParamFile;
    DWORD flags;
    BYTE modes;
    BYTE reserved;
    int16_t lineSpace;
    int16_t baseLine;
    int16_t spaceMinimum;
    int16_t spaceMaximum;
    int16_t zoneSlope;
} ICR2PLUS;

typedef enum ACCURACY TAV_ENUM_BASE { ACCURACY_POOR = 0, ACCURACY_FIRM = 1, ACCURACY_DEPENDS = 2 } ACCURACY;

/* ---- Asian languages ---- */

enum { ASN_JAPANESE = 0, ASN_CHINESE_SIMPLIFIED = 1, ASN_CHINESE_TRADITIONAL = 2, ASN_KOREAN = 3 };
enum { ASN_FORMAT_TEXT = 0, ASN_FORMAT_XML = 1, ASN_FORMAT_RTF = 2 };

#endif
