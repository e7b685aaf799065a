/* The image settings: where the next image comes from, how it is made black and white and how it is preprocessed.
 * Each thread has its own, and its own image error code and progress callback. A setter that refuses its value
 * returns TAV_ERR_ARGUMENT and changes nothing. */
#ifndef TAV_IMAGE_SETTINGS_H
#define TAV_IMAGE_SETTINGS_H

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/types.h>

/** The value of the deskew padding that stands for the image's own white. */
enum { IMG_DESKEW_PADDING_DEFAULT = -1 };

/** The state that the image functions keep for each thread. */
typedef struct IMGTHREADDATA {
    tagTAVERR errorCode;
    int32_t lineAlignment; /**< In bits, of the lines of new images. */
    int32_t reconstAngle;
    int32_t interpolation;
    int32_t deskewPadding;
    LPCALLBACKFN callback;
    LPCALLBACKFN2 callback2;
    void* callbackContext;
    int32_t preprocStep; /**< The steps done, or -1 while no preprocessing reports progress. */
    int32_t preprocStepCount;
    int32_t lastPercent;
} IMGTHREADDATA;

TAV_BEGIN_C

/* ---- The source of the next image ---- */

TAV_API tagTAVERR TavSetImgSource(IMG_SOURCE source);
TAV_API tagTAVERR TavGetImgSource(IMG_SOURCE* source);
/** At most 1023 characters. Goes back to page 0. Null keeps the name; null or "" closes a PDF file kept open. */
TAV_API tagTAVERR TavSetImgFileName(const char* name);
/** Copies as strncpy does. */
TAV_API tagTAVERR TavGetImgFileName(char* name, size_t size);
/** Pages count from 0. Loading steps on to the next page, and to -1 after the last. */
TAV_API tagTAVERR TavSetImgFilePage(int page);
TAV_API tagTAVERR TavGetImgFilePage(int* page);
/** The file that the page first came from; at most 1023 characters. Null is ignored. */
TAV_API tagTAVERR TavSetOriginalImageFile(const char* name);
TAV_API tagTAVERR TavGetOriginalImageFile(char* name, size_t size);
/** A bitmap of 1, 4, 8 or 24 bits per pixel, which the client keeps alive until it is loaded. */
TAV_API tagTAVERR TavSetImgMemory(BYTE* bits, const IMG_INFO* info);
TAV_API tagTAVERR TavGetImgMemory(BYTE** bits);
TAV_API tagTAVERR TavGetImgMemory2(BYTE** bits, IMG_INFO* info);
TAV_API tagTAVERR TavSetImfLoadFlags(DWORD flags);
TAV_API tagTAVERR TavGetImfLoadFlags(DWORD* flags);
/** Loads PDF pages without their text layer. Switching this off clears all load flags. */
TAV_API tagTAVERR TavSetLoadPDFsAsImage(BOOL asImage);
TAV_API tagTAVERR TavGetLoadPDFsAsImage(BOOL* asImage);

/* ---- Conversion ---- */

/** The conversion at loading; none by default. */
TAV_API tagTAVERR TavSetImgConvMode(IMG_CONVERSION conversion);
TAV_API tagTAVERR TavGetImgConvMode(IMG_CONVERSION* conversion);
/** The conversion of a gray or colour image for recognition: Auto (the default), Set or Global. */
TAV_API tagTAVERR TavSetImgBinarizationMode(IMG_CONVERSION conversion);
TAV_API tagTAVERR TavGetImgBinarizationMode(IMG_CONVERSION* conversion);
/** 0 to 100, for the automatic conversion; 50 by default. */
TAV_API tagTAVERR TavSetImgBrightness(int brightness);
TAV_API tagTAVERR TavGetImgBrightness(int* brightness);
/** 0 to 256: gray values below it become black. 128 by default. */
TAV_API tagTAVERR TavSetImgThreshold(int threshold);
TAV_API tagTAVERR TavGetImgThreshold(int* threshold);
TAV_API tagTAVERR TavSetImgResolEnhancement(IMG_RESENH enhancement);
TAV_API tagTAVERR TavGetImgResolEnhancement(IMG_RESENH* enhancement);

/* ---- Preprocessing; all automatic by default ---- */

