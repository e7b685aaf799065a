// The thresholds of the adaptive conversion: one for each square cell, found from the cell's histogram, repaired from
// its neighbours, and interpolated between the centres of the cells. Only four rows of cells are held at a time.
#pragma once

#include <span>
#include <vector>

#include "image/binarise/level_search.h"

namespace tav {

struct CellThreshold {
    int found = 0;     ///< from the histogram
    int filled = 0;    ///< after cells without contrast have been filled in
    int smoothed = 0;  ///< the one that is used
    bool hasContrast = false;
    bool movedBySplit = false;
};

/// How a threshold is placed in a histogram.
struct ThresholdSearch {
    int brightness = kEvenBrightness;
    bool splitUpward = false;
    bool splitDownward = false;
};

CellThreshold FindCellThreshold(const GrayHistogram& histogram, const ThresholdSearch& search);

class CellRows {
public:
    /// Thresholds change only from one block of this many pixels and lines to the next.
    static constexpr int kFineStep = 8;
    /// The rows that must follow a row before its thresholds are settled.
    static constexpr int kLookAhead = 2;

    /// `fallback` is the threshold for as long as no cell has shown contrast.
    CellRows(int cellsAcross, int cellSize, int fallback);

    /// The rows added so far. Interpolate() serves the one that is kLookAhead before the last.
    int Count() const { return count_; }

    /// Adds a row of thresholds found from histograms, and repairs it.
    void AddFound(std::span<const CellThreshold> cells);
    /// Adds a row of thresholds that are final as they are.
    void AddFinal(std::span<const CellThreshold> cells);
    /// The last row, to be added again below the page.
    std::vector<CellThreshold> Last() const { return newest_; }

    /// Writes a threshold for each pixel of the line that lies `line` below the top of its cells.
    void Interpolate(int line, std::span<BYTE> thresholds) const;

private:
    using Row = std::vector<CellThreshold>;

    void Shift(std::span<const CellThreshold> cells);
    void FinishRow();
    void FillIn();
    void Smooth();

    int cellSize_;
    int fallback_;
    int count_ = 0;
    Row above_;
    Row current_;
    Row below_;
    Row newest_;
};

}  // namespace tav
