/*
 * Compares the colour regions and column runs found by the library with plain scans of the same
 * small random pictures. Record keeps the reported regions and hands back their addresses, which
 * return as the parents of later regions and so form a tree. That tree is checked against
 * enclosure worked out by flood fill.
 */
#include <deque>
#include <tav/color_regions.hpp>
#include <tav/vertical_runs.hpp>

#include "preprocess/raster/pictures.h"

namespace tav::test {
namespace {

struct Found {
    RECT box;
    POINT first;
    int value;
    const Found* parent;
};

// Parents are pointers into the container, so it has to be a deque: appending to it leaves the
// addresses of earlier elements valid, which a vector does not promise.
void* Record(RECT* box, int x, int y, int value, void* parent, void* context) {
    return &static_cast<std::deque<Found>*>(context)->emplace_back(
        Found{*box, {x, y}, value, static_cast<Found*>(parent)});
}

/// 0 for the pixels that cannot reach the edge of the area without crossing the blob.
PixelGrid OutsideOf(const Blob& blob, SIZE size, const RECT& area) {
    PixelGrid grid = MakeGrid(size, [](int, int) { return 0; });
    for (const POINT pixel : blob.pixels) grid[pixel.y][pixel.x] = 1;
    // The blob is connected by sides, so what surrounds it may slip through diagonally. A set
    // whose box stays off the outermost pixels of the area is enclosed and becomes 0; the blob's
    // own pixels stay 1, so it does not enclose itself.
    for (const Blob& rest : FloodFill(grid, area, 0, true))
        for (const POINT pixel : rest.pixels) grid[pixel.y][pixel.x] = !Contains(Inflated(area, -1, -1), rest.box);
    return grid;
}

TEST(ColorRegions, AreThoseOfAFloodFillAndDescendFromThoseAroundThem) {
    std::mt19937 random(1);
    const SIZE size = {26, 22};
    const RECT area = {1, 2, 25, 21};
    int deepest = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const PixelGrid grid = MakeGrid(size, [&](int x, int y) {
            // Odd trials start from rings 3 pixels wide, which nest deeply; noise then changes 5
            // to 34 percent of the pixels. At (7, 12) the distance 7 gives ring 2, and noise of 1
            // turns it into 0.
            const int ring = trial % 2 ? std::min({x, y, size.cx - x, size.cy - y}) / 3 : 0;
            return (ring + (random() % 100 < 5u + trial / 2 ? 1 + random() % 2 : 0)) % 3;
        });
        CImage image;
        Paint(image, grid, 8);
        std::deque<Found> found;
        ASSERT_TRUE(ImageSegmentColor(&image, &area, nullptr, Record, &found));

        std::size_t count = 0;
        for (int value = 0; value < 3; ++value) {
            for (const Blob& blob : FloodFill(grid, area, value, false)) {
                ++count;
                // A pixel belongs to one region, so the first pixel identifies it.
                const auto region = std::ranges::find_if(found, [&](const Found& f) { return f.first == blob.first; });
                ASSERT_NE(region, found.end());
                EXPECT_EQ(region->box, blob.box);
                EXPECT_EQ(region->value, value);
                const PixelGrid outside = OutsideOf(blob, size, area);
                for (const Found& other : found) {
                    const Found* ancestor = other.parent;
                    int depth = 1;
                    // Climbs from the other region until it meets this one or runs out of parents;
                    // a grandchild ends with depth 2.
                    for (; ancestor && ancestor != &*region; ++depth) ancestor = ancestor->parent;
                    ASSERT_EQ(ancestor != nullptr, !outside[other.first.y][other.first.x]);
                    if (ancestor) deepest = std::max(deepest, depth);
                }
            }
        }
        EXPECT_EQ(found.size(), count);
    }
    // Makes sure the pictures were nested enough to test the parents.
    EXPECT_GE(deepest, 3);
}

TEST(ColorRegions, ARectangleOutsideTheBitmapIsRefused) {
    BYTE bits[4] = {};
    const tagIMAGE image = {bits, {2, 2}, 2, {300, 300}, 8};
    const RECT outside = {0, 0, 3, 2};
    EXPECT_FALSE(ImageSegmentColor(&image, &outside, nullptr, Record, nullptr));
    EXPECT_EQ(GetImgErrorCode(), TAV_ERR_IMG_RECT);
}

TEST(VerticalRuns, EqualAScanOfTheColumnsFromTheRight) {
    std::mt19937 random(1);
    const PixelGrid grid = RandomInk({30, 40}, 40, random);
    CImage image;
    Paint(image, grid, 1);
    const RECT area = {3, 5, 28, 37};
    int failed = 1;
    VertRuns columns(&image, &area, &failed);
    ASSERT_FALSE(failed);
    for (int x = area.right - 1; x >= area.left; --x) {
        std::vector<int> expected, runs(40);
        // The list alternates starts and ends, so an odd size means a run is open. The extra step
        // at the bottom counts as background and closes a run that reaches the edge: ink in rows
        // 35 and 36 gives 35, 37.
        for (int y = area.top; y <= area.bottom; ++y)
            if ((y < area.bottom && grid[y][x]) != (expected.size() % 2 == 1)) expected.push_back(y);
        runs.resize(2 * columns.GetVertRuns(runs.data(), 20));
        ASSERT_EQ(runs, expected);
    }
    EXPECT_EQ(columns.get_VR_current_run(), Width(area));
}

}  // namespace
}  // namespace tav::test
