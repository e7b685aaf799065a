// BMP, PCX, DCX, SIMPLE and PDA.
#include <algorithm>
#include <tav/fax_codec.hpp>

#include "API/last_error.h"
#include "platform/byte_order.h"
#include "raster.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

using PlainFormats = RasterFiles;
INSTANTIATE_TEST_SUITE_P(Engines, PlainFormats, testing::Bool());

const std::string kWhiteBlack = "\xFF\xFF\xFF\0\0\0\0\0"s;
/// Blue, then green: blue is the darker though its first byte is the larger.
const std::string kBlueGreen = "\xFF\x40\x40\0\x40\xFF\x40\0"s;
/// A page of one colour is black when the colour is dark and white paper when it is light.
const std::string kOnlyBlue = "\xFF\x40\x40\0"s;
const std::string kOnlyCream = "\xC0\xFF\xFF\0"s;
const std::string kBlackBlack = "\0\0\0\0\0\0\0\0"s;

TEST_P(PlainFormats, PagesComeBackAsTheyWereSaved) {
    for (const IMF_FORMAT format : {FF_BMP_NO, FF_PCX, FF_DCX}) {
        for (const int width : {1, 17, 2551}) {
            for (const Raster& page : {Raster::Pattern(width, 9, 1), Raster::Pattern(width, 9, 4),
                                       Raster::Pattern(width, 9, 8).WithPalette(), Raster::Pattern(width, 9, 24)}) {
                const std::string path = NewPath();
                ASSERT_EQ(SaveRaster(path, format, page), TAV_OK);
                Raster expected = page;
                for (int i = 0; format == FF_BMP_NO && page.bits == 4 && i < 48; ++i)
                    expected.palette.push_back(i / 3 * 16);
                EXPECT_EQ(ReadBody(path), expected) << format;

                IMG_INFO info;
                IMF_FORMAT found;
                ASSERT_EQ(ImfGetPageInfo(path.c_str(), 0, &info, &found), TAV_OK);
                EXPECT_EQ(std::tuple(found, info.DPI.cx, info.DPI.cy), std::tuple(format, 200, 400));
            }
        }
    }
}

TEST_P(PlainFormats, BmpRowsAndCodes) {
    const std::pair<std::string, Bytes> cases[] = {
        {Bmp({8, 2}, 1, 0, kBlackWhite, "\x0F\0\0\0\x01"s), {0xFE, 0xF0}},
        {Bmp({8, -2}, 1, 0, kWhiteBlack, "\x0F\0\0\0\x01"s), {0x0F, 0x01}},
        {Bmp({8, 1}, 1, 0, kBlueGreen, "\x0F\0\0\0"s), {0xF0}},
        {Bmp({8, 1}, 1, 0, kOnlyBlue, "\x0F\0\0\0"s), {0xFF}},
        {Bmp({8, 1}, 1, 0, kOnlyCream, "\x0F\0\0\0"s), {0x00}},
        {Bmp({8, 1}, 1, 0, kBlackBlack, "\x0F\0\0\0"s), {0xFF}},
        {Bmp({1, 1}, 24, 0, "", "\1\2\3\0"s), {3, 2, 1}},
        {Bmp({4, 3}, 8, 1, kBlackWhite, "\1\7\0\3\1\2\3\0\0\0\2\5\0\1"s), {0, 0, 0, 0, 5, 5, 0, 0, 7, 1, 2, 3}},
        {Bmp({8, 1}, 4, 2, kBlackWhite, "\3\x12\2\x34\0\3\x56\x70\0\1"s), {0x12, 0x13, 0x45, 0x67}},
        {Bmp({2, -2}, 8, 1, kBlackWhite, "\3\7\0\0\1\5\0\0"s),
         IsObjectEngine() ? Bytes{7, 7, 5, 0} : Bytes{7, 7, 7, 5}},
        // Run-length codes at other depths: RLE8 repeats bytes of the line, RLE4 halves of bytes.
        {Bmp({2, 1}, 24, 1, "", "\6\x09\0\1"s), {9, 9, 9, 9, 9, 9}},
        {Bmp({16, 1}, 1, 1, kWhiteBlack, "\2\x3C\0\1"s), {0x3C, 0x3C}},
        {Bmp({2, 1}, 8, 2, kBlackWhite, "\4\x12\0\1"s), {0x12, 0x12}},
        {Bmp({16, 1}, 1, 2, kWhiteBlack, "\3\x5A\0\1"s), {0x5A, 0x50}}};
    for (const auto& [content, pixels] : cases) EXPECT_EQ(ReadBody(FileOf(content)).pixels, pixels);
}

TEST_P(PlainFormats, BmpWithoutAFileHeaderReadsFromItsInfoHeader) {
    const std::string bare = Bmp({8, 2}, 1, 0, kWhiteBlack, "\x0F\0\0\0\x01"s).substr(14);
    EXPECT_EQ(ReadBody(FileOf(bare), 0, IMF_TYPE_BMP).pixels, (Bytes{0x01, 0x0F}));
}

