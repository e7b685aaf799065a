// A TestPage as the library sees it: an image, with the zones and letters that a perfect recognition would give it.
// The library must have been started.
#pragma once

#include <tav/letter.h>

#include <memory>
#include <span>
#include <tav/image.hpp>
#include <vector>

#include "support/test_page.h"

namespace tav::test {

/// `image->Handle()` is the HIMG.
using ImagePtr = std::unique_ptr<CImage>;

/// A white 1-bit image.
ImagePtr BlankImage(SIZE size, int dpi = 300);

/// At 1, 8 or 24 bits per pixel.
ImagePtr ToImage(const TestPage& page, int bitsPerPixel = 1);

/// Appends a zone of machine print as a logical zone of its own, without the checks of the interface. Gives its index.
int AppendZone(CImage& image, const RECT& rect, char type = ZONE_TYPE_TEXT);

/// One zone for each block of the page but the rules, a few pixels larger than the block and without a cell grid.
void AppendTrueZones(CImage& image, const TestPage& page);

/// The page's letters as an engine delivers them; their zone indexes are those of AppendTrueZones().
std::vector<tagLETTER> TrueLetters(const TestPage& page);

/// Gives the image a copy of the letters.
void AttachLetters(CImage& image, std::span<const tagLETTER> letters);

}  // namespace tav::test
