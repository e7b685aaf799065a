/* The entries of the scanner module "KEV.DLL", through which alone the library reaches a scanner.
 *
 * A scanner spec stands for the device, and a scan spec for the parameters of a scan on it. Their handles are small
 * numbers. The library calls the module from one thread at a time. */
#ifndef TAV_SCANNER_MODULE_H
#define TAV_SCANNER_MODULE_H

#include <tav/scanner_types.h>

typedef struct KEV_STATUS {
    int32_t code; /**< KEV_OK or a failure. */
    int32_t extra;
} KEV_STATUS;

enum {
    KEV_CURRENT_SCANNER = -2,
    KEV_NO_SCAN_SPEC = 0xFFFF,
    KEV_CHOOSE_SOURCE = 0x8000,   /**< Added to a scanner spec for KevCheckScannerInterface. */
    KEV_AUTO_BRIGHTNESS = 0xFFFF, /**< As the value of either brightness. */
    KEV_UNIT_1200TH = 1           /**< For KevGetStandardPaperSize. */
};

/** Added to KEV_DEPTH_COLOR: how the three colours are laid out. */
enum {
    KEV_COLOR_BY_PIXEL = 0x0800,
    KEV_COLOR_BY_LINE = 0x1000, /**< Each row as a red, a green and a blue line. */
    KEV_COLOR_BY_PAGE = 0x2000  /**< All red lines, then all green, then all blue. */
};

enum { KEV_PIXELS_GRAY = 5, KEV_PIXELS_BILEVEL = 6, KEV_PIXELS_COLOR = 21 };

/** The formats in which a scanner can write a page into a file. */
enum {
    KEV_FILE_NONE = 0, /**< The lines go to the receiver. */
    KEV_FILE_TIFF = 0x0001,
    KEV_FILE_TIFF_PACKBITS = 0x0002,
    KEV_FILE_TIFF_HUFFMAN = 0x0004,
    KEV_FILE_TIFF_G3 = 0x0008,
    KEV_FILE_TIFF_G3_2D = 0x0010,
    KEV_FILE_TIFF_G4 = 0x0020,
    KEV_FILE_PCX = 0x0200,
    KEV_FILE_BMP = 0x0400,
    KEV_FILE_JPEG = 0x2000
};

typedef enum KEV_PARAM TAV_ENUM_BASE {
    KEV_PARAM_RESET = 5893,
    KEV_PARAM_FEEDER_STATE = 5894, /**< Read only. */
    KEV_PARAM_START_MODE = 5897,
    KEV_PARAM_PAPER_SOURCE = 5898,
    KEV_PARAM_DUPLEX = 5899,
    KEV_PARAM_RESOLUTION = 5900,
    KEV_PARAM_LEFT = 5901,
    KEV_PARAM_TOP = 5902,
    KEV_PARAM_RIGHT = 5903,
    KEV_PARAM_BOTTOM = 5904,
    KEV_PARAM_PAPER_WIDTH = 5905,
    KEV_PARAM_PAPER_HEIGHT = 5906,
    KEV_PARAM_BYTES_PER_LINE = 5909,    /**< Read only, after KevWriteScanParams. */
    KEV_PARAM_DEVICE_BRIGHTNESS = 5911, /**< The brightness again, from 0 to KEV_CAPA_BRIGHTNESS_MAX. */
    KEV_PARAM_BRIGHTNESS = 5912,        /**< Per cent. */
    KEV_PARAM_DEVICE_CONTRAST = 5913,
    KEV_PARAM_CONTRAST = 5914,
    KEV_PARAM_DEPTH = 5915,
    KEV_PARAM_PIXEL_KIND = 5916,
    KEV_PARAM_DROPOUT = 5917,
    KEV_PARAM_FILE_FORMAT = 5920,
    KEV_PARAM_FILE_PATH = 5921 /**< A text. */
} KEV_PARAM;

typedef enum KEV_CAPABILITY TAV_ENUM_BASE {
    KEV_CAPA_PAPER_SOURCES = 5122,
    KEV_CAPA_DUPLEX = 5123,
    KEV_CAPA_HIGHEST_RESOLUTION = 5124, /**< As a resolution flag. */
    KEV_CAPA_RESOLUTIONS = 5125,
    KEV_CAPA_WIDTH = 5132,
    KEV_CAPA_HEIGHT = 5133,
    KEV_CAPA_SECOND_WIDTH = 5134, /**< Further pairs, for a scanner whose first is 0 by 0. */
    KEV_CAPA_SECOND_HEIGHT = 5135,
    KEV_CAPA_THIRD_WIDTH = 5136,
    KEV_CAPA_THIRD_HEIGHT = 5137,
    KEV_CAPA_BRIGHTNESS_MAX = 5141,
    KEV_CAPA_CONTRAST_MAX = 5144,
    KEV_CAPA_DEPTHS = 5147, /**< With the colour layouts. */
    KEV_CAPA_DROPOUTS = 5149,
    KEV_CAPA_FILE_FORMATS = 5153,
    KEV_CAPA_TRANSFER = 5154,
    KEV_CAPA_ADJUSTMENTS = 5155
} KEV_CAPABILITY;

