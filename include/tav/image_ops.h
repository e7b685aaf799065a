/* The operations of the image family: making and querying images, converting them, turning them, and reading and
 * writing them line by line. They follow the calling thread's image settings. A bad handle gives TAV_ERR_IMG_HANDLE,
 * and a null rectangle stands for the whole image. An operation hands out a complete new image or none. */
#ifndef TAV_IMAGE_OPS_H
#define TAV_IMAGE_OPS_H

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/letter.h>
#include <tav/types.h>

TAV_BEGIN_C

/* ---- Making and freeing ---- */

/** A white image. */
TAV_API tagTAVERR ImgNew(int width, int height, int xDpi, int yDpi, WORD bitsPerPixel, HIMG* image);
/** An image over the client's bitmap, which is not copied. `palette` is for 8 bits and may be null. */
TAV_API tagTAVERR ImgCreateFromBuffer(int width, int height, int xDpi, int yDpi, WORD bitsPerPixel, BYTE* bitmap,
                                      int bytesPerLine, BYTE* palette, HIMG* image);
/** Frees the image with its zones and letters. A locked one is freed too, after TAV_ERR_IMG_LOCKED is recorded. */
TAV_API tagTAVERR ImgFree(HIMG image);
/** Frees the buffer of an area copy. Null is ignored. */
TAV_API tagTAVERR ImgFreeArea(BYTE* bits);

/* ---- What an image knows ---- */

/** Names the file and page that the image was loaded from, and forgets what preprocessing has done to it. */
TAV_API tagTAVERR ImgSetPathName(HIMG image, const char* path, int page);
/** The path is cut to fit. An image without one gives "" and page 0. */
TAV_API tagTAVERR ImgGetPathName(HIMG image, char* path, int size, int* page);
/** The same for the image that a black-and-white one was made from. */
TAV_API tagTAVERR ImgGetGrayPathName(HIMG image, char* path, int size, int* page);
TAV_API tagTAVERR ImgGetInfo(HIMG image, IMG_INFO* info);

/** A palette is 256 entries of red, green and blue, for an image of 8 bits only: as with TavSetImgPalette, the
 *  other depths answer 211. */
TAV_API tagTAVERR ImgSetPalette(HIMG image, BYTE* palette);
TAV_API tagTAVERR ImgIsPalette(HIMG image, BOOL* hasPalette);
TAV_API tagTAVERR ImgGetPalette(HIMG image, BYTE* palette);

/** The image owns its letters, an array from the diagnostics allocator, from attaching until detaching. */
TAV_API tagTAVERR ImgAttachText(HIMG image, tagLETTER* letters, int count);
TAV_API tagTAVERR ImgDetachText(HIMG image, tagLETTER** letters, LONG* count);
TAV_API tagTAVERR ImgGetText(HIMG image, tagLETTER** letters, LONG* count);
/** Removes all zones. */
TAV_API tagTAVERR ImgFreeZoneBuffer(HIMG image);

/** What preprocessing has done so far. The slope is per 1000, the enhancement per cent, the rotation an IMG_ROTATE. */
TAV_API tagTAVERR ImgAskFaxCorrection(HIMG image, int* corrected);
TAV_API tagTAVERR ImgAskInversion(HIMG image, int* inverted);
TAV_API tagTAVERR ImgAskSlope(HIMG image, int* slope);
TAV_API tagTAVERR ImgAskResEnh(HIMG image, int* percent);
TAV_API tagTAVERR ImgAskRotation(HIMG image, int* rotation);

/* ---- Pixels ---- */

/** Unpacks the bitmap and pins it until it is unlocked. */
TAV_API tagTAVERR ImgLockBitmap(HIMG image, BYTE** bits);
TAV_API tagTAVERR ImgUnlockBitmap(HIMG image);
/** Inverts the area, in the black-and-white image too. */
TAV_API tagTAVERR ImgInvertArea(HIMG image, const RECT* rect);
/** Makes the area white and discards the black-and-white image. */
TAV_API tagTAVERR ImgClearArea(HIMG image, const RECT* rect);

/* ---- Raw bitmaps, in the pixel format of the image settings ---- */