// A move goes right and on to later rows of the file, which are higher on the page; what it passes keeps entry 0.
TEST_P(PlainFormats, BmpRunLengthMovesLeaveWhatTheyPassBlank) {
    const std::pair<std::string, Bytes> cases[] = {
        // Right by 2 within the bottom row; up 2 rows, from column 2; up 1 to a row that its first code ends.
        {Bmp({4, 6}, 8, 1, kBlackWhite,
             "\1\7\0\2\2\0\1\x09\0\0"
             "\2\5\0\2\0\2"
             "\1\6\0\2\0\1"
             "\0\0"
             "\1\3\0\1"s),
         {3, 0, 0, 0, /**/ 0, 0, 0, 0, /**/ 0, 0, 6, 0, /**/ 0, 0, 0, 0, /**/ 5, 5, 0, 0, /**/ 7, 0, 0, 9}},
        // Four bits: right by 1 to the high half of a byte; far beyond the right edge; up beyond the last row, after
        // which the codes are not read.
        {Bmp({5, 4}, 4, 2, kBlackWhite,
             "\0\3\x12\x30\0\2\1\0\1\x40\0\0"
             "\0\2\xFF\0\0\0"
             "\2\x77\0\2\1\xC8"
             "\5\x99\0\1"s),
         {0, 0, 0, /**/ 0x77, 0, 0, /**/ 0, 0, 0, /**/ 0x12, 0x30, 0x40}}};
    for (const auto& [content, pixels] : cases) EXPECT_EQ(ReadBody(FileOf(content)).pixels, pixels);

    EXPECT_EQ(LoadResult(FileOf(Bmp({4, 2}, 8, 1, kBlackWhite, "\1\7\0\2\1"s))), TAV_ERR_IMF_READ)
        << "a move cut short";
}

TEST_P(PlainFormats, BmpPaletteOfTwoColoursStaysUnlessSwitchedOff) {
    const std::string path = FileOf(Bmp({1, 1}, 8, 0, "\1\2\3\0\4\5\6\0"s, "\1"));
    Bytes palette{3, 2, 1, 6, 5, 4};
    palette.resize(768);
    EXPECT_EQ(ReadBody(path), (Raster{1, 1, 8, {1}, palette}));
    ImfEnableBMPPalette(0);
    EXPECT_EQ(ReadBody(path), (Raster{1, 1, 8, {1}}));
}

TEST_P(PlainFormats, BmpRefusals) {
    EXPECT_EQ(LoadResult(FileOf("BA" + Bmp({8, 1}, 1, 0, kBlackWhite, "\x0F\0\0\0"s).substr(2))), TAV_ERR_IMF_FORMAT)
        << "another signature";
    EXPECT_EQ(LoadResult(FileOf(Bmp({1, 1}, 32, 0, "", "abcd"))), TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(LastErrorText(), "pixels of 32 bits with no compression are not read");
    EXPECT_EQ(LoadResult(FileOf(Bmp({-1, 1}, 24, 0, "", "abcd"))), TAV_ERR_IMF_FORMAT);
    // Pixels far beyond what the file could hold, also run-length coded, are refused from the header.
    EXPECT_EQ(LoadResult(FileOf(Bmp({20000, 20000}, 24, 0, "", "abcd"))), TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(),
              "the file is cut short: the 20000 x 20000 pixels of the page take at least 1200000000 "
              "bytes in its coding, and the file has 4 for them");
    EXPECT_EQ(LoadResult(FileOf(Bmp({40000, 40000}, 8, 1, kBlackWhite, "abcd"))), TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(),
              "the file is cut short: the 40000 x 40000 pixels of the page take at least 12500000 "
              "bytes in its coding, and the file has 4 for them");
    EXPECT_EQ(LoadResult(FileOf(Bmp({1, INT32_MIN}, 24, 0, "", "abcd"))), TAV_ERR_IMF_MEMORY);
    EXPECT_EQ(LoadResult(FileOf(Bmp({2, 2}, 24, 0, "", "abcd"))), TAV_ERR_IMF_READ);
}

TEST_P(PlainFormats, PcxCodesAndRefusals) {
    const std::string path = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_PCX, {24, 1, 1, {0x3F, 0xFE, 0xFD}}), TAV_OK);
    const std::string content = ReadFileText(path);
    EXPECT_EQ(content.substr(128), "\xC1\xC0\x01\xC2\x02");

    const auto changed = [&](size_t offset, char value) {
        return FileOf(std::string(content).replace(offset, 1, 1, value));
    };
    EXPECT_EQ(LoadResult(changed(65, 4)), TAV_ERR_IMF_UNSUPPORTED);  // planes
    EXPECT_EQ(LastErrorText(), "4 planes of 1 bit are not read, only 1 or 3 planes");
    EXPECT_EQ(LoadResult(changed(66, 2)), TAV_ERR_IMF_FORMAT);  // bytes per line
    EXPECT_EQ(SaveRaster(NewPath(), FF_PCX, Raster::Pattern(65536, 1, 1)), TAV_ERR_IMF_UNSUPPORTED);

    // At 40 dpi down the page, the resolution is the word that tells a BMP file without its "BM".
    std::string coarse = content;
    coarse.replace(14, 2, "\x28\0"s);
    IMG_INFO info;
    IMF_FORMAT format;
    ASSERT_EQ(ImfGetPageInfo(FileOf(coarse).c_str(), 0, &info, &format), TAV_OK);
    EXPECT_EQ(format, FF_PCX);

    // A second row, of which the data have nothing: white in the object engine, the end in the other.
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(changed(10, 1).c_str(), 0, &image), TAV_ERR_IMF_CODEC);  // height
    const Raster firstRow{24, 1, 1, {0x3F, 0xFE, 0xFD}};
    const Raster withWhiteRow{24, 2, 1, {0x3F, 0xFE, 0xFD, 0, 0, 0}};
    EXPECT_EQ(TakeRaster(image), IsObjectEngine() ? withWhiteRow : firstRow);
    // Six rows cannot come from five bytes.
    EXPECT_EQ(ImfLoadPage(changed(10, 5).c_str(), 0, &image), TAV_ERR_IMF_READ);
    EXPECT_EQ(image, nullptr);
}

