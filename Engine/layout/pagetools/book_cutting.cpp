// Cuts a book spread into its pages, all of one size.
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/page_tools.h>

#include <algorithm>
#include <atomic>
#include <tav/locked_bitmap.hpp>

#include "layout/pagetools/page_copies.h"
#include "platform/rect.h"
#include "platform/trace.h"

namespace tav {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kOuterMargin = 20;
// A width of 0 makes MeasurePage() take the width from the next spread.
constexpr SIZE kUnmeasured = {0, 0};
// Makes ImgCutInTwo() split at the gutter and leave each half as wide as it is.
constexpr SIZE kKeepSizes = {-1, -1};

/// In twips.
std::atomic<SIZE> bookSize = kUnmeasured;

// Rounds to the nearest unit: 2550 pixels at 300 dpi are 12240 twips, and those are 2550 pixels
// again. `from` must not be 0, which is why ImgCutInTwo() checks the resolution first.
int Converted(int64_t length, int from, int to) {
    return static_cast<int>(std::clamp<int64_t>((length * to + from / 2) / from, 0, INT32_MAX));
}

/// The size of a page in pixels. The first spread of a book gives it its width.
SIZE MeasurePage(const CImage& spread, int gutter, int64_t contentLeft, int64_t contentRight) {
    const SIZE dpi = spread.Resolution();
    SIZE size = bookSize;
    if (size.cx == 0) {
        const int64_t narrowerHalf = std::min(gutter, spread.Width() - gutter);
        // The page must hold the side whose content reaches furthest from the gutter. With a
        // gutter at 980 in a spread of 2000 and content from 50 to 1950 that is 970 + 20 = 990,
        // which beats the narrower half of 980.
        const int64_t content = std::max<int64_t>({contentRight - gutter, gutter - contentLeft, 0}) + kOuterMargin;
        size.cx = Converted(std::max(content, narrowerHalf), dpi.cx, kTwipsPerInch);
    }
    // The height is taken anew from each spread, even after ImgSetBookSize(). The width stays, and
    // in twips it holds for spreads of another resolution too.
    size.cy = Converted(spread.Height(), dpi.cy, kTwipsPerInch);
    bookSize = size;
    return {Converted(size.cx, kTwipsPerInch, dpi.cx), Converted(size.cy, kTwipsPerInch, dpi.cy)};
}

ImagePtr WhitePageLike(const CImage& spread, SIZE size) {
    HIMG handle = nullptr;
    if (ImgNew(size.cx, size.cy, spread.XResolution(), spread.YResolution(), spread.BitsPerPixel(), &handle))
        return nullptr;
    ImagePtr page = Adopt(handle);
    page->SetInversion(spread.GetInversion());
    if (!spread.IsPalette()) return page;

    const LockedBitmap pixels(*page);
    if (!pixels || !page->SetPalette(spread.GetPaletteAddress())) return nullptr;
    // Writes one byte for each pixel, so the palette image must have 8 bits per pixel.
    for (int y = 0; y < size.cy; ++y) std::fill_n(pixels.Row(y), size.cx, static_cast<BYTE>(page->GetPaddingValue()));
    return page;
}

/// The part of the spread that `frame` shows, white where the frame reaches beyond it.
ImagePtr CutPage(CImage& spread, const RECT& frame) {
    ImagePtr page = WhitePageLike(spread, SizeOf(frame));
    const RECT source = Intersection(frame, spread.Bounds());
    // A frame from -10 to 980 takes columns 0 to 980 of the spread and puts them at 10 to 990.
    // Frames start at row 0, so no vertical shift is needed.
    const RECT target = Shifted(source, -frame.left, 0);
    // A frame wholly outside the spread is no error: it gives a blank page.
    if (page && !IsEmpty(source) && !page->CopyRect(&target, &spread, &source, IMG_STRETCH_DELETE)) page.reset();
    return page;
}

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR ImgResetBookSize() {
    Trace("ImgResetBookSize\n");
    bookSize = kUnmeasured;
    return TAV_OK;
}

void ImgSetBookSize(int width, int height) {
    Trace("ImgSetBookSize: %d,%d\n", width, height);
    bookSize = {width, height};
}

void ImgGetBookSize(int* width, int* height) {
    // Loaded once, so that width and height belong together.
    const SIZE size = bookSize;
    if (width) *width = size.cx;
    if (height) *height = size.cy;
    Trace("ImgGetBookSize: %d,%d\n", size.cx, size.cy);
}

tagTAVERR ImgCutInTwo(int gutter, int pages, int contentLeft, int contentRight, HIMG image, HIMG* left, HIMG* right) {
    if (!left || !right) return TAV_ERR_POINTER;
    *left = *right = nullptr;
    // No gutter counts as success with both handles null, and is answered before the image handle
    // is looked at.
    if (gutter == BOOK_NO_GUTTER) return TAV_OK;
    CImage* const spread = CImage::CheckHandle(image);
    if (!spread) return TAV_ERR_IMG_HANDLE;
    if (gutter < 0 || gutter > spread->Width()) return ImgSetErrorReturn(TAV_ERR_IMG_RECT);

    ImagePtr leftPage, rightPage;
    // This mode cuts both halves, whatever `pages` says.
    if (bookSize.load() == kKeepSizes) {
        const RECT leftHalf = {0, 0, gutter, spread->Height()};
        const RECT rightHalf = {gutter, 0, spread->Width(), spread->Height()};
        if (!(leftPage = CopyOfArea(*spread, &leftHalf)) || !(rightPage = CopyOfArea(*spread, &rightHalf)))
            return GetImgErrorCode();
    } else {
        if (spread->XResolution() <= 0 || spread->YResolution() <= 0) return ImgSetErrorReturn(TAV_ERR_IMG_RESOLUTION);
        const SIZE size = MeasurePage(*spread, gutter, contentLeft, contentRight);
        // The width may be as large as INT32_MAX, and then the right edge of the right page would
        // overflow.
        const bool fits = size.cx <= INT32_MAX - gutter;
        const bool wantsLeft = pages == BOOK_BOTH_PAGES || pages == BOOK_LEFT_PAGE;
        const bool wantsRight = pages == BOOK_BOTH_PAGES || pages == BOOK_RIGHT_PAGE;
        if (fits && wantsLeft) leftPage = CutPage(*spread, {gutter - size.cx, 0, gutter, size.cy});
        if (fits && wantsRight) rightPage = CutPage(*spread, {gutter, 0, gutter + size.cx, size.cy});
        if ((wantsLeft && !leftPage) || (wantsRight && !rightPage)) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    }
    // Handles are given away once all wanted pages exist; until then an early return frees what
    // was made.
    if (leftPage) *left = leftPage.release()->Handle();
    if (rightPage) *right = rightPage.release()->Handle();
    return TAV_OK;
}
