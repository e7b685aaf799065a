/*
 * Enlarges 8-bit and 24-bit areas to two or one and a half times their size, in two passes. The
 * first widens each source line directly into its final target row and leaves rows free in
 * between; the second fills those from the widened lines around them, so no separate line buffer
 * is needed. The public functions differ only in the constant setting they pass, which selects the
 * factor, the kernels and the kind of midpoint.
 */
#include <cstring>
#include <tav/enlarge.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/scaling/interpolate_lines.h"

using namespace tav;

namespace {

using LineKernel = void (*)(BYTE* target, const BYTE* source, int count);

/// Widens the source lines into their places in the target, and puts midpoint lines between them.
struct Enlargement {
    int sourceLinesPerMidpoint;  ///< 1 doubles the area, 2 enlarges it by 1.5
    bool fourTaps;
    LineKernel grayKernel;
    LineKernel colorKernel;  ///< null when colour is not offered

    // Five lines become ten when doubling, and 5 + 5 / 2 = 7 at a factor of 1.5.
    int64_t Scaled(int64_t length) const { return length + length / sourceLinesPerMidpoint; }
    int TargetLine(int y) const { return y + (y + sourceLinesPerMidpoint - 1) / sourceLinesPerMidpoint; }
};

constexpr Enlargement kDouble = {1, true, LineDouble8, LineDouble24};
constexpr Enlargement kThreeHalves = {2, true, LineThreeHalves8, LineThreeHalves24};
constexpr Enlargement kLinearDouble = {1, false, LineDoubleOld, nullptr};
constexpr Enlargement kLinearThreeHalves = {2, false, LineThreeHalvesOld, nullptr};

void AddMidpointLines(const Enlargement& how, const LockedBitmap& target, int sourceLines) {
    const int bytes = target.Width() * (target.Image().BitsPerPixel() / 8);
    const auto widened = [&](int y) { return target.Row(how.TargetLine(y)); };
    // Doubling visits each pair of neighbours; 1.5 visits only the separate pairs 0-1, 2-3 and so
    // on.
    for (int y = 0; y + 1 < sourceLines; y += how.sourceLinesPerMidpoint) {
        BYTE* const midpoint = widened(y) + target.Stride();
        // Four taps need a line beyond each side of the pair, so the first and last pairs can fall
        // back to the linear mean.
        if (how.fourTaps && y > 0 && y + 2 < sourceLines) {
            LineMidCubic(midpoint, widened(y - 1), widened(y), widened(y + 1), widened(y + 2), bytes);
        } else {
            LineMidLinear(midpoint, widened(y), widened(y + 1), bytes);
        }
    }
    // Doubling leaves a last line without a lower neighbour; the linear 1.5 passes over an unpaired source line.
    const int last = target.Height() - 1;
    const bool repeatsLastLine = how.sourceLinesPerMidpoint == 1 || (!how.fourTaps && sourceLines % 2 == 1);
    if (repeatsLastLine && last > 0) std::memcpy(target.Row(last), target.Row(last - 1), bytes);
}

tagTAVERR Enlarge(const Enlargement& how, CImage* target, CImage* source, const RECT* rect) {
    if (!target || !CanFillFrom(*target, source)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const WORD depth = source->BitsPerPixel();
    const LineKernel widen = depth == 8 ? how.grayKernel : depth == 24 ? how.colorKernel : nullptr;
    // This refuses depths other than 8 and 24, and also 24 bits for the linear settings, whose
    // colour kernel is null.
    if (!widen) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    RECT area;
    if (!GetRectOrImage(source, rect, &area)) return GetImgErrorCode();
    const LockedBitmap from(*source);
    if (!from) return GetImgErrorCode();

    const auto scaled = [&](SIZE size) {
        return SIZE{static_cast<int>(how.Scaled(size.cx)), static_cast<int>(how.Scaled(size.cy))};
    };
    // The resolution grows by the same factor as the size, so the picture keeps its physical
    // dimensions: 300 dpi becomes 450 at 1.5.
    if (!target->Create(scaled(SizeOf(area)), scaled(source->Resolution()), depth)) return GetImgErrorCode();
    const LockedBitmap to(*target);
    if (!to) return GetImgErrorCode();

    // All lines must be in place before the midpoints are made, because a four-tap midpoint also
    // reads the two lines below it.
    for (int y = 0; y < Height(area); ++y)
        widen(to.Row(how.TargetLine(y)), from.Row(area.top + y) + area.left * (depth / 8), Width(area));
    AddMidpointLines(how, to, Height(area));
    return TAV_OK;
}

}  // namespace

tagTAVERR ImgDup(CImage* target, CImage* source, const RECT* area) { return Enlarge(kDouble, target, source, area); }

tagTAVERR Img3_2_Res(CImage* target, CImage* source, const RECT* area) {
    return Enlarge(kThreeHalves, target, source, area);
}

tagTAVERR ImgDup_Old(CImage* target, CImage* source, const RECT* area) {
    return Enlarge(kLinearDouble, target, source, area);
}

tagTAVERR Img3_2_Res_Old(CImage* target, CImage* source, const RECT* area) {
    return Enlarge(kLinearThreeHalves, target, source, area);
}
