// Pages of text compressed by libjpeg itself, for the tests of the reader.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// After <cstdio>, which it needs.
#include <jpeglib.h>

#include "imagefile/rgb_page.h"

namespace tav::test {

using Settings = std::function<void(jpeg_compress_struct&)>;

/// Gray takes the red of each pixel; four components take whatever comes. `adjust` changes the defaults.
std::string Compressed(RgbPixels pixels, SIZE size, J_COLOR_SPACE space, const Settings& adjust = {});

/// Lines of dark specks on the upper half, and white paper below, as on a page of text.
RgbPixels HalfWrittenPage(SIZE size);

}  // namespace tav::test
