// The papers of OUTDOCUMENT::nPaperSize, in twips.
#pragma once

#include <tav/text_output.h>

namespace tav {

/// In portrait.
inline constexpr SIZE PaperTable[OUT_PAPER_FROM_IMAGE_MAXIMUM] = {
    {11905, 16837},                                                  // A4
    {47678, 67407}, {33675, 47678}, {23811, 33675}, {16837, 23811},  // A0 to A3
    {8390, 11905},  {5952, 8390},   {4195, 5952},                    // A5 to A7
    {56692, 79370}, {39685, 56692}, {28346, 39685}, {19842, 28346},  // B0 to B3
    {14173, 19842}, {9921, 14173},  {7086, 9921},   {4932, 7086},    // B4 to B7
    {12240, 15840}, {12240, 20160}, {10440, 15120},                  // Letter, Legal, Executive
};

struct Paper {
    int orientation = OUT_PORTRAIT;
    int width = 0;
    int length = 0;
};

constexpr bool IsPaperRow(int row) { return row >= 0 && row < OUT_PAPER_FROM_IMAGE_MAXIMUM; }

/// A4 for a number without a row.
constexpr Paper PaperOf(int row, int orientation) {
    const SIZE size = PaperTable[IsPaperRow(row) ? row : OUT_PAPER_A4];
    return orientation == OUT_PORTRAIT ? Paper{orientation, size.cx, size.cy} : Paper{orientation, size.cy, size.cx};
}

}  // namespace tav
