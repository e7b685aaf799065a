// Measuring one cell of a colour page, and deciding on its threshold.
#pragma once

#include "image/colour/class_patterns.h"
#include "image/colour/color_page.h"

namespace tav {

/// Fills the record of the cell at `rect`, which lies inside the page.
void AnalyseCell(const ColorPage& page, const RECT& rect, cinf3& cell);

/// Chooses the split that parts print from background, by the way each class is laid out.
void DecideByLayout(const ColorPage& page, CellPatterns patterns, cinf3& cell);

}  // namespace tav
