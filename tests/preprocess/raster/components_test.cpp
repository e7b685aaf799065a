/*
 * Checks the component finders against flood fill on random bitmaps, including the order in which
 * components are reported. Ink is joined across corners and background only along sides, as the
 * last argument of FloodFill shows. The callbacks gather boxes and starting points in a list, and
 * their return value decides whether the search goes on.
 */
#include <tav/components.hpp>

#include "preprocess/raster/pictures.h"

namespace tav::test {
namespace {

using Found = std::vector<std::pair<RECT, POINT>>;

int Collect(const RECT* box, int x, int y, void* found) {
    static_cast<Found*>(found)->emplace_back(*box, POINT{x, y});
    return 1;
}

// Drops the step count, so that grey results can be compared directly with those of one bit.
int CollectWithSteps(const RECT* box, int x, int y, int, void* found) { return Collect(box, x, y, found); }

Found FoundOf(const std::vector<Blob>& blobs) {
    Found found;
    for (const Blob& blob : blobs) found.emplace_back(blob.box, blob.first);
    return found;
}

TEST(Components, EqualAFloodFillInBoxesAndOrder) {
    std::mt19937 random(2);
    for (int trial = 0; trial < 150; ++trial) {
        const SIZE size = {75, 30};
        const PixelGrid grid = RandomInk(size, 10 + trial % 8 * 10, random);
        const RECT area = trial % 3 ? RandomRect(size, random) : RectOf(size);
        CImage image, gray;
        Paint(image, grid, 1);
        // Ink becomes 99 and background 100, so the threshold of 100 has to be exclusive.
        Paint(gray, MakeGrid(size, [&](int x, int y) { return 100 - grid[y][x]; }), 8);

        Found ink, background, dark;
        ASSERT_EQ(ImageSegmentation(&image, &area, Collect, &ink), 1);
        ASSERT_EQ(ImageSegmentation0(&image, &area, Collect, &background), 1);
        ASSERT_EQ(ImageSegmentationGray(&gray, &area, 100, CollectWithSteps, &dark), 1);
        ASSERT_EQ(ink, FoundOf(FloodFill(grid, area, 1, true)));
        ASSERT_EQ(background, FoundOf(FloodFill(grid, area, 0, false)));
        ASSERT_EQ(dark, ink);
    }
}

TEST(Components, SampledRowsReportEachComponentOnThemOnce) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 60; ++trial) {
        const PixelGrid grid = RandomInk({60, 40}, 20 + trial % 4 * 10, random);
        const int step = 1 + trial % 5;
        CImage image;
        Paint(image, grid, 1);

        Found expected;
        for (Blob& blob : FloodFill(grid, image.Bounds(), 1, true)) {
            // Sampled rows are the multiples of the step from the top of the image. A component
            // that misses them all is not expected, while one that is hit keeps its full box but
            // starts at its first pixel on such a row.
            std::erase_if(blob.pixels, [&](POINT p) { return p.y % step != 0; });
            if (blob.pixels.empty()) continue;
            expected.emplace_back(blob.box,
                                  std::ranges::min(blob.pixels, {}, [](POINT p) { return std::pair(p.y, p.x); }));
        }
        // Moving the starting points can change the order. With a step of 3, components that begin
        // in rows 1 and 2 may both start in row 3, where x decides.
        std::ranges::sort(expected, {}, [](const auto& entry) { return std::pair(entry.second.y, entry.second.x); });
        Found found;
        // The limit is out of reach: 2400 pixels with four sides each have at most 9600 boundary
        // steps.
        ASSERT_EQ(ImageSegmentationStep(&image, nullptr, Collect, step, 100000, &found), 1);
        ASSERT_EQ(found, expected);
    }
}

TEST(Components, CountOnlyTheOuterBoundaryAndKeepToTheLimit) {
    CImage image;
    Paint(image, Picture({".....", ".###.", ".#.#.", ".###.", ".....", "#...."}), 1);
    std::vector<int> lengths;
    ForEachComponent(image, nullptr, [&](const RECT&, POINT, int steps) { return lengths.push_back(steps), true; });
    // The ring has 12 outer sides; the 4 round its hole are not counted.
    EXPECT_EQ(lengths, (std::vector{12, 4}));

    Found found;
    // Rows 0, 2 and 4 are visited, so the dot in row 5 is missed and the ring is met at (1, 2).
    // Its 12 steps must be below the limit, hence nothing at 12 and one component at 13.
    ImageSegmentationStep(&image, nullptr, Collect, 2, 12, &found);
    EXPECT_TRUE(found.empty());
    ImageSegmentationStep(&image, nullptr, Collect, 2, 13, &found);
    EXPECT_EQ(found, (Found{{{1, 1, 4, 4}, {1, 2}}}));
}

TEST(Components, AStopIsNoErrorButBadArgumentsAre) {
    CImage image;
    Paint(image, Picture({"#.#.#"}), 1);
    int calls = 0;
    // Clears any older code, since a stop is expected to leave it alone.
    SetImgErrorCode(TAV_OK);
    EXPECT_EQ(ForEachComponent(image, nullptr, [&](const RECT&, POINT, int) { return ++calls < 2; }), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GetImgErrorCode(), TAV_OK);

    const RECT outside = {0, 0, 6, 1};
    EXPECT_EQ(FailureOf(ImageSegmentation(&image, &outside, Collect, nullptr)), TAV_ERR_IMG_RECT);
    EXPECT_EQ(FailureOf(ImageSegmentationGray(&image, nullptr, 1, CollectWithSteps, nullptr)), TAV_ERR_IMG_DEPTH);
    EXPECT_EQ(FailureOf(ImageSegmentationStep(&image, nullptr, Collect, 0, 0, nullptr)), TAV_ERR_ARGUMENT);
    // Stopped and refused calls must also have released the bitmap.
    EXPECT_EQ(image.GetLockCounter(), 0);
}

}  // namespace
}  // namespace tav::test
