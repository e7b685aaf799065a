/*
 * Checks the binarisation of colour and grey pages, from whole pages down to the statistics of one
 * 64 x 64 cell. Page tests compare the result with the ink that was painted, or with a known
 * level. Cell tests use a few flat shades, so that split, runs and threshold can be worked out by
 * hand. The last test covers colour despeckling, with a 2 x 2 mean as its model.
 */
#include <tav/color_binarise.hpp>
#include <tav/diagnostics.hpp>

#include "image/text_scene.h"

namespace tav::test {
namespace {

constexpr RECT kCell = {0, 0, 64, 64};

// Expects rather than asserts, because a fatal assertion can only be used in a function that
// returns void.
ImagePtr Binarised(CImage& color, CImage& gray) {
    CImage* output = nullptr;
    EXPECT_EQ(ColorBinarization(&color, &gray, &output, nullptr), TAV_OK);
    return ImagePtr(output);
}

template <class ShadeAt>
cinf3 CellOf(ShadeAt shadeAt, const BYTE* textMask = nullptr, bool rendered = true) {
    CImage gray;
    Paint(gray, MakeGrid({64, 64}, shadeAt), 8);
    cinf3 cell;
    EXPECT_TRUE(GetColors4(&gray, &gray, &kCell, &cell, textMask, rendered));
    return cell;
}

/// Strokes in the lines 20 to 39, with an uneven top.
bool IsStroke(int x, int y) { return x % 8 < 3 && y >= 20 + x / 16 && y < 40; }

TEST(ColorBinarization, FindsDarkTextOnTwoTintsWhateverTheColourResolution) {
    const PixelGrid ink = TextInk({900, 600});
    std::mt19937 random(1);
    const auto colorAt = [&](int x, int y) {
        const int base = ink[y][x] ? 0x201850 : x < 450 ? 0xF0E0A0 : 0x7090C0;
        // The low three bits of every channel in the base colours are zero, so adding 0 to 7 never
        // carries into the next channel.
        return base + static_cast<int>(random() & 0x070707);
    };
    CImage color, gray, half;
    Paint(color, MakeGrid({900, 600}, colorAt), 24);
    ASSERT_TRUE(gray.ConvertImageArea(&color, 8, nullptr));
    EXPECT_LT(PercentWrong(*Binarised(color, gray), ink), 1);

    // Just under half the size in both directions, so the scale between the colour and grey images
    // is not a whole number.
    const SIZE underHalf = {449, 299};
    ASSERT_TRUE(half.GetImageArea(&color, nullptr, &underHalf, IMG_STRETCH_DELETE));
    const ScopedTunable otherCells("img_bin_coarsecellsize", 32);
    EXPECT_LT(PercentWrong(*Binarised(half, gray), ink), 1);
}

TEST(ColorBinarization, BorderCellsOfAScanAreLeftToTheirNeighbours) {
    CImage gray;
    Paint(gray, Shaded(TextInk({64 * 6 + 10, 64 * 5})), 8);
    cinf3* array = nullptr;
    int rows = 0, across = 0;
    ASSERT_TRUE(Gray4(&gray, &gray, &array, &rows, &across, nullptr));
    const DiagPtr<cinf3[]> cells(array);
    ASSERT_EQ((SIZE{across, rows}), (SIZE{7, 5}));
    int decided = 0;
    for (int i = 0; i < rows * across; ++i) {
        // The seventh column is only 10 pixels wide. The full column before it counts as border
        // too, which leaves columns 1 to 4 and rows 1 to 3.
        const bool inner = Contains(RECT{1, 1, 5, 4}, POINT{i % across, i / across});
        EXPECT_TRUE(inner || cells[i].state == cinf3::kUndecided) << i;
        decided += cells[i].state == cinf3::kDecided;
    }
    // Without this, a result with no decided cell at all would pass the loop.
    EXPECT_GT(decided, 0);
}

TEST(ColorBinarization, APageWithoutPrintTakesTheGlobalLevel) {
    CImage gray, color;
    Paint(gray, MakeGrid({130, 130}, [](int x, int) { return x < 64 ? 200 : 230; }), 8);
    EXPECT_EQ(GridOf(*Binarised(gray, gray)), MakeGrid({130, 130}, [](int x, int) { return x < 64; }));

    const ScopedTunable show("img_bin_showthresholds", 1);
    const PixelGrid picture = GridOf(*Binarised(gray, gray));
    // The first value is the level, halfway between 200 and 230; the second is the grey of the
    // page itself.
    EXPECT_EQ((std::vector{picture[0][8], picture[0][9]}), (std::vector{215, 200}));

    Paint(color, {{0}}, 24);
    // A non-null start shows that the failing call clears the output.
    CImage* output = &gray;
    EXPECT_EQ(ColorBinarization(&color, &color, &output, nullptr), TAV_ERR_IMG_DEPTH);
    EXPECT_EQ(output, nullptr);
}

TEST(ColorCells, TwoColoursAreSplitHalfwayAndMeasuredBothWays) {
    const cinf3 cell = CellOf([](int x, int y) { return y == 0 || IsStroke(x, y) ? 40 : 200; });
    EXPECT_TRUE(cell.fewColors);
    EXPECT_EQ(cell.mainSplit, 120);
    EXPECT_EQ(cell.mainContrast, 500);
    EXPECT_EQ(cell.color[cinf3::kDark][0], 40);
    EXPECT_EQ(cell.pixels[cinf3::kDark], 64u + 6 * (20 + 19 + 18 + 17));
    EXPECT_EQ(cell.rowRun[cinf3::kDark], 508u / 149);
    EXPECT_EQ(cell.columnRun[cinf3::kDark], 508u / 88);
    EXPECT_EQ(cell.state, cinf3::kDecided);
    EXPECT_EQ(cell.threshold, 120);
    EXPECT_EQ(std::pair(+cell.stable.low, +cell.stable.high), std::pair(41, 199));
}

TEST(ColorCells, TheTextMaskTellsWhichColoursArePrint) {
    // Print of 150 on paper of 250, beside a black bar that the main split alone would be drawn to.
    const auto shade = [](int x, int y) { return y >= 56 ? 0 : y >= 48 ? 90 : IsStroke(x, y) ? 150 : 250; };
    std::vector<BYTE> mask(64 * 8);
    std::fill(mask.begin() + 18 * 8, mask.begin() + 42 * 8, 0xFF);
    const cinf3 cell = CellOf(shade, mask.data());
    EXPECT_EQ(cell.mainSplit, 120);
    EXPECT_EQ(cell.state, cinf3::kDecided);
    EXPECT_EQ(cell.threshold, 200);
    EXPECT_EQ(cell.backgroundClasses, 0b101111);
}

TEST(ColorDespeckle, SmoothsOnlyTheSpeckledPart) {
    std::mt19937 random(2);
    const PixelGrid clean =
        MakeGrid({512, 256}, [](int x, int y) { return x % 40 < 8 && y % 40 < 20 ? 0x102030 : 0xF0E0D0; });
    const PixelGrid noisy =
        MakeGrid({512, 256}, [&](int x, int y) { return x < 200 && random() % 20 == 0 ? 0 : clean[y][x]; });
    CImage page;
    Paint(page, clean, 24);
    ASSERT_EQ(ColorDespeckle(&page), TAV_OK);
    EXPECT_TRUE(GridOf(page) == clean);

    Paint(page, noisy, 24);
    ASSERT_EQ(ColorDespeckle(&page), TAV_OK);
    const auto mean = [&](int x, int y, int shift) {
        int sum = 0;
        // Each channel is averaged over the square to the right of and below the pixel, and
        // rounded down. One black pixel among three of 0xF0 gives 720 / 4 = 180.
        for (int i = 0; i < 4; ++i) sum += noisy[y + i / 2][x + i % 2] >> shift & 255;
        return sum / 4 << shift;
    };
    const PixelGrid smoothed =
        MakeGrid({128, 192}, [&](int x, int y) { return mean(x, y, 0) | mean(x, y, 8) | mean(x, y, 16); });
    // The comparison stops at column 128 and resumes at 256, so the change at column 200, where
    // the specks end, is left open.
    EXPECT_TRUE(Cropped(GridOf(page), {64, 64, 128, 192}) == Cropped(smoothed, {64, 64, 128, 192}));
    EXPECT_TRUE(Cropped(GridOf(page), {256, 0, 512, 256}) == Cropped(clean, {256, 0, 512, 256}));
}

}  // namespace
}  // namespace tav::test
