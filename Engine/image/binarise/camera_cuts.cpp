// Two refinements of ImgConvert2BWX() for blurred pictures. Both cut the page generously first, and then look again
// at the gray pixels of each component.
#include <tav/components.hpp>
#include <tav/contours.hpp>
#include <tav/histograms.hpp>
#include <tav/locked_bitmap.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "image/binarise/cell_table.h"
#include "image/binarise/gray_lines.h"
#include "image/binarise/image_errors.h"
#include "image/binarise/necks.h"
#include "image/raster/bit_lines.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kGenerousBrightness = 75;
constexpr int kTallestText = 200;
constexpr int kSlenderestText = 17;
/// A column is judged together with this many on each side.
constexpr int kColumnReach = 2;

// A box of 2 by 2 is a speck, while 2 by 3 is not. The quotient is a whole number: at 10 pixels
// wide, a height of 179 gives 17 and passes, and 180 gives 18 and fails. An empty box counts as a
// speck, which also keeps a width of zero out of the division.
bool MayBeText(const RECT& box) {
    const bool isSpeck = (Width(box) < 3 || Height(box) < 3) && Area(box) < 6;
    return !isSpeck && Height(box) <= kTallestText && Height(box) / Width(box) <= kSlenderestText;
}

/// The source itself if it is plain 8-bit gray, else `copy` made so. Null on failure.
CImage* AsGray(CImage& source, CImage& copy) {
    if (!HasGrayLevels(source)) {
        SetImgErrorCode(TAV_ERR_IMG_DEPTH);
        return nullptr;
    }
    // The bytes of a palette picture are indices and not shades, so it is converted even at 8
    // bits. The result may point to `copy`, which must live as long as it is used.
    if (source.BitsPerPixel() == 8 && !source.IsPalette()) return &source;
    return copy.ConvertImageArea(&source, 8, nullptr) ? &copy : nullptr;
}

// Follows the straight line between the ends of the neck and leaves out the ends themselves. From
// (10, 20) to (12, 24) it reads x = 11, 11 and 12 on rows 21 to 23. Ink is what lies below the
// threshold, so a threshold no higher than the result turns the whole path into paper.
int DarkestAcross(const LockedBitmap& gray, const Neck& neck) {
    const double slant = static_cast<double>(neck.bottom.x - neck.top.x) / (neck.bottom.y - neck.top.y);
    BYTE darkest = kGrayLevels - 1;
    for (int y = neck.top.y + 1; y < neck.bottom.y; ++y) {
        darkest = std::min(darkest, gray.Row(y)[std::lround(neck.top.x + slant * (y - neck.top.y))]);
    }
    return darkest;
}

/// Tells the cells on and round a component of a neck that they could cut without losing their print.
void VoteForLevel(const CellTable& table, const RECT& box, int level) {
    constexpr int kSize = CellTable::kCellSize;
    // The box is rounded outwards to whole cells before it grows by one. If cells were 64 wide, a
    // box from 70 to 130 would cover columns 1 and 2, and the vote would reach columns 0 to 3 as
    // far as the table has them.
    const RECT covering = {box.left / kSize, box.top / kSize, PiecesOf(box.right, kSize), PiecesOf(box.bottom, kSize)};
    const RECT cells = Intersection(Inflated(covering, 1, 1), {0, 0, table.across, table.down});
    for (int row = cells.top; row < cells.bottom; ++row) {
        for (int column = cells.left; column < cells.right; ++column) {
            CELLTHR& cell = table.At(column, row);
            if (cell.split > level) continue;
            cell.sum += level;
            ++cell.count;
        }
    }
}

void LowerThresholdsAtNecks(const LockedBitmap& gray, CImage& firstCut, const CellTable& table) {
    DiagPtr<BYTE[]> outline;
    int capacity = 0;
    ForEachComponent(firstCut, nullptr, [&](const RECT& box, POINT start, int steps) {
        if (!MayBeText(box)) return true;
        // The buffer is shared by all components and grows when an outline needs more room than
        // any before it.
        if (steps >= capacity) {
            capacity = steps + 1;
            if (!ResizeArray(outline, capacity)) return false;
        }
        const int length = ImageContur(&firstCut, start, outline.get(), capacity, &box);
        if (length <= 0) return true;
        for (const Neck& neck : FindNecks(std::span(outline.get(), length), start, box)) {
            VoteForLevel(table, box, DarkestAcross(gray, neck));
        }
        return true;
    });
    for (CELLTHR& cell : table.Cells()) {
        // The mean of the votes can lower a threshold but not raise it: votes of 90 and 110 bring
        // 140 down to 100, while a mean of 160 leaves it at 140.
        if (cell.count > 0) cell.threshold = static_cast<BYTE>(std::min<int>(cell.threshold, cell.sum / cell.count));
    }
}

tagTAVERR CutAtNecks(CImage& source, tagIMG_RESENH enhancement, CImage& output) {
    CImage grayCopy;
    CImage* gray = AsGray(source, grayCopy);
    if (!gray) return GetImgErrorCode();
    CImage firstCut;
    CellTable table;
    // This cut serves to find the necks and fill the table, so it is made without enhancement. The
    // final cut starts again from the gray picture, with the lowered thresholds.
    if (const tagTAVERR error = CutByCells(*gray, kGenerousBrightness, IMG_RESENH_NO, firstCut, table)) return error;
    const LockedBitmap grayBitmap(*gray);
    if (!grayBitmap) return GetImgErrorCode();
    LowerThresholdsAtNecks(grayBitmap, firstCut, table);
    return ApplyCellThresholds(*gray, enhancement, output, table);
}

