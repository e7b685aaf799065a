// The preprocessing sequence, and its progress in twelve steps. Eight of those belong to finding the orientation.
#include <tav/preprocess.h>

#include <algorithm>
#include <tav/deskew.hpp>
#include <tav/inversion.hpp>

#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "platform/trace.h"
#include "preprocess/deskew/skew_vector.h"
#include "preprocess/operations/operation_support.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

constexpr int kStepCount = 12;
constexpr int kOrientationSteps = 8;

/// Reports one step, after passing over some that had no work to do.
tagTAVERR ReportStep(int skippedSteps = 0) {
    // The steps passed over are added without a report of their own; PreprocCallback() then adds
    // one more and reports the sum.
    TavGetImgTLS()->preprocStep += skippedSteps;
    // Whatever else the callback answers, the sequence ends as cancelled.
    return PreprocCallback() == TAV_OK ? TAV_OK : TAV_ERR_CANCELLED;
}

/// `corrected` tells whether the image was a standard-resolution fax.
tagTAVERR DoubleFaxLines(CImage& image, bool& corrected) {
    HIMG handle = nullptr;
    const tagTAVERR result = ImgStdFax(image.Handle(), &handle, /*smooth=*/1);
    // Takes ownership before the result is looked at, so that the new bitmap is released on every
    // way out.
    const ImagePtr doubled = Adopt(handle);
    corrected = result == TAV_OK && doubled;
    // A wrong resolution or depth only means that there is nothing to correct, so the sequence
    // goes on. Other errors are passed up.
    if (!corrected) return result == TAV_ERR_IMG_RESOLUTION || result == TAV_ERR_IMG_DEPTH ? TAV_OK : result;
    if (!image.AttachBitmap(*doubled)) return GetImgErrorCode();
    image.SetFaxCorrection();
    return TAV_OK;
}

// The fax correction doubles the lines but not the columns, so only the vertical coordinates
// change: a zone from 100 to 250 moves to 200 to 500.
void DoubleZoneHeights(CImage& image) {
    for (int i = 0; i < image.ZoneCount(); ++i) {
        const RECT& rect = image.Zone(i).rect;
        const RECT doubled = {rect.left, 2 * rect.top, rect.right, 2 * rect.bottom};
        image.RescaleZone(i, &doubled);
    }
}

tagTAVERR InvertBySetting(CImage& image) {
    switch (ThreadImageSettings().invert) {
        case IMG_INVERT_AUTO:
            return ResultOf(ImageAutoInvert(&image, nullptr));
        case IMG_INVERT_YES:
            return ResultOf(ImageInvert(&image, nullptr));
        default:
            return TAV_OK;
    }
}

tagTAVERR OrientationBySetting(CImage& image, int slope, IMG_ROTATE& rotation) {
    rotation = ThreadImageSettings().rotation;
    // A fixed rotation needs no detection, so its steps are passed over in one go. In the sequence
    // two steps are done by now, and 2 + 8 + 1 makes 11, which is reported as 91 percent.
    if (rotation != IMG_ROTATE_AUTO) return ReportStep(kOrientationSteps);
    return ResultOf(ImageOrientDetect(&image, slope, &rotation));
}

tagTAVERR TurnOnly(CImage& image) {
    IMG_ROTATE rotation;
    if (const tagTAVERR error = OrientationBySetting(image, kUnknownSlope, rotation)) return error;
    // After a fixed rotation the count would reach 11 + 1 + 1 = 13; PreprocCallback() holds it at
    // 12.
    if (const tagTAVERR error = ReportStep(/*skippedSteps=*/1)) return error;
    return ImgRotate(image.Handle(), rotation);
}

// The vector found here carries direction and slope together, so no separate search for the
// orientation is made.
tagTAVERR DeskewAsDetected(CImage& image) {
    POINT vector;
    if (!ImageSkewDetect(&image, ThreadImageSettings().rotation, &vector)) return GetImgErrorCode();
    // The last chance to stop before the image is changed.
    ThrowIfStopped();
    return ImgDeskewV(image.Handle(), vector, kTunableMinimumSlope);
}

tagTAVERR DeskewAsSet(CImage& image) {
    const int slope = ThreadImageSettings().slope;
    IMG_ROTATE rotation;
    if (const tagTAVERR error = OrientationBySetting(image, slope, rotation)) return error;
    ThrowIfStopped();
    // A slope set by the client is carried out however small it is, whereas a detected one has to
    // reach a minimum.
    return ImgDeskewV(image.Handle(), SkewVectorOf(rotation, slope), /*minimumSlope=*/0);
}

