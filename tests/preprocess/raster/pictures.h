// Small bitmaps for the raster tests, and a plain flood fill to hold the results against.
#pragma once

#include <string>

#include "image/pixel_grid.h"
#include "support/rect_printing.h"

namespace tav::test {

/// '#' is ink.
inline PixelGrid Picture(const std::vector<std::string>& rows) {
    return MakeGrid({static_cast<int>(rows[0].size()), static_cast<int>(rows.size())},
                    [&](int x, int y) { return rows[y][x] == '#'; });
}

inline PixelGrid RandomInk(SIZE size, int percent, std::mt19937& random) {
    return MakeGrid(size, [&](int, int) { return static_cast<int>(random() % 100) < percent; });
}

struct Blob {
    POINT first;  ///< in raster order
    RECT box;
    std::vector<POINT> pixels;
};

/// The connected sets of pixels that have `value` inside `area`, in raster order.
inline std::vector<Blob> FloodFill(PixelGrid grid, const RECT& area, int value, bool diagonals) {
    std::vector<Blob> blobs;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (grid[y][x] != value) continue;
            Blob& blob = blobs.emplace_back(Blob{{x, y}, {x, y, x + 1, y + 1}, {{x, y}}});
            grid[y][x] = -1;
            for (std::size_t next = 0; next < blob.pixels.size(); ++next) {
                for (int i = 0; i < 9; ++i) {
                    const POINT p = {blob.pixels[next].x + i % 3 - 1, blob.pixels[next].y + i / 3 - 1};
                    if ((!diagonals && i % 2 == 0) || !Contains(area, p) || grid[p.y][p.x] != value) continue;
                    grid[p.y][p.x] = -1;
                    blob.pixels.push_back(p);
                    blob.box = Union(blob.box, {p.x, p.y, p.x + 1, p.y + 1});
                }
            }
        }
    }
    return blobs;
}

}  // namespace tav::test