TAV_API tagTAVERR TavSetImgInvert(IMG_INVERT invert);
TAV_API tagTAVERR TavGetImgInvert(IMG_INVERT* invert);
TAV_API tagTAVERR TavSetImgDeskew(IMG_DESKEW deskew);
TAV_API tagTAVERR TavGetImgDeskew(IMG_DESKEW* deskew);
/** The skew, per 1000, that IMG_DESKEW_SET removes. */
TAV_API tagTAVERR TavSetImgSlope(int slope);
TAV_API tagTAVERR TavGetImgSlope(int* slope);
/** Auto or a turn, without the mirror flag. */
TAV_API tagTAVERR TavSetImgRotation(IMG_ROTATE rotation);
TAV_API tagTAVERR TavGetImgRotation(IMG_ROTATE* rotation);
TAV_API tagTAVERR TavSetImgDespeckleMode(BOOL despeckle);
TAV_API tagTAVERR TavGetImgDespeckleMode(BOOL* despeckle);

/* ---- Pixels that are handed in and out ---- */

TAV_API tagTAVERR TavSetImgStretchMode(IMG_STRETCHMODE mode);
TAV_API tagTAVERR TavGetImgStretchMode(IMG_STRETCHMODE* mode);
/** By default top-down, padded to 2 bytes, red first. */
TAV_API tagTAVERR TavSetImgFormat(IMG_LINEORDER lineOrder, IMG_PADDING padding, IMG_RGBORDER rgbOrder);
TAV_API tagTAVERR TavGetImgFormat(IMG_LINEORDER* lineOrder, IMG_PADDING* padding, IMG_RGBORDER* rgbOrder);
/** -1, the default, leaves the quality to the file format. */
TAV_API tagTAVERR TavSetJPGQuality(int quality);
TAV_API tagTAVERR TavGetJPGQuality(int* quality);

/* ---- The same settings under the names of the image family ---- */

TAV_API tagTAVERR ImgSetImagesource(IMG_SOURCE source);
TAV_API tagTAVERR ImgGetImagesource(IMG_SOURCE* source);
TAV_API tagTAVERR ImgSetMemory(BYTE* bits, const IMG_INFO* info);
TAV_API tagTAVERR ImgGetMemory(BYTE** bits, IMG_INFO* info);
/** The conversion at loading. */
TAV_API tagTAVERR ImgSetThresholding(IMG_CONVERSION conversion);
TAV_API tagTAVERR ImgGetThresholding(IMG_CONVERSION* conversion);
/** The conversion for recognition. */
TAV_API tagTAVERR ImgSetBinMethode(IMG_CONVERSION conversion);
TAV_API tagTAVERR ImgGetBinMethode(IMG_CONVERSION* conversion);
TAV_API tagTAVERR ImgSetBrightness(int brightness);
TAV_API tagTAVERR ImgGetBrightness(int* brightness);
TAV_API tagTAVERR ImgSetThreshold(int threshold);
TAV_API tagTAVERR ImgGetThreshold(int* threshold);
TAV_API tagTAVERR ImgSetResolEnhancement(IMG_RESENH enhancement);
TAV_API tagTAVERR ImgGetResolEnhancement(IMG_RESENH* enhancement);
TAV_API tagTAVERR ImgSetInvert(IMG_INVERT invert);
TAV_API tagTAVERR ImgGetInvert(IMG_INVERT* invert);
TAV_API tagTAVERR ImgSetDeskew(IMG_DESKEW deskew);
TAV_API tagTAVERR ImgGetDeskew(IMG_DESKEW* deskew);
TAV_API tagTAVERR ImgSetSlope(int slope);
TAV_API tagTAVERR ImgGetSlope(int* slope);
TAV_API tagTAVERR ImgSetRotation(IMG_ROTATE rotation);
TAV_API tagTAVERR ImgGetRotation(IMG_ROTATE* rotation);
TAV_API tagTAVERR ImgSetDespeckle(BOOL despeckle);
TAV_API tagTAVERR ImgGetDespeckle(BOOL* despeckle);
TAV_API tagTAVERR ImgSetStretchMode(IMG_STRETCHMODE mode);
TAV_API tagTAVERR ImgGetStretchMode(IMG_STRETCHMODE* mode);
TAV_API tagTAVERR ImgSetLineOrder(IMG_LINEORDER lineOrder);
TAV_API tagTAVERR ImgGetLineOrder(IMG_LINEORDER* lineOrder);
TAV_API tagTAVERR ImgSetLinePadding(IMG_PADDING padding);
TAV_API tagTAVERR ImgGetLinePadding(IMG_PADDING* padding);
TAV_API tagTAVERR ImgSetRGBOrder(IMG_RGBORDER rgbOrder);
TAV_API tagTAVERR ImgGetRGBOrder(IMG_RGBORDER* rgbOrder);

