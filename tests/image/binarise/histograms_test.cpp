/*
 * Checks histograms, line and column counts, and the cuts by a given or a computed global level.
 * Random images are compared with straightforward loops over the same rectangle, and small
 * hand-made ones pin down rounding and refusals. GlobalLevelOf asks ImageCutGlobal for the level
 * alone by passing no output image.
 */
#include <tav/histograms.hpp>

#include "image/pixel_grid.h"
#include "support/page_image.h"
#include "support/rect_printing.h"

namespace tav::test {
namespace {

int GrayOfValue(int value, int depth) {
    // The weights add up to 256, so the shift by 8 keeps white at 255. Pure red gives 77 * 255 >>
    // 8 = 76.
    return depth == 24 ? (77 * (value >> 16) + 150 * (value >> 8 & 255) + 29 * (value & 255)) >> 8 : value;
}

TEST(Histograms, CountsAndCutsEqualAModelInAnyRectangle) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 120; ++trial) {
        const int depth = std::array{1, 4, 8, 24}[trial % 4];
        const PixelGrid grid = RandomGrid({150, 9}, depth, random);
        const RECT rect = RandomRect({150, 9}, random);
        const PixelGrid area = Cropped(grid, rect);
        CImage image, cut;
        Paint(image, grid, depth);

        // One counter for each possible level: 2, 16 or 256, and 256 for color, which is counted
        // by its gray value.
        std::vector<DWORD> expected(1 << std::min(depth, 8)), counts(expected.size());
        std::vector<WORD> lines(Height(rect)), columns(Width(rect));
        for (int y = 0; y < Height(rect); ++y) {
            for (int x = 0; x < Width(rect); ++x) {
                ++expected[GrayOfValue(area[y][x], depth)];
                // These sums are compared only at depth 1, where adding pixel values counts the
                // black pixels.
                lines[y] += area[y][x];
                columns[x] += area[y][x];
            }
        }
        ASSERT_TRUE(ImageHistogram(&image, &rect, counts.data()));
        ASSERT_EQ(counts, expected);

        if (depth == 1) {
            // The column counts start at 9, so the call must set them and not add to what is
            // there.
            std::vector<WORD> foundLines(lines.size()), foundColumns(columns.size(), 9);
            ASSERT_EQ(ImageLineHist(&image, &rect, foundLines.data()), TAV_OK);
            ASSERT_EQ(ImageRowHist(&image, &rect, foundColumns.data()), TAV_OK);
            ASSERT_EQ(foundLines, lines);
            ASSERT_EQ(foundColumns, columns);
        }
        // Runs from 0, where no gray pixel turns black, to above 255, where all of them do.
        const int level = random() % 300;
        ASSERT_TRUE(ImageCutThreshold(&cut, &image, level, &rect));
        ASSERT_EQ(GridOf(cut), MakeGrid(SizeOf(rect), [&](int x, int y) -> int {
                      // Bilevel pixels pass unchanged whatever the level. 4-bit values are scaled
                      // by 16 first, so 5 counts as 80.
                      return depth == 1 ? area[y][x] : GrayOfValue(area[y][x], depth) * (depth == 4 ? 16 : 1) < level;
                  }));
    }
}

int GlobalLevelOf(const PixelGrid& grid, int depth) {
    CImage image;
    Paint(image, grid, depth);
    WORD level = 0;
    EXPECT_TRUE(ImageCutGlobal(nullptr, &image, &level, nullptr));
    return level;
}

TEST(GlobalLevel, LiesInTheMiddleOfTheGap) {
    // The level is (darker + 1 + lighter) / 2, here (50 + 1 + 200) / 2 = 125. For 4 bits (2 + 1 +
    // 5) / 2 = 4 is scaled to 64, and a single shade falls back on 128.
    EXPECT_EQ(GlobalLevelOf({{50, 200, 200, 200}}, 8), 125);
    EXPECT_EQ(GlobalLevelOf({{2, 5, 5}}, 4), 64);
    EXPECT_EQ(GlobalLevelOf({{77, 77}}, 8), 128);
    // The gray edges of a stroke do not count, only its core.
    EXPECT_EQ(GlobalLevelOf({{220, 220, 90, 20, 90, 220, 220}}, 8), 120);
}

// In lines of one pixel each run is one pixel, so both stages see the same histogram.
TEST(GlobalLevel, EqualsASearchOfAllSplits) {
    std::mt19937 random(2);
    for (int trial = 0; trial < 100; ++trial) {
        const PixelGrid column = RandomGrid({1, 30}, 8, random);
        std::vector<int> values;
        for (const auto& line : column) values.push_back(line[0]);
        std::ranges::sort(values);
        double best = 0;
        int expected = 0;
        for (int dark = 1; dark < 30; ++dark) {
            const double darkMean = std::accumulate(values.begin(), values.begin() + dark, 0.0) / dark;
            const double lightMean = std::accumulate(values.begin() + dark, values.end(), 0.0) / (30 - dark);
            // Variance between the two groups without its constant divisor, which does not change
            // which split wins. The strict comparison keeps the first of equal splits.
            const double variance = dark * (30 - dark) * (darkMean - lightMean) * (darkMean - lightMean);
            if (variance > best) best = variance, expected = (values[dark - 1] + 1 + values[dark]) / 2;
        }
        ASSERT_EQ(GlobalLevelOf(column, 8), expected);
    }
}

TEST(GlobalCut, KeepsTheZonesOfAWholePageAndRefusesBadRequests) {
    CImage image, cut;
    Paint(image, {{50, 200, 200}, {200, 200, 50}}, 8);
    // The zone lies inside the page, so cutting the whole page carries it over.
    AppendZone(image, {0, 0, 2, 1});
    WORD level = 0;
    ASSERT_TRUE(ImageCutGlobal(&cut, &image, &level, nullptr));
    EXPECT_EQ(GridOf(cut), (PixelGrid{{1, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(cut.ZoneCount(), 1);

    const RECT outside = {0, 0, 4, 2};
    EXPECT_EQ(FailureOf(ImageCutGlobal(&cut, &image, &level, &outside)), TAV_ERR_IMG_RECT);
    // An image cannot be its own output. The next call fails for another reason, as cut is already
    // bilevel.
    EXPECT_EQ(FailureOf(ImageCutThreshold(&image, &image, 128, nullptr)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(FailureOf(ImageCutGlobal(nullptr, &cut, &level, nullptr)), TAV_ERR_IMG_DEPTH);

    // A zone that lies beyond the page cannot be copied, and the cut says so.
    AppendZone(image, {5, 0, 7, 1});
    EXPECT_EQ(FailureOf(ImageCutGlobal(&cut, &image, &level, nullptr)), TAV_ERR_IMG_RECT);
    EXPECT_EQ(FailureOf(ImageCutThreshold(&cut, &image, 128, nullptr)), TAV_ERR_IMG_RECT);
    // Calls that fail must release their lock on the image just as successful ones do.
    EXPECT_EQ(image.GetLockCounter(), 0);
}

}  // namespace
}  // namespace tav::test
