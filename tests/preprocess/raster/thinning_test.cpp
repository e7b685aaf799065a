/*
 * Checks the thinning functions on small one-bit pictures. Most tests paint a character or
 * computed grid into a locked bitmap, let the library change those bytes in place and read the
 * image back as a grid to compare. The mark buffer shares the bitmap's line size, so one stride
 * serves both. The last test instead goes through the image-level call, with random tables and bad
 * arguments.
 */
#include <tav/thinning.h>

#include "preprocess/raster/pictures.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

/// A picture as a raw bitmap, with a second one for marks.
struct Bitmaps {
    explicit Bitmaps(const PixelGrid& grid) {
        // The image must be painted before it is locked, because the raw pointer, the stride and
        // the size of the marks are taken from it. The pointer is used until the destructor
        // unlocks the bitmap.
        Paint(image, grid, 1);
        bits = image.LockBitmap();
        marks.resize(image.LineSize() * image.Height());
        rect = image.Bounds();
        stride = image.LineSize();
    }
    ~Bitmaps() { image.UnlockBitmap(); }

    int Thin(POINT from, bool prune = false, int capacity = 100) {
        return Vekonyitas(bits, marks.data(), stride, &rect, holes, capacity, &holeCount, from.x, from.y, &start.x,
                          &start.y, prune);
    }

    CImage image;
    BYTE* bits;
    std::vector<BYTE> marks;
    RECT rect;
    WORD stride;
    POINT holes[100], start;
    int holeCount = 0;
};

class Thin : public testing::Test {
    StartedLibrary library_;
};

TEST_F(Thin, ReadsAndWritesPixelsAndTheirNeighbours) {
    // The centre column runs from 1 to 17, so it meets each bit position of a byte, and its
    // neighbours also fall across byte boundaries.
    for (int x = 1; x < 18; ++x) {
        Bitmaps b(MakeGrid({20, 3}, [x](int column, int y) { return column == x || (column == x - 1 && y == 0); }));
        EXPECT_EQ(NBit9(b.bits, b.stride, x, 1), 0x391);
        EXPECT_EQ(BBit9(b.bits, b.stride, x, 1), 0x191);
        EXPECT_EQ(Bitset(b.bits, b.stride, x + 1, 1), 0);
        EXPECT_EQ(Bitset(b.bits, b.stride, x + 1, 1), -1);
        EXPECT_EQ(Bitreset(b.bits, b.stride, x, 1), -1);
        // Setting the right neighbour and clearing the centre turns 0x191 into 0x095: bit 2
        // appears and bit 8 goes. Bit 8 is thus the centre and bit 2 the pixel to its right.
        EXPECT_EQ(BBit9(b.bits, b.stride, x, 1), 0x095);
    }
}

TEST_F(Thin, ABarBecomesItsMiddleRowFromAnyStart) {
    const auto bar = [](const RECT& ink) {
        return MakeGrid({10, 5}, [&](int x, int y) { return Contains(ink, POINT{x, y}); });
    };
    for (const bool prune : {false, true}) {
        for (int y = 1; y <= 3; ++y) {
            Bitmaps b(bar({1, 1, 9, 4}));
            EXPECT_EQ(b.Thin({1, y}, prune), TAV_THIN_OK);
            // Ink in columns 1 to 8 of three rows shrinks to columns 2 to 7 of row 2. The pixel
            // passed in is gone by then, so the call hands back a start that lies on the skeleton.
            EXPECT_EQ(GridOf(b.image), bar({2, 2, 8, 3})) << y << prune;
            EXPECT_EQ(b.start, (POINT{2, 2}));
        }
    }
}

TEST_F(Thin, KeepsConnectivityAndEveryHoleLargerThanAPixel) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        const SIZE size = {24, 14};
        const PixelGrid noise = RandomInk(size, 50 + round % 45, random);
        const Blob blob = std::ranges::max(FloodFill(noise, RectOf(size), 1, true), {},
                                           [](const Blob& b) { return b.pixels.size(); });
        PixelGrid grid = MakeGrid(size, [](int, int) { return 0; });
        // Thinning follows one connected piece from its start, so the largest blob alone is kept
        // from the noise.
        for (const POINT& pixel : blob.pixels) grid[pixel.y][pixel.x] = 1;
        const auto holesOf = [&](const PixelGrid& picture, std::size_t smallest) {
            return std::ranges::count_if(FloodFill(picture, RectOf(size), 0, false), [&](const Blob& hole) {
                // Background that reaches the outermost pixels is open to the outside and is not
                // counted as a hole.
                return hole.pixels.size() >= smallest && Contains(Inflated(RectOf(size), -1, -1), hole.box);
            });
        };

        Bitmaps b(grid);
        ASSERT_EQ(b.Thin(blob.pixels[random() % blob.pixels.size()], round % 2), TAV_THIN_OK);
        const PixelGrid skeleton = GridOf(b.image);
        EXPECT_EQ(FloodFill(skeleton, b.rect, 1, true).size(), 1u) << round;
        // A one-pixel hole may close, so holes of two or more pixels in the original are compared
        // with holes of any size in the skeleton.
        EXPECT_EQ(holesOf(skeleton, 1), holesOf(grid, 2)) << round;
        EXPECT_EQ(b.holeCount, holesOf(grid, 2)) << round;
        EXPECT_TRUE(skeleton[b.start.y][b.start.x]);
    }
}

