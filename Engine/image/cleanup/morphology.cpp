// Filters of a whole 1-bit image.
#include <tav/despeckle.hpp>

#include "image/cleanup/table_filter.h"

namespace tav {
namespace {

/// The morphology leaves an image alone that has no pixel with a whole window; a caller's table filters any image.
constexpr int kSmallestMorphologySide = 3;

/// Replaces each word by `filter(window, word)`.
template <class Filter>
tagTAVERR FilterImage(HIMG handle, Border border, const Filter& filter, int smallestSide = kSmallestMorphologySide) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if (image->BitsPerPixel() != 1) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    // Too small an image counts as success and keeps its pixels.
    if (image->Width() < smallestSide || image->Height() < smallestSide) return TAV_OK;
    const LockedBitmap page(*image);
    if (!page) return GetImgErrorCode();
    return CatchOutOfMemory([&] {
        // A row can be overwritten at once, because the window copied it during the step before
        // and has already copied row y + 1 as well.
        SlideWindow(page, border, [&](int y, const LineWindow& window) {
            for (int word = 0; word < window.centre.WordCount(); ++word) {
                MergeWord(page.Row(y), page.Width(), word, filter(window, word));
            }
        });
        return TAV_OK;
    });
}

}  // namespace
}  // namespace tav

using namespace tav;

// The surroundings count as white, so black pixels on the edge of the image always go. A plus of
// five black pixels keeps its centre here but vanishes under ImgErosion8.
tagTAVERR ImgErosion4(HIMG image) {
    return FilterImage(image, Border::White, [](const LineWindow& window, int word) {
        return window.above[word] & window.centre.AllOfThree(word) & window.below[word];
    });
}

tagTAVERR ImgErosion8(HIMG image) {
    return FilterImage(image, Border::White, [](const LineWindow& window, int word) { return window.Eroded8(word); });
}

// A lone black pixel grows into a plus of five; ImgDilatation8 makes it a 3 x 3 square.
tagTAVERR ImgDilatation4(HIMG image) {
    return FilterImage(image, Border::White, [](const LineWindow& window, int word) {
        return window.above[word] | window.centre.AnyOfThree(word) | window.below[word];
    });
}

tagTAVERR ImgDilatation8(HIMG image) {
    return FilterImage(image, Border::White, [](const LineWindow& window, int word) { return window.Dilated8(word); });
}

// The table is read before the handle is checked, so it must be complete even for a bad handle. A
// 1 x 1 black image sees itself repeated right and below but white above and left, which is entry
// 0033 in octal, or 27.
tagTAVERR ImgCustomFilt9(HIMG image, const BYTE* table) {
    return FilterImage(image, Border::RepeatBelowAndRight, TableFilter(table), /*smallestSide=*/1);
}
