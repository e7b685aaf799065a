/* The basic types and records that all function families share. */
#ifndef TAV_TYPES_H
#define TAV_TYPES_H

#include <stddef.h>
#include <stdint.h>
#include <tav/errors.h>
#include <tav/export.h>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef int32_t BOOL;

/** A 16-bit character: a UTF-16 unit or an internal character code, as the function says. */
#ifdef __cplusplus
typedef char16_t WCHAR;
#else
typedef uint16_t WCHAR;
#endif

/** A rectangle in pixels. Right and bottom lie just outside it, unless a function says otherwise. */
typedef struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} RECT;

typedef struct SIZE {
    int32_t cx;
    int32_t cy;
} SIZE;

typedef struct POINT {
    int32_t x;
    int32_t y;
} POINT;

/** A page image with its zones and letters. The library makes it; the client frees it with TavFreeImg. */
typedef struct tagTAVIMGSTRUCT tagTAVIMGSTRUCT;
typedef tagTAVIMGSTRUCT* HIMG;

/** The geometry of an image or of a client's bitmap. */
typedef struct IMG_INFO {
    SIZE Size; /**< In pixels. */
    SIZE DPI;
    int32_t BytesPerLine;
    WORD BitsPerPixel;
} IMG_INFO;

/** The values of TAV_COLOR::kind. */
enum {
    TAV_COLOR_DEFAULT = 0, /**< No colour is chosen. */
    TAV_COLOR_RGB = 1      /**< The three components hold the colour. */
};

typedef struct TAV_COLOR {
    BYTE kind;
    BYTE red;
    BYTE green;
    BYTE blue;
} TAV_COLOR;

/** The stage of the work that a progress report is about. */
typedef enum tagPROCESSID TAV_ENUM_BASE {
    TAV_PROCESS_LOAD = 0,
    TAV_PROCESS_SAVE = 1,
    TAV_PROCESS_PREPROCESS = 2,
    TAV_PROCESS_LOCATE_ZONES = 3,
    TAV_PROCESS_RECOGNIZE_1 = 4, /**< The first recognition pass. */
    TAV_PROCESS_RECOGNIZE_2 = 5,
    TAV_PROCESS_SPELLING = 6,
    TAV_PROCESS_WRITE_DOCUMENT = 8,
    TAV_PROCESS_CONVERT_IMAGE = 9, /**< A page image is being put into the document. */
    TAV_PROCESS_RECOGNIZE_3 = 10,
    TAV_PROCESS_SCANNER_WAIT = 11 /**< The scanner has not begun to deliver the page. */
} tagPROCESSID;

/** A progress report. */
typedef struct tagPROGRESSMONITOR {
    tagPROCESSID process;
    int32_t percent;
    int32_t reserved[4]; /**< Zero. */
} tagPROGRESSMONITOR;

/** Receives progress reports. An answer other than TAV_OK asks the work to stop. */
typedef tagTAVERR (*LPCALLBACKFN)(tagPROGRESSMONITOR* progress);
/** The same, with the context that the client registered. */
typedef tagTAVERR (*LPCALLBACKFN2)(tagPROGRESSMONITOR* progress, void* context);

/** The figures of the last page. Times are in milliseconds and leave out the time spent in callbacks. */
typedef struct STATISTIC {
    int32_t characters;
    int32_t words;
    int32_t rejected; /**< Characters that could not be read. */
    int32_t correctedWords;
    int32_t engineTime; /**< Inside the recognition engines. */
    int32_t totalTime;  /**< Of the recognition and the conversion to a document. */
    int32_t loadTime;
    int32_t preprocessTime;
    int32_t zoningTime;
} STATISTIC;

#endif
