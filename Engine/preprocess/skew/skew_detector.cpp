// How a page lies: its letters are linked into text lines, whose direction gives the frame and the slope, and whose
// ascenders, or else a test recognition, tell which way is up.
#include <tav/engine_settings.h>
#include <tav/image_ops.h>
#include <tav/preprocess.h>

#include <algorithm>
#include <climits>
#include <tav/deskew.hpp>
#include <tav/statistics.hpp>

#include "image/binarise/image_errors.h"
#include "platform/float_mode.h"
#include "platform/trace.h"
#include "preprocess/deskew/skew_vector.h"
#include "preprocess/skew/skew_display.h"
#include "preprocess/skew/slope_estimate.h"
#include "preprocess/skew/test_lines.h"
#include "preprocess/skew/test_recognizer.h"

namespace tav {
namespace {

constexpr int kFewestLetters = 20;
/// Links that were made for level lines hold up to this slope.
constexpr int kRelinkSlope = 100;
constexpr int kSteepestSlope = 270;
constexpr int kLargeCameraLetter = 20;

tagFILLINGMETHOD KindOfPrint() {
    tagFILLINGMETHOD method = FM_DEFAULT;
    TavGetDefaultFillingMethod(&method);
    return method == FM_DOT_MATRIX_9 ? FM_DOT_MATRIX_9 : FM_MACHINE_PRINT;
}

/// Greek and Cyrillic print has no surplus of ascenders.
bool MayBeNonLatin() {
    const auto enabled = EnabledLanguages();
    if (!enabled) return false;
    const auto cyrillic = std::span(*enabled).subspan(LANG_SERBIAN, LANG_RUSSIAN - LANG_SERBIAN + 1);
    return (*enabled)[LANG_GREEK] || std::ranges::any_of(cyrillic, [](int32_t flag) { return flag != 0; });
}

/// Skew blurs the mean line and the base line, so a steeper page needs a clearer count.
int ConfidenceNeeded(int slope) { return std::abs(slope) * 3 / 2 + 300; }

struct Lie {
    tagIMG_ROTATE rotation;
    int slope;
};

class SkewDetector {
public:
    explicit SkewDetector(CImage& page) : page_(page), scale_(page.Resolution()), print_(KindOfPrint()) {}

    /// `slope` is the page's, or kUnknownSlope. Nothing when the page does not tell, or after an image error.
    std::optional<Lie> Analyse(tagIMG_ROTATE hint, int slope) {
        SetImgErrorCode(TAV_OK);
        std::optional<SkewItems> items = CollectSkewItems(page_, scale_, print_);
        if (!items) return std::nullopt;
        items_ = std::move(*items);
        PreprocCallback();
        if (std::ssize(items_) < kFewestLetters) return std::nullopt;

        landscape_ = DecideLandscape(items_, scale_, hint);
        chains_ = ChainsOf(items_);
        PreprocCallback();
        if (slope == kUnknownSlope) slope = MeasureSlope();
        ShowChains(page_, chains_, landscape_);
        if (slope < -kSteepestSlope || slope > kSteepestSlope) return std::nullopt;

        ShearItems(slope);
        const UpDownVerdict counted = UpDownDecision(hint);
        PreprocCallback();
        const bool convinces = counted.way != UpDown::Undecided && counted.confidence >= ConfidenceNeeded(slope);
        const UpDown way = convinces ? counted.way : TestLines({page_, slope, landscape_, print_}, counted);
        PreprocCallback();
        return Lie{RotationFor(way), slope};
    }

    /// A camera picture states no true resolution, so it is classed by the size of its letters.
    void MarkCameraResolution(CImage& image) const {
        CMean heights;
        for (const SkewItem& item : items_)
            if (item.height >= scale_.dpi.cy / 30 && item.height <= scale_.dpi.cy / 4) heights.Add(item.height);
        image.SetCameraDPI(heights.Get(10, 1, 10, 1) > kLargeCameraLetter ? CAMERA_DPI_HIGH : CAMERA_DPI_LOW);
    }

private:
    /// Exchanging the axes mirrors the page, and so reverses its slope. This converts either way.
    int InOtherFrame(int slope) const { return landscape_ ? -slope : slope; }

