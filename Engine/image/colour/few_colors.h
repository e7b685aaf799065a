// Cells of at most four colours, as drawn pages have them, and what the text boxes of a PDF page say about those.
#pragma once

#include <optional>

#include "image/colour/color_page.h"

namespace tav {

struct CellColor {
    Color color;
    int gray;
    int pixels = 0;
    int textPixels = 0;          ///< those inside the text mask
    unsigned followsInText = 0;  ///< bit k: inside the mask it comes directly after colour k somewhere
};

/// The colours of a cell in the order they are met, or from the darkest up when the page has a text mask. Empty when
/// there are more than four.
std::vector<CellColor> CountCellColours(const ColorPage& page, const RECT& rect);

/// The level halfway from one colour to another, but never that of the first.
BYTE LevelBetween(const CellColor& darker, const CellColor& lighter);

/// Decides a cell by which of its colours occur in text. `hasBand`: the second colour lies in a band. Answers false,
/// and leaves the cell alone, when that tells nothing.
bool ResolveWithPdfMask(std::span<const CellColor> colors, bool hasBand, cinf3& cell);

}  // namespace tav