tagTAVERR SetUpright(CImage& image) {
    switch (ThreadImageSettings().deskew) {
        case IMG_DESKEW_NO:
            return TurnOnly(image);
        case IMG_DESKEW_AUTO:
            return DeskewAsDetected(image);
        default:
            return DeskewAsSet(image);
    }
}

tagTAVERR RunSequence(CImage& image) {
    Trace("ImgPreprocess\n");
    IMGTHREADDATA& thread = *TavGetImgTLS();
    thread.preprocStep = 0;
    thread.preprocStepCount = kStepCount;
    // Runs on every way out, including errors and the exception of ThrowIfStopped(). Image
    // operations called outside the sequence then report no steps.
    const ScopeExit endReports([&] { thread.preprocStep = kNoPreprocessing; });

    // Comes first, so that the skew and the orientation are looked for in an image with its true
    // proportions.
    if (const tagTAVERR error = ImgFaxCorrection(image.Handle())) return error;
    if (const tagTAVERR error = ReportStep()) return error;
    if (const tagTAVERR error = InvertBySetting(image)) return error;
    if (const tagTAVERR error = ReportStep()) return error;
    if (const tagTAVERR error = SetUpright(image)) return error;

    thread.preprocStep = thread.preprocStepCount;
    // The answer is ignored, since the work is already done and a cancellation could no longer
    // prevent it.
    PreprocCallback();
    Trace("ImgPreprocess: return(TAV_OK)\n");
    return TAV_OK;
}

}  // namespace

tagTAVERR PreprocCallback() {
    IMGTHREADDATA& thread = *TavGetImgTLS();
    // A negative step means that no sequence is running, so there is nothing to report or cancel.
    if (thread.preprocStep < 0) return TAV_OK;
    if (IsStopRequested()) return TAV_ERR_CANCELLED;

    // Held at the last step, so that extra reports cannot pass 100 percent. The division below
    // rounds down: step 5 of 12 gives 41.
    thread.preprocStep = std::min(thread.preprocStep + 1, thread.preprocStepCount);
    tagPROGRESSMONITOR progress = {TAV_PROCESS_PREPROCESS, thread.preprocStep * 100 / thread.preprocStepCount, {}};
    Trace("Preproc progress: %d%%...\n", progress.percent);
    if (!thread.callback2 && !thread.callback) return TAV_OK;
    const tagTAVERR answer =
        thread.callback2 ? thread.callback2(&progress, thread.callbackContext) : thread.callback(&progress);
    Trace("Preproc progress: return %d\n", answer);
    return answer;
}

tagTAVERR ImgPreprocess(HIMG image) { return WithImage(image, RunSequence); }

tagTAVERR ImgFaxCorrection(HIMG image) {
    return WithImage(image, [](CImage& page) {
        // Only bilevel pages are corrected; for others this is a success without effect.
        if (page.BitsPerPixel() != 1) return TAV_OK;
        bool corrected = false;
        if (const tagTAVERR error = DoubleFaxLines(page, corrected)) return error;
        if (corrected) {
            Trace("ImgFaxCorrection: correction\n");
            DoubleZoneHeights(page);
        }
        // The separate bilevel image is doubled as well, to keep its size in line with the page.
        // The zones are not touched again, having been doubled once already.
        return page.GetBin() ? DoubleFaxLines(*page.GetBin(), corrected) : TAV_OK;
    });
}

tagTAVERR ImgGetPreproc(HIMG image, IMGPREPROCINFO* info) {
    return WithImage(image, [&](CImage& page) {
        *info = {RotationByQuarterTurns(page.GetRotation()), page.GetSlope(), page.GetFaxCorrection(),
                 page.GetInversion()};
    });
}

// Repeats on an image what ImgGetPreproc() reported, in the order of the sequence itself: fax
// lines, inversion, rotation, slope. It stops at the first error, and earlier changes stay in the
// image.
tagTAVERR ImgDoPreproc(HIMG image, const IMGPREPROCINFO* info) {
    return WithImage(image, [&](CImage& page) {
        if (const tagTAVERR error = info->faxCorrected ? ImgFaxCorrection(image) : TAV_OK) return error;
        if (info->inverted && !ImageInvert(&page, nullptr)) return GetImgErrorCode();
        if (const tagTAVERR error = ImgRotate(image, info->rotation)) return error;
        return ImgDeskew(image, info->slope);
    });
}
