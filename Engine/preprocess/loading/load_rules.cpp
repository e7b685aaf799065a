#include "preprocess/loading/load_rules.h"

#include <tav/kernel.h>

#include "image/binarise/conversion_plan.h"

namespace tav {
namespace {

constexpr unsigned kFolderNameSize = 260;
constexpr int kHighestLoadDpi = 600;
constexpr int kLongestSidePixels = 8400;
constexpr int kLongestSideInches = 22;

// For clients to note their own times in.
INT_THRESHOLD img_RecognizeCoverPage_start("img_RecognizeCoverPage_start", 0);
INT_THRESHOLD img_RecognizeCoverPage_end("img_RecognizeCoverPage_end", 0);

bool IsValidSide(int pixels, int dpi, Enlargement enlargement) {
    return pixels >= kSmallestPageSide && pixels <= kLongestSideInches * dpi &&
           Enlarged(pixels, enlargement) <= kLongestSidePixels;
}

}  // namespace

INT_THRESHOLD img_load_display("img_load_display", 0);
INT_THRESHOLD img_load_PDFcontourdiff("img_load_PDFcontourdiff", 5);
INT_THRESHOLD img_load_start("img_load_start", 0);
INT_THRESHOLD img_load_end("img_load_end", 0);
INT_THRESHOLD img_load_downsampleoff("img_load_downsampleoff", 0);
ARRAY_THRESHOLD img_load_saveimages("img_load_saveimages", "", kFolderNameSize);
ARRAY_THRESHOLD img_load_savebinaryimage("img_load_savebinaryimage", "", kFolderNameSize);
INT_THRESHOLD img_load_usepaletteimg("img_load_usepaletteimg", 0);
INT_THRESHOLD img_load_enhancementbeforedeskew("img_load_enhancementbeforedeskew", 0);
INT_THRESHOLD img_load_progress("img_load_progress", 1);

tagTAVERR LoadError::Record() const { return TavSetError(code, value, nullptr); }

LoadError CheckPageLimits(SIZE size, SIZE dpi, int bitsPerPixel) {
    for (const int resolution : {dpi.cx, dpi.cy})
        if (resolution < kLowestLoadDpi || resolution > kHighestLoadDpi) return {TAV_ERR_IMG_RESOLUTION, resolution};
    const Enlargement enlargement = bitsPerPixel == 1 ? Enlargement::None : EnlargementFor(IMG_RESENH_AUTO, dpi);
    if (!IsValidSide(size.cx, dpi.cx, enlargement)) return {TAV_ERR_IMG_TOO_LARGE, size.cx};
    if (!IsValidSide(size.cy, dpi.cy, enlargement)) return {TAV_ERR_IMG_TOO_LARGE, size.cy};
    return {};
}

}  // namespace tav
