// A picture as a plain grid of numbers: the slow and obvious model that the pixel operations are held against.
#pragma once

#include <gtest/gtest.h>
#include <tav/image_settings.h>

#include <algorithm>
#include <array>
#include <random>
#include <tav/locked_bitmap.hpp>
#include <vector>

#include "platform/rect.h"

namespace tav::test {

/// Rows of pixel values. A 24-bit pixel is its bytes in storage order, the first one highest.
using PixelGrid = std::vector<std::vector<int>>;

template <typename PixelAt>
PixelGrid MakeGrid(SIZE size, PixelAt pixelAt) {
    PixelGrid grid(size.cy, std::vector<int>(size.cx));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) grid[y][x] = pixelAt(x, y);
    return grid;
}

inline PixelGrid RandomGrid(SIZE size, int depth, std::mt19937& random) {
    return MakeGrid(size, [&](int, int) { return random() % (1u << depth); });
}

inline PixelGrid Cropped(const PixelGrid& grid, const RECT& area) {
    return MakeGrid(SizeOf(area), [&](int x, int y) { return grid[area.top + y][area.left + x]; });
}

inline RECT RandomRect(SIZE size, std::mt19937& random) {
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const int left = below(size.cx), top = below(size.cy);
    return {left, top, left + 1 + below(size.cx - left), top + 1 + below(size.cy - top)};
}

inline PixelGrid GridOf(CImage& image) {
    const LockedBitmap bitmap(image);
    if (!bitmap) return {};
    const int depth = image.BitsPerPixel();
    return MakeGrid(image.Size(), [&](int x, int y) {
        int value = 0;
        for (int bit = x * depth; bit < (x + 1) * depth; ++bit) value = value << 1 | bitmap.IsBlack(bit, y);
        return value;
    });
}

/// Re-creates the image from the grid. The padding is set, so that it shows when it leaks into a result.
inline void Paint(CImage& image, const PixelGrid& grid, int depth, SIZE dpi = {300, 300}) {
    ASSERT_TRUE(image.Create({static_cast<int>(grid[0].size()), static_cast<int>(grid.size())}, dpi, depth));
    const LockedBitmap bitmap(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (int bit = 0; bit < 8 * image.LineSize(); ++bit) {
            const bool set = bit >= image.Width() * depth || grid[y][bit / depth] >> (depth - 1 - bit % depth) & 1;
            bitmap.Row(y)[bit / 8] |= set << (7 - bit % 8);
        }
    }
}

/// The image error code after an operation that must have failed.
template <typename Result>
tagTAVERR FailureOf(Result result) {
    const tagTAVERR code = result ? TAV_OK : GetImgErrorCode();
    SetImgErrorCode(TAV_OK);
    return code;
}

}  // namespace tav::test
