/*
 * Checks reading and writing of GIF files, with each test run for both values of the engine
 * parameter. For reading, files are put together from bytes: a screen with an optional colour
 * table, then extensions, then an image whose LZW codes are plain bytes, so that one wrong field
 * can be set at a time. For writing, generated pages are saved, read back and compared with their
 * source, exactly or by their signal-to-noise ratio. Refusals are checked by their codes, some
 * also by the text of the last error.
 */
#include <cmath>
#include <tav/locked_bitmap.hpp>

#include "API/last_error.h"
#include "imagefile/rgb_page.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

class Gif : public EachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, Gif, testing::Bool());

// The `s` suffix keeps the zero bytes; a plain literal would end at the first of them.
const std::string kBlackWhite = "\0\0\0\xFF\xFF\xFF"s;
const std::string kWhiteDark = "\xFF\xFF\xFF\x10\x10\x10"s;
const std::string kDarkWhite = "\x10\x10\x10\xFF\xFF\xFF"s;
const std::string kFourGrays = "\1\1\1\2\2\2\3\3\3\4\4\4"s;
const std::string kBlackBlack = "\0\0\0\0\0\0"s;
const std::string kLightLight = "\xC0\xC0\xC0\xC0\xC0\xC0"s;

// The top bit says that a table follows, the low three bits n that it has 2 to the power n + 1
// colours: 6 bytes are two colours, 12 bytes four. Tables of other sizes would get a wrong flag.
char TableFlags(const std::string& table) { return table.empty() ? 0 : table.size() == 6 ? 0x80 : 0x81; }

/// The screen and the images are one pixel wide and four high.
std::string Screen(const std::string& table) { return "GIF89a\1\0\4\0"s + TableFlags(table) + "\0\0"s + table; }

/// With a root size of 7 each code is a byte.
std::string Image(const std::string& indexes, const std::string& table = {}, char flags = 0, char rootBits = 7) {
    // The block holds the clear code 0x80, the indexes and the end code 0x81, hence the 2 added to
    // its length. Codes stay 8 bits wide only while the decoder's table is small, so the image
    // must be short.
    return ",\0\0\0\0\1\0\4\0"s + char(TableFlags(table) | flags) + table + rootBits + char(indexes.size() + 2) +
           "\x80" + indexes + "\x81\0;"s;
}

TEST_P(Gif, ReadsTablesExtensionsAndInterlacing) {
    // The last literal is split because the A would otherwise be read as a third digit of \x0B.
    const std::string extensions = "!\xFE\2hi\0!\xF9\4\1\0\0\0\0!\xFF\x0B"s + "ANYTHING1.0\1x\0"s;
    const struct {
        std::string file;
        RgbPixels levels;
        // When false, only the object engine reads the file and the other must fail, as with an
        // image that has its own table.
        bool inBothEngines = true;
        // False for data that end after two of the four pixels, which no engine may report as a
        // success.
        bool isWhole = true;
    } cases[] = {
        {Screen(kBlackWhite) + Image("\0\1\1\0"s), {0, 255, 255, 0}},
        {Screen(kDarkWhite) + Image("\0\1\1\0"s), {0, 255, 255, 0}},
        {Screen(kWhiteDark) + Image("\0\1\1\0"s), {255, 0, 0, 255}},
        {Screen(kBlackBlack) + Image("\0\1\1\0"s), {0, 0, 0, 0}},
        {Screen(kLightLight) + Image("\0\1\1\0"s), {255, 255, 255, 255}},
        {Screen(kFourGrays) + extensions + Image("\0\1\2\3"s), {1, 2, 3, 4}},
        {Screen(kFourGrays) + Image("\0\1\2\3"s, {}, 0x40), {1, 3, 2, 4}},
        {Screen(kBlackWhite) + Image("\3\2\1\0"s, kFourGrays), {4, 3, 2, 1}, false},
        {Screen(kFourGrays) + Image("\3\2"s), {}, true, false},
    };
    // Tables of two colours come out as pure black and white, so 0x10 is expected as 0 and 0xC0 as
    // 255, while four grays keep their values. Interlaced rows are stored in the order 0, 2, 1, 3,
    // so the grays 1, 2, 3, 4 land as 1, 3, 2, 4.
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const RgbPage page = Read(each.file);
        ASSERT_EQ(page.result == TAV_OK, each.isWhole && (each.inBothEngines || IsObjectEngine()));
        for (size_t y = 0; page.result == TAV_OK && y < 4; ++y) EXPECT_EQ(page.pixels[3 * y], each.levels[y]);
    }
}

