/*
 * Cuts gray lines to black and white as they arrive, with thresholds that vary across the page.
 * Add() stores a line in a ring buffer and counts it into one histogram per column of cells,
 * unless thresholds from the colours are given. A finished row of cells goes to CellRows, which
 * can serve a row once two more have followed it. Lines then leave through the sink in order, and
 * Finish() must follow the last Add() to push out those still held.
 */
#include "image/binarise/adaptive_cutter.h"

#include <algorithm>

#include "image/binarise/image_errors.h"
#include "image/raster/bit_lines.h"

namespace tav {

int ColorCells::ThresholdAt(int x, int y) const {
    const auto cellOf = [this](int64_t position, int cellCount) {
        constexpr int kSixths = static_cast<int>(Enlargement::None);
        // Scales back to the source and rounds to the nearest pixel; with Enlargement::None the
        // factor cancels out. A position that rounds past the source falls into the last cell.
        const int64_t inSource = (position * static_cast<int>(enlargement) + kSixths / 2) / kSixths;
        return std::min<int64_t>(inSource / cinf3::kSize, cellCount - 1);
    };
    return cells[cellOf(y, count.cy) * count.cx + cellOf(x, count.cx)].threshold;
}

AdaptiveCutter::AdaptiveCutter(int width, const Settings& settings, Sink sink)
    : width_(width),
      settings_(settings),
      sink_(std::move(sink)),
      heldLines_(std::size_t{kRowsHeld} * settings.cellSize * width),
      minima_(width),
      histograms_(PiecesOf(width, settings.cellSize)),
      rows_(PiecesOf(width, settings.cellSize), settings.cellSize, settings.fallback),
      thresholds_(width),
      bits_(BytesForBits(width)) {}

bool AdaptiveCutter::Add(const BYTE* line) {
    if (linesIn_ / settings_.cellSize >= kRowsHeld && !OutputLine()) return false;
    const std::span<BYTE> held = HeldLine(linesIn_++);
    std::copy_n(line, width_, held.begin());

    if (!settings_.colorCells.cells) {
        if (settings_.everyPixel) {
            Count(held, settings_.cellSize);
        } else if (minima_.Add(line)) {
            Count(minima_.Take(), settings_.cellSize / BlockMinima::kBlockSize);
        }
    }
    if (linesIn_ % settings_.cellSize == 0) CompleteRow();
    return true;
}

bool AdaptiveCutter::Finish() {
    if (!minima_.IsEmpty()) Count(minima_.Take(), settings_.cellSize / BlockMinima::kBlockSize);
    // With cells of 64, a page of 100 lines gets row 1 from a partly filled histogram and rows 2
    // and 3 as repeats, which lets its last lines be interpolated.
    while (linesOut_ < linesIn_) {
        while (rows_.Count() < linesOut_ / settings_.cellSize + kRowsHeld) CompleteRow();
        if (!OutputLine()) return false;
    }
    return true;
}

std::span<BYTE> AdaptiveCutter::HeldLine(int y) {
    const std::size_t slot = y % (std::size_t{kRowsHeld} * settings_.cellSize);
    return std::span(heldLines_).subspan(slot * width_, width_);
}

void AdaptiveCutter::Count(std::span<const BYTE> samples, int samplesPerCell) {
    for (GrayHistogram& histogram : histograms_) {
        const std::size_t count = std::min<std::size_t>(samplesPerCell, samples.size());
        AddToHistogram(histogram, samples.first(count));
        samples = samples.subspan(count);
    }
}

/// Rows below the page repeat the last one.
void AdaptiveCutter::CompleteRow() {
    const ColorCells& colorCells = settings_.colorCells;
    std::vector<CellThreshold> cells = rows_.Last();
    if (rows_.Count() < PiecesOf(linesIn_, settings_.cellSize)) {
        const int top = rows_.Count() * settings_.cellSize;
        for (int i = 0; i < std::ssize(cells); ++i) {
            cells[i] = colorCells.cells ? CellThreshold{.smoothed = colorCells.ThresholdAt(i * settings_.cellSize, top)}
                                        : FindCellThreshold(histograms_[i], settings_.search);
            histograms_[i].fill(0);
        }
    }
    if (colorCells.cells) {
        // Skips filling and smoothing, so `smoothed`, the one field that interpolation reads, is
        // set directly.
        rows_.AddFinal(cells);
    } else {
        rows_.AddFound(cells);
    }
}

bool AdaptiveCutter::OutputLine() {
    const int y = linesOut_++;
    // The thresholds stay in use for eight lines, until the next block starts.
    if (y % CellRows::kFineStep == 0) rows_.Interpolate(y % settings_.cellSize, thresholds_);
    ThresholdLine(bits_.data(), HeldLine(y), thresholds_.data());
    return sink_(bits_.data(), thresholds_);
}

}  // namespace tav
