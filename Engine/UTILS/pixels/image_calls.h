// What PIXELS needs in order to work through the toolkit's image functions.
#pragma once

#include <tav/pixels.hpp>

#include "UTILS/log/report.h"

namespace tav {

constexpr bool IsPixelsDepth(int bitsPerPixel) { return bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 24; }

/// Throws the toolkit's last error through the log. `format` takes its code, its extra value and its text.
[[noreturn]] void FailWithLastError(LogSite site, const char* format);

struct ImageFreer {
    void operator()(HIMG image) const;
};
using OwnedImage = std::unique_ptr<tagTAVIMGSTRUCT, ImageFreer>;

/// An image whose bitmap is the buffer of `pixels`; null when it cannot be made.
OwnedImage ImageOver(const PIXELS& pixels);

}  // namespace tav