/// The entries of `columns` within reach of column `x`.
template <class T>
std::span<const T> Around(const std::vector<T>& columns, int x) {
    // The stretch is shortened at the ends: of ten columns, column 0 gets three entries and column
    // 5 gets five.
    const int from = std::max(x - kColumnReach, 0);
    return std::span(columns).subspan(from, std::min<int>(x + kColumnReach + 1, columns.size()) - from);
}

/// The record of a window of columns. Where that is mostly ink, paper of the cell's shade is added to balance it.
CELLTHR MeasureWindow(const LockedBitmap& gray, const RECT& window, const CELLTHR& cell) {
    GrayHistogram histogram{};
    for (int y = window.top; y < window.bottom; ++y) {
        AddToHistogram(histogram, std::span(gray.Row(y) + window.left, Width(window)));
    }
    int64_t ink = 0;
    for (int level = 0; level < cell.threshold; ++level) ink += histogram[level];
    // A window inside a thick stroke holds little paper, and its threshold could end up between
    // two shades of ink. With 70 ink pixels out of 100, 40 of paper are added, which makes 70 of
    // both.
    if (cell.lightMean != 0 && ink > Area(window) / 2) histogram[cell.lightMean] += 2 * ink - Area(window);
    return CellHistogramLevel(histogram, kEvenBrightness);
}

/// A threshold for each column of a component.
std::vector<BYTE> ColumnThresholds(const LockedBitmap& gray, const RECT& box, const CELLTHR& cell, int globalLevel) {
    // Three passes are needed, because a column looks at the results of the columns to its right
    // as well as to its left.
    std::vector<CELLTHR> windows;
    for (int x = box.left; x < box.right; ++x) {
        const RECT window = {x - kColumnReach, box.top, x + kColumnReach + 1, box.bottom};
        windows.push_back(MeasureWindow(gray, Intersection(window, box), cell));
    }
    std::vector<int> levels;
    for (int x = 0; x < Width(box); ++x) {
        // One window with contrast within reach is enough for a column to keep its own threshold.
        // Far from any contrast, the window's own level would only divide noise, so the level of
        // the whole box is used.
        levels.push_back(std::ranges::any_of(Around(windows, x), HasContrast) ? windows[x].threshold : globalLevel);
    }
    std::vector<BYTE> smoothed;
    for (int x = 0; x < Width(box); ++x) {
        const std::span<const int> near = Around(levels, x);
        // A lone jump is spread out: levels of 100, 100, 150, 100, 100 give 110 in the middle.
        smoothed.push_back(static_cast<BYTE>(std::accumulate(near.begin(), near.end(), 0) / std::ssize(near)));
    }
    return smoothed;
}

/// Cuts the box of one component again, column by column, into the same place of `output`.
bool CutTextLine(const LockedBitmap& gray, const RECT& box, const CELLTHR& cell, const LockedBitmap& output) {
    WORD globalLevel = 0;
    if (!ImageCutGlobal(nullptr, &gray.Image(), &globalLevel, &box)) return false;
    const std::vector<BYTE> thresholds = ColumnThresholds(gray, box, cell, globalLevel);
    std::vector<BYTE> bits(BytesForBits(Width(box)));
    for (int y = box.top; y < box.bottom; ++y) {
        // The thresholds count from the left edge of the box, so the gray row has to start there
        // too. The bits are packed from bit 0 and moved to their place in the page afterwards.
        ThresholdLine(bits.data(), std::span(gray.Row(y) + box.left, Width(box)), thresholds.data());
        CopyBitsAt(output.Row(y), box.left, bits.data(), 0, Width(box));
    }
    return true;
}

bool CutComponentsAgain(CImage& gray, CImage& cut, const CellTable& table) {
    // The components are taken from a copy, since rewriting the picture that is being searched
    // would change those still to come.
    CImage firstCut;
    if (!firstCut.GetImageArea(&cut, nullptr, nullptr, IMG_STRETCH_DELETE)) return false;
    const LockedBitmap grayBitmap(gray);
    const LockedBitmap cutBitmap(cut);
    if (!grayBitmap || !cutBitmap) return false;
    return ForEachComponent(firstCut, nullptr, [&](const RECT& box, POINT start, int) {
        // The cell at the start point supplies the threshold and paper shade for the whole
        // component, however many cells it spans. What cannot be text keeps its first cut.
        const CELLTHR& cell = table.At(start.x / CellTable::kCellSize, start.y / CellTable::kCellSize);
        return !MayBeText(box) || CutTextLine(grayBitmap, box, cell, cutBitmap);
    });
}

tagTAVERR CutByColumns(CImage& source, CImage& output) {
    CImage grayCopy;
    CImage* gray = AsGray(source, grayCopy);
    if (!gray) return GetImgErrorCode();
    CImage cut;
    CellTable table;
    if (const tagTAVERR error = CutByCells(source, kGenerousBrightness, IMG_RESENH_NO, cut, table)) return error;
    // The work is done in `cut`, so `output` receives nothing unless every component has
    // succeeded.
    return ResultOf(CutComponentsAgain(*gray, cut, table) && output.Attach(cut));
}

}  // namespace
}  // namespace tav

tagTAVERR Img3DCut(CImage* source, tagIMG_RESENH enhancement, CImage* output) {
    // Both pointers are dereferenced at once and must not be null.
    return tav::CatchOutOfMemory([&] { return tav::CutAtNecks(*source, enhancement, *output); });
}

tagTAVERR ImgCutLine(CImage* source, CImage* output) {
    return tav::CatchOutOfMemory([&] { return tav::CutByColumns(*source, *output); });
}
