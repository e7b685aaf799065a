#include "image/binarise/cell_rows.h"

#include <tav/binarise.hpp>

#include <algorithm>

#include "image/binarise/tunables.h"

namespace tav {

INT_THRESHOLD img_bin_coarsecellsize("img_bin_coarsecellsize", 64);
INT_THRESHOLD img_bin_colorbinarization("img_bin_colorbinarization", 1);

namespace {

// These two have no name: only ImgSetAutoThresholdMode() sets them.
INT_THRESHOLD fillInSwitch(nullptr, 1);
INT_THRESHOLD smoothingSwitch(nullptr, 1);

constexpr int kMaxSplitMoves = 7;
constexpr int kUpwardSplitLimit = kContrastLimit;
constexpr int kDownwardSplitLimit = 2 * kContrastLimit;
/// How far a threshold may stand above its two neighbours together.
constexpr int kPeakLimit = 20;
constexpr int kNoNeighbour = kGrayLevels;

/// Moves the cell's threshold from `level` to `splitBeyond(level)` for as long as two shades lie beyond it.
/// Returns the last level that it examined.
template <class SplitBeyond>
int FollowSplits(CellThreshold& cell, int level, int limit, SplitBeyond splitBeyond) {
    for (int moves = 0;; ++moves) {
        cell.found = level;
        const MeansSplit split = splitBeyond(level);
        if (split.Variance() < limit) return split.level;
        cell.movedBySplit = true;
        if (moves == kMaxSplitMoves) return split.level;
        level = split.level;
    }
}

int WithoutPeak(const CellThreshold& cell, int before, int value, int after) {
    const bool isPeak = 2 * value - before - after > kPeakLimit && !cell.movedBySplit;
    return isPeak ? std::min(before, after) : value;
}

}  // namespace

CellThreshold FindCellThreshold(const GrayHistogram& histogram, const ThresholdSearch& search) {
    const HistogramSums sums(histogram);
    const MeansSplit split = sums.Split(kMidGray, search.brightness);
    CellThreshold cell = {.found = split.level, .hasContrast = split.Contrast() > kContrastLimit};

    int level = cell.found;
    if (cell.hasContrast && search.splitUpward) {
        level = FollowSplits(cell, level, kUpwardSplitLimit, [&](int from) {
            return sums.Split((from + kGrayLevels) / 2, kEvenBrightness, from, kGrayLevels);
        });
    }
    if (cell.hasContrast && search.splitDownward) {
        FollowSplits(cell, level, kDownwardSplitLimit,
                     [&](int to) { return sums.Split(to / 2, kEvenBrightness, 0, to); });
    }
    cell.filled = cell.smoothed = cell.found;
    return cell;
}

CellRows::CellRows(int cellsAcross, int cellSize, int fallback)
    : cellSize_(cellSize),
      fallback_(fallback),
      above_(cellsAcross),
      current_(cellsAcross),
      below_(cellsAcross),
      newest_(cellsAcross) {}

void CellRows::AddFound(std::span<const CellThreshold> cells) {
    Shift(cells);
    FillIn();
    if (count_ > 0) Smooth();
    FinishRow();
}

void CellRows::AddFinal(std::span<const CellThreshold> cells) {
    Shift(cells);
    FinishRow();
}

void CellRows::Shift(std::span<const CellThreshold> cells) {
    above_.swap(current_);
    current_.swap(below_);
    below_.swap(newest_);
    std::ranges::copy(cells, newest_.begin());
    if (count_ == 0) std::ranges::fill(below_, CellThreshold{.filled = fallback_});
}

/// The first row is its own neighbour above: when it is smoothed, and again when it is interpolated.
void CellRows::FinishRow() {
    if (count_ == 0) below_ = newest_;
    if (count_ == kLookAhead) above_ = current_;
    ++count_;
}

/// A stretch of cells without contrast takes the lower of the thresholds at its two ends; a whole row of them takes
/// the mean of the row before.
void CellRows::FillIn() {
    for (CellThreshold& cell : newest_) cell.filled = cell.found;
    if (!fillInSwitch) return;

    const int cells = static_cast<int>(newest_.size());
    for (int first = 0, end = 0; first < cells; first = ++end) {
        while (end < cells && !newest_[end].hasContrast) ++end;
        if (first == end) continue;
        int value = std::min(first > 0 ? newest_[first - 1].found : kNoNeighbour,
                             end < cells ? newest_[end].found : kNoNeighbour);
        if (value == kNoNeighbour) {
            int64_t sum = 0;
            for (const CellThreshold& cell : below_) sum += cell.filled;
            value = static_cast<int>(sum / cells);
        }
        for (int i = first; i < end; ++i) newest_[i].filled = value;
    }
}

/// Takes the peaks out of the row before the newest, first down the page and then across it.
void CellRows::Smooth() {
    Row& row = below_;
    if (!smoothingSwitch) {
        for (CellThreshold& cell : row) cell.smoothed = cell.filled;
        return;
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i].smoothed = WithoutPeak(row[i], current_[i].filled, row[i].filled, newest_[i].filled);
    }
    int before = row.front().smoothed;
    for (std::size_t i = 1; i + 1 < row.size(); ++i) {
        const int value = row[i].smoothed;
        row[i].smoothed = WithoutPeak(row[i], before, value, row[i + 1].smoothed);
        before = value;
    }
}

// With cells of 64 the weights are sevenths: the middle of a cell has the cell's own threshold, and the share of the
// neighbour grows with each step to three sevenths at the edge.
void CellRows::Interpolate(int line, std::span<BYTE> thresholds) const {
    const int steps = cellSize_ / kFineStep;
    const int whole = std::max(steps - 1, 1);
    const int halfSteps = std::max(steps / 2, 1);
    const int lastCell = static_cast<int>(current_.size()) - 1;

    const bool upperHalf = line < cellSize_ / 2;
    const Row& neighbours = upperHalf ? above_ : below_;
    int neighbourShare = upperHalf ? whole - (line + cellSize_ / 2) / kFineStep : (line - cellSize_ / 2) / kFineStep;
    if (steps == 1) neighbourShare = 0;

    for (std::size_t x = 0; x < thresholds.size(); x += kFineStep) {
        const int cell = static_cast<int>(x) / cellSize_;
        const int step = static_cast<int>(x) % cellSize_ / kFineStep;
        const bool leftHalf = step < halfSteps;
        const int left = leftHalf ? std::max(cell - 1, 0) : cell;
        const int right = leftHalf ? cell : std::min(cell + 1, lastCell);
        const int leftShare = (leftHalf ? 0 : steps) + halfSteps - step - 1;
        const auto along = [&](const Row& row) {
            return (leftShare * row[left].smoothed + (whole - leftShare) * row[right].smoothed) / whole;
        };
        const int value = (neighbourShare * along(neighbours) + (whole - neighbourShare) * along(current_)) / whole;
        std::fill_n(&thresholds[x], std::min<std::size_t>(kFineStep, thresholds.size() - x),
                    std::clamp(value, 1, kGrayLevels - 1));
    }
}

}  // namespace tav

void ImgSetAutoThresholdMode(int mode) {
    tav::fillInSwitch = mode == 0;
    tav::smoothingSwitch = mode == 0;
}