/** A copy of the area, scaled to `size` (null: as it is) in the stretch mode of the settings. Free it with ImgFreeArea.
 */
TAV_API tagTAVERR ImgGetArea(HIMG image, const RECT* rect, const SIZE* size, IMG_INFO* info, BYTE** bits);
/** A turned copy of the area. */
TAV_API tagTAVERR ImgRotateArea(HIMG image, const RECT* rect, IMG_ROTATE rotation, IMG_INFO* info, BYTE** bits);
/** Copies a bitmap of the image's depth to (x, y), scaled to `size`, and discards the black-and-white image. */
TAV_API tagTAVERR ImgPutArea(const IMG_INFO* info, const BYTE* bits, HIMG image, int x, int y, const SIZE* size);

/** Reads the pixel (x, y) of a 1-bit bitmap and those that `moveCount` pairs of dx and dy lead to, into the bits of
 *  `out` from the highest on. The path must stay on the bitmap. */
TAV_API int ReadCurve(const BYTE* bits, int bytesPerLine, int x, int y, const int8_t* moves, int moveCount, BYTE* out);

/* ---- Conversions into a new image ---- */

/** The area at `size` (null: as it is) and at 1, 4, 8 or 24 bits (0: the image's depth), without a palette. */
TAV_API tagTAVERR ImgTransform(HIMG image, const RECT* rect, const SIZE* size, WORD bitsPerPixel, HIMG* result);
/** The same at 8 bits with a palette, which is exact for up to 256 colours. */
TAV_API tagTAVERR ImgTransformPalette(HIMG image, const RECT* rect, const SIZE* size, HIMG* result);
/** Doubles the lines of a 1-bit image of 180 to 240 by 90 to 120 dpi; any other gives TAV_ERR_IMG_RESOLUTION or
 *  TAV_ERR_IMG_DEPTH. After an error on the way, `result` is the part that was made. */
TAV_API tagTAVERR ImgStdFax(HIMG image, HIMG* result, int smooth);

TAV_API tagTAVERR ImgConvert2BW(HIMG image, IMG_CONVERSION conversion, int brightness, int threshold,
                                IMG_RESENH enhancement, HIMG* result);
/** The same for a rectangle whose left edge lies on a byte boundary. */
TAV_API tagTAVERR ImgBinarizeRect(HIMG image, const RECT* rect, IMG_CONVERSION conversion, WORD brightness,
                                  WORD threshold, IMG_RESENH enhancement, HIMG* result);
/** The binarisation for camera pictures. */
TAV_API tagTAVERR ImgCamera2BW(HIMG image, int reserved, IMG_RESENH enhancement, HIMG* result);
/** From 24 bits, or from 8 bits with a palette. */
TAV_API tagTAVERR ImgConvert2Gray(HIMG image, HIMG* result);
/** The one threshold that suits the area of a gray or colour image best. */
TAV_API tagTAVERR ImgDetectThreshold(HIMG image, const RECT* rect, WORD* threshold);

/** Binarises every text zone of a gray or colour image again, on its own, into its black-and-white image. */
TAV_API tagTAVERR ImgConvertZones2BW(HIMG image);
/** The image that a 1-bit one was made from, or null; any other image is its own answer. It is not a copy. */
TAV_API tagTAVERR ImgGetGrayImg(HIMG image, HIMG* gray);

/* ---- Turning. Zones and the black-and-white image are kept in step. ---- */

TAV_API tagTAVERR ImgRotate(HIMG image, IMG_ROTATE rotation);
/** Removes a skew of `slope` per 1000, unless it is too slight to matter. */
TAV_API tagTAVERR ImgDeskew(HIMG image, int slope);
/** Turns and deskews the image so that `vector` points down: (s, 1000) stands for an upright page of slope s. A slope
 *  below `minimumSlope` is left; -1 takes the library's minimum. */
TAV_API tagTAVERR ImgDeskewV(HIMG image, POINT vector, int minimumSlope);
/** The slope and the rotation that preprocessing would apply under the present settings. */
TAV_API tagTAVERR ImgDetectSkew(HIMG image, int* slope, IMG_ROTATE* rotation);
/** Maps points of the page as it was loaded to where preprocessing has taken them, or back unless `direction` is 0.
 *  The results lie on the image. */
