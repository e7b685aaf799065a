/*
 * Sorts the pixels into a histogram of coarse colour cells, then splits the box around the
 * occupied cells until there are as many boxes as colours wanted; the mean of each box becomes a
 * palette entry. Mapping looks up each pixel's cell in an inverse map, which is filled block by
 * block when a pixel first needs it. MedianCutPalette must come first, because it sets the colours
 * and empties the map that MapToPalette relies on. Box lengths and colour distances use the same
 * axis weights, so splitting and matching judge colours alike.
 */
#include "image/quantiser/color_quantiser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

namespace tav {
namespace {

using Color = ColorQuantiser::Color;
using Triple = std::array<int, 3>;

constexpr int kAxes = 3;
// Width times number of cells must be 256 on each axis, as 4 * 64 on the second, or some byte
// values would fall outside the histogram.
constexpr Triple kCellWidth = {8, 4, 8};  // in colour values
constexpr Triple kCellsOnAxis = {32, 64, 32};
constexpr Triple kAxisWeight = {2, 3, 1};  // roughly what the eye makes of red, green and blue
constexpr int kCellCount = 32 * 64 * 32;
// This must be a multiple of each cell width. A block spans 4 by 8 by 4 cells, so one fill settles
// 128 entries.
constexpr int kBlockWidth = 32;  // the inverse map is filled in cubes of this many colour values

constexpr int Square(int value) { return value * value; }

int CellIndex(const Triple& cell) { return (cell[0] * kCellsOnAxis[1] + cell[1]) * kCellsOnAxis[2] + cell[2]; }

// The pixel 200, 100, 50 lies in cell 25, 25, 6, whose index is (25 * 64 + 25) * 32 + 6 = 52006.
int CellOf(const uint8_t* pixel) {
    return CellIndex({pixel[0] / kCellWidth[0], pixel[1] / kCellWidth[1], pixel[2] / kCellWidth[2]});
}

/// Pixels added up for their mean. The sums of a large white page need more than 32 bits.
struct ColorSum {
    uint64_t count = 0;
    std::array<uint64_t, kAxes> sum{};

    void Add(const uint8_t* color, uint64_t times) {
        count += times;
        for (int axis = 0; axis < kAxes; ++axis) sum[axis] += color[axis] * times;
    }

    Color Mean() const {
        Color mean{};
        if (count == 0) return mean;
        // Half the count is added to round to the nearest value: a sum of 10 over 4 pixels gives
        // 3, not 2.
        for (int axis = 0; axis < kAxes; ++axis) mean[axis] = static_cast<uint8_t>((sum[axis] + count / 2) / count);
        return mean;
    }
};

struct Cell {
    uint32_t count;
    Color mean;
};
using Histogram = std::vector<Cell>;

/// A range of cells, both ends included.
struct Box {
    Triple min;
    Triple max;
    // This is no product but the sum of the squared weighted lengths. It is 0 for a single cell,
    // which cannot be split.
    int volume = 0;
    int occupiedCells = 0;