/* ---- Fine control of deskewing ---- */

/** The slope, per 1000, below which the seams that shearing leaves in the letters are repaired; 35 by default. */
TAV_API tagTAVERR ImgSetReconstAngle(int angle);
TAV_API tagTAVERR ImgGetReconstAngle(int* angle);
/** Whether gray and colour pixels are interpolated; they are by default. */
TAV_API tagTAVERR ImgSetInterpolation(BOOL interpolate);
TAV_API tagTAVERR ImgGetInterpolation(BOOL* interpolate);
/** The pixel value for the corners that a turn uncovers, or IMG_DESKEW_PADDING_DEFAULT. */
TAV_API tagTAVERR ImgSetDeskewPaddingValue(int value);
TAV_API tagTAVERR ImgGetDeskewPaddingValue(int* value);

/* ---- All settings as text, a line "Name = Value" each ---- */

/** The text stays the library's, and the next call, of any thread, overwrites it. */
TAV_API tagTAVERR ImgGetAllSettings(char** text);
TAV_API tagTAVERR ImgFreeSettingsBuffer(void);
/** Applies one line. A value that can be read but that its setter refuses is passed over without an error. */
TAV_API tagTAVERR ImgChangeSetting(const char* item);
/** Calls ImgSetDefault and then applies the lines, up to the first that fails or is empty. */
TAV_API tagTAVERR ImgChangeAllSettings(const char* text);
/** Resets conversion, preprocessing and pixel format, and removes the thread's image progress callback. */
TAV_API tagTAVERR ImgSetDefault(void);

/* ---- The image family itself ---- */

/** Called by TavInit and TavQuit. */
TAV_API tagTAVERR ImgInit(void);
TAV_API tagTAVERR ImgQuit(void);
/** The record of the calling thread. */
TAV_API IMGTHREADDATA* TavGetImgTLS(void);
TAV_API void ImgInitTls(IMGTHREADDATA* data);
TAV_API tagTAVERR ImgGetVer(int* version);
/** The number of bits that the lines of new images are a multiple of. */
TAV_API int ImgGetLineAlignment(void);
/** The shares, in 256ths, of the three colours in a gray value. */
TAV_API void ImgGetGrayWeights(int* red, int* green, int* blue);

/** A thread has one image progress callback at a time, of either kind. */
TAV_API tagTAVERR ImgSetCallback(LPCALLBACKFN callback);
TAV_API tagTAVERR ImgSetCallback2(LPCALLBACKFN2 callback, void* context);
/** Reports progress and returns the callback's answer. A repeated 100 is reported once. */
TAV_API tagTAVERR ImgCallback(int percent, tagPROCESSID process);

/** The code that the calling thread stored last. */
TAV_API tagTAVERR GetImgErrorCode(void);
/** Stores the code and, unless it is TAV_OK or TAV_ERR_IMG_NO_MORE, makes it the last error of the toolkit.
 *  Returns 1 for TAV_OK and 0 otherwise, as the image operations that answer 1 or 0 do. */
TAV_API int SetImgErrorCode(tagTAVERR code);
/** The same, but returns the code. */
TAV_API tagTAVERR ImgSetErrorReturn(tagTAVERR code);

TAV_END_C

#ifdef __cplusplus
class CImage;

/** Stores the code and makes it the last error of the toolkit, with the file's name as its text; TAV_OK and
 *  TAV_ERR_IMG_NO_MORE too, so that TAV_OK clears the last error. Returns 1 for TAV_OK and 0 otherwise. */
TAV_API int SetImgErrorCode(tagTAVERR code, const char* fileName);
/** Stores the last error of the toolkit as the image error code. */
TAV_API int SetImgErrorCode();
/** The value for the corners that turning `image` uncovers: the deskew padding, or else the image's white. */
extern "C" TAV_API DWORD ImgGetDeskewPadding(const CImage* image);
#endif

#endif
