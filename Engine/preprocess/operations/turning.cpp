// Turning and deskewing a page together with its black-and-white image, and asking what the settings would do to it.
#include <tav/deskew.hpp>

#include "preprocess/deskew/skew_vector.h"
#include "preprocess/operations/operation_support.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

// With automatic deskewing, turn and slope both come from one measured vector. Otherwise the slope
// comes from the settings, and the turn is detected only if it is set to Auto.
tagTAVERR DetectLie(CImage& bin, Orientation& lie) {
    const ImageSettings& settings = ThreadImageSettings();
    if (settings.deskew == IMG_DESKEW_AUTO) {
        POINT vector;
        if (!ImageSkewDetect(&bin, settings.rotation, &vector)) return GetImgErrorCode();
        lie = VectorToOrientation(vector);
        return TAV_OK;
    }
    const bool deskews = settings.deskew != IMG_DESKEW_NO;
    lie = {settings.rotation, {deskews ? settings.slope : 0}};
    if (lie.rotation != IMG_ROTATE_AUTO) return TAV_OK;
    // Without deskewing the detector is told that the slope is unknown, while `lie` still reports
    // 0, since no slope is going to be removed.
    return ResultOf(ImageOrientDetect(&bin, deskews ? settings.slope : kUnknownSlope, &lie.rotation));
}

}  // namespace

tagTAVERR ImgRotate(HIMG image, IMG_ROTATE rotation) {
    return WithImage(image, [&](CImage& page) {
        // The black-and-white image has to turn with the page to keep matching it. It is left
        // alone if turning the page fails.
        return ResultOf(ImageRotate(&page, rotation) && (!page.GetBin() || ImageRotate(page.GetBin(), rotation)));
    });
}

// A slope of 20 per thousand becomes the vector (20, 1000).
tagTAVERR ImgDeskew(HIMG image, int slope) { return ImgDeskewV(image, {slope, kSlopeUnit}, kTunableMinimumSlope); }

tagTAVERR ImgDeskewV(HIMG image, POINT vector, int minimumSlope) {
    return WithImage(image, [&](CImage& page) {
        if (!ImageDeskew(&page, &vector, minimumSlope)) return GetImgErrorCode();
        // A page that is itself black and white gains nothing from binarising again, so its second
        // image is deskewed by the same vector.
        if (page.BitsPerPixel() == 1 && page.GetBin())
            return ResultOf(ImageDeskew(page.GetBin(), &vector, minimumSlope));
        // Binarising the deskewed gray pixels gives smoother letters than shearing black and white ones.
        DiscardBinImage(page);
        return TAV_OK;
    });
}

// Measures without turning the page, though its black-and-white image may be made on the way. Once
// both pointers are checked, the results start as no slope and no turn, and a failure leaves them
// so.
tagTAVERR ImgDetectSkew(HIMG image, int* slope, IMG_ROTATE* rotation) {
    return WithImage(image, [&](CImage& page) {
        if (!slope || !rotation) return ImgSetErrorReturn(TAV_ERR_POINTER);
        *slope = 0;
        *rotation = IMG_ROTATE_NO;
        CImage* const bin = GetBinImg(&page);
        if (!bin) return GetImgErrorCode();
        TavGetImgTLS()->preprocStep = kNoPreprocessing;
        TavGetImgTLS()->lastPercent = -1;

        Orientation lie;
        // `lie` has no usable value before DetectLie succeeds, so the results are written only
        // after this check.
        if (const tagTAVERR error = DetectLie(*bin, lie)) return error;
        *slope = lie.slope.PerThousand();
        *rotation = lie.rotation;
        return TAV_OK;
    });
}
