/*
 * Holds the pixel operations of an image against slow models built on PixelGrid: rectangle fills
 * and copies, inversion, depth conversion, rotation, and line-wise reading and writing. The usual
 * path is to paint a random grid into an image, run the operation, and compare the result with the
 * same change made to the grid. The generators have fixed seeds, so a failing round can be
 * repeated. Smaller tests with hand-written pixels cover argument errors, locks and the end of a
 * line stream.
 */
#include <tav/kernel.h>
#include <tav/raster.h>

#include <tav/byte_lines.hpp>

#include "image/pixel_grid.h"

namespace tav::test {
namespace {

// The depth conversion test picks its targets from index 1 on, so 1 bit has to stay first.
constexpr int kDepths[] = {1, 4, 8, 24};
constexpr tagIMG_ROTATE kRotations[] = {IMG_ROTATE_NO,          IMG_ROTATE_RIGHT,      IMG_ROTATE_DOWN,
                                        IMG_ROTATE_LEFT,        IMG_ROTATE_MIRROR_NO,  IMG_ROTATE_MIRROR_RIGHT,
                                        IMG_ROTATE_MIRROR_DOWN, IMG_ROTATE_MIRROR_LEFT};

// Mirrors the rows first and then makes quarter turns to the right; the other order would give a
// different picture for the mirrored rotations. The loop counts up from IMG_ROTATE_NO, so it
// relies on right, down and left following it in steps of one.
PixelGrid Turned(PixelGrid grid, tagIMG_ROTATE rotation) {
    if (rotation & IMG_ROTATE_MIRROR)
        for (auto& row : grid) std::ranges::reverse(row);
    for (int turn = IMG_ROTATE_NO; turn < (rotation & ~IMG_ROTATE_MIRROR); ++turn) {
        const int width = grid[0].size(), height = grid.size();
        // The new row y is the old column y read from the bottom up: {{1, 2, 3}, {4, 5, 6}}
        // becomes {{4, 1}, {5, 2}, {6, 3}}.
        grid = MakeGrid({height, width}, [&](int x, int y) { return grid[height - 1 - x][y]; });
    }
    return grid;
}

TEST(Rectangles, TreatEmptyAndTouchingOnesAsNothing) {
    // Right and bottom are exclusive, so the first two rectangles share an edge but no pixel. The
    // inverted one has its bottom above its top and counts as empty.
    const RECT a = {0, 0, 10, 10}, touching = {10, 0, 20, 10}, inverted = {5, 8, 6, 3}, inner = {5, 5, 16, 6};
    RECT out = a;
    EXPECT_FALSE(RIntersectRect(&out, &a, &touching));
    EXPECT_EQ(out, RECT{});
    EXPECT_TRUE(RIntersectRect(&out, &a, &inner));
    EXPECT_EQ(out, (RECT{5, 5, 10, 6}));
    EXPECT_FALSE(RectsOverlap(&a, &inverted));
    // An empty rectangle adds nothing to a union, so the other one comes back unchanged. The next
    // call also uses its output as an input.
    RUnionRect(&out, &inverted, &touching);
    EXPECT_EQ(out, touching);
    RUnionRect(&out, &out, &a);
    EXPECT_EQ(out, (RECT{0, 0, 20, 10}));
}

TEST(Raster, FillsAndCopiesChangeExactlyTheirRectangle) {
    std::mt19937 random(8);
    for (const int depth : {1, 2, 4, 8, 24}) {
        // The largest pixel value of the depth, which also serves as the mask for inversion and
        // for values that are too wide.
        const int ones = (1 << depth) - 1;
        const PixelGrid pattern = RandomGrid({90, 12}, depth, random);
        PixelGrid model = RandomGrid({45, 6}, depth, random);
        CImage image, source;
        image.SetFormat(depth == 4 ? IMAGE_BOTTOM_UP : 0);
        Paint(image, model, depth);
        Paint(source, pattern, depth);
        for (int round = 0; round < 300; ++round) {
            const RECT r = RandomRect(image.Size(), random);
            // Offsets reach 45 and 6, so a rectangle within 45 x 6 shifted by them still fits the
            // 90 x 12 pattern. The model depends on this in every round, because it reads the
            // pattern even for fills. Actions 3 and 4 both copy.
            const int dx = random() % 46, dy = random() % 7, action = round % 5;
            const RECT from = Shifted(r, dx, dy);
            ASSERT_TRUE(action == 0   ? image.ClearRect(&r)
                        : action == 1 ? image.SetRect(&r)
                        : action == 2 ? image.InvertRect(&r)
                                      : image.CopyRect(&r, &source, &from, IMG_STRETCH_DELETE));
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    model[y][x] = std::array{0, ones, model[y][x] ^ ones, pattern[y + dy][x + dx]}[std::min(action, 3)];
            // SetPixel returns the old value and drops the bits of ~round above the depth;
            // std::exchange does the same to the model.
            ASSERT_EQ(image.SetPixel(r.left, r.top, ~round), std::exchange(model[r.top][r.left], ~round & ones));
            ASSERT_EQ(GridOf(image), model) << depth << " bits, round " << round;
        }
        // One pixel wider than the 45-pixel image, which is refused rather than clipped.
        const RECT outside = {0, 0, 46, 1};
        EXPECT_EQ(FailureOf(image.SetRect(&outside)), TAV_ERR_IMG_RECT);
        EXPECT_EQ(image.GetPixel(45, 0), 0);
    }
}

TEST(Raster, AWholePaletteImageIsInvertedThroughItsPalette) {
    CImage image;
    Paint(image, {{7, 200}}, 8);
    image.SetPalette(CImage::GrayRamp());
    // Without a rectangle the palette is inverted instead of the pixels: the indexes stay 7 and
    // 200, and the ramp's entry 7 becomes 255 - 7 = 248. The image does not count as modified.
    ASSERT_TRUE(image.InvertRect(nullptr));
    EXPECT_EQ(GridOf(image), (PixelGrid{{7, 200}}));
    EXPECT_EQ(image.GetPaletteAddress()[3 * 7], 248);
    EXPECT_EQ(image.GetPaddingValue(), 0u);
    EXPECT_TRUE(image.GetInversion() && !image.IsModified());
}

TEST(Raster, DepthConversionMatchesThePixelRules) {
    std::mt19937 random(9);
    BYTE palette[CImage::kPaletteBytes];
    for (BYTE& component : palette) component = random();
    for (const auto& [from, indexed] : {std::pair{1, false}, {4, false}, {8, false}, {8, true}, {24, false}}) {
        const PixelGrid pixels = RandomGrid({37, 4}, from, random);
        CImage source, target;
        Paint(source, pixels, from);
        if (indexed) source.SetPalette(palette);
        // The 24-bit colour a source value stands for. In 1 bit a 1 is black, so it gives 0 and a
        // 0 gives 255; 4 bits are spread by 17, so that 15 becomes 255.
        const auto colorOf = [&](int v) {
            if (indexed) return palette[3 * v] << 16 | palette[3 * v + 1] << 8 | palette[3 * v + 2];
            return from == 24 ? v : 0x010101 * (from == 1 ? 255 - 255 * v : from == 4 ? 17 * v : v);
        };
        for (int round = 0; round < 30; ++round) {
            const int to = kDepths[1 + round % 3];
            const RECT area = RandomRect(source.Size(), random);
            ASSERT_TRUE(target.ConvertImageArea(&source, to, &area));
            ASSERT_EQ(GridOf(target),
                      MakeGrid(SizeOf(area),
                               [&](int x, int y) {
                                   // The weights add up to 256, so white stays 255 and pure red
                                   // gives 77 * 255 >> 8 = 76. Targets below 8 bits keep the high
                                   // bits of the gray value: 76 becomes 76 >> 4 = 4.
                                   const int color = colorOf(pixels[area.top + y][area.left + x]);
                                   const int gray =
                                       (77 * (color >> 16) + 150 * (color >> 8 & 255) + 29 * (color & 255)) >> 8;
                                   return to == 24 ? color : gray >> (8 - to);
                               }))
                << from << " to " << to;
        }
        // An image cannot be converted into itself, and 2 bits is not accepted as a target depth.
        EXPECT_EQ(FailureOf(source.ConvertImageArea(&source, 24, nullptr)), TAV_ERR_ARGUMENT);
        EXPECT_EQ(FailureOf(target.ConvertImageArea(&source, 2, nullptr)), TAV_ERR_IMG_DEPTH);
    }
}

TEST(Rotation, AreasRectanglesAndWholeImagesTurnAlike) {
    std::mt19937 random(10);
    for (const int depth : kDepths) {
        const PixelGrid pixels = RandomGrid({43, 21}, depth, random);
        for (const tagIMG_ROTATE rotation : kRotations) {
            SCOPED_TRACE(testing::Message() << depth << " bits, rotation " << rotation);
            const PixelGrid whole = Turned(pixels, rotation);
            CImage image, part;
            Paint(image, pixels, depth, {204, 98});
            for (int round = 0; round < 20; ++round) {
                RECT area = RandomRect(image.Size(), random);
                ASSERT_TRUE(part.RotateImageArea(&image, &area, rotation));
                // RotateRect takes the size before the turn and moves the area to where it lies in
                // the turned picture. Turning a part must equal cutting that part from the turned
                // whole.
                RotateRect(43, 21, &area, rotation);
                ASSERT_EQ(GridOf(part), Cropped(whole, area));
            }
            ASSERT_TRUE(ImageRotate(&image, rotation));
            EXPECT_EQ(GridOf(image), whole);
            // The two resolutions differ so that a forgotten swap shows: after a quarter turn the
            // width is 21 and the horizontal resolution 98.
            EXPECT_EQ(image.XResolution(), image.Width() == 43 ? 204 : 98);
            EXPECT_EQ(image.GetRotation(), rotation & IMG_ROTATE_MIRROR ? 0 : rotation - IMG_ROTATE_NO);
        }
    }
}

TEST(Rotation, ReaderTakesBackwardRectanglesAndEndsQuietly) {
    CImage image;
    Paint(image, {{1, 2, 3}, {4, 5, 6}}, 8);
    // Left and right are exchanged, so columns 1 and 2 are read from the right, as {{3, 2}, {6,
    // 5}}. Turned right, this gives the lines {6, 3} and {5, 2}.
    const RECT backward = {3, 0, 1, 2};
    WORD lineBytes = 0;
    auto* const reader = image.StartRead(&backward, &lineBytes, IMG_ROTATE_RIGHT);
    EXPECT_EQ(lineBytes, 2);
    std::array<BYTE, 4> lines;
    image.LineRead(reader, &lines[0]);
    image.LineRead(reader, &lines[2]);
    EXPECT_EQ(lines, (std::array<BYTE, 4>{6, 3, 5, 2}));
    // The open reader holds a lock, so the image cannot be turned in place until StopRead.
    EXPECT_EQ(FailureOf(ImageRotate(&image, IMG_ROTATE_LEFT)), TAV_ERR_IMG_LOCKED);

    // Reading past the last line sets the image error code but must leave the library's last error
    // at TAV_OK.
    TavSetError(TAV_OK, 0, "");
    EXPECT_EQ(FailureOf(image.LineRead(reader, lines.data())), TAV_ERR_IMG_NO_MORE);
    EXPECT_EQ(TavGetLastError(nullptr, nullptr, 0), TAV_OK);
    image.StopRead(reader);

    EXPECT_EQ(FailureOf(image.StartRead(nullptr, &lineBytes, IMG_ROTATE_AUTO)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(FailureOf(image.RotateImageArea(&image, nullptr, IMG_ROTATE_LEFT)), TAV_ERR_ARGUMENT);
    // A line of 65536 bytes is one more than the WORD for the line size can hold. Failed starts
    // must not leave a lock behind, as the counter shows afterwards.
    ASSERT_TRUE(image.Create({65536, 1}, {300, 300}, 8));
    EXPECT_EQ(FailureOf(image.StartRead(nullptr, &lineBytes, IMG_ROTATE_NO)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(image.GetLockCounter(), 0);
}

TEST(ByteLines, WriteOnlyTheirSpanAndReadItBackTurned) {
    CImage image;
    Paint(image, {{1, 1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 1}}, 1);
    const RECT span = {2, 0, 6, 1};
    // Byte lines hold one byte per pixel: 0 writes black, and both 1 and 255 write white. Columns
    // 2 to 5 become 1, 0, 0, 1 and their neighbours stay as they were.
    BYTE line[] = {0, 1, 255, 0};
    void* stream = nullptr;
    ASSERT_EQ(StartWriteB(&image, &span, &stream), TAV_OK);
    EXPECT_EQ(WriteB(stream, line), TAV_OK);
    EXPECT_EQ(WriteB(stream, line), TAV_ERR_IMG_NO_MORE);
    StopB(stream);
    EXPECT_EQ(GridOf(image), (PixelGrid{{1, 1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1}}));

    const RECT column = {3, 0, 4, 2};
    ASSERT_EQ(StartReadB(&image, &column, IMG_ROTATE_LEFT, &stream), TAV_OK);
    EXPECT_EQ(ReadB(stream, line), TAV_OK);
    // Turned left, the column reads from top to bottom, white then black. The area gives two
    // bytes, so the last two still hold what was written above.
    EXPECT_TRUE(std::ranges::equal(line, std::array{255, 0, 255, 0}));
    EXPECT_EQ(ReadB(stream, line), TAV_ERR_IMG_NO_MORE);
    StopB(stream);
    EXPECT_EQ(image.GetLockCounter(), 0);
}

TEST(VerticalRuns, AreInImageLines) {
    BYTE bits[] = {0x60, 0x20, 0x60, 0x40, 0x20};
    ASSERT_EQ(VRunsInit(bits, 1, 5), TAV_OK);
    const RECT rect = {1, 1, 3, 5};
    ASSERT_EQ(VRunsOpenRect(&rect), TAV_OK);
    std::array<int, 4> runs;
    EXPECT_EQ(VRuns(runs.data(), 2), 1);
    EXPECT_EQ(runs, (std::array{2, 4, -1, -1}));
    EXPECT_EQ(VRuns(runs.data(), 2), -1) << "two runs leave no room for the terminator";
    VRunsCloseRect();
    VRunsQuit();
}

}  // namespace
}  // namespace tav::test
