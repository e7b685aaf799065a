// The adaptive conversion of a stream of gray lines. It holds three rows of cells, however tall the page is, and so its
// output lags that far behind its input.
#pragma once

#include <tav/color_binarise.hpp>

#include <functional>

#include "image/binarise/cell_rows.h"
#include "image/binarise/gray_lines.h"
#include "image/binarise/line_enlarger.h"

namespace tav {

/// Thresholds that have been prepared from the colours of the source.
struct ColorCells {
    const cinf3* cells = nullptr;
    SIZE count = {0, 0};
    Enlargement enlargement = Enlargement::None;

    /// The threshold at a pixel of the output.
    int ThresholdAt(int x, int y) const;
};

class AdaptiveCutter {
public:
    struct Settings {
        int cellSize = cinf3::kSize;
        ThresholdSearch search;
        int fallback = kMidGray;
        bool everyPixel = false;
        ColorCells colorCells;
    };

    /// Takes each finished line, from the top, with the thresholds that it was cut at. Answers false on failure.
    using Sink = std::function<bool(const BYTE* bits, std::span<const BYTE> thresholds)>;

    AdaptiveCutter(int width, const Settings& settings, Sink sink);

    /// These two answer false when the sink has failed.
    bool Add(const BYTE* line);
    bool Finish();

private:
    static constexpr int kRowsHeld = CellRows::kLookAhead + 1;

    std::span<BYTE> HeldLine(int y);
    void Count(std::span<const BYTE> samples, int samplesPerCell);
    void CompleteRow();
    bool OutputLine();

    const int width_;
    const Settings settings_;
    const Sink sink_;
    std::vector<BYTE> heldLines_;
    BlockMinima minima_;
    std::vector<GrayHistogram> histograms_;
    CellRows rows_;
    std::vector<BYTE> thresholds_;
    std::vector<BYTE> bits_;
    int linesIn_ = 0;
    int linesOut_ = 0;
};

}  // namespace tav
