// The tunables of loading, and the limits on a page that is loaded for recognition.
#pragma once

#include <tav/types.h>

#include <string>

#include <tav/thresholds.hpp>

#include "imagefile/base/page_limit.h"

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
/// Of what recognition takes, and so TavLoadImg without a complaint.
constexpr int kHighestRecognitionDpi = 2400;
/// In pixels. A file that ends before this line has given no page.
constexpr int kSmallestPageSide = 50;

/// An error with its extra value.
struct LoadError {
    tagTAVERR code = TAV_OK;
    int value = 0;
    /// Recorded as the error's text where it says more than the code.
    std::string cause{};

    explicit operator bool() const { return code != TAV_OK; }
    /// Makes it the last error, and returns the code.
    tagTAVERR Record() const;
};

/// Names the first resolution or side that is out of bounds.
LoadError CheckPageLimits(SIZE size, SIZE dpi, int bitsPerPixel);

/// Why recognition cannot take a page, which it measures in twips of 16 bits, 22.75 inches a side at most: the first
/// side that is longer at the page's resolution, with the limit. Empty when the page fits.
std::string BeyondRecognition(SIZE size, SIZE dpi);
/// The same for a page that is being loaded, which its client may still give another resolution, since files often
/// state a wrong one. The page is judged at its own resolution, but at no less than 600 dpi, the highest that
/// ImgLoadImage2 takes, and at no more than 2400, the highest that recognition takes. A page that its reader draws is
/// judged at the resolution at which it is drawn, which is true.
std::string BeyondRecognitionAtLikelyResolutions(SIZE size, SIZE dpi, PageResolution resolution);

/// While it lives, a page from a file that recognition could not take at its likely resolutions is refused from its
/// header with TAV_ERR_IMG_TOO_LARGE, before it costs its bitmap.
class RecognisablePagesOnly : public ScopedPageLimit {
public:
    RecognisablePagesOnly();
};

}  // namespace tav
