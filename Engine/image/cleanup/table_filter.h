// Filters that look each pixel's 3 x 3 window up in a table.
#pragma once

#include <tav/despeckle.hpp>

#include <array>
#include <bit>

#include "image/cleanup/line_window.h"

namespace tav {

/// The index of a filter table. Patterns are written in octal, where each digit is a row: 0070 is the middle row.
struct WindowCode {
    static constexpr unsigned kCentre = 0020;

    unsigned pixels;

    constexpr bool IsBlack() const { return pixels & kCentre; }
    constexpr int BlackNeighbours() const { return std::popcount(pixels & ~kCentre); }
    /// Whether the window is black wherever at least one of the patterns is.
    template <class... Patterns>
    constexpr bool Covers(Patterns... patterns) const {
        return (((pixels & patterns) == static_cast<unsigned>(patterns)) || ...);
    }
};

using FilterTable = std::array<BYTE, FILTER_TABLE_SIZE>;

/// The table of `bool becomesBlack(WindowCode)`.
template <class Rule>
constexpr FilterTable MakeFilterTable(Rule becomesBlack) {
    FilterTable table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = becomesBlack(WindowCode{code}) ? 255 : 0;
    return table;
}

/// Applies a table to whole words. It looks up two pixels at a time, by the 3 x 4 pixels round them.
class TableFilter {
public:
    explicit TableFilter(const BYTE* table);

    PixelWord operator()(const LineWindow& window, int word) const;

private:
    std::array<BYTE, 1 << 12> pairs_;
};

}  // namespace tav
