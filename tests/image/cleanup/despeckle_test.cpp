/*
 * Checks the despeckling filters by comparing their output, pixel by pixel, with slow models
 * written out here. Noise() draws a page from a seeded generator, WindowAt() packs the nine pixels
 * around a point into a code, and a rule on that code gives the expected pixel. SpeckMapOf()
 * models the map of 8 x 8 blocks, while other tests give hand-made or random maps to the filters
 * that change or read one. The last tests run Despeckle() on whole pages and measure the share of
 * chosen black pixels that survives.
 */
#include <tav/despeckle.hpp>

#include "image/text_scene.h"

namespace tav::test {
namespace {

/// White outside.
int At(const PixelGrid& grid, int x, int y) {
    return y >= 0 && y < std::ssize(grid) && x >= 0 && x < std::ssize(grid[0]) ? grid[y][x] : 0;
}

// Reads the window row by row with the first pixel in the highest bit, so each octal digit is one
// row: the centre is 0020, the cross 0272 and the lower right 2 x 2 square 0033. Edges are
// repeated on the right and at the bottom only; a coordinate of -1 stays as it is and At() makes
// it white.
unsigned WindowAt(const PixelGrid& grid, int x, int y, bool repeatsEdges) {
    unsigned code = 0;
    for (int i = 0; i < 9; ++i) {
        POINT p = {x + i % 3 - 1, y + i / 3 - 1};
        if (repeatsEdges) p = {std::min<int>(p.x, grid[0].size() - 1), std::min<int>(p.y, grid.size() - 1)};
        code = code << 1 | At(grid, p.x, p.y);
    }
    return code;
}

PixelGrid Noise(SIZE size, unsigned percent, std::mt19937& random) {
    return MakeGrid(size, [&](int, int) { return random() % 100 < percent; });
}

TEST(Morphology, EqualsAModelOfTheWindow) {
    std::mt19937 random(1);
    std::vector<BYTE> table(FILTER_TABLE_SIZE);
    // The widths put the end of a line just before, at and just after 64 pixels, besides the
    // smallest width that holds a whole window.
    for (const int width : {3, 63, 64, 65, 128, 150}) {
        for (BYTE& entry : table) entry = random() % 2 ? 255 : 0;
        const auto check = [&](auto filter, unsigned percent, bool repeatsEdges, auto rule) {
            const SIZE size = {width, 12};
            const PixelGrid grid = Noise(size, percent, random);
            CImage image;
            Paint(image, grid, 1);
            ASSERT_EQ(filter(image.Handle()), TAV_OK);
            ASSERT_EQ(GridOf(image),
                      MakeGrid(size, [&](int x, int y) { return rule(WindowAt(grid, x, y, repeatsEdges)); }));
        };
        // The densities keep both outcomes frequent. With 85 per cent black, the five pixels of
        // the cross are all black in 0.85^5, about 44 per cent of the windows; with 10 per cent, a
        // full window holds some black in about 61 per cent.
        check(ImgErosion4, 85, false, [](unsigned code) { return (code & 0272) == 0272; });
        check(ImgErosion8, 90, false, [](unsigned code) { return code == 0777; });
        check(ImgDilatation4, 10, false, [](unsigned code) { return (code & 0272) != 0; });
        check(ImgDilatation8, 10, false, [](unsigned code) { return code != 0; });
        // At 1 per cent nearly all windows have no black pixel or just one, while at 50 per cent
        // all 512 codes are equally likely, so the random table is read all over.
        for (const unsigned percent : {1, 50}) {
            check([&](HIMG image) { return ImgCustomFilt9(image, table.data()); }, percent, true,
                  [&](unsigned code) { return table[code] != 0; });
        }
    }
    EXPECT_EQ(ImgErosion4(nullptr), TAV_ERR_IMG_HANDLE);
}

// With white outside, the window rule would erase such a page in an erosion, so the expected
// result is an exception to the model above. One side under three is enough for it, as {3, 2}
// shows.
TEST(Morphology, LeavesImagesUnderThreeByThreeAloneButATableFiltersThem) {
    std::mt19937 random(2);
    std::vector<BYTE> table(FILTER_TABLE_SIZE);
    for (BYTE& entry : table) entry = random() % 2 ? 255 : 0;
    for (const SIZE size : {SIZE{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}) {
        const PixelGrid grid = Noise(size, 50, random);
        CImage image;
        Paint(image, grid, 1);
        ASSERT_EQ(ImgErosion8(image.Handle()), TAV_OK);
        ASSERT_EQ(ImgDilatation4(image.Handle()), TAV_OK);
        EXPECT_EQ(GridOf(image), grid);
        ASSERT_EQ(ImgCustomFilt9(image.Handle(), table.data()), TAV_OK);
        EXPECT_EQ(GridOf(image), MakeGrid(size, [&](int x, int y) { return table[WindowAt(grid, x, y, true)] != 0; }))
            << size.cx << " x " << size.cy;
    }
}

/// The map of Speckle44(), with the counts of the three-way analysis.
PixelGrid SpeckMapOf(const PixelGrid& page) {
    const int width = page[0].size(), height = page.size();
    PixelGrid specks = MakeGrid({width, height}, [](int, int) { return 0; });
    // The square has its lower right corner at (x, y), so these bounds keep the first and last
    // lines of the page out of every square.
    for (int y = 2; y < height - 1; ++y) {
        for (int x = 0; x < width; ++x) {
            bool closed = true;
            for (int i = 0; i < 4; ++i) {
                const int px = x - i % 2, py = y - i / 2;
                // A black pixel opens the square when its neighbour outside the square, to the
                // side or above or below, is black too. Diagonal contact is not looked at, so two
                // specks that touch only at corners can both count.
                closed &=
                    !At(page, px, py) || !(At(page, px + (i % 2 ? -1 : 1), py) || At(page, px, py + (i / 2 ? -1 : 1)));
            }
            for (int i = 0; i < 4; ++i) {
                if (closed && At(page, x - i % 2, y - i / 2)) specks[y - i / 2][x - i % 2] = 1;
            }
        }
    }
    return MakeGrid({(width + 7) / 8, (height + 7) / 8}, [&](int column, int row) {
        int count = 0, black = 0, changes = 0;
        for (int i = 0; i < 64; ++i) {
            const int x = column * 8 + i % 8, y = row * 8 + i / 8, pixel = At(page, x, y);
            count += At(specks, x, y);
            // The first two lines still add their specks to the count but not to the black pixels
            // or changes.
            if (y < 2) continue;
            black += pixel;
            changes += (pixel != At(page, x, y - 1) && pixel != At(page, x, y + 1)) +
                       (pixel != At(page, x - 1, y) && pixel != At(page, x + 1, y));
        }
        const bool judged = column > 0 && row * 8 + 7 < height - 1;
        // For 20 black pixels the mark needs more than (65 - 20) / 2 + 1 = 23 changes, and the
        // thin mark needs 3 * changes above 101, so at least 34. One pixel can add two changes,
        // one for each direction.
        const bool marked = count > 0 || (judged && (65 - black) / 2 + 1 < changes && black < 62);
        return count | (marked ? SPECKLE_MARK : 0) | (judged && 5 * black + 1 < 3 * changes ? SPECKLE_THIN_MARK : 0);
    });
}

TEST(SpeckleMap, MarksAndCountsEqualAModel) {
    std::mt19937 random(2);
    const ScopedTunable threeWay("img_despeckle_3way", 2);
    for (const unsigned percent : {2, 10, 30, 60, 90}) {
        const PixelGrid grid = Noise({139, 45}, percent, random);
        CImage page, map;
        Paint(page, grid, 1);
        // One entry stands for each started block: (139 + 7) / 8 = 18 and (45 + 7) / 8 = 6. The
        // last column has only 3 pixels of page and the last row 5 lines.
        map.Create({18, 6}, {300, 300}, 8);
        ASSERT_EQ(Speckle44(&map, &page), TAV_OK);
        EXPECT_EQ(GridOf(map), SpeckMapOf(grid)) << percent;
    }
}

TEST(SpeckleMap, FiltersWorkOnTheMarkAlone) {
    constexpr int M = SPECKLE_MARK;
    CImage map;
    // The counts under the mark must come through both filters. The first entry of the third row
    // sees three marks and loses its own, whereas the corner with four keeps it; the 2 beside it
    // later gains a mark and becomes M + 2.
    Paint(map, {{M, M + 1, 0, 0, 0}, {M, M, 0, 0, 0}, {M, 2, 0, 0, 0}, {0, 0, 0, 0, M + 3}}, 8);
    ASSERT_EQ(Median3GrayBW(&map), TAV_OK);
    EXPECT_EQ(GridOf(map), (PixelGrid{{M, M + 1, 0, 0, 0}, {M, M, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 3}}));
    ASSERT_EQ(Dilatation8GrayBW(&map), TAV_OK);
    EXPECT_EQ(GridOf(map), (PixelGrid{{M, M + 1, M, 0, 0}, {M, M, M, 0, 0}, {M, M + 2, M, 0, 0}, {0, 0, 0, 0, 3}}));

    // Exactly 13 of the 25 entries are set, the smallest majority. The entry above the centre sees
    // the same 13, but its window leaves the map and it is expected to be 0, as are all others
    // near the edge.
    Paint(map, MakeGrid({5, 5}, [](int x, int y) { return y * 5 + x < 13; }), 8);
    ASSERT_EQ(Median5GrayBW(&map), TAV_OK);
    EXPECT_EQ(GridOf(map), MakeGrid({5, 5}, [](int x, int y) { return x == 2 && y == 2 ? M : 0; }));
}

TEST(SpeckleFilters, TouchOnlyTheBlocksOfTheirClass) {
    std::mt19937 random(3);
    const SIZE size = {100, 30};
    const PixelGrid grid = Noise(size, 80, random);
    const PixelGrid classes = RandomGrid({13, 4}, 2, random);
    const auto eroded = [&](int x, int y) { return WindowAt(grid, x, y, false) == 0777; };
    const PixelGrid beforeDilation = MakeGrid(size, [&](int x, int y) { return y <= 2 ? grid[y][x] : eroded(x, y); });

    const auto check = [&](auto filter, int speckleClass, RECT reach, bool blackensPage, auto result) {
        CImage map, page, second;
        Paint(map, classes, 8);
        const auto expected = [&](auto inClass, auto elsewhere) {
            return MakeGrid(size, [&](int x, int y) -> int {
                // Pixels out of reach get -1, which equals no class and is not 0, so they stay
                // unchanged in both images.
                const int blockClass = Contains(reach, POINT{x, y}) ? classes[y / 8][x / 8] : -1;
                return blockClass == speckleClass ? inClass(x, y) : elsewhere(x, y, blockClass);
            });
        };
        const auto unchanged = [&](int x, int y, int) { return grid[y][x]; };
        Paint(page, grid, 1);
        ASSERT_EQ(filter(&map, &page, nullptr), TAV_OK);
        EXPECT_EQ(GridOf(page), expected(result, unchanged));

        Paint(page, grid, 1);
        Paint(second, grid, 1);
        ASSERT_EQ(filter(&map, &page, &second), TAV_OK);
        // With a second image the negated result goes there, and blocks of class 0 turn white in
        // it. A filter with blackensPage set then leaves its own blocks on the page entirely
        // black.
        EXPECT_EQ(GridOf(page), expected([&](int x, int y) { return blackensPage || result(x, y); }, unchanged));
        EXPECT_EQ(GridOf(second), expected([&](int x, int y) { return !result(x, y); },
                                           [&](int x, int y, int blockClass) { return blockClass ? grid[y][x] : 0; }));
    };
    check(Erosion3, SPECKLE_FINE, RectOf(size), true,
          [&](int x, int y) { return (WindowAt(grid, x, y, true) & 033) == 033; });
    check(Erosion8, SPECKLE_COARSE, RectOf(size), false, [&](int x, int y) {
        // Lines above and below the page count as black but columns beside it as white, so nothing
        // in the first or last column survives.
        const unsigned outside = (y == 0 ? 0700 : 0) | (y == size.cy - 1 ? 0007 : 0);
        return (WindowAt(grid, x, y, false) | outside) == 0777;
    });
    check(EroDil8, SPECKLE_FINE, {8, 2, 96, 27}, false,
          [&](int x, int y) { return WindowAt(beforeDilation, x, y, false) != 0; });
}

class Despeckling : public testing::Test {
protected:
    static constexpr SIZE kSize = {640, 512};

    /// A grating of strokes, four pixels wide, in the upper half.
    static bool IsStroke(int x, int y) { return y >= 32 && y < 224 && y % 48 < 32 && x >= 32 && x < 608 && x % 16 < 4; }

    /// The per cent of the black pixels of `before`, among those chosen, that the page still has.
    template <class Chosen>
    double PercentKept(const PixelGrid& before, Chosen chosen) {
        const PixelGrid after = GridOf(page);
        int all = 0, kept = 0;
        for (int y = 0; y < kSize.cy; ++y) {
            for (int x = 0; x < kSize.cx; ++x) {
                if (before[y][x] && chosen(x, y)) ++all, kept += after[y][x];
            }
        }
        // The chosen area must hold some black: 0.0 / 0 is not a number, and every comparison with
        // it fails. Pixels that the filter adds are not seen here.
        return 100.0 * kept / all;
    }

    static bool IsAwayFromStrokes(int x, int y) { return Contains(RECT{16, 240, 624, 496}, POINT{x, y}); }

    CImage page;
    std::mt19937 random{4};
};

TEST_F(Despeckling, LeavesACleanPageAloneAndRemembersIt) {
    const PixelGrid text = TextInk(kSize, {.face = Typeface::Sans});
    Paint(page, text, 1);
    // Starts out non-null so that the null expected below must come from the call.
    CImage* map = &page;
    ASSERT_EQ(Despeckle(&page, &map), TAV_OK);
    EXPECT_EQ(map, nullptr);
    EXPECT_TRUE(GridOf(page) == text);
    EXPECT_EQ(page.GetPreprocFlags(~0u), PREPROC_NO_SPECKLE);
}

TEST_F(Despeckling, RemovesPepperAndKeepsMostOfTheStrokes) {
    const PixelGrid noisy = MakeGrid(kSize, [&](int x, int y) { return IsStroke(x, y) || random() % 100 < 3; });
    Paint(page, noisy, 1);
    CImage* found = nullptr;
    ASSERT_EQ(Despeckle(&page, &found), TAV_OK);
    const ImagePtr map(found);
    EXPECT_LT(PercentKept(noisy, IsAwayFromStrokes), 5);
    EXPECT_GT(PercentKept(noisy, IsStroke), 65);
    EXPECT_EQ(page.GetPreprocFlags(~0u), PREPROC_SPECKLE_FOUND | PREPROC_DESPECKLED);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Size(), (SIZE{80, 64}));
    // This block covers x 320 to 327 and y 360 to 367, where there is only pepper.
    EXPECT_EQ(map->GetPixel(40, 45), SPECKLE_FINE - 1);
}

TEST_F(Despeckling, TheThreeWayAnalysisSparesTheStrokesUnlessThePageDeclines) {
    const ScopedTunable threeWay("img_despeckle_3way", 1);
    // The inequality flips 3 per cent of the pixels, so strokes get holes as well, unlike the
    // pepper above, which only adds black.
    const PixelGrid noisy = MakeGrid(kSize, [&](int x, int y) { return IsStroke(x, y) != (random() % 100 < 3); });
    Paint(page, noisy, 1);
    ASSERT_EQ(Despeckle(page.Handle()), TAV_OK);
    EXPECT_LT(PercentKept(noisy, IsAwayFromStrokes), 5);
    EXPECT_GT(PercentKept(noisy, IsStroke), 95);

    Paint(page, noisy, 1);
    // The tunable is still on in this second run, so the lower share kept comes from the flag.
    page.SetPreprocFlags(PREPROC_SIMPLE_DESPECKLE, PREPROC_SIMPLE_DESPECKLE);
    ASSERT_EQ(Despeckle(page.Handle()), TAV_OK);
    EXPECT_LT(PercentKept(noisy, IsStroke), 80);
}

}  // namespace
}  // namespace tav::test