TEST_F(Thin, MarksProfilesAndHoles) {
    const PixelGrid ring = Picture({"........", ".######.", ".#..###.", ".#####..", "........"});
    Bitmaps b(ring);
    EXPECT_EQ(konturtkeszit(b.bits, b.marks.data(), b.stride, &b.rect, 0, 0), TAV_THIN_NO_INK);
    // The ring has one hole, and a list without room for it makes the call fail. The outline marks
    // are already written and the ink is still whole, which the checks below rely on.
    EXPECT_EQ(b.Thin({1, 1}, false, /*capacity=*/0), TAV_THIN_FAILED);

    std::vector<int> left(5), right(5);
    TAV_ROW_SPANS rows[5];
    int maxLeft, maxRight;
    arcot_keszit(b.marks.data(), b.stride, &b.rect, left.data(), right.data(), rows, &maxLeft, &maxRight);
    // An empty row reports the full width 8 on the left and 0 on the right. Row 3 ends at column
    // 5, which leaves 2 free columns. The maxima leave empty rows out, so the left one is 1 and
    // not 8.
    EXPECT_EQ(left, (std::vector{8, 1, 1, 1, 8}));
    EXPECT_EQ(right, (std::vector{0, 1, 1, 2, 0}));
    EXPECT_EQ((POINT{maxLeft, maxRight}), (POINT{1, 2}));
    EXPECT_EQ((POINT{rows[2].count, rows[2].spans[1].start}), (POINT{2, 4}));

    lyukattom(b.bits, b.marks.data(), b.stride, &b.rect, 2, 2);
    EXPECT_EQ(GridOf(b.image), Picture({"........", ".######.", ".######.", ".#####..", "........"}));
}

TEST_F(Thin, FindsTheEndsOfASkeleton) {
    Bitmaps b(Picture({"......", ".###..", "....#.", "....#.", "......"}));
    POINT ends[4];
    VKeres(4, 2, &b.rect, b.stride, b.bits, &ends[0].x, &ends[0].y);
    EXPECT_EQ(ends[0], (POINT{1, 1}));
    // The search now starts from the end found above. Its count is limited by the capacity, as the
    // call with room for one shows.
    ASSERT_EQ(VKeres2(1, 1, &b.rect, b.stride, b.bits, ends, 4), 3);
    EXPECT_EQ(ends[1], (POINT{4, 3}));
    EXPECT_EQ(VKeres2(1, 1, &b.rect, b.stride, b.bits, ends, 1), 1);
}

TEST_F(Thin, AnImageIsCheckedAndAnyTableEnds) {
    std::mt19937 random(4);
    CImage image;
    BYTE table[256];
    int x, y;
    for (int round = 0; round < 200; ++round) {
        PixelGrid grid = RandomInk({16, 8}, 70, random);
        // The start pixel must be ink, whatever the noise put there. It must also survive
        // thinning, even with a table of arbitrary decisions.
        grid[4][0] = 1;
        Paint(image, grid, 1);
        for (BYTE& entry : table) entry = random() % 2 ? 255 : 0;
        Thinning(&image, 0, 4, false, nullptr, table, &x, &y);
        EXPECT_TRUE(image.GetPixel(0, 4));
    }
    const RECT outside = {0, 0, 17, 8};
    EXPECT_EQ(FailureOf(Thinning(&image, 0, 4, false, &outside, table, &x, &y)), TAV_ERR_IMG_RECT);
    EXPECT_EQ(FailureOf(Thinning(&image, 0, 4, true, nullptr, table, &x, &y)), TAV_ERR_ARGUMENT);
}

}  // namespace
}  // namespace tav::test
