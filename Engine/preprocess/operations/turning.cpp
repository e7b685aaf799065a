#include "preprocess/operations/turning.h"

#include "preprocess/operations/operation_support.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

struct Lie {
    IMG_ROTATE rotation;
    int slope;
};

Lie LieOf(POINT vector) {
    const auto [x, y] = vector;
    if (y >= x && y >= -x) return {IMG_ROTATE_NO, x};
    if (y > x) return {IMG_ROTATE_RIGHT, y};
    if (y >= -x) return {IMG_ROTATE_LEFT, -y};
    return {IMG_ROTATE_DOWN, -x};
}

tagTAVERR DetectLie(CImage& bin, Lie& lie) {
    const ImageSettings& settings = ThreadImageSettings();
    if (settings.deskew == IMG_DESKEW_AUTO) {
        POINT vector = {0, kSlopeUnit};
        const tagTAVERR error = DetectSkewVector(bin, settings.rotation, vector);
        lie = LieOf(vector);
        return error;
    }
    const bool deskews = settings.deskew != IMG_DESKEW_NO;
    lie = {settings.rotation, deskews ? settings.slope : 0};
    if (lie.rotation != IMG_ROTATE_AUTO) return TAV_OK;
    return DetectOrientation(bin, deskews ? lie.slope : kUnknownSlope, lie.rotation);
}

tagTAVERR Deskew([[maybe_unused]] CImage& image, [[maybe_unused]] POINT vector, [[maybe_unused]] int minimumSlope) {
    return TAV_OK;  // TODO(ImageDeskew): return ResultOf(ImageDeskew(&image, &vector, minimumSlope));
}

}  // namespace

POINT tav::SkewVectorOf(IMG_ROTATE rotation, int slope) {
    switch (rotation) {
        case IMG_ROTATE_NO:
            return {slope, kSlopeUnit};
        case IMG_ROTATE_RIGHT:
            return {-kSlopeUnit, slope};
        case IMG_ROTATE_LEFT:
            return {kSlopeUnit, -slope};
        default:
            return {-slope, -kSlopeUnit};
    }
}

tagTAVERR tav::DetectOrientation([[maybe_unused]] CImage& image, [[maybe_unused]] int slope, IMG_ROTATE& rotation) {
    rotation = IMG_ROTATE_NO;
    return TAV_OK;  // TODO(ImageOrientDetect): return ResultOf(ImageOrientDetect(&image, slope, &rotation));
}

tagTAVERR tav::DetectSkewVector([[maybe_unused]] CImage& image, [[maybe_unused]] IMG_ROTATE rotation, POINT& vector) {
    vector = {0, kSlopeUnit};
    return TAV_OK;  // TODO(ImageSkewDetect): return ResultOf(ImageSkewDetect(&image, rotation, &vector));
}

tagTAVERR ImgRotate(HIMG image, IMG_ROTATE rotation) {
    return WithImage(image, [&](CImage& page) {
        return ResultOf(ImageRotate(&page, rotation) && (!page.GetBin() || ImageRotate(page.GetBin(), rotation)));
    });
}

tagTAVERR ImgDeskew(HIMG image, int slope) { return ImgDeskewV(image, {slope, kSlopeUnit}, kTunableMinimumSlope); }

tagTAVERR ImgDeskewV(HIMG image, POINT vector, int minimumSlope) {
    return WithImage(image, [&](CImage& page) {
        if (const tagTAVERR error = Deskew(page, vector, minimumSlope)) return error;
        if (page.BitsPerPixel() == 1 && page.GetBin()) return Deskew(*page.GetBin(), vector, minimumSlope);
        // Binarising the deskewed gray pixels gives smoother letters than shearing black and white ones.
        DiscardBinImage(page);
        return TAV_OK;
    });
}

tagTAVERR ImgDetectSkew(HIMG image, int* slope, IMG_ROTATE* rotation) {
    return WithImage(image, [&](CImage& page) {
        if (!slope || !rotation) return ImgSetErrorReturn(TAV_ERR_POINTER);
        *slope = 0;
        *rotation = IMG_ROTATE_NO;
        CImage* const bin = GetBinImg(&page);
        if (!bin) return GetImgErrorCode();
        TavGetImgTLS()->preprocStep = kNoPreprocessing;
        TavGetImgTLS()->lastPercent = -1;

        Lie lie;
        if (const tagTAVERR error = DetectLie(*bin, lie)) return error;
        *slope = lie.slope;
        *rotation = lie.rotation;
        return TAV_OK;
    });
}
