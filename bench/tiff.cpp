// Decoding and encoding TIFF pages line by line, beside libtiff on the same files.
#include <benchmark/benchmark.h>
#include <tav/imagefile.h>
#include <tiffio.h>

#include <cstdio>
#include <random>

#include "support/temp_folder.h"
#include "support/test_page.h"

namespace {

using namespace tav::test;

// Sets four functions of one signature side by side: reading and writing with the library, and the
// same with libtiff. A page carries its header and its pixels together, and readers write into the
// very pixels that writers save. The benchmark keeps a copy of these pixels, lets the chosen
// function work, and reports an error if a call failed or the pixels differ at the end.
struct Page {
    tagIMAGE header;
    std::vector<BYTE> pixels;

    // The cast comes before the product, so the offset is computed in size_t and not in int.
    BYTE* Row(int y) { return &pixels[static_cast<size_t>(y) * header.lineSize]; }
};

/// Two columns of text on A4 at 300 dpi. A gray page has the noise of a scanner.
Page TextPage(int bits) {
    TestPage text;
    text.Columns({200, 200, 2280, 3300}, 2, Prose(1200));
    const IMG_INFO info = text.Info(bits);
    // The values go to the members of tagIMAGE by position, so their order here has to follow its
    // declaration.
    Page page{{nullptr, info.Size, info.BytesPerLine, info.DPI, info.BitsPerPixel}, text.Bitmap(bits)};
    std::minstd_rand random;
    // Only the two lowest bits of a gray level change: 252 becomes 252 to 255. Bilevel pages stay
    // as drawn.
    for (BYTE& level : page.pixels) level ^= bits > 1 ? random() % 4 : 0;
    return page;
}

bool Write(const std::string& path, Page& page, IMF_FORMAT format) {
    std::remove(path.c_str());
    HIMF file = nullptr;
    // Each step runs only if those before it succeeded.
    bool ok = ImfStart(path.c_str(), IMF_WRITE, &file, format) == TAV_OK &&
              ImfSaveHeader(file, &page.header, false, format, 0) == TAV_OK;
    for (int y = 0; ok && y < page.header.size.cy; ++y)
        ok = ImfSaveLines(file, &page.header, page.Row(y), 1, format) == TAV_OK;
    ok = ok && ImfSaveEnd(file, &page.header, format) == TAV_OK;
    // Outside the chain, so that the file is closed after a failure too.
    ImfEnd(file);
    return ok;
}

bool WriteLibtiff(const std::string& path, Page& page, IMF_FORMAT format) {
    std::remove(path.c_str());
    TIFF* file = TIFFOpen(path.c_str(), "w");
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, page.header.size.cx);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, page.header.size.cy);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, page.header.bitsPerPixel);
    // Any format other than G4 is written as LZW, which suffices for the formats registered below.
    TIFFSetField(file, TIFFTAG_COMPRESSION, format == FF_TIFG4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
    // In a bilevel page 0 is declared white, in a gray one black.
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC,
                 page.header.bitsPerPixel == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    bool ok = true;
    for (int y = 0; ok && y < page.header.size.cy; ++y) ok = TIFFWriteScanline(file, page.Row(y), y, 0) == 1;
    TIFFClose(file);
    return ok;
}

bool Read(const std::string& path, Page& page, IMF_FORMAT) {
    HIMF file = nullptr;
    // A header of its own leaves that of the page alone. Its height is read only after
    // ImfLoadHeader has succeeded; the spacing of the rows comes from the page.
    tagIMAGE header;
    bool ok =
        ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT) == TAV_OK && ImfLoadHeader(file, 0, &header) == TAV_OK;
    for (int y = 0; ok && y < header.size.cy; ++y) ok = ImfLoadLine(file, page.Row(y)) == TAV_OK;
    ImfEnd(file);
    return ok;
}

bool ReadLibtiff(const std::string& path, Page& page, IMF_FORMAT) {
    TIFF* file = TIFFOpen(path.c_str(), "r");
    bool ok = true;
    // The height is taken from the page in memory, not from the file.
    for (int y = 0; ok && y < page.header.size.cy; ++y) ok = TIFFReadScanline(file, page.Row(y), y, 0) == 1;
    TIFFClose(file);
    return ok;
}

void Tiff(benchmark::State& state, decltype(&Read) work, IMF_FORMAT format, int bits) {
    const TempFolder folder;
    const std::string path = folder.Path("page.tif");
    Page page = TextPage(bits);
    const std::vector<BYTE> pixels = page.pixels;
    // Written by libtiff whichever function is timed, so both decoders get the same file. The
    // writers remove it before they write their own.
    bool ok = WriteLibtiff(path, page, format);
    // The work stands before the && so that it runs in every round, while an earlier failure is
    // still remembered.
    for (auto _ : state) ok = work(path, page, format) && ok;
    if (!ok || page.pixels != pixels) state.SkipWithError("the page did not come through");
}

// Registers a pair from one line: for Read, the second entry calls ReadLibtiff and has "_libtiff"
// added to its name. The last semicolon is left to the place of use.
#define BESIDE_LIBTIFF(name, work, ...)                                              \
    BENCHMARK_CAPTURE(Tiff, name, work, __VA_ARGS__)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(Tiff, name##_libtiff, work##Libtiff, __VA_ARGS__)->Unit(benchmark::kMillisecond)

// G4 codes only black and white, hence the depth of 1.
BESIDE_LIBTIFF(DecodeG4, Read, FF_TIFG4, 1);
BESIDE_LIBTIFF(EncodeG4, Write, FF_TIFG4, 1);
BESIDE_LIBTIFF(DecodeLzwBilevel, Read, FF_TIFLZW, 1);
BESIDE_LIBTIFF(DecodeLzwGray, Read, FF_TIFLZW, 8);
BESIDE_LIBTIFF(EncodeLzwGray, Write, FF_TIFLZW, 8);

}  // namespace
