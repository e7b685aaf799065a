/* Loading a page from a file, from the client's memory or from the scanner.
 *
 * TavLoadImg gives the page as it is, under the thread's conversion setting. ImgLoadImage2 and the download functions
 * go further: they give a recognition image, which is black and white and preprocessed, and for a gray or colour page a
 * view image, which is turned alike and reduced for display. */
#ifndef TAV_IMAGE_LOAD_H
#define TAV_IMAGE_LOAD_H

#include <tav/export.h>
#include <tav/types.h>

/** The flags of a load. */
enum {
    IMG_LOAD_BOOK = 0x04,     /**< Cut a book spread into its pages. As a result flag: two pages have come out. */
    IMG_LOAD_FULL_VIEW = 0x80 /**< Do not reduce the view image. */
};

/** Told how far a load has come. An answer other than 0 cancels it. */
typedef int (*IMG_LOAD_PROGRESS)(void* context, int percent);

TAV_BEGIN_C

/** Loads the next page from the thread's image source. A file's page setting moves on, to -1 after the last page.
 *  An image may come with an error, and must then be freed too: with TAV_ERR_IMG_RESOLUTION when the resolution lies
 *  outside 75 to 2400 dpi, or with a read error when the file ends early. A page of a file that recognition could
 *  not take, 22.75 inches a side, at its resolution nor at 600 dpi (13,652 pixels), is refused from its header with
 *  TAV_ERR_IMG_TOO_LARGE, and without an image. */
TAV_API tagTAVERR TavLoadImg(HIMG* image);
/** The same; but the file source is page 0 of `file`, an HTAVFILE of the file layer cast to a pointer. */
TAV_API tagTAVERR TavLoadImgEx(HIMG* image, void* file);
/** TavLoadImg without the statistics, the fault guard and the scanner's automatic brightness. */
TAV_API tagTAVERR ImgLoad(HIMG* image);

/** Loads a page of a file, or scans one when `file` is null. `images` receives the recognition and the view image of
 * the first page, and of the second if there is one; `count` is then 2 or 4. A view image may be null.
 *
 *  The page must have 75 to 600 dpi (else TAV_ERR_IMG_RESOLUTION), and its sides at least 50 pixels, at most 22 inches
 *  and at most 8400 pixels after resolution enhancement (else TAV_ERR_IMG_TOO_LARGE). When the file ends early, after
 * at least 50 lines, the images come with the read error. */
TAV_API tagTAVERR ImgLoadImage2(const char* file, int page, DWORD flags, int* resultFlags, HIMG images[4], int* count,
                                void* context, IMG_LOAD_PROGRESS progress);
/** The same for one whole page. With an error there are no images. */
TAV_API tagTAVERR ImgLoadImage(const char* file, int page, DWORD flags, HIMG* recognition, HIMG* view, void* context,
                               IMG_LOAD_PROGRESS progress);

/* ---- The same work on lines that the client supplies ---- */

/** `attributes` are the IMF_ATTRIB bits, and 0x02 for a page that is mirrored. `palette` is for 4 and 8 bits and may be
 *  null; `factor` has no effect. Null on failure, with the reason in GetImgErrorCode. */
TAV_API void* StartDownLoadImg(SIZE size, SIZE dpi, WORD bitsPerPixel, const BYTE* palette, int factor, int attributes);
/** 1, or 0 on failure. */
TAV_API int DownLoadImgLine(void* download, BYTE* line);
/** Ends the download in any case, and returns 1 or 0. With IMG_LOAD_BOOK both outputs are arrays of two. */
TAV_API int StopDownLoadImg(void* download, int flags, HIMG* recognition, HIMG* view);

TAV_END_C

#ifdef __cplusplus
/** The two images for a page that is loaded already, and stays as it is. Rotation and skew are always detected. */
extern "C" TAV_API tagTAVERR CreateViewAndOCRHimg(HIMG image, HIMG& recognition, HIMG& view);
#endif

#endif
