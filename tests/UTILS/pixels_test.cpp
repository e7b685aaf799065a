/*
 * Checks pixel buffers of 1, 8 and 24 bits: pasting, allocation, image locks, rotation, files and
 * despeckling. Buffers get random bytes and are read back as lists of three-channel colours, so
 * that one comparison serves all depths. Pasting is compared with a slow model that works pixel by
 * pixel. Tests that need the running library hold a StartedLibrary, declared before the images and
 * buffers that depend on it.
 */
#include <gmock/gmock.h>
#include <tav/image_settings.h>
#include <tav/imagefile_types.h>
#include <tav/image.hpp>
#include <tav/pixels.hpp>

#include <random>

#include "UTILS/log_capture.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

using Color = std::array<int, 3>;

void FillRandomly(PIXELS& pixels, int width, int height, int depth) {
    // Static, so that successive buffers differ; a generator made anew would fill source and
    // target with the same bytes.
    static std::mt19937 random(9);
    const int size = pixels.allocate(width, height, depth, 200, 100, depth > 1);
    // std::ref lets the shared generator itself advance, as generate_n would otherwise work on a
    // copy. The size from allocate covers the padding of the rows as well.
    std::generate_n(pixels.image_data(0, 0), size, std::ref(random));
}

Color ColorAt(const PIXELS& pixels, int x, int y) {
    const uint8_t* data = pixels.image_data(x, y);
    if (pixels.bits_per_pixel() == 24) return {data[0], data[1], data[2]};
    // The leftmost pixel is the highest bit: x = 3 shifts by 4. A set bit reads as 255.
    const int gray = pixels.bits_per_pixel() == 8 ? *data : (*data >> (7 - x % 8) & 1) * 255;
    return {gray, gray, gray};
}

Color AtDepth(Color color, int depth) {
    // Gray is taken from the middle channel alone, not from an average. For 1 bit the integer
    // division is a threshold: 127 gives 0 and 128 gives 255.
    const int gray = depth == 8 ? color[1] : color[1] / 128 * 255;
    return depth == 24 ? color : Color{gray, gray, gray};
}

std::vector<Color> ColorsOf(const PIXELS& pixels) {
    std::vector<Color> colors;
    for (int y = 0; y < pixels.y_size(); ++y) {
        for (int x = 0; x < pixels.x_size(); ++x) colors.push_back(ColorAt(pixels, x, y));
    }
    return colors;
}

/// Pastes block by block: `down` x `down` source pixels become `up` x `up` target pixels, if both fit.
std::vector<Color> Pasted(const PIXELS& target, POINT to, const PIXELS& source, POINT from, SIZE size, int up, int down,
                          int offset) {
    std::vector<Color> colors = ColorsOf(target);
    const auto fits = [](const PIXELS& pixels, int x, int y, int side) {
        return x >= 0 && y >= 0 && x + side <= pixels.x_size() && y + side <= pixels.y_size();
    };
    // Incomplete blocks at the right and bottom are dropped: 31 x 17 pixels reduced by 3 give 10 x
    // 5 blocks.
    for (int block = 0, across = size.cx / down; block < across * (size.cy / down); ++block) {
        const int sourceX = from.x + block % across * down, sourceY = from.y + block / across * down;
        const int x = to.x + block % across * up, y = to.y + block / across * up;
        // A block that sticks out of either buffer is skipped whole, so the target keeps its old
        // pixels there.
        if (!fits(source, sourceX, sourceY, down) || !fits(target, x, y, up)) continue;
        Color mean{offset, offset, offset};
        for (int channel = 0; channel < 3; ++channel) {
            for (int i = 0; i < down * down; ++i)
                mean[channel] += ColorAt(source, sourceX + i % down, sourceY + i / down)[channel];
            mean[channel] /= down * down;
        }
        for (int i = 0; i < up * up; ++i) {
            colors[(y + i / up) * target.x_size() + x + i % up] = AtDepth(mean, target.bits_per_pixel());
        }
    }
    return colors;
}

TEST(Pixels, PasteBetweenAllDepthsWithClipping) {
    // The places cover unaligned bits, negative starts on either side, a paste across the far
    // corner and one wholly outside, which must change nothing.
    const POINT places[][2] = {
        {{5, 1}, {11, 2}}, {{-6, -3}, {1, 0}}, {{2, 1}, {-3, -6}}, {{36, 19}, {0, 0}}, {{99, 0}, {0, 0}}};
    for (int depths = 0; depths < 9; ++depths) {
        for (const auto [to, from] : places) {
            PIXELS source, target;
            FillRandomly(source, 37, 23, std::array{1, 8, 24}[depths / 3]);
            FillRandomly(target, 41, 22, std::array{1, 8, 24}[depths % 3]);
            SCOPED_TRACE(testing::Message() << "depths " << depths << ", to " << to.x);

            // The expectation must be computed before the paste, as it starts from what the target
            // holds after the earlier pastes.
            auto expected = Pasted(target, to, source, from, {31, 17}, 1, 1, 0);
            target.paste_in(to.x, to.y, &source, from.x, from.y, 31, 17);
            ASSERT_EQ(ColorsOf(target), expected);
            expected = Pasted(target, to, source, from, {31, 17}, 3, 1, 0);
            target.enlarging_paste(3, to.x, to.y, &source, from.x, from.y, 31, 17);
            ASSERT_EQ(ColorsOf(target), expected);
            for (const int rounding : {-1, 0, 1}) {
                // The offset is added to a sum of 9 pixels before dividing: 8 rounds up, 4 rounds
                // to nearest and 0 cuts. A sum of 14 gives 2, 2 and 1; a sum of 10 gives 2, 1 and
                // 1.
                expected = Pasted(target, to, source, from, {31, 17}, 1, 3, 4 - 4 * rounding);
                target.reducing_paste(3, to.x, to.y, &source, from.x, from.y, 31, 17, rounding);
                ASSERT_EQ(ColorsOf(target), expected);
            }
        }
    }
}

