/*
 * Checks how images are made smaller or larger: GetImageArea with its stretch modes, and the
 * enlargements by 2 and by 3/2. Small pictures are painted through PixelGrid, scaled, read back
 * and compared with hand-computed values or with a plain loop over each block. Rows and columns
 * are tested separately by flipping the same line on its side. Further tests follow what travels
 * with the pixels, such as resolution, preprocessing flags, slope and byte order.
 */
#include <algorithm>
#include <tav/enlarge.hpp>

#include "image/pixel_grid.h"

namespace tav::test {
namespace {

// Scales the whole picture and returns the target's pixels. The target chooses its own depth: gray
// mode turns 1-bit and 4-bit sources into 8-bit values.
PixelGrid Scaled(const PixelGrid& pixels, int depth, SIZE size, tagIMG_STRETCHMODE mode) {
    CImage source, target;
    Paint(source, pixels, depth);
    EXPECT_TRUE(target.GetImageArea(&source, nullptr, &size, mode));
    return GridOf(target);
}

// Exchanges rows and columns, so one expected line serves both directions and flipping twice gives
// the original.
PixelGrid Flipped(const PixelGrid& grid) {
    return MakeGrid({int(grid.size()), int(grid[0].size())}, [&](int x, int y) { return grid[x][y]; });
}

TEST(Scaling, SamplesAndRepeatsEvenlyInBothDirections) {
    // Sampling 10 pixels down to 3 picks indexes 1, 4 and 8. Repeating 3 pixels up to 10 gives the
    // spare pixel to the middle one: 3 + 4 + 3. Above 1 bit, OR does not merge pixels but samples
    // just as DELETE does.
    const PixelGrid ten = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, three = {{1, 4, 8}};
    const PixelGrid repeated = {{1, 1, 1, 4, 4, 4, 4, 8, 8, 8}};
    for (const int depth : {4, 8, 24}) {
        EXPECT_EQ(Scaled(ten, depth, {3, 1}, IMG_STRETCH_OR), three);
        EXPECT_EQ(Scaled(Flipped(ten), depth, {1, 3}, IMG_STRETCH_DELETE), Flipped(three));
        EXPECT_EQ(Scaled(three, depth, {10, 1}, IMG_STRETCH_GRAY), repeated);
        EXPECT_EQ(Scaled(Flipped(three), depth, {1, 10}, IMG_STRETCH_DELETE), Flipped(repeated));
    }
}

TEST(Scaling, BilevelBlocksMergeByModeAlsoFromAPackedImage) {
    std::mt19937 random(11);
    const PixelGrid pixels = MakeGrid({300, 260}, [&](int x, int y) { return (y > 130) != (random() % 40 == 0 && x); });
    CImage source, target;
    Paint(source, pixels, 1);
    // Scaling must read the packed lines without unpacking the source, which is checked again
    // after the loops.
    ASSERT_TRUE(source.Compress() && source.IsCompressed());
    for (const int factor : {2, 3, 11}) {
        const SIZE size = {21, 23};
        // The area starts off a byte boundary. With the largest factor it ends at 5 + 21 * 11 =
        // 236 and 3 + 23 * 11 = 256, still inside 300 x 260.
        const RECT area = {5, 3, 5 + size.cx * factor, 3 + size.cy * factor};
        for (const auto mode : {IMG_STRETCH_DELETE, IMG_STRETCH_OR, IMG_STRETCH_AND, IMG_STRETCH_GRAY}) {
            ASSERT_TRUE(target.GetImageArea(&source, &area, &size, mode));
            EXPECT_EQ(GridOf(target), MakeGrid(size,
                                               [&](int x, int y) {
                                                   const int left = area.left + x * factor, top = area.top + y * factor,
                                                             all = factor * factor;
                                                   int black = 0;
                                                   for (int i = 0; i < all; ++i)
                                                       black += pixels[top + i / factor][left + i % factor];
                                                   // The mode is the index, so the order here must
                                                   // follow the values of the enumeration. For one
                                                   // black pixel in a 2 x 2 block, OR gives 1, AND
                                                   // gives 0 and gray gives 255 * 3 / 4 = 191, while
                                                   // DELETE looks at the lower right pixel alone.
                                                   return std::array<int, 4>{
                                                       pixels[top + factor / 2][left + factor / 2], black > 0,
                                                       black == all, 255 * (all - black) / all}[mode];
                                               }))
                << factor << ' ' << mode;
        }
    }
    EXPECT_TRUE(source.IsCompressed());
    // The last factor was 11, and 300 / 11 is cut to 27.
    EXPECT_EQ(target.XResolution(), 27);
}

TEST(Scaling, GrayModeGivesBlockMeans) {
    std::mt19937 random(12);
    for (const int depth : {4, 8, 24}) {
        for (const int factor : {2, 3, 4, 20}) {
            const PixelGrid pixels = RandomGrid({5 * factor, 3 * factor}, depth, random);
            const PixelGrid means = Scaled(pixels, depth, {5, 3}, IMG_STRETCH_GRAY);
            for (int i = 0; i < 15; ++i) {
                // A 24-bit pixel is averaged per component, at shifts 0, 8 and 16; the other
                // depths pass once. Sums of 4-bit values are scaled by 17, because their means
                // come back in 8 bits.
                for (int shift = 0; shift < depth; shift += 8) {
                    int sum = 0;
                    for (int j = 0; j < factor * factor; ++j)
                        sum += pixels[i / 5 * factor + j / factor][i % 5 * factor + j % factor] >> shift & 255;
                    EXPECT_NEAR(means[i / 5][i % 5] >> shift & 255, sum * (depth == 4 ? 17 : 1) / (factor * factor), 2);
                }
            }
        }
    }
    // Fixed-point averaging may lose a level, so even white comes back as 254; this and the
    // rounding are why the means above have a tolerance of 2.
    EXPECT_EQ(Scaled({{255, 255}}, 8, {1, 2}, IMG_STRETCH_GRAY), (PixelGrid{{254}, {254}}));
    // Two blocks of 1280 pixels: the first is all black, the second has one black pixel in four
    // and gives 255 * 3 / 4 = 191.
    const PixelGrid strip = MakeGrid({2560, 1}, [](int x, int) { return x < 1280 || x % 4 == 0; });
    EXPECT_EQ(Scaled(strip, 1, {2, 1}, IMG_STRETCH_GRAY), (PixelGrid{{0, 191}}));
}

TEST(Scaling, AGrayPictureAveragedFromABilevelPageKeepsItsDespeckleFindings) {
    // The inversion bits are set as well but appear in none of the expected results, so they must
    // be dropped on each path. The slope is kept on all of them.
    const DWORD findings = PREPROC_DESPECKLED | PREPROC_SPECKLE_MASK | PREPROC_INVERSION_MASK;
    const struct {
        int depth;
        SIZE from, to;
        DWORD kept;
    } cases[] = {
        {1, {8, 4}, {2, 2}, PREPROC_DESPECKLED | PREPROC_SPECKLE_MASK},
        {1, {8, 1}, {2, 3}, PREPROC_DESPECKLED | PREPROC_SPECKLE_MASK},  // through a 1-bit copy
        {1, {600, 1}, {2, 1}, 0},  // averaged, then copied from the gray intermediate
        {8, {8, 4}, {2, 2}, 0},
    };
    for (const auto& c : cases) {
        CImage source, target;
        Paint(source, MakeGrid(c.from, [](int x, int) { return x % 2; }), c.depth);
        source.SetPreprocFlags(~0u, findings);
        source.SetActSlope(7);
        ASSERT_TRUE(target.GetImageArea(&source, nullptr, &c.to, IMG_STRETCH_GRAY));
        EXPECT_EQ(target.GetPreprocFlags(~0u), c.kept) << c.depth << ' ' << c.from.cx;
        EXPECT_EQ(target.GetActSlope(), 7);
    }
}

TEST(Scaling, ColoursArriveInTheTargetsByteOrder) {
    CImage source, target;
    // The format is set before the target has pixels and must hold through each call below that
    // fills it again.
    target.SetFormat(IMAGE_BGR);
    Paint(source, {{0x800000, 0x800000}}, 24);
    const SIZE one = {1, 1};
    target.GetImageArea(&source, nullptr, &one, IMG_STRETCH_DELETE);
    EXPECT_EQ(GridOf(target), PixelGrid{{0x000080}});
    target.RotateImageArea(&source, nullptr, IMG_ROTATE_DOWN);
    EXPECT_EQ(GridOf(target), (PixelGrid{{0x000080, 0x000080}}));

    Paint(source, {{0, 1}}, 8);
    const BYTE palette[CImage::kPaletteBytes] = {200, 0, 0, 100, 0, 40};
    source.SetPalette(palette);
    target.GetImageArea(&source, nullptr, &one, IMG_STRETCH_GRAY);
    // The palette colours are averaged, not the indexes. Red (200 + 100) / 2 and blue (0 + 40) / 2
    // each lose a level to 149 and 19, and blue is stored first.
    EXPECT_EQ(GridOf(target), PixelGrid{{19 << 16 | 149}});
}

TEST(Enlargement, InterpolatesRowsAndColumns) {
    using Line = std::vector<int>;
    // Each line is enlarged once as a row and once as a column, because the two directions may
    // round differently. Between 100 and 200 with outer neighbours 0 and 100, the value is (9 *
    // 300 - 100) / 16 = 162.5, giving 163 across and 162 down. Results beyond 0 or 255 are
    // clamped, and near the ends a plain mean is used.
    const struct {
        tagTAVERR (*enlarge)(CImage*, CImage*, const RECT*);
        Line source, across, down;
    } cases[] = {
        {ImgDup, {0, 100, 200, 100}, {0, 50, 100, 163, 200, 150, 100, 100}, {0, 50, 100, 162, 200, 150, 100, 100}},
        {ImgDup, {0, 255, 255, 0}, {0, 128, 255, 255, 255, 128, 0, 0}, {0, 127, 255, 255, 255, 127, 0, 0}},
        {ImgDup, {255, 0, 0, 255}, {255, 128, 0, 0, 0, 128, 255, 255}, {255, 127, 0, 0, 0, 127, 255, 255}},
        {ImgDup, {10, 20}, {10, 15, 20, 20}, {10, 15, 20, 20}},
        {Img3_2_Res, {0, 100, 200, 100}, {0, 50, 100, 200, 150, 100}, {0, 50, 100, 200, 150, 100}},
        {Img3_2_Res, {0, 100, 200, 100, 50}, {0, 50, 100, 200, 159, 100, 50}, {0, 50, 100, 200, 159, 100, 50}},
        {ImgDup_Old, {0, 101, 200, 9}, {0, 50, 101, 150, 200, 104, 9, 9}, {0, 50, 101, 150, 200, 104, 9, 9}},
        {Img3_2_Res_Old, {0, 101, 200}, {0, 50, 101, 200}, {0, 50, 101, 101}},
    };
    CImage source, target;
    for (const auto& c : cases) {
        Paint(source, {c.source}, 8);
        ASSERT_EQ(c.enlarge(&target, &source, nullptr), TAV_OK);
        // The last line is compared, so a doubled row must also be right in its second copy.
        EXPECT_EQ(GridOf(target).back(), c.across);
        Paint(source, Flipped({c.source}), 8);
        ASSERT_EQ(c.enlarge(&target, &source, nullptr), TAV_OK);
        EXPECT_EQ(Flipped(GridOf(target)).back(), c.down);
    }
    // The last case enlarged by 3/2, and 300 * 3 / 2 = 450.
    EXPECT_EQ(target.XResolution(), 450);
    EXPECT_EQ(ImgDup(&source, &source, nullptr), TAV_ERR_ARGUMENT);
}

TEST(Enlargement, TreatsEachColourComponentOfAnAreaAsGray) {
    std::mt19937 random(13);
    const PixelGrid colors = RandomGrid({12, 11}, 24, random);
    // An odd width of 9 pixels, with other pixels around it. The gray copy is cut out beforehand,
    // so the results agree only if the interpolation does not look outside the area.
    const RECT area = {1, 2, 10, 10};
    const auto green = [](const PixelGrid& grid) {
        return MakeGrid({int(grid[0].size()), int(grid.size())}, [&](int x, int y) { return grid[y][x] >> 8 & 255; });
    };
    CImage color, gray, largeColor, largeGray;
    Paint(color, colors, 24);
    Paint(gray, green(Cropped(colors, area)), 8);
    for (const auto enlarge : {ImgDup, Img3_2_Res}) {
        ASSERT_EQ(enlarge(&largeColor, &color, &area), TAV_OK);
        ASSERT_EQ(enlarge(&largeGray, &gray, nullptr), TAV_OK);
        EXPECT_EQ(green(GridOf(largeColor)), GridOf(largeGray));
    }
    EXPECT_EQ(ImgDup_Old(&largeColor, &color, nullptr), TAV_ERR_IMG_DEPTH);
}

}  // namespace
}  // namespace tav::test
