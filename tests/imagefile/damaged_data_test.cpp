// Data that end early are reported, and what could be read of them stays to be had. Data too short for the lines
// that a header claims are refused before a bitmap is made for them.
#include <tav/diagnostics.h>
#include <tiffio.h>

#include "API/last_error.h"
#include "platform/byte_order.h"
#include "raster.h"

namespace tav::test {
namespace {

using DamagedData = RasterFiles;
INSTANTIATE_TEST_SUITE_P(Engines, DamagedData, testing::Bool());

Raster White(int width, int height, int bits) {
    Raster page{width, height, bits};
    page.pixels.assign(page.RowSize() * height, bits == 1 ? 0 : 0xFF);
    return page;
}

/// A page of one strip, with its directory before the data, as many scanners write them.
std::string DirectoryFirst(uint32_t width, uint32_t height, uint32_t bits, uint32_t compression,
                           const std::string& strip, uint32_t t4Options = 0) {
    constexpr uint32_t kEntries = 9;
    const std::pair<uint16_t, uint32_t> entries[kEntries] = {
        {TIFFTAG_IMAGEWIDTH, width},
        {TIFFTAG_IMAGELENGTH, height},
        {TIFFTAG_BITSPERSAMPLE, bits},
        {TIFFTAG_COMPRESSION, compression},
        {TIFFTAG_PHOTOMETRIC, bits == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK},
        {TIFFTAG_STRIPOFFSETS, 8 + 2 + 12 * kEntries + 4},
        {TIFFTAG_ROWSPERSTRIP, height},
        {TIFFTAG_STRIPBYTECOUNTS, static_cast<uint32_t>(strip.size())},
        {TIFFTAG_GROUP3OPTIONS, t4Options}};
    ByteWriter out;
    out.Append("II*\0", 4);
    out.Write<uint32_t>(8);
    out.Write<uint16_t>(kEntries);
    for (const auto& [tag, value] : entries) {
        out.Write<uint16_t>(tag);
        out.Write<uint16_t>(TIFF_LONG);
        out.Write<uint32_t>(1);
        out.Write<uint32_t>(value);
    }
    out.Write<uint32_t>(0);
    return std::string(out.Bytes().begin(), out.Bytes().end()) + strip;
}

/// What the library's writer makes of the page, with the directory moved before the data.
std::string CodedDirectoryFirst(const std::string& path) {
    TIFFSetWarningHandler(nullptr);
    const std::unique_ptr<TIFF, void (*)(TIFF*)> file(TIFFOpen(path.c_str(), "r"), TIFFClose);
    uint32_t width = 0, height = 0, t4Options = 0;
    uint16_t bits = 1, compression = 1;
    TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(file.get(), TIFFTAG_GROUP3OPTIONS, &t4Options);
    EXPECT_EQ(TIFFNumberOfStrips(file.get()), 1u);
    std::string strip(TIFFRawStripSize(file.get(), 0), '\0');
    TIFFReadRawStrip(file.get(), 0, strip.data(), strip.size());
    return DirectoryFirst(width, height, bits, compression, strip, t4Options);
}

TEST_P(DamagedData, ACutFileGivesItsCodeWithWhatCouldBeRead) {
    const Raster bilevel = Raster::Pattern(300, 80, 1);
    const Raster gray = Raster::Pattern(300, 80, 8);
    const struct {
        IMF_FORMAT format;
        const Raster& page;
        tagTAVERR result;
        bool isExact = true;
    } cases[] = {
        {FF_TIFG4, bilevel, TAV_ERR_IMF_CODEC},       {FF_TIFG31, bilevel, TAV_ERR_IMF_CODEC},
        {FF_TIFG32, bilevel, TAV_ERR_IMF_CODEC},      {FF_TIFHU, bilevel, TAV_ERR_IMF_CODEC},
        {FF_TIFPB, bilevel, TAV_ERR_IMF_CODEC},       {FF_TIFLZW, gray, TAV_ERR_IMF_CODEC},
        {FF_GIF, bilevel, TAV_ERR_IMF_CODEC},         {FF_PCX, bilevel, TAV_ERR_IMF_CODEC},
        {FF_JPG_GOOD, gray, TAV_ERR_IMF_READ, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.format);
        const std::string saved = NewPath();
        ASSERT_EQ(SaveRaster(saved, each.format, each.page), TAV_OK);
        const bool isTiff = each.format <= FF_TIFLZW;
        const std::string whole = isTiff ? CodedDirectoryFirst(saved) : ReadFileText(saved);
        const std::string path = FileOf(whole.substr(0, whole.size() * 6 / 10));

        HIMG image = nullptr;
        EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), each.result);
        const Raster loaded = TakeRaster(image);
        const int height = each.page.height;
        // The answer says how far the page was whole.
        const std::string text = LastErrorText();
        EXPECT_EQ(text.rfind("the data end early or are damaged after ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(" of the page's " + std::to_string(height) + " lines")) << text;
        if (!IsObjectEngine()) {
            // The lines before the failure.
            EXPECT_LT(loaded.height, height);
            continue;
        }
        // The whole page, whose lines from the damage on are white.
        ASSERT_EQ(std::pair(loaded.width, loaded.height), std::pair(each.page.width, height));
        const Raster white = White(each.page.width, 1, each.page.bits);
        EXPECT_TRUE(std::equal(white.pixels.begin(), white.pixels.end(), loaded.Row(height - 1)));
        if (each.isExact) {
            EXPECT_TRUE(std::equal(loaded.Row(0), loaded.Row(0) + loaded.RowSize(), each.page.Row(0)));
        }
    }
}

TEST_P(DamagedData, UncompressedDataThatEndEarlyAreRefusedAndCanBeReadLineByLine) {
    const Raster page = Raster::Pattern(64, 10, 8);
    const std::string saved = NewPath();
    ASSERT_EQ(SaveRaster(saved, FF_TIFNO, page), TAV_OK);
    const std::string whole = CodedDirectoryFirst(saved);
    const std::string path = FileOf(whole.substr(0, whole.size() - 64 * 3 - 1));
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMF_READ);
    EXPECT_EQ(image, nullptr);

