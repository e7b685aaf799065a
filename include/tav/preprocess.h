/* Preprocessing: what prepares a loaded page for zoning and recognition. In this order, a standard-resolution fax gets
 * square pixels, a page printed light on dark is inverted, and the page is turned upright and deskewed, each as the
 * calling thread's image settings ask. A run that is cancelled leaves the page as far as it got. */
#ifndef TAV_PREPROCESS_H
#define TAV_PREPROCESS_H

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/types.h>

/** What preprocessing has done to an image. */
typedef struct IMGPREPROCINFO {
    IMG_ROTATE rotation;
    int32_t slope; /**< Per 1000. */
    BOOL faxCorrected;
    BOOL inverted;
} IMGPREPROCINFO;

TAV_BEGIN_C

/** Preprocesses the page under the toolkit's time-out. Progress is reported on the calling thread. */
TAV_API tagTAVERR TavPreprocessImg(HIMG image);
/** The same on the calling thread, without a time-out. */
TAV_API tagTAVERR ImgPreprocess(HIMG image);

/** Doubles the lines of a 1-bit page of standard fax resolution. Any other page is left as it is. */
TAV_API tagTAVERR ImgFaxCorrection(HIMG image);

TAV_API tagTAVERR ImgGetPreproc(HIMG image, IMGPREPROCINFO* info);
/** Does to an image what ImgGetPreproc says was done to another. */
TAV_API tagTAVERR ImgDoPreproc(HIMG image, const IMGPREPROCINFO* info);

/** Reports that a step of the calling thread's preprocessing is done, and returns the client's answer. Outside
 *  preprocessing it does nothing. */
TAV_API tagTAVERR PreprocCallback(void);

TAV_END_C

#endif
