/*
 * Checks the image operations through their handle interface and through CImage: the refusal of
 * bad arguments, the life of the black-and-white companion that GetBinImg keeps with an image, the
 * image made for recognition, and writing and reading line by line. The fixture keeps a started
 * library for the length of a test and draws text pages whose measures scale with the resolution.
 * Settings and line transfers are state outside the image, so the order of calls within a test
 * matters.
 */
#include <tav/image_ops.h>
#include <tav/images.h>

#include "image/pixel_grid.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

class Operations : public testing::Test {
protected:
    static TestPage TextPage(int dpi) {
        TestPage page({3 * dpi, 2 * dpi}, dpi);
        page.Paragraph({dpi / 4, dpi / 4, 3 * dpi - dpi / 4, dpi}, Prose(60));
        return page;
    }

    /// Whether asking again, after `change`, gives the black-and-white image that is there already.
    template <class Change>
    static bool IsReused(CImage& image, int kind, const Change& change) {
        // The tag sits in the companion itself, so a companion made anew shows a different slope.
        // The image must have a companion before the call, because GetBin() is dereferenced at
        // once.
        constexpr int kTag = 77;
        image.GetBin()->SetActSlope(kTag);
        change();
        return GetBinImg(&image, kind)->GetActSlope() == kTag;
    }

    StartedLibrary library_;
};

TEST_F(Operations, ChecksItsArguments) {
    HIMG image = nullptr, result = nullptr;
    BYTE pixels[300] = {};
    BOOL flag;
    EXPECT_EQ(TavCreateImg(10, 0, 300, 300, 1, &image), TAV_ERR_ARGUMENT);
    // A line of 100 pixels at 24 bits takes 300 bytes, so 299 is one too few.
    EXPECT_EQ(ImgCreateFromBuffer(100, 1, 300, 300, 24, pixels, 299, nullptr, &image), TAV_ERR_ARGUMENT);
    // Ten pixels at 16 bits need 20 bytes; 300 are plenty, which leaves the depth as the reason
    // for the refusal.
    EXPECT_EQ(ImgCreateFromBuffer(10, 1, 300, 300, 16, pixels, 300, nullptr, &image), TAV_ERR_IMG_DEPTH);
    EXPECT_EQ(TavIsImgPalette(reinterpret_cast<HIMG>(pixels), &flag), TAV_ERR_IMG_HANDLE);
    EXPECT_EQ(TavReadImg(pixels), TAV_ERR_POINTER);

    ASSERT_EQ(TavCreateImg(16, 4, 300, 300, 4, &image), TAV_OK);
    // 15 is the highest value of a 4-bit pixel, and a new image is filled with it.
    EXPECT_EQ(CImage::CheckHandle(image)->GetPixel(3, 3), 15);
    EXPECT_EQ(ImgConvert2Gray(image, &result), TAV_ERR_ARGUMENT);
    // The rectangle lies within the 16 by 4 image, but its left edge is at x = 1.
    const RECT oddEdge = {1, 0, 9, 4};
    EXPECT_EQ(ImgBinarizeRect(image, &oddEdge, IMG_CONVERSION_SET, 50, 128, IMG_RESENH_NO, &result), TAV_ERR_ARGUMENT);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(TavFreeImg(image), TAV_OK);
    EXPECT_EQ(TavFreeImg(image), TAV_ERR_IMG_HANDLE);
}

TEST_F(Operations, TheCompanionLastsAsLongAsItsSettings) {
    const ImagePtr image = ToImage(TextPage(300), 8);
    ASSERT_NE(GetBinImg(image.get()), nullptr);
    EXPECT_TRUE(IsReused(*image, BIN_IMAGE_BY_SETTINGS, [] { TavSetImgThreshold(10); }));
    // The mode word of brightness 64 is a reserved one, and that of 62 for recognition is the same.
    EXPECT_FALSE(IsReused(*image, BIN_IMAGE_BY_SETTINGS, [] { TavSetImgBrightness(64); }));
    // The companion was just made anew, and IsReused needs one to put its tag on.
    ASSERT_NE(image->GetBin(), nullptr);
    EXPECT_TRUE(IsReused(*image, BIN_IMAGE_BY_SETTINGS, [] {}));
    EXPECT_FALSE(IsReused(*image, BIN_IMAGE_RECOGNITION, [] { TavSetImgBrightness(62); }));
    EXPECT_TRUE(IsReused(*image, BIN_IMAGE_RECOGNITION, [] {}));
    // Asking for the existing companion passes over the changed brightness, where the other kinds
    // would compare settings.
    EXPECT_TRUE(IsReused(*image, BIN_IMAGE_EXISTING, [] { TavSetImgBrightness(10); }));

    EXPECT_EQ(TavRotateImg(image->Handle(), IMG_ROTATE_RIGHT), TAV_OK);
    // The page is 900 by 600, so a companion left unturned would differ in size.
    EXPECT_EQ(image->GetBin()->Size(), image->Size());
    EXPECT_EQ(TavClearImgArea(image->Handle(), nullptr), TAV_OK);
    EXPECT_EQ(image->GetBin(), nullptr);
}

