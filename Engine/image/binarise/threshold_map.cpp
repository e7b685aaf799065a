// Spreads the thresholds of a cell table over the page and cuts it.
#include <tav/locked_bitmap.hpp>

#include <algorithm>
#include <limits>
#include <vector>

#include "image/binarise/cell_table.h"
#include "image/binarise/conversion_plan.h"
#include "image/binarise/gray_lines.h"
#include "image/binarise/image_errors.h"
#include "image/scaling/interpolate_lines.h"

namespace tav {
namespace {

/// One threshold serves a block of this many pixels and lines of the output.
constexpr int kBlockSize = 8;

/// Sample `index` of the cubic through `count` values that lie `scale` samples apart; the end values repeat.
template <class ValueAt>
BYTE CubicSample(int index, int scale, int count, ValueAt valueAt) {
    const int cell = index / scale;
    const int at = index % scale;
    const auto value = [&](int offset) -> int { return valueAt(std::clamp(cell + offset, 0, count - 1)); };
    const int fromBefore = at + scale;
    const int fromNext = at - scale;
    const int fromLast = at - 2 * scale;
    const int sum = -at * fromNext * fromLast * value(-1) + 3 * fromBefore * fromNext * fromLast * value(0) -
                    3 * fromBefore * at * fromLast * value(1) + fromBefore * at * fromNext * value(2);
    const int whole = 6 * scale * scale * scale;
    return static_cast<BYTE>(std::clamp((sum + whole / 2) / whole, 0, kGrayLevels - 1));
}

/// Cuts the lines of the output, from the top.
class ThresholdMap {
public:
    ThresholdMap(const CellTable& table, int factor, const LockedBitmap& output)
        : output_(output),
          blocksPerCell_(factor * CellTable::kCellSize / kBlockSize),
          blocksAcross_(PiecesOf(output.Width(), kBlockSize)),
          cellRows_(table.down),
          thresholds_(static_cast<std::size_t>(blocksAcross_) * kBlockSize) {
        for (int row = 0; row < table.down; ++row) {
            for (int block = 0; block < blocksAcross_; ++block) {
                alongRows_.push_back(CubicSample(block, blocksPerCell_, table.across,
                                                 [&](int column) { return table.At(column, row).threshold; }));
            }
        }
    }

    void CutNextLine(std::span<const BYTE> gray) {
        if (y_ % kBlockSize == 0) InterpolateDown(y_ / kBlockSize);
        ThresholdLine(output_.Row(y_++), gray, thresholds_.data());
    }

private:
    void InterpolateDown(int blockRow) {
        for (int block = 0; block < blocksAcross_; ++block) {
            const BYTE threshold = CubicSample(blockRow, blocksPerCell_, cellRows_, [&](std::size_t row) {
                return alongRows_[row * blocksAcross_ + block];
            });
            std::fill_n(&thresholds_[block * kBlockSize], kBlockSize, threshold);
        }
    }

    const LockedBitmap& output_;
    const int blocksPerCell_;
    const int blocksAcross_;
    const int cellRows_;
    std::vector<BYTE> alongRows_;  ///< for each row of cells, a threshold for each block
    std::vector<BYTE> thresholds_;
    int y_ = 0;
};

/// Each source line gives the line before it, and then the mean of the two: the picture moves down by two lines.
void CutDoubled(const LockedBitmap& source, GrayLineReader& reader, ThresholdMap& map) {
    const int width = 2 * source.Width();
    std::vector<BYTE> previous(width), present(width), mean(width);
    for (int y = 0; y < source.Height(); ++y) {
        LineDoubleOld(present.data(), reader.Read(source.Row(y)).data(), source.Width());
        if (y == 0) previous = present;
        LineMidLinear(mean.data(), previous.data(), present.data(), width);
        map.CutNextLine(previous);
        map.CutNextLine(mean);
        previous.swap(present);
    }
}

}  // namespace

tagTAVERR ApplyCellThresholds(CImage& source, tagIMG_RESENH enhancement, CImage& output, const CellTable& table) {
    const int factor = EnlargementFor(enhancement, source.Resolution()) == Enlargement::Double ? 2 : 1;
    const int largest = std::max({source.Width(), source.Height(), source.XResolution(), source.YResolution()});
    if (&output == &source || largest > std::numeric_limits<int>::max() / factor) {
        return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    }
    const auto scaled = [factor](SIZE size) { return SIZE{size.cx * factor, size.cy * factor}; };
    if (!output.Create(scaled(source.Size()), scaled(source.Resolution()), 1)) return GetImgErrorCode();
    const LockedBitmap sourceBitmap(source);
    const LockedBitmap outputBitmap(output);
    if (!sourceBitmap || !outputBitmap) return GetImgErrorCode();

    GrayLineReader reader(source, 0, source.Width(), GrayLineReader::Nibbles::Stretched);
    ThresholdMap map(table, factor, outputBitmap);
    if (factor == 2) {
        CutDoubled(sourceBitmap, reader, map);
    } else {
        for (int y = 0; y < source.Height(); ++y) map.CutNextLine(reader.Read(sourceBitmap.Row(y)));
    }
    return TAV_OK;
}

}  // namespace tav