TEST(Pixels, KeepABufferOfTheSameSize) {
    PIXELS pixels;
    // At 1 bit a row of 10 pixels takes 4 bytes, so 3 rows need 12.
    EXPECT_EQ(pixels.allocate(10, 3, 1, 300, 300, false), 12);
    *pixels.image_data(0, 0) = 7;
    // One row of 4 pixels at 24 bits also needs 12 bytes, so the buffer and its contents stay. The
    // next call needs 30 and gets a new, zeroed buffer.
    EXPECT_EQ(pixels.allocate(4, 1, 24, 300, 300, true), 12);
    EXPECT_EQ(*pixels.image_data(0, 0), 7);
    EXPECT_EQ(pixels.allocate(10, 3, 8, 300, 300, true), 30);
    EXPECT_EQ(*pixels.image_data(0, 0), 0);
    EXPECT_EQ(ThrownMessage([&] { pixels.allocate(1, 1, 4, 300, 300, true); }), "Unsupported bitdepth of 4");
}

TEST(Pixels, EachCopyHasItsOwnLockAndPalette) {
    const StartedLibrary library;
    CImage image;
    image.Create({8, 8}, {300, 300}, 8);
    image.SetPalette(CImage::GrayRamp());
    {
        PIXELS first(image.Handle(), false), copy(first, false), assigned;
        PIXELS& same = assigned;
        // Assigning an object to itself must neither drop its lock nor take another, so three
        // objects hold exactly three locks.
        assigned = first, assigned = same;
        EXPECT_EQ(image.GetLockCounter(), 3);
        first.detach();
        // The palette has 3 bytes per entry, and `assigned` must still reach it after `first` has
        // let go of the image.
        EXPECT_EQ(assigned.get_palette()[3 * 77], 77);
    }
    EXPECT_EQ(image.GetLockCounter(), 0);

    image.Create({40000, 1}, {300, 300}, 1);
    EXPECT_EQ(ThrownMessage([&] { PIXELS(image.Handle(), false); }), "PIXELS: Unsupported size of 40000");
}

TEST(Pixels, RotateABufferAndThenItsImage) {
    const StartedLibrary library;
    for (const int depth : {1, 8, 24}) {
        PIXELS pixels;
        FillRandomly(pixels, 13, 5, depth);
        const std::vector<Color> before = ColorsOf(pixels);
        pixels.rotate(1);
        ASSERT_EQ(pixels.y_size(), 13);
        // One step is a quarter turn counterclockwise: the top row becomes the left column, read
        // from the bottom up.
        for (int x = 0; x < 13; ++x) EXPECT_EQ(ColorAt(pixels, 0, 12 - x), before[x]);
        // With the first turn this makes 1 + 2 + 2 + 3 = 8 quarter turns, two full circles.
        pixels.rotate(2), pixels.rotate(2), pixels.rotate(3);
        EXPECT_EQ(ColorsOf(pixels), before);
    }
}

TEST(Pixels, AFileGivesThemBackAndLeavesTheThreadSettingsAlone) {
    const StartedLibrary library;
    const TempFolder folder;
    TavSetImgFileName("earlier.tif");
    TavSetImgFilePage(2);
    for (const int depth : {1, 8, 24}) {
        const std::string path = folder.Path(std::to_string(depth) + ".png");
        PIXELS written, read;
        FillRandomly(written, 53, 21, depth);
        const std::vector<Color> colors = ColorsOf(written);
        written.invert();  // A file has one polarity, whichever the buffer has.
        const std::vector<Color> inverted = ColorsOf(written);
        written.write_file(path.c_str(), FF_PNG);
        // Writing must not alter the buffer, even though the file stores the other polarity.
        EXPECT_EQ(ColorsOf(written), inverted);
        read.read_file(path.c_str(), IMG_CONVERSION_NO);
        EXPECT_EQ(ColorsOf(read), colors) << depth;
    }
    EXPECT_THAT(ThrownMessage([&] { PIXELS().read_file(folder.Path("none").c_str(), IMG_CONVERSION_NO); }),
                testing::StartsWith("PIXELS::read_file: TavAPI error (0x203"));
    int page = 0;
    TavGetImgFilePage(&page);
    // The check comes after the failed read, so the page setting has to survive an exception too.
    EXPECT_EQ(page, 2);
    TavSetImgFileName(nullptr);
}

TEST(Pixels, DespeckleCleansACopy) {
    const StartedLibrary library;
    PIXELS pixels;
    pixels.allocate(256, 256, 1, 300, 300, false);
    PIXELS* cleaned = nullptr;
    pixels.despeckle(&cleaned);
    // With nothing to remove, no copy is made and the pointer stays null.
    EXPECT_EQ(cleaned, nullptr);

    // Every other row gets single dots 4 pixels apart, shifted by 2 from one dotted row to the
    // next, so no dot touches another.
    for (int y = 0; y < 256; y += 2) std::fill_n(pixels.image_data(0, y), 32, y % 4 ? 0x88 : 0x22);
    pixels.despeckle(&cleaned);
    // The caller owns the copy, and taking it over before the assertions frees it even if one of
    // them ends the test.
    const std::unique_ptr<PIXELS> owner(cleaned);
    ASSERT_NE(cleaned, nullptr);
    EXPECT_EQ(cleaned->x_size(), 256);
    EXPECT_EQ(*cleaned->image_data(128, 128), 0);
    EXPECT_EQ(*pixels.image_data(128, 128), 0x22);
}

}  // namespace
}  // namespace tav::test