    HIMF file = nullptr;
    ASSERT_EQ(ImfStart(path.c_str(), 1, &file, -1), TAV_OK);
    tagIMAGE header;
    ASSERT_EQ(ImfLoadHeader(file, 0, &header), TAV_OK);
    std::vector<BYTE> line(header.lineSize);
    for (int y = 0; y < 6; ++y) {
        ASSERT_EQ(ImfLoadLine(file, line.data()), TAV_OK);
        EXPECT_TRUE(std::equal(page.Row(y), page.Row(y) + 64, line.data()));
    }
    EXPECT_EQ(ImfLoadLine(file, line.data()), IsObjectEngine() ? TAV_ERR_IMF_CODEC : TAV_ERR_IMF_READ);
    ImfEnd(file);
}

/// Files that claim 100,000 by 100,000 pixels or as near as the format allows, with a few bytes of data.
TEST_P(DamagedData, DataTooShortForTheirLinesAreRefusedBeforeABitmapIsMade) {
    using namespace std::string_literals;
    const std::string someBytes(150, '\x55');
    std::string gif = "GIF89a\xFF\xFF\xFF\xFF\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0\xFF\xFF\xFF\xFF\0\2"s;
    gif += char(someBytes.size()) + someBytes + "\0;"s;
    const std::string cases[] = {
        DirectoryFirst(100000, 100000, 1, COMPRESSION_CCITTFAX4, someBytes),
        DirectoryFirst(100000, 100000, 1, COMPRESSION_CCITTFAX3, someBytes),
        DirectoryFirst(100000, 100000, 1, COMPRESSION_CCITTRLE, someBytes),
        DirectoryFirst(100000, 100000, 1, COMPRESSION_PACKBITS, someBytes),
        DirectoryFirst(100000, 20000, 1, COMPRESSION_NONE, someBytes),
        DirectoryFirst(10000, 20000, 8, COMPRESSION_LZW, someBytes),
        gif,
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(&content - cases);
        const std::string path = FileOf(content);
        ExpectPageRefused(path, TAV_OK);

        // Nor is a buffer made for the whole page.
        TAV_MEMORY_STAT before, after;
        RmMemGetStat(&before);
        HIMF file = nullptr;
        ASSERT_EQ(ImfStart(path.c_str(), 1, &file, -1), TAV_OK);
        tagIMAGE header;
        ASSERT_EQ(ImfLoadHeader(file, 0, &header), TAV_OK);
        BYTE* body = nullptr;
        EXPECT_EQ(ImfLoadBody(file, &body), TAV_ERR_IMF_READ);
        EXPECT_EQ(body, nullptr);
        ImfEnd(file);
        RmMemGetStat(&after);
        EXPECT_LE(after.peakBytes, std::max(before.peakBytes, before.bytes + (16 << 20)));
    }
}

/// A GIF of 4 by 2 pixels of the first of two colours, coded with root codes of 2 bits and with `codes` of 3 bits
/// and then, from the fifth code on, of 4.
std::string TwoColourGif(const std::vector<int>& codes) {
    using namespace std::string_literals;
    std::string data;
    uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        bits |= codes[i] << bitCount;
        for (bitCount += i < 4 ? 3 : 4; bitCount >= 8; bitCount -= 8, bits >>= 8) data += static_cast<char>(bits);
    }
    if (bitCount > 0) data += static_cast<char>(bits);
    return "GIF89a\4\0\2\0\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0\4\0\2\0\0\2"s + static_cast<char>(data.size()) + data +
           "\0;"s;
}