TEST_F(Operations, ABilevelPageGetsADespeckledCompanionOnlyAtHighResolution) {
    for (const int dpi : {200, 300}) {
        const ImagePtr image = ToImage(TextPage(dpi));
        EXPECT_EQ(GetBinImg(image.get()) == image.get(), dpi == 200);
        EXPECT_NE(GetBinImg(image.get(), BIN_IMAGE_RECOGNITION), image.get());
    }
}

TEST_F(Operations, TheRecognitionImageHasEveryZoneDarkOnLight) {
    for (const int dpi : {150, 200, 300}) {
        TestPage page = TextPage(dpi);
        // At 300 dpi the band spans y 375 to 525, below the paragraph that ends at y 300.
        const RECT band = {dpi / 4, 5 * dpi / 4, 11 * dpi / 4, 7 * dpi / 4};
        page.Fill(band, 0);
        page.Paragraph(Inflated(band, -dpi / 30, -dpi / 30), Prose(30), {.bold = true, .ink = 255});
        const ImagePtr image = ToImage(page, 8);
        AppendZone(*image, band);

        CImage* bin = nullptr;
        ASSERT_EQ(ImgGetOCRImg(image->Handle(), &bin), TAV_OK);
        EXPECT_EQ(bin->XResolution(), 300);
        int black = 0;
        // Value 1 is black. Had the zone stayed light on dark, its background would be counted and
        // exceed the third allowed below.
        for (const auto& row : Cropped(GridOf(*bin), bin->Zone(0).rect)) black += std::ranges::count(row, 1);
        EXPECT_GT(black, Area(bin->Zone(0).rect) / 20) << dpi;
        EXPECT_LT(black, Area(bin->Zone(0).rect) / 3) << dpi;
    }
}

TEST_F(Operations, LinesGoInAndOutInTheClientsColourOrder) {
    ImgSetRGBOrder(IMG_RGBORDER_BGR);
    const IMG_INFO info = {{1, 2}, {300, 300}, 4, 24};
    BYTE lines[2][4] = {{1, 2, 3}, {4, 5, 6}};
    ASSERT_EQ(TavStartWriteImg(&info), TAV_OK);
    // A second start without a stop is accepted and begins afresh.
    ASSERT_EQ(TavStartWriteImg(&info), TAV_OK);
    for (BYTE* line : lines) EXPECT_EQ(TavWriteImg(line), TAV_OK);
    HIMG image = nullptr;
    ASSERT_EQ(TavStopWriteImg(&image), TAV_OK);
    // The first byte is blue in this order, so the bytes 1, 2, 3 become 0x030201.
    EXPECT_EQ(GridOf(*CImage::CheckHandle(image)), (PixelGrid{{0x030201}, {0x060504}}));

    WORD bytes = 0;
    std::vector<BYTE> line(8);
    ASSERT_EQ(TavStartReadImg(image, nullptr, IMG_ROTATE_NO, &bytes), TAV_OK);
    ASSERT_EQ(TavStartReadImg(image, nullptr, IMG_ROTATE_RIGHT, &bytes), TAV_OK);
    EXPECT_EQ(TavReadImg(line.data()), TAV_OK);
    // Turned right, the column of two pixels is one row with the lower pixel first: six bytes,
    // filled up to eight.
    EXPECT_EQ(line, (std::vector<BYTE>{4, 5, 6, 1, 2, 3, 0, 0}));
    EXPECT_EQ(TavReadImg(line.data()), TAV_ERR_IMG_NO_MORE);
    EXPECT_EQ(TavStopReadImg(), TAV_OK);
    // Two starts were followed by one stop, so the second start has to give back the lock of the
    // first.
    EXPECT_EQ(CImage::CheckHandle(image)->GetLockCounter(), 0);
    TavFreeImg(image);
}

}  // namespace
}  // namespace tav::test
