// Image3DTransform: fills an image by reading another through a CTransform.
#include <algorithm>
#include <tav/histograms.hpp>
#include <tav/locked_bitmap.hpp>
#include <tav/perspective.hpp>

#include "platform/stop.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

constexpr int kWeightBits = 12;
// Two weights multiply to 24 bits and a sample adds 8, so the largest sum, 255 * 4096 * 4096, just
// fits into 32 bits unsigned. It would overflow a signed integer, and so would a single further
// weight bit.
constexpr uint32_t kFullWeight = 1 << kWeightBits;
constexpr WORD kMidGray = 128;

uint32_t WeightOf(double fraction) { return static_cast<int>(fraction * kFullWeight + 0.5); }

/// (u, v) lies inside the source, and not on its last row or column.
template <int kChannels>
void Interpolate(const LockedBitmap& source, double u, double v, BYTE* pixel) {
    const int column = static_cast<int>(u), row = static_cast<int>(v);
    // One share is the rest of the other, so rounding cannot make them add up to more or less than
    // the full weight, and flat areas keep their value.
    const uint32_t rightShare = WeightOf(u - column), leftShare = kFullWeight - rightShare;
    const uint32_t lowerShare = WeightOf(v - row), upperShare = kFullWeight - lowerShare;
    const BYTE* const upper = source.Row(row) + column * kChannels;
    const BYTE* const lower = upper + source.Stride();
    for (int i = 0; i < kChannels; ++i) {
        const uint32_t above = upper[i] * leftShare + upper[i + kChannels] * rightShare;
        const uint32_t below = lower[i] * leftShare + lower[i + kChannels] * rightShare;
        pixel[i] = (above * upperShare + below * lowerShare) >> 2 * kWeightBits;
    }
}

template <int kChannels>
void ResampleRow(const LockedBitmap& source, BYTE* row, int y, const RECT& area, POINT offset,
                 const CTransform& transform) {
    int isProjective, firstVisible, endVisible;
    double uBase, uStep, vBase, vStep, divisorBase;
    // The transform counts from the offset, so the offset is taken off here and added again when a
    // pixel is written.
    transform.LineTransform(1.0 * y - offset.y, isProjective, uBase, uStep, vBase, vStep, divisorBase, firstVisible,
                            endVisible);
    // Both ranges are brought to the transform's coordinates before they are cut to their common
    // part; 64 bits keep the subtraction from overflowing. If nothing is in common, the loop does
    // not run.
    const int64_t first = std::max<int64_t>(firstVisible, int64_t{area.left} - offset.x);
    const int64_t end = std::min<int64_t>(endVisible, int64_t{area.right} - offset.x);
    // Interpolate also reads the next column and row. In a source 100 wide u stays below 99, so
    // the column is at most 98 and its neighbour at most 99.
    const double uLimit = source.Width() - 1, vLimit = source.Height() - 1;

    // Numerators and divisor are linear in x, so one addition each leads to the next pixel. The
    // divisor's step is 1, and it is ignored unless the transform is projective.
    double uSum = first * uStep + uBase, vSum = first * vStep + vBase, divisor = first + divisorBase;
    for (int64_t x = first; x < end; ++x, uSum += uStep, vSum += vStep, ++divisor) {
        const double u = isProjective ? uSum / divisor : uSum, v = isProjective ? vSum / divisor : vSum;
        // Pixels that fall outside the source keep what the destination already holds.
        if (u >= 0 && u < uLimit && v >= 0 && v < vLimit)
            Interpolate<kChannels>(source, u, v, row + (x + offset.x) * kChannels);
    }
}

int Resample(CImage& source, CImage& destination, const RECT& area, POINT offset, const CTransform& transform) {
    const LockedBitmap from(source), to(destination);
    if (!from || !to) return 0;
    // The caller has let through only equal depths, and here these are 24 or 8 bits.
    const auto resampleRow = source.BitsPerPixel() == 24 ? ResampleRow<3> : ResampleRow<1>;
    for (int y = area.top; y < area.bottom; ++y) {
        ThrowIfStopped();
        resampleRow(from, to.Row(y), y, area, offset, transform);
    }
    return 1;
}

/// Null on failure, with the image error code set.
ImagePtr GrayCopyOf(CImage& image) {
    HIMG copy = nullptr;
    return ImgTransform(image.Handle(), nullptr, nullptr, 8, &copy) == TAV_OK ? Adopt(copy) : nullptr;
}

int ResampleBilevel(CImage& source, CImage& destination, const RECT& area, POINT offset, const CTransform& transform) {
    const ImagePtr from = GrayCopyOf(source);
    // The destination is copied as well, so that pixels the source does not cover come back from
    // the threshold as they were.
    const ImagePtr to = from ? GrayCopyOf(destination) : nullptr;
    return to && Resample(*from, *to, area, offset, transform) &&
           ImageCutThreshold(&destination, to.get(), kMidGray, nullptr);
}

}  // namespace

int Image3DTransform(HIMG source, HIMG destination, const RECT* rect, POINT offset, const CTransform* transform) {
    CImage *const from = CImage::CheckHandle(source), *const to = CImage::CheckHandle(destination);
    if (!from || !to) return 0;
    if (!transform) return SetImgErrorCode(TAV_ERR_POINTER);
    const int depth = from->BitsPerPixel();
    // Blending palette indices would give unrelated colours, so such images are refused.
    const bool isSupported = depth == 1 || ((depth == 8 || depth == 24) && !from->IsPalette());
    if (!isSupported || to->BitsPerPixel() != depth) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    RECT area;
    if (!GetRectOrImage(to, rect, &area)) return 0;
    return (depth == 1 ? ResampleBilevel : Resample)(*from, *to, area, offset, *transform);
}

int Image3DTransform(HIMG source, HIMG destination, const RECT* rect, const CTransform* transform) {
    // The transform's origin falls on the corner of the rectangle, or on that of the image if
    // there is none.
    return Image3DTransform(source, destination, rect, rect ? POINT{rect->left, rect->top} : POINT{0, 0}, transform);
}

int Image3DTransform(HIMG source, HIMG destination, const RECT* rect, int count, const POINT* destinationPoints,
                     const POINT* sourcePoints) {
    CTransform transform;
    // The transform leads from destination to source, because the source is looked up for each
    // destination pixel. The destination points count from the corner of the rectangle.
    return transform.SetAnchorCoords(count, destinationPoints, sourcePoints) &&
           Image3DTransform(source, destination, rect, &transform);
}