TEST_P(Gif, RefusesWhatItCannotRead) {
    const std::string screen = Screen(kFourGrays), image = Image("\0\1\2\3"s);
    // In order: no image at all, a control block of five bytes instead of four, a comment cut
    // after three of its seven bytes, an image moved one pixel right, a code size of 12, and no
    // colour table, which only the object engine refuses.
    const std::pair<std::string, int> cases[] = {
        {screen + ";", 524},
        {screen + "!\xF9\5\0\0\0\0\0"s + image, 524},
        {screen + "!\xFE\7cut", 512},
        {screen + ",\1" + image.substr(2), 519},
        {screen + Image("\0\1\2\3"s, {}, 0, 12), 524},
        {Screen({}) + image, IsObjectEngine() ? 512 : 0},
    };
    for (const auto& each : cases) EXPECT_EQ(Read(each.first).result, each.second) << &each - cases;
    // Read again so that the error text belongs to this file and not to the last case of the loop.
    EXPECT_EQ(Read(screen + ",\1" + image.substr(2)).result, TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(LastErrorText(), "an image that does not fill the screen of its GIF file is not read");
    EXPECT_EQ(Read(screen + Image("\0\1\2\3"s, {}, 0, 11)).result, TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(LastErrorText(), "an LZW code size of 11 bits is not read, only of 2 to 8, as GIF has them");
}

TEST_P(Gif, WritesEveryIndexedDepthExactly) {
    // Rows of 2551 pixels at 1 bit and of 17 at 4 bits end inside a byte.
    for (const ImagePtr& image : {NoiseImage({2551, 30}, 1), NoiseImage({17, 5}, 4), NoiseImage({1, 3}, 8),
                                  NoiseImage({301, 200}, 8, NoisePalette::kColors)}) {
        const std::string path = Saved(*image, FF_GIF);
        EXPECT_TRUE(ReadRgbPage(path).pixels == RgbPixelsOf(*image)) << image->Width();
        EXPECT_TRUE(ReadFileText(path).ends_with("\0;"s));
    }
}

TEST_P(Gif, QuantisesColourPages) {
    const auto quantised = [&](auto colorAt) {
        const ImagePtr image = NoiseImage({256, 256}, 24);
        const LockedBitmap bitmap(*image);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) std::ranges::copy(colorAt(x, y), bitmap.Row(y) + 3 * x);
        const std::string path = folder_.Write("colour.gif");
        EXPECT_EQ(ImfForceSave(path.c_str(), FF_GIF, image->Handle(), false), TAV_OK);
        const RgbPixels source = RgbPixelsOf(*image), result = ReadRgbPage(path).pixels;
        double squares = 0;
        // With at(), a result that is too short throws instead of being read past its end.
        for (size_t i = 0; i < source.size(); ++i) squares += std::pow(source[i] - result.at(i), 2);
        return 10 * std::log10(255.0 * 255 * source.size() / squares);
    };
    // 8 by 8 by 4 values make 256 colours, just what a GIF table holds, so nothing may be lost:
    // the squares sum to 0 and the ratio is infinite.
    EXPECT_EQ(quantised([](int x, int y) { return std::array{x / 32 * 33, y / 32 * 35, x % 4 * 80}; }), INFINITY);
    // These 65536 colours must be merged; 33 dB allows a mean error of about 5.7 levels.
    EXPECT_GT(quantised([](int x, int y) { return std::array{x, y, (x + y) / 2}; }), 33);
}

TEST_P(Gif, RefusesPagesThatItCannotWrite) {
    // The first page has 24 bits a pixel, which the header refuses here although ImfForceSave
    // above quantises such a page; the second is wider than the 65535 that a 16-bit GIF size can
    // hold.
    for (const auto& [header, expected] : {std::pair{tagIMAGE{nullptr, {8, 8}, 24, {300, 300}, 24}, 211},
                                           std::pair{tagIMAGE{nullptr, {70000, 1}, 70000, {300, 300}, 8}, 519}}) {
        HIMF file;
        ASSERT_EQ(ImfStart(folder_.Path("refused.gif").c_str(), IMF_WRITE, &file, FF_GIF), TAV_OK);
        EXPECT_EQ(ImfSaveHeader(file, &header, false, FF_GIF, 0), expected);
        ImfEnd(file);
    }
}

}  // namespace
}  // namespace tav::test
