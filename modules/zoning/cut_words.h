// Mends text zones whose edges run through words.
//
// In typewritten text the gaps between letters lie below each other, so the decomposition finds strips instead of
// paragraphs. It puts most of them together again, but drops a narrow one beside a tall block, and may leave two wide
// ones as columns.
#pragma once

#include <tav/image.hpp>

namespace tav::zoning {

/// Lets the zones of ZONE_TYPE_TEXT take in the letters at their edges, and joins those with no gutter between them.
/// No zone grows into another or out of `area`, which may be null. `print` is the page in black and white.
void MendCutWords(CImage& page, CImage& print, const RECT* area);

}  // namespace tav::zoning