/// Codes that the coding cannot hold, where the data would still give all the lines.
TEST_P(DamagedData, CodesThatTheCodingForbidsAreDamage) {
    const Raster blank = White(16, 4, 1);
    const std::string pcxPath = NewPath();
    ASSERT_EQ(SaveRaster(pcxPath, FF_PCX, blank), TAV_OK);
    const std::string pcx = ReadFileText(pcxPath);
    constexpr size_t kPcxData = 128;
    const std::string twoWhiteBytes = "\xC2\xFF";
    ASSERT_EQ(pcx.substr(kPcxData, 2), twoWhiteBytes);
    // Clear, a pixel, a string of two, three, one, one, end. In place of the string of two, a code that the table
    // does not have yet.
    constexpr int kClear = 4, kEnd = 5, kNextFree = 6;
    const std::vector<int> gifCodes = {kClear, 0, kNextFree, kNextFree + 1, 0, 0, kEnd};
    std::vector<int> gifCodeBeyond = gifCodes;
    gifCodeBeyond[2] = kNextFree + 1;
    // A code more after the last pixel, and a last string that runs past it.
    std::vector<int> gifCodeAfter = gifCodes, gifStringPast = gifCodes;
    gifCodeAfter.insert(gifCodeAfter.end() - 1, 0);
    gifStringPast.end()[-2] = kNextFree;

    const struct {
        std::string whole;
        std::string damaged;
        Raster page;
    } cases[] = {
        // A run of three bytes across the end of a row of two.
        {pcx, std::string(pcx).replace(kPcxData, 1, "\xC3"), blank},
        // A run of eighteen bytes in a row of sixteen.
        {DirectoryFirst(16, 2, 8, COMPRESSION_PACKBITS, "\xF1\xFF\xF1\xFF"),
         DirectoryFirst(16, 2, 8, COMPRESSION_PACKBITS, "\xEF\xFF\xF1\xFF"), White(16, 2, 8)},
        {TwoColourGif(gifCodes), TwoColourGif(gifCodeBeyond), White(4, 2, 1).Inverted()},
        {TwoColourGif(gifCodes), TwoColourGif(gifCodeAfter), White(4, 2, 1).Inverted()},
        {TwoColourGif(gifCodes), TwoColourGif(gifStringPast), White(4, 2, 1).Inverted()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        EXPECT_EQ(LoadRaster(FileOf(each.whole)), each.page);
        HIMG image = nullptr;
        EXPECT_EQ(ImfLoadPage(FileOf(each.damaged).c_str(), 0, &image), TAV_ERR_IMF_CODEC);
        const Raster loaded = TakeRaster(image);
        if (IsObjectEngine()) {
            EXPECT_EQ(std::pair(loaded.width, loaded.height), std::pair(each.page.width, each.page.height));
        }
    }
}

/// A white page is the best that each coding can compress: it must still be believed.
TEST_P(DamagedData, WhitePagesAreWholeInEveryCoding) {
    for (const IMF_FORMAT format :
         {FF_TIFNO, FF_TIFPB, FF_TIFHU, FF_TIFG31, FF_TIFG32, FF_TIFG4, FF_TIFLZW, FF_PCX, FF_BMP_NO, FF_GIF, FF_PNG}) {
        SCOPED_TRACE(format);
        const Raster page = White(3000, 400, 1);
        const std::string path = NewPath();
        ASSERT_EQ(SaveRaster(path, format, page), TAV_OK);
        EXPECT_EQ(LoadRaster(path), page);
    }
}

}  // namespace
}  // namespace tav::test
