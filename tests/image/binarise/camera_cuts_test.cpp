/*
 * Compares three ways of cutting a gray page to black and white: ImgConvert2BWX, Img3DCut and
 * ImgCutLine. Small painted pages make single rules visible, such as how a blank cell gets its
 * threshold, how far enlarged output lags, and whether a faint bridge joins two characters.
 * Results are judged by the share of wrong pixels, the cell table, exact grids or the number of
 * components.
 */
#include <tav/binarise.hpp>
#include <tav/components.hpp>
#include <tav/diagnostics.hpp>

#include "image/text_scene.h"

namespace tav::test {
namespace {

int ComponentsOf(CImage& image) {
    int count = 0;
    ForEachComponent(image, nullptr, [&](const RECT&, POINT, int) { return ++count; });
    return count;
}

TEST(CameraCuts, AllFollowAShadedPage) {
    const PixelGrid ink = TextInk({1200, 500});
    CImage page, output;
    Paint(page, Shaded(ink), 8);
    ASSERT_EQ(ImgConvert2BWX(&page, 50, IMG_RESENH_NO, &output, nullptr), TAV_OK);
    EXPECT_LT(PercentWrong(output, ink), 5);
    ASSERT_EQ(Img3DCut(&page, IMG_RESENH_NO, &output), TAV_OK);
    EXPECT_LT(PercentWrong(output, ink), 5);
    ASSERT_EQ(ImgCutLine(&page, &output), TAV_OK);
    EXPECT_LT(PercentWrong(output, ink), 5);
}

TEST(CameraCuts, BlankCellsTakeTheThresholdOfPrintOnTheSamePaper) {
    // Three cells of print and a blank one on gray paper, then blank paper of another shade.
    CImage page, output;
    // Five cells of 32 columns. The first three hold ink of 20 on paper of 120, the fourth only
    // paper, the fifth only 240. At 75 percent the print cells get 20 + 0.75 * (120 - 20) = 95.
    Paint(page, MakeGrid({160, 32}, [](int x, int) { return x >= 128 ? 240 : x < 96 && x % 16 < 4 ? 20 : 120; }), 8);
    CELLTHR* table = nullptr;
    ASSERT_EQ(ImgConvert2BWX(&page, 75, IMG_RESENH_NO, &output, &table), TAV_OK);
    // Takes over the table, so the same pointer can receive the one from the second call.
    const DiagPtr<CELLTHR[]> cells(table);
    EXPECT_EQ(
        (std::vector<int>{cells[0].threshold, cells[0].flags, cells[0].lightMean, cells[0].darkMean, cells[0].split}),
        (std::vector{95, 0, 120, 20, 21}));
    EXPECT_EQ(cells[3].flags, CELLTHR::kNoContrast);
    // A cell of one single level has no light mean to match, and falls back on the global level like the last one.
    EXPECT_EQ(cells[3].threshold, cells[4].threshold);

    // One pixel of 118 gives the fourth cell a second level, so it has a light mean close to the
    // 120 of the print cells and takes their 95. The fifth cell has other paper and does not.
    page.SetPixel(100, 12, 118);
    ASSERT_EQ(ImgConvert2BWX(&page, 75, IMG_RESENH_NO, &output, &table), TAV_OK);
    const DiagPtr<CELLTHR[]> withGrain(table);
    EXPECT_EQ(withGrain[3].threshold, 95);
    EXPECT_NE(withGrain[4].threshold, 95);
}

TEST(CameraCuts, DoublingLagsTwoLines) {
    CImage page, output;
    // The dark pixel is in the second line, so plain doubling would fill rows 2 and 3. The ink
    // comes out on rows 3 to 5 instead.
    Paint(page, {{250, 250}, {0, 250}, {250, 250}}, 8, {150, 150});
    ASSERT_EQ(ImgConvert2BWX(&page, 50, IMG_RESENH_AUTO, &output, nullptr), TAV_OK);
    EXPECT_EQ(GridOf(output),
              (PixelGrid{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}}));
    EXPECT_EQ(output.XResolution(), 300);
}

TEST(CameraCuts, ALightNeckBetweenTwoCharactersIsCut) {
    const auto shade = [](int x, int y) {
        if (y >= 10 && y < 26 && ((x >= 4 && x < 14) || (x >= 18 && x < 28))) return 20;
        // With ink at 20 and paper at 220, 75 percent puts the threshold at 170, so the neck of
        // 150 turns black and joins the characters. The other two cuts must leave it white.
        return x >= 14 && x < 18 && y >= 17 && y < 19 ? 150 : 220;
    };
    CImage page, output;
    Paint(page, MakeGrid({32, 32}, shade), 8);
    ASSERT_EQ(ImgConvert2BWX(&page, 75, IMG_RESENH_NO, &output, nullptr), TAV_OK);
    EXPECT_EQ(ComponentsOf(output), 1);
    ASSERT_EQ(Img3DCut(&page, IMG_RESENH_NO, &output), TAV_OK);
    EXPECT_EQ(ComponentsOf(output), 2);
    ASSERT_EQ(ImgCutLine(&page, &output), TAV_OK);
    EXPECT_EQ(ComponentsOf(output), 2);
}

TEST(CameraCuts, RefuseABilevelSourceAndLeaveTheOutput) {
    CImage page, output;
    Paint(page, {{1}}, 1);
    // A known pixel in the output shows that a refused call does not touch it.
    Paint(output, {{7}}, 8);
    EXPECT_EQ(Img3DCut(&page, IMG_RESENH_NO, &output), TAV_ERR_IMG_DEPTH);
    EXPECT_EQ(ImgCutLine(&page, &output), TAV_ERR_IMG_DEPTH);
    EXPECT_EQ(GridOf(output), PixelGrid{{7}});
}

}  // namespace
}  // namespace tav::test
