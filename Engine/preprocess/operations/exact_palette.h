// A palette for a colour area: its very colours when there are at most 256, and else the nearest that a median cut
// finds.
#pragma once

#include <tav/image.hpp>

namespace tav {

/// `target` becomes the area of the 24-bit `source`, at 8 bits. Gives the number of colours, or 0 on failure.
int PaletteFromColours(CImage& source, const RECT& area, CImage& target);

}  // namespace tav
