/*
 * Runs the functions that read, write, scale and recolour parts of an image on tiny pictures and
 * compares the outcome pixel by pixel. Bilevel images are drawn from strings and turned back into
 * strings, with '#' for a set pixel, so that a test shows its input and its result. Images from
 * the library go into owning pointers, and the settings are reset after each test.
 */
#include <gtest/gtest.h>
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/preprocess.h>

#include <tav/diagnostics.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

using Picture = std::vector<std::string>;

class AreaOperations : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the library is still started when its
    // settings are reset.
    ~AreaOperations() override { ImgSetDefault(); }

    static ImagePtr Own(HIMG image) { return ImagePtr(CImage::CheckHandle(image)); }

    // The first string sets the width, so there must be at least one and the others must be as
    // long.
    static ImagePtr Drawn(const Picture& picture, SIZE dpi = {300, 300}) {
        ImagePtr image = BlankImage({static_cast<int>(picture[0].size()), static_cast<int>(picture.size())});
        image->SetResolution(dpi);
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) image->SetPixel(x, y, picture[y][x] == '#');
        return image;
    }

    static Picture PictureOf(CImage& image) {
        Picture picture(image.Height());
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) picture[y] += image.GetPixel(x, y) ? '#' : '.';
        return picture;
    }

    /// With `colours` different ones, row after row.
    static ImagePtr Colourful(SIZE size, int colours) {
        HIMG handle = nullptr;
        ImgNew(size.cx, size.cy, 300, 300, 24, &handle);
        ImagePtr image = Own(handle);
        for (int i = 0; i < size.cx * size.cy; ++i)
            image->SetPixel(i % size.cx, i / size.cx, 0x010203 + i % colours * 0x4000);
        return image;
    }

    StartedLibrary library_;
};

TEST_F(AreaOperations, RawAreasHaveTheClientsFormatBothWays) {
    const ImagePtr image = Colourful({3, 2}, 6), copy = Colourful({3, 2}, 1);
    TavSetImgFormat(IMG_LINEORDER_BOTTOMUP, IMG_PADDING_WORD, IMG_RGBORDER_BGR);
    IMG_INFO info;
    BYTE* bits = nullptr;
    ASSERT_EQ(ImgGetArea(image->Handle(), nullptr, nullptr, &info, &bits), TAV_OK);
    const DiagPtr<BYTE[]> owner(bits);
    // Three pixels take 9 bytes, padded to 10 for WORD. Lines run bottom-up, so the top line
    // starts at byte 10, with its first pixel 0x010203 stored blue first.
    EXPECT_EQ(info.BytesPerLine, 10);
    EXPECT_EQ(std::vector(bits + 10, bits + 13), (std::vector<BYTE>{3, 2, 1}));
    EXPECT_EQ(ImgGetLineAlignment(), 32);

    // Gives the copy a bilevel version, which ImgPutArea must drop because the pixels it came from
    // change.
    ASSERT_TRUE(GetBinImg(copy.get()));
    ASSERT_EQ(ImgPutArea(&info, bits, copy->Handle(), 0, 0, nullptr), TAV_OK);
    EXPECT_EQ(copy->GetPixel(2, 1), image->GetPixel(2, 1));
    EXPECT_EQ(copy->GetBin(), nullptr);
    // Adding the width to this x would overflow an int; the call has to report a bad rectangle.
    EXPECT_EQ(ImgPutArea(&info, bits, copy->Handle(), INT32_MAX, 0, nullptr), TAV_ERR_IMG_RECT);
}

TEST_F(AreaOperations, ShrinkingToGrayAveragesAndEnlargingRepeats) {
    const ImagePtr image = Drawn({"#.##", ".###"});
    const SIZE half = {2, 1}, twice = {8, 4}, flat = {2, 0};
    HIMG result = nullptr;
    ASSERT_EQ(ImgTransform(image->Handle(), nullptr, &half, 8, &result), TAV_OK);
    // Two of the four pixels in the left block are set, hence mid-gray.
    EXPECT_NEAR(Own(result)->GetPixel(0, 0), 128, 1);
    ASSERT_EQ(ImgTransform(image->Handle(), nullptr, &twice, 24, &result), TAV_OK);
    // Pixel (3, 1) of the doubled image repeats pixel (1, 0), which is white.
    EXPECT_EQ(Own(result)->GetPixel(3, 1), 0xFFFFFF);
    EXPECT_EQ(ImgTransform(image->Handle(), nullptr, &flat, 0, &result), TAV_ERR_ARGUMENT);
    EXPECT_EQ(ImgTransform(image->Handle(), nullptr, nullptr, 16, &result), TAV_ERR_IMG_DEPTH);
}