    std::optional<int> Estimate() {
        const SlopeEstimate estimate = EstimateSlope(chains_, items_.size(), std::max(page_.Width(), page_.Height()));
        uneven_ = estimate.uneven.value_or(uneven_);
        return estimate.slope;
    }

    int MeasureSlope() {
        const int first = Estimate().value_or(0);
        if (std::abs(first) <= kRelinkSlope) return InOtherFrame(first);
        LinkRight(items_, scale_.aspect, first);
        chains_ = ChainsOf(items_);
        return InOtherFrame(Estimate().value_or(first));
    }

    /// Levels the chains.
    void ShearItems(int slope) {
        for (Chain& chain : chains_)
            for (SkewItem& item : chain) item.y -= int64_t{InOtherFrame(slope)} * item.x / kSlopeUnit;
    }

    UpDownVerdict UpDownDecision(tagIMG_ROTATE hint) const {
        if (hint == IMG_ROTATE_NO || hint == IMG_ROTATE_RIGHT) return {UpDown::Upright, INT_MAX};
        if (hint == IMG_ROTATE_DOWN || hint == IMG_ROTATE_LEFT) return {UpDown::Turned, INT_MAX};
        UpDownVerdict verdict = UpDownByAscenders(chains_, scale_);
        if (uneven_ || MayBeNonLatin()) return {.lines = std::move(verdict.lines)};
        return verdict;
    }

    tagIMG_ROTATE RotationFor(UpDown way) const {
        if (landscape_) return way == UpDown::Upright ? IMG_ROTATE_RIGHT : IMG_ROTATE_LEFT;
        return way == UpDown::Turned ? IMG_ROTATE_DOWN : IMG_ROTATE_NO;
    }

    CImage& page_;
    const PageScale scale_;
    const tagFILLINGMETHOD print_;
    SkewItems items_;
    std::vector<Chain> chains_;
    bool landscape_ = false;
    bool uneven_ = false;
};

tagTAVERR DetectSkew(CImage& image, CImage& bin, tagIMG_ROTATE hint, POINT& vector) {
    if (hint < IMG_ROTATE_NO || hint > IMG_ROTATE_LEFT) hint = IMG_ROTATE_AUTO;
    SkewDetector detector(bin);
    const std::optional<Lie> found = detector.Analyse(hint, kUnknownSlope);
    if (image.GetCameraDPI()) detector.MarkCameraResolution(image);
    if (!found && GetImgErrorCode() != TAV_OK) return GetImgErrorCode();

    const Lie lie = found.value_or(Lie{hint == IMG_ROTATE_AUTO ? IMG_ROTATE_NO : hint, 0});
    image.SetActSlope(lie.slope);
    vector = SkewVectorOf(lie.rotation, lie.slope);
    Trace("%s slope = %d\n", api_trace_str(bin.GetGrayPathName()), lie.slope);
    return TAV_OK;
}

tagTAVERR DetectRotation(CImage& bin, int slope, tagIMG_ROTATE& rotation) {
    const std::optional<Lie> found = SkewDetector(bin).Analyse(IMG_ROTATE_AUTO, slope);
    if (!found) return GetImgErrorCode();
    rotation = found->rotation;
    return TAV_OK;
}

}  // namespace
}  // namespace tav

using namespace tav;

int ImageSkewDetect(CImage* image, tagIMG_ROTATE hint, POINT* vector) {
    CImage* const bin = GetBinImg(image);
    if (!bin) return 0;
    ResetFpuControl();
    *vector = {0, 0};
    return CatchOutOfMemory([&] { return DetectSkew(*image, *bin, hint, *vector); }) == TAV_OK;
}

int ImageOrientDetect(CImage* image, int slope, tagIMG_ROTATE* rotation) {
    CImage* const bin = GetBinImg(image);
    if (!bin) return 0;
    ResetFpuControl();
    *rotation = IMG_ROTATE_NO;
    return CatchOutOfMemory([&] { return DetectRotation(*bin, slope, *rotation); }) == TAV_OK;
}