/** Bits of KEV_CAPA_TRANSFER. */
enum {
    KEV_TRANSFER_MASK = 0x0C00,
    KEV_TRANSFER_LARGE_BLOCKS = 0x0800 /**< It wants its parameters written first, and a large buffer. */
};

typedef enum KEV_INFO TAV_ENUM_BASE {
    KEV_INFO_DRIVER_LEVEL = 4099, /**< 0 in the low 16 bits for a source that only its own dialog can set up. */
    KEV_INFO_MANUFACTURER = 4101,
    KEV_INFO_MODEL = 4102,
    KEV_INFO_INTERFACE = 4376
} KEV_INFO;

enum { KEV_INTERFACE_TWAIN = 0x10 };

/** Bits of KEV_BUFFER::format, beside KEV_DEPTH_COLOR and its layout. */
enum { KEV_FORMAT_SENSE = 0x01 };
/** Bits of KEV_BUFFER::inversion: for which sense the receiver must invert the bytes to get ink as a set bit, or as 0.
 */
enum { KEV_INVERT_IF_SENSE_SET = 0x01, KEV_INVERT_IF_SENSE_CLEAR = 0x02 };

/** Describes the page and the buffer that its lines come in. The module fills in all but `lines`. */
typedef struct KEV_BUFFER {
    BYTE* lines; /**< Set by the receiver at the first call. */
    int32_t size;
    int32_t resolution;
    int32_t width;
    int32_t bytesPerLine;
    int32_t height;
    int32_t bitsPerSample;
    int32_t samplesPerPixel;
    DWORD format;
    DWORD inversion;
    int32_t mode; /**< Negative when the page goes into a file. */
} KEV_BUFFER;

/** Called with a `total` of -1 while the scanner gets ready; then once with `done` and `count` 0; then for each buffer,
 *  with the `count` rows in it; and last with `done` above 0 and `count` 0. Answers KEV_OK, or the status to stop with.
 */
typedef int (*KEV_RECEIVER)(KEV_BUFFER* buffer, int total, int done, int count);

TAV_BEGIN_C

/** `settings` is the path of a settings file, or "|", the name of a source, "|" and that path. */
TAV_API KEV_STATUS KevInit(void* window, const char* settings, const char* messageFile, const char* language,
                           int reserved1, int reserved2, int reserved3, int reserved4);
TAV_API void KevQuit(void);
TAV_API void KevLoadScannerSpecs(const char* settings, int count, DWORD* scannerSpec, KEV_STATUS* status);
TAV_API void KevDeleteScannerSpec(DWORD scannerSpec);
TAV_API DWORD KevCreateScanSpec(DWORD scannerSpec, KEV_STATUS* status);
TAV_API void KevDeleteScanSpec(DWORD scanSpec);

/** With KEV_CHOOSE_SOURCE, lets the user choose a source, and stores its name. */
TAV_API KEV_STATUS KevCheckScannerInterface(DWORD spec, char* sourceName, int size);
TAV_API KEV_STATUS KevCheckScannerReady(DWORD spec, int scanner);

TAV_API void KevSetScanParam(int scanner, KEV_PARAM parameter, WORD value, KEV_STATUS* status);
TAV_API WORD KevGetScanParam(int scanner, KEV_PARAM parameter, KEV_STATUS* status);
TAV_API void KevSetScanParamString(int scanner, KEV_PARAM parameter, const char* text, KEV_STATUS* status);
TAV_API void KevGetScanParamString(int scanner, KEV_PARAM parameter, char* text, int size, KEV_STATUS* status);
TAV_API DWORD KevGetScanCapability(int scanner, KEV_CAPABILITY capability, KEV_STATUS* status);
TAV_API DWORD KevGetScannerInfo(DWORD scannerSpec, int index, KEV_INFO info, KEV_STATUS* status);
TAV_API void KevGetScannerInfoString(int scanner, int index, KEV_INFO info, char* text, int size, KEV_STATUS* status);
TAV_API void KevGetStandardPaperSize(KEVPP paper, int unit, WORD* width, WORD* length);
/** What follows " \n " in the text is a detail, which the library adds to its own text for the code. */
TAV_API void KevGetStatusText(int scanner, int code, int extra, char* text, int size, KEV_STATUS* status);

/** The scanner is reserved for the time of one page. */
TAV_API KEV_STATUS KevReserveScanner(int scanner, int waitSeconds);
TAV_API KEV_STATUS KevReleaseScanner(int scanner);
/** Sends the parameters to the device. */
TAV_API KEV_STATUS KevWriteScanParams(int scanner);
/** Scans one page. For a scan into a file there need be neither buffer nor receiver. */
TAV_API KEV_STATUS KevScanImage(int scanner, int reserved, KEV_BUFFER* buffer, int rowsPerBuffer,
                                KEV_RECEIVER receiver);

TAV_END_C

#endif