TEST_F(AreaOperations, APaletteIsExactUpTo256Colours) {
    // The image has 300 pixels, so even 300 colours all occur. Beyond 256 each component may be
    // off by up to 8.
    for (const int colours : {3, 256, 300}) {
        const ImagePtr image = Colourful({20, 15}, colours);
        HIMG handle = nullptr;
        ASSERT_EQ(ImgTransformPalette(image->Handle(), nullptr, nullptr, &handle), TAV_OK);
        const ImagePtr result = Own(handle);
        for (int i = 0; i < 300; ++i) {
            const BYTE* const entry = result->GetPaletteAddress() + 3 * result->GetPixel(i % 20, i / 20);
            for (int byte = 0; byte < 3; ++byte)
                ASSERT_NEAR(entry[byte], image->GetPixel(i % 20, i / 20) >> (16 - 8 * byte) & 255,
                            colours > 256 ? 8 : 0);
        }
    }
}

TEST_F(AreaOperations, ARegionKeepsItsRectanglesInPlaceOnTheBackground) {
    const ImagePtr image = Drawn({"......", ".#...#", "......"});
    // The result spans the rectangles together, x from 0 to 6 and y from 1 to 3; the empty one at
    // (9, 9) does not widen it. What no rectangle covers takes the dark background, which turns
    // black at one bit.
    RECT rects[] = {{0, 1, 2, 2}, {9, 9, 9, 9}, {4, 1, 6, 3}};
    HIMG result = nullptr;
    ASSERT_EQ(ImgTransformRegion(image->Handle(), rects, 3, nullptr, 0, {TAV_COLOR_RGB, 90, 90, 90}, &result), TAV_OK);
    EXPECT_EQ(PictureOf(*Own(result)), (Picture{".###.#", "####.."}));
}

TEST_F(AreaOperations, ALineIsReadPixelByPixel) {
    const ImagePtr image = Drawn({"#...", "..##"});
    BYTE* pixels = nullptr;
    int count = 0;
    ASSERT_TRUE(ImgReadLine(image.get(), 0, 0, 3, 1, &pixels, &count));
    const DiagPtr<BYTE[]> owner(pixels);
    // Both ends count, and the line steps down halfway: (0, 0), (1, 0), (2, 1), (3, 1). A set
    // pixel reads as 255.
    EXPECT_EQ(std::vector(pixels, pixels + count), (std::vector<BYTE>{255, 0, 255, 255}));
    EXPECT_FALSE(ImgReadLine(image.get(), 0, 0, 4, 1, &pixels, &count));
}

TEST_F(AreaOperations, AFaxGetsSquarePixelsAndSmoothStrokes) {
    const ImagePtr fax = Drawn({"...........", ".#...#####.", ".#...#####.", ".#.........", "..........."}, {204, 98});
    ASSERT_EQ(ImgFaxCorrection(fax->Handle()), TAV_OK);
    EXPECT_EQ(fax->Resolution(), (SIZE{204, 196}));
    EXPECT_EQ(PictureOf(*fax), (Picture{"...........", "...........", "......###..", ".....#####.", ".#...#####.",
                                        ".#...#####.", ".#.........", "...........", "...........", "..........."}));
    HIMG result = nullptr;
    // The corrected fax now has 196 lines to the inch, a resolution that ImgStdFax refuses.
    EXPECT_EQ(ImgStdFax(fax->Handle(), &result, true), TAV_ERR_IMG_RESOLUTION);
    ASSERT_EQ(ImgStdFax(Drawn({"#.", ".#"}, {200, 100})->Handle(), &result, true), TAV_OK);
    EXPECT_EQ(PictureOf(*Own(result)), (Picture{"#.", "#.", ".#", ".#"}));
}

}  // namespace
}  // namespace tav::test