TAV_API tagTAVERR ImgTransformPoints(POINT* points, int count, HIMG image, int direction);

/* ---- Line by line. Colours are in the order of the RGB order setting. ---- */

/** Reads the area as it would be after `rotation`. The image stays locked until ImgStopRead. */
TAV_API tagTAVERR ImgStartRead(HIMG image, const RECT* rect, IMG_ROTATE rotation, void** reader, WORD* lineBytes);
/** TAV_ERR_IMG_NO_MORE after the last line. */
TAV_API tagTAVERR ImgLineRead(void* reader, BYTE* line);
TAV_API tagTAVERR ImgStopRead(void* reader);

/** Builds a new image. It will be as high as the number of lines written. */
TAV_API tagTAVERR ImgStartWrite(const IMG_INFO* info, void** writer);
TAV_API tagTAVERR ImgLineWrite(void* writer, BYTE* line);
TAV_API tagTAVERR ImgStopWrite(void* writer, HIMG* image);

/** Builds a new image under the conversion, threshold and brightness settings. `flags` are those of StartConv. */
TAV_API tagTAVERR ImgStartConv(int width, int height, int bitsPerPixel, int xDpi, int yDpi, int flags,
                               void** converter);
TAV_API tagTAVERR ImgStartConvP(int width, int height, int bitsPerPixel, int xDpi, int yDpi, int flags,
                                const BYTE* palette, void** converter);
TAV_API tagTAVERR ImgLineConv(void* converter, const BYTE* line);
/** The converter is gone afterwards, whatever the result. */
TAV_API tagTAVERR ImgStopConv(void* converter, HIMG* image);

TAV_END_C

#ifdef __cplusplus
class CImage;
struct LINE1;

/** Which black-and-white image GetBinImg() is asked for. */
enum BinImageKind : int {
    BIN_IMAGE_BY_SETTINGS = 0,
    BIN_IMAGE_UNENHANCED = 1,  /**< By the settings, but never enlarged. */
    BIN_IMAGE_EXISTING = 2,    /**< The one that is there, whatever made it; else an unenhanced one. */
    BIN_IMAGE_RECOGNITION = 3, /**< Despeckled, and with each text zone binarised on its own and dark on light. */
};

/** Writes into `image`, which is the writer's from now on: it is freed when the start fails. */
TAV_API tagTAVERR ImgStartWrite(IMG_INFO* info, CImage* image, void** writer);

/** ImgTransform() of the box around the rectangles, in which all else is background: by default white. */
TAV_API tagTAVERR ImgTransformRegion(HIMG image, RECT* rects, int count, SIZE* size, WORD bitsPerPixel,
                                     TAV_COLOR background, HIMG* result);
TAV_API tagTAVERR ImgTransformRegion(HIMG image, RECT* rects, int count, SIZE* size, WORD bitsPerPixel, HIMG* result);

extern "C" {

/** The pixels of a 1-bit image from one point to another, 255 for ink and 0 for background; free them with
 *  TavDiagFree(). Gives 0 on failure; see GetImgErrorCode(). */
TAV_API int ImgReadLine(CImage* image, int x0, int y0, int x1, int y1, BYTE** pixels, int* count);
/** Always gives no lines. */
TAV_API void R2(LINE1*& lines, int& count);

/** The black-and-white image that stands for `image` in analysis, with its zones: the image itself, or a companion that
 *  it owns, which is made when there is none for the present settings. Null on failure; see GetImgErrorCode(). */
TAV_API CImage* GetBinImg(CImage* image, int kind = BIN_IMAGE_BY_SETTINGS);
TAV_API tagTAVERR ImgGetBinImg(HIMG image, CImage** bin);
/** The black-and-white image for recognition. */
TAV_API tagTAVERR ImgGetOCRImg(HIMG image, CImage** bin);

/** Binarises a rectangle of an 8- or 24-bit image again, on its own, into its black-and-white image. */
TAV_API tagTAVERR ImgConvertRect2BW(CImage* image, const RECT* rect);
/** A new black-and-white image in which every block of text has been binarised on its own. */
TAV_API tagTAVERR ImgBinarizeInZones(CImage* image, CImage** result);
}
#endif

#endif