    int WeightedLength(int axis) const { return (max[axis] - min[axis]) * kCellWidth[axis] * kAxisWeight[axis]; }
};

template <typename Visit>
void ForEachCell(const Box& box, Visit visit) {
    Triple cell;
    for (cell[0] = box.min[0]; cell[0] <= box.max[0]; ++cell[0])
        for (cell[1] = box.min[1]; cell[1] <= box.max[1]; ++cell[1])
            for (cell[2] = box.min[2]; cell[2] <= box.max[2]; ++cell[2]) visit(cell);
}

Histogram BuildColorHistogram(const uint8_t* pixels, ptrdiff_t bytesPerLine, int width, int height) {
    std::vector<ColorSum> sums(kCellCount);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pixel = pixels + y * bytesPerLine;
        for (int x = 0; x < width; ++x, pixel += kAxes) sums[CellOf(pixel)].Add(pixel, 1);
    }
    Histogram histogram(kCellCount);
    std::ranges::transform(sums, histogram.begin(), [](const ColorSum& cell) {
        return Cell{static_cast<uint32_t>(std::min<uint64_t>(cell.count, UINT32_MAX)), cell.Mean()};
    });
    return histogram;
}

/// The hull of the occupied cells of a box, measured.
Box ShrinkBox(const Box& box, const Histogram& histogram) {
    // The hull starts inside out, so that the first occupied cell sets both of its ends.
    Box hull{box.max, box.min};
    ForEachCell(box, [&](const Triple& cell) {
        if (histogram[CellIndex(cell)].count == 0) return;
        ++hull.occupiedCells;
        for (int axis = 0; axis < kAxes; ++axis) {
            hull.min[axis] = std::min(hull.min[axis], cell[axis]);
            hull.max[axis] = std::max(hull.max[axis], cell[axis]);
        }
    });
    if (hull.occupiedCells == 0) return {box.min, box.min};
    for (int axis = 0; axis < kAxes; ++axis) hull.volume += Square(hull.WeightedLength(axis));
    return hull;
}

/// The first box with the highest measure among those that can still be split, or null.
Box* FindBiggest(std::vector<Box>& boxes, int Box::*measure) {
    Box* biggest = nullptr;
    for (Box& box : boxes)
        if (box.volume > 0 && (!biggest || box.*measure > biggest->*measure)) biggest = &box;
    return biggest;
}

Box* FindBiggestColorPop(std::vector<Box>& boxes) { return FindBiggest(boxes, &Box::occupiedCells); }
Box* FindBiggestVolume(std::vector<Box>& boxes) { return FindBiggest(boxes, &Box::volume); }

/// Ties go to green, then red.
int LongestAxis(const Box& box) {
    const int longer = box.WeightedLength(1) >= box.WeightedLength(0) ? 1 : 0;
    return box.WeightedLength(2) > box.WeightedLength(longer) ? 2 : longer;
}

std::vector<Box> SplitBoxes(const Histogram& histogram, size_t wanted) {
    const Box whole{{0, 0, 0}, {kCellsOnAxis[0] - 1, kCellsOnAxis[1] - 1, kCellsOnAxis[2] - 1}};
    std::vector<Box> boxes{ShrinkBox(whole, histogram)};
    while (boxes.size() < wanted) {
        // The first half of the palette goes where the colours are many, the rest where the error is large.
        Box* chosen = boxes.size() * 2 <= wanted ? FindBiggestColorPop(boxes) : FindBiggestVolume(boxes);
        // Each box is down to one cell, so the palette ends up shorter than asked.
        if (!chosen) break;
        const int axis = LongestAxis(*chosen);
        Box upper = *chosen;
        // A shrunk box has occupied cells at both ends of each axis, so neither half is empty.
        // Cells 10 to 15 part into 10 to 12 and 13 to 15.
        chosen->max[axis] = (chosen->min[axis] + chosen->max[axis]) / 2;
        upper.min[axis] = chosen->max[axis] + 1;
        *chosen = ShrinkBox(*chosen, histogram);
        // The push_back may move the boxes and leave chosen dangling, so the lower half has to be
        // stored before it.
        boxes.push_back(ShrinkBox(upper, histogram));
    }
    return boxes;
}

// The cell means count by their pixels, so a cell of 300 pulls three times as hard as one of 100.
Color BoxColor(const Box& box, const Histogram& histogram) {
    ColorSum total;
    ForEachCell(box, [&](const Triple& position) {
        const Cell& cell = histogram[CellIndex(position)];
        total.Add(cell.mean.data(), cell.count);
    });
    return total.Mean();
}

int CellCentre(const Triple& cell, int axis) { return cell[axis] * kCellWidth[axis] + kCellWidth[axis] / 2; }

/// Palette indices in rising order.
struct Candidates {
    std::array<uint8_t, ColorQuantiser::kMaxColors> index;
    int count = 0;
};

/// The colours that can be the nearest somewhere in the block: those that come as close to it as the best colour is
/// at its worst.
Candidates NearbyColors(const std::vector<Color>& colors, const Box& block) {
    std::array<int, ColorQuantiser::kMaxColors> nearest{};
    int bound = INT_MAX;
    for (size_t i = 0; i < colors.size(); ++i) {
        int farthest = 0;
        for (int axis = 0; axis < kAxes; ++axis) {
            const int value = colors[i][axis];
            const int low = CellCentre(block.min, axis);
            const int high = CellCentre(block.max, axis);
            nearest[i] += Square((value - std::clamp(value, low, high)) * kAxisWeight[axis]);
            farthest += Square(std::max(std::abs(value - low), std::abs(value - high)) * kAxisWeight[axis]);
        }
        // The colour that sets the bound is never farther than this from a cell centre in the
        // block, so a colour whose nearest distance is greater cannot win anywhere in it. The
        // bounding colour passes its own test, so at least one candidate remains.
        bound = std::min(bound, farthest);
    }
    Candidates candidates;
    for (size_t i = 0; i < colors.size(); ++i)
        if (nearest[i] <= bound) candidates.index[candidates.count++] = static_cast<uint8_t>(i);
    return candidates;
}

/// Enters the candidate nearest to the centre of each cell of the block; the lower index wins a tie.
void BestColors(const std::vector<Color>& colors, const Candidates& candidates, const Box& block,
                std::vector<uint16_t>& inverseMap) {
    ForEachCell(block, [&](const Triple& cell) {
        int best = INT_MAX;
        for (int i = 0; i < candidates.count; ++i) {
            const Color& color = colors[candidates.index[i]];
            int distance = 0;
            for (int axis = 0; axis < kAxes; ++axis)
                distance += Square((color[axis] - CellCentre(cell, axis)) * kAxisWeight[axis]);
            if (distance >= best) continue;
            best = distance;
            // Index 255 is stored as 256, so an entry needs more than a byte.
            inverseMap[CellIndex(cell)] = candidates.index[i] + 1;
        }
    });
}

}  // namespace

