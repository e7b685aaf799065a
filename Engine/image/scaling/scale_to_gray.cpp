// Reduction by averaging: each target pixel is the mean of a block of source pixels.
#include <algorithm>
#include <bit>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/raster/depth_converter.h"
#include "image/scaling/axis_map.h"
#include "image/storage/row_source.h"

using namespace tav;

namespace {

constexpr int kWhite = 255;
/// A stronger reduction averages by kFirstReduction and samples the rest of the way.
constexpr int kMaxDirectReduction = 255;
constexpr int kFirstReduction = 128;
/// Up to this block size the division is a multiplication by a rounded reciprocal.
constexpr int kMaxSmallBlock = 255;

bool CanAverage(const CImage& source, int targetDepth) {
    const int depth = source.BitsPerPixel();
    if (targetDepth == 8) return depth == 1 || depth == 4 || depth == 8;
    return targetDepth == 24 && (depth == 24 || source.IsPalette());
}

/// The slope holds for the gray picture, and so do the despeckling findings of a 1-bit page.
void InheritAveragedFindings(CImage& target, const CImage& source) {
    InheritFindings(target, source, source.BitsPerPixel() == 1 ? kDespeckleFlags : 0);
}

/// Sums source lines, already at the target's depth, and gives their block means as a target line.
class BlockAverager {
public:
    BlockAverager(SIZE from, SIZE to, int channels, bool bilevel, int level)
        : columns_(0, from.cx, to.cx),
          channels_(channels),
          bilevel_(bilevel),
          smallBlocks_((from.cx / to.cx + 1) * (from.cy / to.cy + 1) <= kMaxSmallBlock),
          level_(level),
          sums_(static_cast<std::size_t>(from.cx) * channels) {}

    void AccumulateLine(const BYTE* line) {
        std::transform(sums_.begin(), sums_.end(), line, sums_.begin(), std::plus<>());
        ++lines_;
    }

    void EmitLine(BYTE* target) {
        for (int x = 0; x < columns_.TargetCount(); ++x) {
            const int begin = columns_.Begin(x), end = columns_.End(x);
            for (int channel = 0; channel < channels_; ++channel) {
                DWORD sum = 0;
                for (int column = begin; column < end; ++column) sum += sums_[column * channels_ + channel];
                *target++ = Mean(sum, (end - begin) * lines_);
            }
        }
        std::ranges::fill(sums_, 0);
        lines_ = 0;
    }

private:
    /// Gray is scaled by level / 256, so only a 1-bit source reaches the level itself.
    BYTE Mean(DWORD sum, DWORD area) const {
        if (bilevel_) return level_ * (sum / kWhite) / area;
        if (smallBlocks_) return level_ * 256 / area * sum >> 16;
        return uint64_t{level_} * sum / area / 256;
    }

    AxisMap columns_;
    int channels_;
    bool bilevel_;
    bool smallBlocks_;
    DWORD level_;
    std::vector<DWORD> sums_;  ///< of each byte of the source line
    int lines_ = 0;
};

/// Serves a target of the source's size or less. `rows` is the source's RowSource.
template <typename Rows>
void AverageInto(const LockedBitmap& target, const RECT& to, const CImage& source, Rows& rows, const RECT& from,
                 int level) {
    const int depth = target.Image().BitsPerPixel();
    const int channels = depth / 8;
    const bool sourceIsBgr = source.BitsPerPixel() == 24 && (source.GetFormat() & IMAGE_BGR);
    const bool swapsBytes = depth == 24 && sourceIsBgr != ((target.Image().GetFormat() & IMAGE_BGR) != 0);
    const bool sameSize = SizeOf(from) == SizeOf(to);
    const int levelShift = std::countl_zero(static_cast<BYTE>(level));

    DepthConverter converter(source, from.left, Width(from), depth);
    BlockAverager averager(SizeOf(from), SizeOf(to), channels, source.BitsPerPixel() == 1, level);
    std::vector<BYTE> line(static_cast<std::size_t>(Width(from)) * channels);
    int64_t progress = 0;
    for (int y = from.top, targetY = to.top; y < from.bottom; ++y) {
        converter.Convert(line.data(), rows.Row(y));
        if (!sameSize) averager.AccumulateLine(line.data());
        progress += Height(to);
        if (progress < Height(from)) continue;
        progress -= Height(from);

        BYTE* const out = target.Row(targetY++) + to.left * channels;
        if (sameSize) {
            std::ranges::transform(line, out, [levelShift](BYTE value) { return value >> levelShift; });
        } else {
            averager.EmitLine(out);
        }
        if (swapsBytes) SwapRB24(out, out, Width(to));
    }
}

}  // namespace

int CImage::Scale2Gray(const RECT* rect, CImage* source, const RECT* sourceRect, WORD level) try {
    if (!source || source == this) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (!CanAverage(*source, BitsPerPixel())) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    const RECT area = rect ? *rect : Bounds();
    const RECT sourceArea = sourceRect ? *sourceRect : source->Bounds();
    const SIZE from = SizeOf(sourceArea), to = SizeOf(area);
    if (to.cx == 0 || to.cy == 0) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (!RectValidate(&area) || !source->RectValidate(&sourceArea)) return 0;

    if (to.cx > from.cx || to.cy > from.cy) {
        const SIZE enlargedSize = {std::max(from.cx, to.cx), std::max(from.cy, to.cy)};
        if (enlargedSize == to && source->BitsPerPixel() != 1)
            return CopyRect(&area, source, &sourceArea, IMG_STRETCH_DELETE);
        CImage enlarged;
        return enlarged.GetImageArea(source, &sourceArea, &enlargedSize, IMG_STRETCH_DELETE) &&
               Scale2Gray(&area, &enlarged, nullptr, level);
    }
    if (from.cx / to.cx > kMaxDirectReduction || from.cy / to.cy > kMaxDirectReduction) {
        const SIZE reducedSize = {std::max(from.cx / kFirstReduction, to.cx),
                                  std::max(from.cy / kFirstReduction, to.cy)};
        // The target is a copy of the gray intermediate: it takes the slope, as a copy passes despeckling findings
        // only between 1-bit pictures.
        CImage reduced;
        return reduced.Create(reducedSize, Resolution(), BitsPerPixel()) &&
               reduced.Scale2Gray(nullptr, source, &sourceArea, level) &&
               CopyRect(&area, &reduced, nullptr, IMG_STRETCH_DELETE);
    }

    const LockedBitmap target(*this);
    if (!target) return 0;
    RowSource rows(*source);
    if (!rows) return 0;
    AverageInto(target, area, *source, rows, sourceArea, level);
    InheritAveragedFindings(*this, *source);
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}