TEST_P(PlainFormats, DcxPagesKeepTheirPalettesUpToAThousand) {
    const std::string path = NewPath();
    const Raster indexed = Raster::Pattern(9, 9, 8).WithPalette();
    ASSERT_EQ(SaveRaster(path, FF_DCX, indexed), TAV_OK);
    const Raster dot{1, 1, 1, {0x80}};
    for (int page = 1; page < 1000; ++page) ASSERT_EQ(SaveRaster(path, FF_DCX, dot, true), TAV_OK);
    EXPECT_EQ(SaveRaster(path, FF_DCX, dot, true), TAV_ERR_IMF_PAGE);
    EXPECT_EQ(CountPages(path), 1000);
    EXPECT_EQ(LoadRaster(path, 0), indexed);
    EXPECT_EQ(LoadRaster(path, 999), dot);
}

TEST_P(PlainFormats, DcxPagesNeedNotLieInTheOrderOfTheTable) {
    const std::string saved = NewPath();
    const Raster first = Raster::Pattern(40, 30, 8, 1).WithPalette();
    const Raster second = Raster::Pattern(40, 30, 8, 2).WithPalette();
    ASSERT_EQ(SaveRaster(saved, FF_DCX, first), TAV_OK);
    ASSERT_EQ(SaveRaster(saved, FF_DCX, second, true), TAV_OK);
    std::string swapped = ReadFileText(saved);
    std::swap_ranges(&swapped[4], &swapped[8], &swapped[8]);
    const std::string path = FileOf(swapped);
    EXPECT_EQ(LoadRaster(path, 0), second);
    EXPECT_EQ(LoadRaster(path, 1), first);
}

TEST_P(PlainFormats, SimpleIsKnownByItsSize) {
    const std::string path = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_SIM, {12, 3, 1, {1, 0x20, 3, 0x40, 5, 0x60}}), TAV_OK);
    EXPECT_EQ(ReadFileText(path), "\2\0\3\0\1\x20\3\x40\5\x60"s);
    EXPECT_EQ(LoadRaster(path), (Raster{16, 3, 1, {1, 0x20, 3, 0x40, 5, 0x60}}));
    EXPECT_EQ(LoadResult(FileOf(ReadFileText(path) + "x")), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(LoadResult(FileOf("\0\0\0\0"s)), TAV_ERR_IMF_FORMAT);
}

TEST_P(PlainFormats, PdaInEachCoding) {
    const Raster page = Raster::Pattern(100, 30, 1);
    for (const auto& [compression, expected] : {std::pair{0, FF_PDA_RAW}, {1, FF_PDA_G3}, {2, FF_PDA_G4}}) {
        const std::string path = FileOf(Pda(page, 1, compression));
        IMG_INFO info;
        IMF_FORMAT format;
        ASSERT_EQ(ImfGetPageInfo(path.c_str(), 0, &info, &format), TAV_OK);
        EXPECT_EQ(std::tuple(format, info.DPI.cy, info.BytesPerLine), std::tuple(expected, 200, 14));
        EXPECT_EQ(LoadRaster(path), page);
    }
    EXPECT_EQ(LoadResult(FileOf(Pda(page, 8, 2))), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(LoadResult(FileOf(Pda(page, 1, 3))), TAV_ERR_IMF_UNSUPPORTED);
}

}  // namespace
}  // namespace tav::test
