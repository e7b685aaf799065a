/*
 * Counts black pixels or gray levels over a rectangle of an image, as totals, by row or by column.
 * The 1-bit counts go through CountInBilevelArea, which checks the depth, settles the area and
 * locks the bitmap before a callback counts a word of pixels at a time. Deeper images go through
 * GatherHistogram, which turns each line into gray bytes first. On failure the public functions
 * return before they write to the caller's counts.
 */
#include "image/binarise/histograms.h"

#include <tav/histograms.hpp>

#include <algorithm>
#include <bit>

#include "image/binarise/gray_lines.h"
#include "image/binarise/image_errors.h"
#include "image/raster/pixel_words.h"
#include "platform/rect.h"

namespace tav {
namespace {

/// Calls `use(x, pixels)` for the words of a row that cover [from, to), with the pixels outside cleared.
template <class Use>
void ForEachWord(const BYTE* row, int from, int to, Use use) {
    // Rows are read from a byte boundary, so the first word may hold pixels left of the area. With
    // from = 13 the walk starts at x = 8 and this mask clears the first 5 pixels.
    PixelWord inside = ~FirstPixels(from & 7);
    for (int x = from & ~7; x < to; x += kWordPixels, inside = kAllPixels) {
        use(x, LoadPixels(row + x / 8, to - x) & FirstPixels(to - x) & inside);
    }
}

int CountBlackInRow(const BYTE* row, int from, int to) {
    int count = 0;
    ForEachWord(row, from, to, [&](int, PixelWord pixels) { count += CountPixels(pixels); });
    return count;
}

template <class Count>
tagTAVERR CountInBilevelArea(CImage* image, const RECT* rect, Count count) {
    if (image->BitsPerPixel() != 1) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    RECT area;
    if (!GetRectOrImage(image, rect, &area)) return GetImgErrorCode();
    const LockedBitmap bitmap(*image);
    if (!bitmap) return GetImgErrorCode();
    count(bitmap, area);
    return TAV_OK;
}

tagTAVERR GrayHistogramOf(CImage& image, const RECT* rect, DWORD* counts) {
    if (!HasGrayLevels(image)) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    const LockedBitmap bitmap(image);
    RECT area;
    if (!bitmap || !GetRectOrImage(&image, rect, &area)) return GetImgErrorCode();
    // A 4-bit image keeps its own values 0 to 15, so 16 counts are written, and 256 for the other
    // depths; the caller's array must have that room.
    std::copy_n(GatherHistogram(bitmap, area, 1).begin(), LevelCount(image), counts);
    return TAV_OK;
}

}  // namespace

int64_t CountBlackPixels(const LockedBitmap& bitmap, const RECT& area) {
    int64_t count = 0;
    for (int y = area.top; y < area.bottom; ++y) count += CountBlackInRow(bitmap.Row(y), area.left, area.right);
    return count;
}

GrayHistogram GatherHistogram(const LockedBitmap& bitmap, const RECT& area, int lineStep) {
    GrayLineReader reader(bitmap.Image(), area.left, Width(area), GrayLineReader::Nibbles::AsTheyAre);
    GrayHistogram histogram{};
    // lineStep must be at least 1, or the loop would not end.
    for (int y = area.top; y < area.bottom; y += lineStep) AddToHistogram(histogram, reader.Read(bitmap.Row(y)));
    return histogram;
}

}  // namespace tav

using namespace tav;

int ImageHistogram(CImage* image, const RECT* rect, DWORD* counts) {
    if (image->BitsPerPixel() != 1) {
        return CatchOutOfMemory([&] { return GrayHistogramOf(*image, rect, counts); }) == TAV_OK;
    }
    const auto countBoth = [=](const LockedBitmap& bitmap, const RECT& area) {
        const int64_t black = CountBlackPixels(bitmap, area);
        counts[0] = static_cast<DWORD>(Area(area) - black);
        counts[1] = static_cast<DWORD>(black);
    };
    return CountInBilevelArea(image, rect, countBoth) == TAV_OK;
}

tagTAVERR ImageLineHist(CImage* image, const RECT* rect, WORD* counts) {
    return CountInBilevelArea(image, rect, [=](const LockedBitmap& bitmap, const RECT& area) {
        for (int y = area.top; y < area.bottom; ++y) {
            counts[y - area.top] = static_cast<WORD>(CountBlackInRow(bitmap.Row(y), area.left, area.right));
        }
    });
}

tagTAVERR ImageRowHist(CImage* image, const RECT* rect, WORD* counts) {
    return CountInBilevelArea(image, rect, [=](const LockedBitmap& bitmap, const RECT& area) {
        std::fill_n(counts, Width(area), 0);
        for (int y = area.top; y < area.bottom; ++y) {
            ForEachWord(bitmap.Row(y), area.left, area.right, [&](int x, PixelWord pixels) {
                // The last pixel of a word is its lowest bit, so the number of trailing zeros is
                // the distance back from the word's last column. Pixels outside the area are
                // already cleared, which keeps the index within 0 .. Width(area) - 1.
                const int lastColumn = x + kWordPixels - 1 - area.left;
                for (; pixels; pixels &= pixels - 1) ++counts[lastColumn - std::countr_zero(pixels)];
            });
        }
    });
}
