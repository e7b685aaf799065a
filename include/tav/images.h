/* Images and image files, as a client works with them. Pages count from 0, a null rectangle is the whole image, and a
 * null pointer where one is needed gives TAV_ERR_POINTER. Raw pixels go in and out in the format of TavSetImgFormat. */
#ifndef TAV_IMAGES_H
#define TAV_IMAGES_H

#include <tav/image_types.h>
#include <tav/imagefile_types.h>

TAV_BEGIN_C

/* ---- Image files ---- */

TAV_API tagTAVERR TavGetImgFilePageCount(const char* file, int* count);
TAV_API tagTAVERR TavGetImgFilePageInfo(const char* file, int page, IMG_INFO* info, IMF_FORMAT* format, BOOL* paletted);
/** Loads a page whatever its resolution, and leaves the thread's file name and page alone. A page that recognition
 *  could not take, 22.75 inches a side, at its resolution nor at 600 dpi, is refused from its header with
 *  TAV_ERR_IMG_TOO_LARGE and without an image, as TavLoadImg refuses it. */
TAV_API tagTAVERR TavLoadImgFilePage(const char* file, int page, HIMG* image);

/** Whether the image has the depth that the format needs. */
TAV_API tagTAVERR TavMatchImgFileFormat(HIMG image, IMF_FORMAT format, BOOL* match);
TAV_API tagTAVERR TavIsMultipageImgFileFormat(IMF_FORMAT format, BOOL* multipage);
/** Without `append` the file must be missing or empty. */
TAV_API tagTAVERR TavSaveImg(const char* file, IMF_FORMAT format, HIMG image, BOOL append);
/** The rectangle must be given. */
TAV_API tagTAVERR TavSaveImgArea(const char* file, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append);

/* ---- Editing TIFF files. Pages from other files are copied in their stored encoding. ---- */

TAV_API tagTAVERR TavAppendImgFilePage(const char* file, const char* sourceFile, int sourcePage);
TAV_API tagTAVERR TavInsertImgFilePage(HIMG image, const char* file, int page, IMF_FORMAT format);
/** Inserts a page of another file. */
TAV_API tagTAVERR TavCopyImgFilePage(const char* file, int page, const char* sourceFile, int sourcePage);
TAV_API tagTAVERR TavUpdateImgFilePage(HIMG image, const char* file, int page, IMF_FORMAT format);
TAV_API tagTAVERR TavReplaceImgFilePage(const char* file, int page, const char* sourceFile, int sourcePage);
TAV_API tagTAVERR TavDeleteImgFilePage(const char* file, int page);
/** Gives back the room of deleted and replaced pages. */
TAV_API tagTAVERR TavPackImgFile(const char* file);

/* ---- Images ---- */

/** A white image. */
TAV_API tagTAVERR TavCreateImg(int width, int height, int xDpi, int yDpi, WORD bitsPerPixel, HIMG* image);
TAV_API tagTAVERR TavFreeImg(HIMG image);
TAV_API tagTAVERR TavGetImgInfo(HIMG image, IMG_INFO* info);

/** A palette is 256 entries of red, green and blue, for an image of 8 bits. Setting one on an image of another depth
 *  answers 211 and keeps none; getting one from an image without answers 211 and fills nothing. */
TAV_API tagTAVERR TavIsImgPalette(HIMG image, BOOL* hasPalette);
TAV_API tagTAVERR TavSetImgPalette(HIMG image, BYTE* palette);
TAV_API tagTAVERR TavGetImgPalette(HIMG image, BYTE* palette);

/* ---- Changing an image ---- */

TAV_API tagTAVERR TavInvertImgArea(HIMG image, const RECT* rect);
/** Makes the area white. */
TAV_API tagTAVERR TavClearImgArea(HIMG image, const RECT* rect);
TAV_API tagTAVERR TavRotateImg(HIMG image, IMG_ROTATE rotation);
/** The slope, per 1000, and the rotation that preprocessing would apply under the present settings. */
TAV_API tagTAVERR TavDetectImgSkew(HIMG image, int* slope, IMG_ROTATE* rotation);
TAV_API tagTAVERR TavDeskewImg(HIMG image, int slope);
/** For 1-bit images. */
TAV_API tagTAVERR TavDespeckleImg(HIMG image);
/** Runs an image-filter plug-in. On success the handle names the new image, and the old one is freed. */
TAV_API tagTAVERR TavFilterImg(HIMG* image, int filter);

/** Maps points between the page as it was loaded and as it has been turned and deskewed: direction 0 leads from the
 * first to the second, 1 back. */
TAV_API tagTAVERR TavTransformCoordinates(HIMG image, int count, POINT* points, int direction);

/* ---- New images from old ---- */

TAV_API tagTAVERR TavConvertImg2BW(HIMG image, IMG_CONVERSION conversion, int brightness, int threshold,
                                   IMG_RESENH enhancement, HIMG* result);
/** The area at another size (null: its own) and depth (0: its own). */
TAV_API tagTAVERR TavTransformImg(HIMG image, const RECT* rect, const SIZE* size, WORD bitsPerPixel, HIMG* result);
/** The same into 8 bits with a palette. */
TAV_API tagTAVERR TavTransformImgPalette(HIMG image, const RECT* rect, const SIZE* size, HIMG* result);

/* ---- Raw pixels ---- */

/** A copy of the area, scaled to `size` unless that is null. Free it with TavFreeImgArea. */
TAV_API tagTAVERR TavGetImgArea(HIMG image, const RECT* rect, const SIZE* size, IMG_INFO* info, BYTE** bits);
/** A turned copy of the area. */
TAV_API tagTAVERR TavRotateImgArea(HIMG image, const RECT* rect, IMG_ROTATE rotation, IMG_INFO* info, BYTE** bits);
TAV_API tagTAVERR TavFreeImgArea(BYTE* bits);
/** Copies the client's bitmap to (x, y), scaled to `size` unless that is null. */
TAV_API tagTAVERR TavPutImgArea(const IMG_INFO* info, BYTE* bits, HIMG image, int x, int y, const SIZE* size);

/* ---- Line by line. The process has one reader and one writer; a start ends the one that is open. ---- */

TAV_API tagTAVERR TavStartReadImg(HIMG image, const RECT* rect, IMG_ROTATE rotation, WORD* lineBytes);
/** TAV_ERR_IMG_NO_MORE after the last line. */
TAV_API tagTAVERR TavReadImg(BYTE* line);
TAV_API tagTAVERR TavStopReadImg(void);

TAV_API tagTAVERR TavStartWriteImg(const IMG_INFO* info);
TAV_API tagTAVERR TavWriteImg(BYTE* line);
TAV_API tagTAVERR TavStopWriteImg(HIMG* image);

TAV_END_C

#endif