int ColorQuantiser::MedianCutPalette(const uint8_t* pixels, ptrdiff_t bytesPerLine, int width, int height,
                                     int colorsWanted, uint8_t* palette) {
    colors_.clear();
    try {
        const Histogram histogram = BuildColorHistogram(pixels, bytesPerLine, width, height);
        for (const Box& box : SplitBoxes(histogram, std::clamp(colorsWanted, 1, kMaxColors)))
            colors_.push_back(BoxColor(box, histogram));
        // Without this, cells looked up for an earlier palette would keep its indices.
        inverseMap_.assign(kCellCount, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (const Color& color : colors_) palette = std::ranges::copy(color, palette).out;
    return static_cast<int>(colors_.size());
}

void ColorQuantiser::MapToPalette(const uint8_t* line, int width, uint8_t* indices) {
    for (int x = 0; x < width; ++x, line += kAxes) {
        // The entry is a reference, so it shows the value that FillInverseMapCell writes for this
        // cell. A copy would still be 0 and give index 255.
        const uint16_t& entry = inverseMap_[CellOf(line)];
        if (entry == 0) FillInverseMapCell(line);
        indices[x] = static_cast<uint8_t>(entry - 1);
    }
}

void ColorQuantiser::FillInverseMapCell(const uint8_t* pixel) {
    Box block{};
    for (int axis = 0; axis < kAxes; ++axis) {
        const int cellsInBlock = kBlockWidth / kCellWidth[axis];
        // The first division drops the place within the block: the value 100 lies in block 3,
        // which is cells 12 to 15 on the first axis and 24 to 31 on the second.
        block.min[axis] = pixel[axis] / kBlockWidth * cellsInBlock;
        block.max[axis] = block.min[axis] + cellsInBlock - 1;
    }
    BestColors(colors_, NearbyColors(colors_, block), block, inverseMap_);
}

}  // namespace tav
