// The tunables of loading, and the limits on a page that is loaded for recognition.
#pragma once

#include <tav/types.h>

#include <tav/thresholds.hpp>

namespace tav {

extern INT_THRESHOLD img_load_display;
extern INT_THRESHOLD img_load_PDFcontourdiff;
extern INT_THRESHOLD img_load_start;
extern INT_THRESHOLD img_load_end;
extern INT_THRESHOLD img_load_downsampleoff;
extern ARRAY_THRESHOLD img_load_saveimages;
extern ARRAY_THRESHOLD img_load_savebinaryimage;
extern INT_THRESHOLD img_load_usepaletteimg;
extern INT_THRESHOLD img_load_enhancementbeforedeskew;
extern INT_THRESHOLD img_load_progress;

constexpr int kLowestLoadDpi = 75;
/// In pixels. A file that ends before this line has given no page.
constexpr int kSmallestPageSide = 50;

/// An error with its extra value.
struct LoadError {
    tagTAVERR code = TAV_OK;
    int value = 0;

    explicit operator bool() const { return code != TAV_OK; }
    /// Makes it the last error, and returns the code.
    tagTAVERR Record() const;
};

/// Names the first resolution or side that is out of bounds.
LoadError CheckPageLimits(SIZE size, SIZE dpi, int bitsPerPixel);

}  // namespace tav
