#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <span>
#include <thread>

#include <filesystem>
#include <tav/fm.hpp>
#include <tav/image_settings.h>
#include <tav/file_manager_module.hpp>
#include <tav/modules.h>

#include "API/last_error.h"
#include "platform/byte_order.h"
#include "raster.h"

namespace tav::test {
namespace {

using Tiff = RasterFiles;
INSTANTIATE_TEST_SUITE_P(Engines, Tiff, testing::Bool());

constexpr int kCompression = TIFFTAG_COMPRESSION;

struct Entry {
    uint16_t type;
    uint32_t count;
    uint32_t value;
};
using Entries = std::map<int, Entry>;
constexpr Entry kAbsent{};
constexpr Entry Short(uint32_t value) { return {TIFF_SHORT, 1, value}; }

/// A gray page of 2 x 2 pixels, whose `data` lie at offset 8, with some entries changed.
std::string HandMade(Entries entries, std::string data = "\1\2\3\4") {
    entries.insert({{TIFFTAG_IMAGEWIDTH, Short(2)},
                    {TIFFTAG_IMAGELENGTH, Short(2)},
                    {TIFFTAG_BITSPERSAMPLE, Short(8)},
                    {TIFFTAG_STRIPOFFSETS, Short(8)}});
    std::erase_if(entries, [](const auto& entry) { return entry.second.type == 0; });
    ByteWriter out;
    out.Append("II*", 4);
    out.Write<uint32_t>(8 + data.size());
    out.Append(data.data(), data.size());
    out.Write<uint16_t>(entries.size());
    for (const auto& [tag, entry] : entries) {
        out.Write<uint16_t>(tag);
        out.Write<uint16_t>(entry.type);
        out.Write<uint32_t>(entry.count);
        out.Write<uint32_t>(entry.value);
    }
    out.Write<uint32_t>(0);
    return {out.Bytes().begin(), out.Bytes().end()};
}

TEST_P(Tiff, ReadsWhatLibtiffWrites) {
    const std::pair<int, TiffTags> cases[] = {
        {1, {}},
        {1, {{TIFFTAG_FILLORDER, FILLORDER_LSB2MSB}}},
        {1, {{kCompression, COMPRESSION_CCITTRLE}}},
        {1, {{kCompression, COMPRESSION_CCITTFAX3}}},
        {1, {{kCompression, COMPRESSION_CCITTFAX3}, {TIFFTAG_GROUP3OPTIONS, 1}}},
        {1, {{kCompression, COMPRESSION_CCITTFAX3}, {TIFFTAG_GROUP3OPTIONS, 5}}},
        {1, {{kCompression, COMPRESSION_CCITTFAX4}}},
        {1, {{kCompression, COMPRESSION_CCITTFAX4}, {TIFFTAG_FILLORDER, FILLORDER_LSB2MSB}}},
        {1, {{kCompression, COMPRESSION_PACKBITS}, {TIFFTAG_FILLORDER, FILLORDER_LSB2MSB}}},
        {4, {{kCompression, COMPRESSION_PACKBITS}}},
        {8, {{kCompression, COMPRESSION_LZW}, {TIFFTAG_PREDICTOR, 2}}},
        {24, {{kCompression, COMPRESSION_LZW}}},
        {24, {{kCompression, COMPRESSION_LZW}, {TIFFTAG_PREDICTOR, 2}}},
        {24, {{kCompression, COMPRESSION_LZW}, {TIFFTAG_PREDICTOR, 2}, {TIFFTAG_PLANARCONFIG, 2}}},
        {24, {{TIFFTAG_PLANARCONFIG, 2}}}};
    for (auto [bits, tags] : cases) {
        for (const auto& [width, rows, mode] :
             {std::tuple{1, 20, "wl"}, {17, 7, "wb"}, {2551, 7, "wl"}, {6001, -1, "wb"}}) {
            SCOPED_TRACE(testing::PrintToString(std::tuple(bits, tags, width)));
            const Raster page = Raster::Pattern(width, 37, bits);
            const std::string path = NewPath();
            tags[TIFFTAG_ROWSPERSTRIP] = rows;
            WriteWithLibtiff(path, mode, page, tags);
            EXPECT_EQ(ReadBody(path), page);
        }
    }
}

TEST_P(Tiff, LibtiffReadsWhatIsWritten) {
    for (int format = FF_TIFNO; format <= FF_TIFLZW; ++format) {
        const std::string path = NewPath();
        std::vector<Raster> pages;
        for (const int width : {1, 17, 2551, 70001}) pages.push_back(Raster::Pattern(width, 23, 1));
        if (format < FF_TIFHU || format == FF_TIFLZW) {
            pages.insert(pages.end(), {Raster::Pattern(17, 9, 4), Raster::Pattern(33, 9, 8).WithPalette(),
                                       Raster::Pattern(22001, 5, 24)});
        }
        for (const Raster& page : pages) ASSERT_EQ(SaveRaster(path, IMF_FORMAT(format), page, true), TAV_OK);
        EXPECT_EQ(ReadWithLibtiff(path), pages) << format;
        for (size_t page = 0; page < pages.size(); ++page) EXPECT_EQ(LoadRaster(path, page), pages[page]) << format;
    }
}

TEST_P(Tiff, DeliversBlackAndPalettesInOneSense) {
    const Raster bilevel = Raster::Pattern(17, 5, 1);
    const Raster gray = Raster::Pattern(17, 5, 8);
    const Raster indexed = Raster::Pattern(17, 5, 4).WithPalette();
    Raster darkFirst = bilevel, lightFirst = bilevel, darkTwice = bilevel, lightTwice = bilevel;
    darkFirst.palette = {0, 0, 90, 200, 200, 0};
    lightFirst.palette = {200, 200, 0, 0, 0, 90};
    darkTwice.palette = {0, 0, 90, 0, 0, 90};
    lightTwice.palette = {200, 200, 0, 200, 200, 0};
    Raster ink = bilevel;
    std::ranges::fill(ink.pixels, 0xFF);
    ink.ClearSpareBits();
    const Raster paper{17, 5, 1, Bytes(bilevel.pixels.size())};
    const std::tuple<Raster, TiffTags, Raster> cases[] = {
        {bilevel, {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK}}, bilevel.Inverted()},
        {gray, {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE}}, gray.Inverted()},
        {darkFirst, {}, bilevel.Inverted()},
        {lightFirst, {}, bilevel},
        {darkTwice, {}, ink},
        {lightTwice, {}, paper},
        {indexed, {}, indexed},
        {{2, 1, 32, {10, 20, 30, 40, 200, 0, 255, 100}},
         {{TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED}},
         {2, 1, 24, {205, 195, 185, 0, 155, 0}}}};
    for (const auto& [stored, tags, expected] : cases) {
        const std::string path = NewPath();
        WriteWithLibtiff(path, "w", stored, tags);
        EXPECT_EQ(ReadBody(path), expected);
    }
}

TEST_P(Tiff, OnlyTheObjectEngineDropsAlpha) {
    const std::pair<Raster, Raster> cases[] = {{{3, 1, 16, {1, 9, 2, 8, 4, 7}}, {3, 1, 8, {1, 2, 4}}},
                                               {{2, 1, 32, {1, 2, 3, 9, 4, 5, 6, 8}}, {2, 1, 24, {1, 2, 3, 4, 5, 6}}}};
    for (const auto& [stored, expected] : cases) {
        const std::string path = NewPath();
        WriteWithLibtiff(path, "w", stored, {{kCompression, COMPRESSION_LZW}, {TIFFTAG_PREDICTOR, 2}});
        if (IsObjectEngine()) {
            EXPECT_EQ(LoadRaster(path), expected);
        } else {
            EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_UNSUPPORTED);
        }
    }
}

TEST_P(Tiff, JpegPagesAgreeWithLibtiffAndSurvivePacking) {
    const std::string path = NewPath();
    const Raster colour = Raster::Pattern(35, 40, 24);
    if (!IsObjectEngine()) {
        EXPECT_EQ(SaveRaster(path, FF_TIFJPG, colour), TAV_ERR_IMF_CODEC);
        return;
    }
    WriteWithLibtiff(path, "wb", colour, {{kCompression, COMPRESSION_JPEG}, {TIFFTAG_ROWSPERSTRIP, 16}});
    for (const Raster& page : {colour, Raster::Pattern(35, 40, 8), Raster::Pattern(35, 40, 8).WithPalette()}) {
        ASSERT_EQ(SaveRaster(path, FF_TIFJPG, page, true), TAV_OK);
    }
    const std::vector<Raster> pages = ReadWithLibtiff(path);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[3].bits, 24) << "indexes would not survive lossy compression";
    for (int page = 0; page < 4; ++page) EXPECT_EQ(LoadRaster(path, page), pages[page]);
    ASSERT_EQ(ImfPackFile(path.c_str()), TAV_OK);
    EXPECT_EQ(ReadWithLibtiff(path), pages);
}

TEST_P(Tiff, AJpegPageOfInksIsRefusedInTheJpegReadersWords) {
    if (!IsObjectEngine()) GTEST_SKIP() << "JPEG in TIFF is read only by the object engine";
    const std::string path = NewPath();
    WriteWithLibtiff(path, "w", Raster::Pattern(16, 16, 32),
                     {{kCompression, COMPRESSION_JPEG}, {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED}});
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(LastErrorText(), "JPEG of 4 components, such as CMYK, is not read, only gray and colour of 3");
}

TEST_P(Tiff, RefusesWhatItCannotRead) {
    const std::pair<Entries, tagTAVERR> cases[] = {
        {{}, TAV_OK},
        {{{TIFFTAG_STRIPOFFSETS, kAbsent}}, TAV_ERR_IMF_TAG_MISSING},
        {{{TIFFTAG_BITSPERSAMPLE, Short(16)}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{TIFFTAG_BITSPERSAMPLE, Short(2)}}, TAV_ERR_IMG_DEPTH},
        {{{TIFFTAG_BITSPERSAMPLE, {TIFF_SHORT, 2, 0x40004}}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{TIFFTAG_SUBFILETYPE, Short(FILETYPE_MASK)}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{TIFFTAG_PHOTOMETRIC, Short(PHOTOMETRIC_RGB)}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{TIFFTAG_PHOTOMETRIC, Short(PHOTOMETRIC_CIELAB)}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{TIFFTAG_PREDICTOR, Short(3)}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{kCompression, Short(COMPRESSION_LZW)}, {TIFFTAG_PREDICTOR, Short(2)}, {TIFFTAG_BITSPERSAMPLE, Short(4)}},
         TAV_ERR_IMF_UNSUPPORTED},
        {{{kCompression, Short(COMPRESSION_CCITTFAX4)}}, TAV_ERR_IMF_UNSUPPORTED},
        {{{kCompression, Short(COMPRESSION_OJPEG)}}, IsObjectEngine() ? TAV_ERR_IMF_UNSUPPORTED : TAV_ERR_IMF_CODEC},
        {{{kCompression, Short(COMPRESSION_JPEG)}}, IsObjectEngine() ? TAV_ERR_IMF_FORMAT : TAV_ERR_IMF_UNSUPPORTED},
        {{{TIFFTAG_STRIPOFFSETS, {TIFF_SHORT, 2, 0xA0008}}}, TAV_ERR_IMF_FORMAT},
        {{{TIFFTAG_STRIPOFFSETS, {TIFF_LONG, 0x40000000, 8}}}, TAV_ERR_IMF_READ},
        {{{TIFFTAG_COLORMAP, {TIFF_SHORT, 3000, 8}}}, TAV_ERR_IMF_FORMAT},
        {{{TIFFTAG_IMAGEWIDTH, Short(65535)}, {TIFFTAG_IMAGELENGTH, Short(65535)}}, TAV_ERR_IMF_MEMORY}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(LoadResult(FileOf(HandMade(cases[i].first))), cases[i].second) << "case " << i;
    }
    EXPECT_EQ(LoadResult(FileOf(HandMade({})), 1), IsObjectEngine() ? TAV_ERR_IMF_PAGE : TAV_ERR_IMF_FORMAT);
}

TEST_P(Tiff, ARefusalNamesWhatIsNotRead) {
    const struct {
        Entries entries;
        tagTAVERR result;
        const char* cause;
    } cases[] = {{{{TIFFTAG_STRIPOFFSETS, kAbsent}, {TIFFTAG_TILEOFFSETS, Short(8)}, {TIFFTAG_TILEWIDTH, Short(16)}},
                  TAV_ERR_IMF_TAG_MISSING,
                  "the page is stored in tiles, which are not read, only strips"},
                 {{{TIFFTAG_BITSPERSAMPLE, Short(16)}}, TAV_ERR_IMF_UNSUPPORTED, "samples of 16 bits are not read"},
                 {{{TIFFTAG_BITSPERSAMPLE, Short(2)}},
                  TAV_ERR_IMG_DEPTH,
                  "a page of 2 bits to a pixel is not loaded, only one of 1, 4, 8 or 24 bits"},
                 {{{TIFFTAG_BITSPERSAMPLE, {TIFF_SHORT, 2, 0x40004}}},
                  TAV_ERR_IMF_UNSUPPORTED,
                  IsObjectEngine() ? "2 samples to a pixel are read only at 8 bits each, not at 4 bits"
                                   : "2 samples to a pixel are not read"},
                 {{{TIFFTAG_PHOTOMETRIC, Short(PHOTOMETRIC_CIELAB)}},
                  TAV_ERR_IMF_UNSUPPORTED,
                  "CIE L*a*b* (photometric interpretation 8) is not read with one sample of 8 bits to a pixel"},
                 {{{TIFFTAG_IMAGEWIDTH, Short(65535)}, {TIFFTAG_IMAGELENGTH, Short(65535)}},
                  TAV_ERR_IMF_MEMORY,
                  "the page of 65535 x 65535 pixels at 8 bits would take 4095 MB, beyond the limit of 2 GB for a page"},
                 {{{TIFFTAG_IMAGEWIDTH, {TIFF_LONG, 1, UINT32_MAX}}},
                  TAV_ERR_IMF_MEMORY,
                  "the page of 4294967295 x 2 pixels is wider than the limit of 1048576 pixels"}};
    for (const auto& [entries, result, cause] : cases) {
        const std::string path = FileOf(HandMade(entries));
        EXPECT_EQ(LoadResult(path), result) << cause;
        EXPECT_EQ(LastErrorText(), cause);
    }
}

std::string DeflateRefusal(bool objectEngine) {
    if (!objectEngine) return "Deflate compression 8 is not read";
    return "a TIFF page of Deflate compression 8 is read only by the XIF module mrcr3_1s.dll, which is not installed";
}

TEST_P(Tiff, AFailedPageIsNamedWithItsFileAndItsCause) {
    const std::string path = NewPath();
    WriteWithLibtiff(path, "w", Raster::Pattern(8, 8, 8), {});
    WriteWithLibtiff(path, "a", Raster::Pattern(8, 8, 8), {{kCompression, COMPRESSION_ADOBE_DEFLATE}});
    ASSERT_EQ(TavSetImgFileName(path.c_str()), TAV_OK);
    ASSERT_EQ(TavSetImgFilePage(1), TAV_OK);
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoad(&image), TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_EQ(LastErrorText(), path + ", page 2 of 2: " + DeflateRefusal(IsObjectEngine()));
    TakeRaster(image);
}

// The object engine takes a file whose first page has such a compression for XIF, whose module is not installed here.
TEST_P(Tiff, ADeflatePageIsRefusedAlikeWhereverItStands) {
    const std::string path = NewPath();
    for (const char* mode : {"w", "a"}) {
        WriteWithLibtiff(path, mode, Raster::Pattern(8, 8, 8), {{kCompression, COMPRESSION_ADOBE_DEFLATE}});
    }
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(LoadResult(path, page), TAV_ERR_IMF_UNSUPPORTED) << page;
        EXPECT_EQ(LastErrorText(), DeflateRefusal(IsObjectEngine())) << page;
    }
}

TEST_P(Tiff, AFileCutBeforeItsDirectoryIsSaidToBeCut) {
    // The directory follows the strips, as most writers lay it out.
    const std::string saved = NewPath();
    WriteWithLibtiff(saved, "w", Raster::Pattern(64, 64, 8), {});
    const std::string whole = ReadFileText(saved);
    const std::string path = FileOf(whole.substr(0, whole.size() / 2));
    const std::string cause = "the directory of page 1 cannot be read, as in a file that is cut short";
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(), cause);
    ASSERT_EQ(TavSetImgFileName(path.c_str()), TAV_OK);
    EXPECT_EQ(ImfLoad(&image), TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(), path + ": " + cause);
    EXPECT_EQ(image, nullptr);

    // Cut inside the directory, after its count of entries.
    const std::string hand = HandMade({});
    EXPECT_EQ(LoadResult(FileOf(hand.substr(0, hand.size() - 10))), TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(), cause);
}

TEST_P(Tiff, DamagedDataAreReported) {
    const std::string path = FileOf(HandMade({{TIFFTAG_BITSPERSAMPLE, kAbsent}, {kCompression, Short(4)}}, "\x66\x66"));
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMF_CODEC);
    const Raster white{2, 2, 1, {0, 0}};
    EXPECT_EQ(TakeRaster(image), IsObjectEngine() ? white : Raster{});
}

TEST_P(Tiff, ABrokenChainEndsTheCountAndTheAppend) {
    std::string looping = HandMade({});
    looping[looping.size() - 4] = looping[4];
    for (const std::string& content : {looping, looping.substr(0, looping.size() - 2)}) {
        const std::string path = FileOf(content);
        int count = 0;
        EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_IMF_PAGE_CHAIN);
        EXPECT_EQ(SaveRaster(path, FF_TIFNO, Raster::Pattern(8, 8, 1), true), TAV_ERR_IMF_READ);
        EXPECT_EQ(ReadFileText(path), content);
    }
}

/// The positions of the links to the pages of a little-endian file, and of the link after the last page.
std::vector<size_t> LinkPositions(const std::string& file) {
    std::vector<size_t> links = {4};
    for (uint32_t offset; (offset = LoadLittle<uint32_t>(&file[links.back()])) != 0;) {
        links.push_back(offset + 2 + 12 * LoadLittle<uint16_t>(&file[offset]));
    }
    return links;
}

std::string Linked(std::string file, size_t link, uint32_t target) {
    for (int byte = 0; byte < 4; ++byte) file[link + byte] = static_cast<char>(target >> 8 * byte);
    return file;
}

/// Three pages of one size that tell apart.
std::array<Raster, 3> ThreePages() {
    return {Raster::Pattern(24, 8, 1, 1), Raster::Pattern(24, 8, 1, 2), Raster::Pattern(24, 8, 1, 3)};
}

/// The bytes of an uncompressed TIFF file of the pages, saved one after another at `path`.
std::string SavedPages(const std::string& path, std::span<const Raster> pages) {
    for (const Raster& page : pages) EXPECT_EQ(SaveRaster(path, FF_TIFNO, page, &page != pages.data()), TAV_OK);
    return ReadFileText(path);
}

// Three pages whose last link leads back to the second: the two before the loop are read, and then the answer names
// the loop, also where the file changes between the calls without changing its size.
TEST_P(Tiff, PagesBeforeALoopInTheChainAreRead) {
    const std::array pages = ThreePages();
    const std::string whole = SavedPages(NewPath(), pages);
    const std::vector<size_t> links = LinkPositions(whole);
    ASSERT_EQ(links.size(), 4u);
    const std::string path = FileOf(whole);
    int count = 0;
    ASSERT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
    EXPECT_EQ(count, 3);

    WriteFileText(path, Linked(whole, links[3], LoadLittle<uint32_t>(&whole[links[1]])));
    const std::string cause = "the link after page 3 leads back to page 2: the pages go round in a loop";
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_IMF_PAGE_CHAIN);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(LastErrorText(), cause);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(LoadRaster(path, page), pages[page]);
        EXPECT_EQ(LastErrorText(), "");
    }
    EXPECT_EQ(LoadResult(path, 3), TAV_ERR_IMF_PAGE_CHAIN);
    EXPECT_EQ(LastErrorText(), cause);

    // A client that follows the file's pages gets the three, and then the loop.
    ASSERT_EQ(TavSetImgFileName(path.c_str()), TAV_OK);
    for (int page = 0; page < 3; ++page) {
        HIMG image = nullptr;
        EXPECT_EQ(ImfLoad(&image), TAV_OK);
        EXPECT_EQ(TakeRaster(image), pages[page]);
    }
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoad(&image), TAV_ERR_IMF_PAGE_CHAIN);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(LastErrorText(), path + ": " + cause);

    WriteFileText(path, Linked(whole, links[2], 0));
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
    EXPECT_EQ(count, 2);

    // The loop mended in place, and the file given back its time of change, as a copy that keeps times does.
    WriteFileText(path, Linked(whole, links[3], LoadLittle<uint32_t>(&whole[links[1]])));
    ASSERT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_IMF_PAGE_CHAIN);
    const std::filesystem::file_time_type looped = std::filesystem::last_write_time(path);
    WriteFileText(path, whole);
    std::filesystem::last_write_time(path, looped);
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
    EXPECT_EQ(count, 3);
}

/// Writes `bytes` at `offset` in place and sets the modification time back, as a copy that keeps times does.
void RewriteKeepingTimes(const std::string& path, size_t offset, std::string_view bytes) {
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(::pwrite(descriptor, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(descriptor);
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The chain of a file that has stood for a while is kept from one call to the next, and still a write in place that
// keeps the size and sets the modification time back, as a copy that keeps times does, is seen at the next call.
TEST_P(Tiff, AKeptChainFollowsAFileRewrittenInPlace) {
    if (!IsObjectEngine()) GTEST_SKIP() << "the engines share the chain";
    const std::array pages = ThreePages();
    const std::string whole = SavedPages(NewPath(), pages);
    const std::vector<size_t> links = LinkPositions(whole);
    const std::string path = FileOf(whole);
    WaitUntilSettled(path);

    const auto expectPages = [&](std::span<const Raster> expected) {
        int count = 0;
        EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
        EXPECT_EQ(count, static_cast<int>(expected.size()));
        for (size_t page = 0; page < expected.size(); ++page) EXPECT_EQ(LoadRaster(path, page), expected[page]);
        EXPECT_EQ(LoadResult(path, expected.size()), TAV_ERR_IMF_PAGE);
    };
    expectPages(pages);
    expectPages(pages);

    // The second page leaves the chain: the first links to the third.
    RewriteKeepingTimes(path, links[1], std::string_view(&whole[links[2]], 4));
    expectPages(std::array{pages[0], pages[2]});
}

// After the first write through a shared mapping, those that follow it leave the change time as it was, and so the
// stamp. A chain kept for the file is still held against the bytes that it rests on: here the file is written over
// with one of a single page, as long as it.
TEST_P(Tiff, AKeptChainFollowsAFileWrittenThroughASharedMapping) {
    if (!IsObjectEngine()) GTEST_SKIP() << "the engines share the chain";
    const std::array pages = ThreePages();
    const std::string whole = SavedPages(NewPath(), pages);
    std::string single = SavedPages(NewPath(), std::array{pages[2]});
    ASSERT_LT(single.size(), whole.size());
    single.resize(whole.size());
    const std::string path = FileOf(whole);

    const int descriptor = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(descriptor, 0);
    void* const mapping = mmap(nullptr, whole.size(), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
    ASSERT_NE(mapping, MAP_FAILED);
    char* const bytes = static_cast<char*>(mapping);
    std::memcpy(bytes, whole.data(), whole.size());  // the first writes, which move the change time
    WaitUntilSettled(path);
    EXPECT_EQ(CountPages(path), 3);
    EXPECT_EQ(LoadRaster(path, 1), pages[1]);

    std::memcpy(bytes, single.data(), single.size());
    EXPECT_EQ(CountPages(path), 1);
    EXPECT_EQ(LoadRaster(path, 0), pages[2]);
    EXPECT_EQ(LoadResult(path, 1), TAV_ERR_IMF_PAGE);
    munmap(mapping, whole.size());
}

// A kept chain is that of the file which the handle reads. Here another file of the same size, whose chain is known,
// takes the name of an open file; the open file still has its own pages.
TEST_P(Tiff, AKeptChainIsThatOfTheOpenFile) {
    if (!IsObjectEngine()) GTEST_SKIP() << "the engines share the chain";
    const std::array pages = ThreePages();
    const std::string whole = SavedPages(NewPath(), pages);
    const std::string path = FileOf(whole);
    // The same bytes, with the second page left out of the chain: the first links to the third.
    const std::vector<size_t> links = LinkPositions(whole);
    const std::string other = FileOf(Linked(whole, links[1], LoadLittle<uint32_t>(&whole[links[2]])));

    HIMF first = nullptr;
    ASSERT_EQ(ImfStart(path.c_str(), IMF_READ, &first, IMF_TYPE_DETECT), TAV_OK);
    ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
    WaitUntilSettled(path);
    int count = 0;
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
    EXPECT_EQ(count, 2);

    tagIMAGE header;
    EXPECT_EQ(ImfLoadHeader(first, 2, &header), TAV_OK);
    ImfEnd(first);
}

/// A chain of directories without entries, each linking to another, to the end, past the end of the file or to where
/// its count would be cut.
std::string RandomChain(std::mt19937& random) {
    constexpr uint32_t kDirectories = 6, kFirst = 8, kDirectoryBytes = 6;
    const uint32_t size = kFirst + kDirectories * kDirectoryBytes;
    const auto anyLink = [&] {
        const uint32_t kinds[] = {0, 0, size + 10, size - 1, 2};
        const uint32_t pick = random() % (kDirectories + std::size(kinds));
        return pick < kDirectories ? kFirst + pick * kDirectoryBytes : kinds[pick - kDirectories];
    };
    ByteWriter out;
    out.Append("II*\0", 4);
    out.Write<uint32_t>(random() % 4 ? kFirst : anyLink());
    for (uint32_t directory = 0; directory < kDirectories; ++directory) {
        out.Write<uint16_t>(0);
        out.Write<uint32_t>(random() % 3 ? kFirst + (directory + 1) % kDirectories * kDirectoryBytes : anyLink());
    }
    return std::string(out.Bytes().begin(), out.Bytes().end());
}

enum class WithTexts { kNo, kYes };

/// What a file answers for its page count and for pages `firstPage` to 7, with the error texts, its name aside, or not.
std::vector<std::string> ChainAnswers(const std::string& path, int firstPage, WithTexts withTexts) {
    std::vector<std::string> all;
    int count = -1;
    all.push_back(std::to_string(ImfGetPageCount(path.c_str(), &count)) + " " + std::to_string(count));
    for (int page = firstPage; page <= 7; ++page) {
        std::string answer = std::to_string(LoadResult(path, page));
        if (withTexts == WithTexts::kYes) {
            std::string text = LastErrorText();
            if (const size_t name = text.find(path); name != std::string::npos) text.erase(name, path.size());
            answer += " " + text;
        }
        all.push_back(answer);
    }
    return all;
}

// The chain kept between calls answers as a walk from the header does, for every page and after a rewrite in place.
TEST_P(Tiff, AKeptChainAnswersAsAWalkFromTheHeader) {
    std::mt19937 random(34);
    const auto answers = [](const std::string& path) { return ChainAnswers(path, -1, WithTexts::kYes); };
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) paths.push_back(FileOf(RandomChain(random)));
    std::vector<std::vector<std::string>> fresh;
    for (const std::string& path : paths) fresh.push_back(answers(path));
    WaitUntilSettled(paths.back());

    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers(paths[i]), fresh[i]);
        EXPECT_EQ(answers(paths[i]), fresh[i]);
        // Another chain of the same size, written in place with the old modification time, answers as a new file.
        const std::string other = RandomChain(random);
        RewriteKeepingTimes(paths[i], 0, other);
        EXPECT_EQ(answers(paths[i]), answers(FileOf(other)));
    }
}

/// Where a client keeps the bytes of a file: `put` gives them to it, in place of what it held before, and answers the
/// path to read them by.
struct Keeper {
    const char* name;
    std::function<std::string(const std::string& bytes)> put;
};

// On every road to a file's bytes, the chain kept between calls answers as a walk from the header does, also after the
// bytes are changed in place between two calls, as a client may do with its own memory, and right after they were
// walked.
TEST_P(Tiff, AKeptChainAnswersAsAWalkFromTheHeaderOnEveryRoad) {
    std::mt19937 random(40);
    const auto answers = [](const std::string& path) { return ChainAnswers(path, 0, WithTexts::kNo); };
    // A file just written is walked afresh.
    const auto walked = [&](const std::string& bytes) { return answers(FileOf(bytes)); };

    std::string ownName = "*chain";
    int ownRewrites = 0;
    const auto own = [&](const std::string& bytes) {
        HTAVFILE file = 0;
        UINT count = 0;
        void* memory = nullptr;
        if (ownRewrites++ % 2 == 0 || TavGetMemFilePtr(ownName.c_str(), &memory, nullptr) != TAV_OK) {
            EXPECT_EQ(TavOpen(ownName.c_str(), TAV_OPEN_WRITE, &file), TAV_OK);
            EXPECT_EQ(TavWrite(file, bytes.data(), bytes.size(), &count), TAV_OK);
            TavClose(file);
        } else {
            // The address that the library hands out is written through, as the client may.
            std::ranges::copy(bytes, static_cast<char*>(memory));
        }
        return ownName;
    };
    std::string sized, unsized(4096, '\0');
    const auto lentWithSize = [&](const std::string& bytes) {
        sized.resize(bytes.size());
        std::ranges::copy(bytes, sized.begin());
        return "*" + std::to_string(reinterpret_cast<uintptr_t>(sized.data())) + "," + std::to_string(sized.size());
    };
    // Without its size a block is read as far as a read asks, so it ends in zeros that no link reaches beyond.
    const auto lentWithoutSize = [&](const std::string& bytes) {
        std::ranges::fill(std::ranges::copy(bytes, unsized.begin()).out, unsized.end(), '\0');
        return "*" + std::to_string(reinterpret_cast<uintptr_t>(unsized.data()));
    };
    const Keeper inMemory[] = {{"the library's own memory file", own},
                               {"a block lent with its size", lentWithSize},
                               {"a block lent without its size", lentWithoutSize}};
    for (const auto& [name, put] : inMemory) {
        SCOPED_TRACE(name);
        for (int round = 0; round < 30; ++round) {
            const std::string chain = RandomChain(random);
            const std::string path = put(chain);
            const std::vector<std::string> fresh = walked(path == lentWithoutSize(chain) ? unsized : chain);
            EXPECT_EQ(answers(path), fresh) << round;
            EXPECT_EQ(answers(path), fresh) << round;
        }
    }

    // A view that the file-manager module opens on a memory file of the library's.
    for (int round = 0; round < 30; ++round) {
        const std::string chain = RandomChain(random);
        own(chain);
        HTAVFILE file = 0, view = 0;
        ASSERT_EQ(TavOpen(ownName.c_str(), TAV_OPEN_READ, &file), TAV_OK);
        ASSERT_EQ(TavOpenAtOffset(file, 0, &view), TAV_OK);
        HIMG image = nullptr;
        EXPECT_EQ(ImfLoadEx(view, &image), LoadResult(FileOf(chain), 0)) << round;
        TakeRaster(image);
        TavClose(view);
        TavClose(file);
    }
    TavRemove(ownName.c_str());

    // Files on disk are kept once they have settled, and a write in place that keeps their times shows at once.
    const std::string compound = NewPath();
    const auto streamOf = [&](int number) { return compound + "|page" + std::to_string(number); };
    std::vector<std::string> chains, plain;
    for (int number = 0; number < 20; ++number) {
        chains.push_back(RandomChain(random));
        plain.push_back(FileOf(chains.back()));
        CFMStream stream;
        uint32_t written = 0;
        ASSERT_EQ(stream.Open(streamOf(number).c_str(), FM_CREATE | FM_READWRITE | (number == 0 ? uint32_t{FM_CREATEPATH} : 0)), FM_OK);
        ASSERT_EQ(stream.Write(chains.back().data(), chains.back().size(), written), FM_OK);
        ASSERT_EQ(stream.Close(), FM_OK);
    }
    WaitUntilSettled(compound);
    for (int number = 0; number < 20; ++number) {
        SCOPED_TRACE(number);
        const std::vector<std::string> fresh = walked(chains[number]);
        EXPECT_EQ(answers(plain[number]), fresh);
        EXPECT_EQ(answers(plain[number]), fresh);
        EXPECT_EQ(answers(streamOf(number)), fresh);
        EXPECT_EQ(answers(streamOf(number)), fresh);
        const std::string other = RandomChain(random);
        RewriteKeepingTimes(plain[number], 0, other);
        EXPECT_EQ(answers(plain[number]), walked(other));
    }
}

/// The bytes that a walk from the header reads of a little-endian file, as [first, end) in their order: the header, the
/// link to the first page, and then each page's count of entries and the link after it, up to a link of 0, one that
/// leads back into the chain, or one that cannot be followed.
std::vector<std::pair<size_t, size_t>> WalkedBytes(const std::string& file) {
    const auto fits = [&](size_t first, size_t size) { return first + size <= file.size(); };
    std::vector<std::pair<size_t, size_t>> read = {{0, 4}};
    std::set<uint32_t> pages;
    for (size_t link = 4; fits(link, 4);) {
        read.emplace_back(link, link + 4);
        const uint32_t directory = LoadLittle<uint32_t>(&file[link]);
        if (directory == 0 || !pages.insert(directory).second || !fits(directory, 2)) break;
        read.emplace_back(directory, directory + 2);
        link = directory + 2 + 12 * LoadLittle<uint16_t>(&file[directory]);
    }
    return read;
}

// A file on disk written through a shared mapping keeps its stamp, and a chain kept for it answers as a walk from the
// header does whenever the write changes the header, the first page's link, count of entries or next link, or what the
// walk read last, where the chain ends: other chains written over it, a link or a count changed. A change between them
// alone is not seen, and what it costs is counted. So is every other way of writing a file: in place, by truncation,
// by growth and by a rename with the times of the one before, once the change has settled.
TEST_P(Tiff, AKeptChainOfAFileWrittenOverAnswersAsAWalkFromTheHeader) {
    if (!IsObjectEngine()) GTEST_SKIP() << "the engines share the chain";
    std::mt19937 random(45);
    const auto answers = [](const std::string& path) { return ChainAnswers(path, 0, WithTexts::kNo); };
    const auto walked = [&](const std::string& bytes) { return answers(FileOf(bytes)); };
    constexpr size_t kMapped = 240;
    struct Mapped {
        std::string path;
        std::string bytes;
        char* mapping;
    };
    std::vector<Mapped> mapped;
    for (size_t i = 0; i < kMapped; ++i) {
        const std::string bytes = RandomChain(random);
        const std::string path = FileOf(std::string(bytes.size(), '\0'));
        const int descriptor = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(descriptor, 0);
        void* const mapping = mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        ::close(descriptor);
        ASSERT_NE(mapping, MAP_FAILED);
        std::ranges::copy(bytes, static_cast<char*>(mapping));  // the first write, which moves the change time
        mapped.push_back({path, bytes, static_cast<char*>(mapping)});
    }
    using Rewrite = std::function<std::string(const std::string& path, const std::string& bytes)>;
    const Rewrite inPlace = [&](const std::string& path, const std::string&) {
        const std::string other = RandomChain(random);
        RewriteKeepingTimes(path, 0, other);
        return other;
    };
    const Rewrite truncated = [&](const std::string& path, const std::string& bytes) {
        const size_t size = random() % bytes.size();
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return bytes.substr(0, size);
    };
    const Rewrite grown = [&](const std::string& path, const std::string& bytes) {
        const std::string longer = bytes + RandomChain(random);
        WriteFileText(path, longer);
        return longer;
    };
    const Rewrite renamed = [&](const std::string& path, const std::string&) {
        const std::string other = RandomChain(random);
        const std::string replacement = FileOf(other);
        std::filesystem::last_write_time(replacement, std::filesystem::last_write_time(path));
        EXPECT_EQ(::rename(replacement.c_str(), path.c_str()), 0);
        return other;
    };
    struct Rewritten {
        const char* how;
        const Rewrite& rewrite;
        std::string path;
        std::string bytes;
    };
    std::vector<Rewritten> rewritten;
    for (const auto& [how, rewrite] : {std::pair<const char*, const Rewrite&>("in place", inPlace),
                                       {"truncated", truncated},
                                       {"grown", grown},
                                       {"renamed", renamed}}) {
        for (int i = 0; i < 10; ++i) rewritten.push_back({how, rewrite, FileOf(RandomChain(random)), ""});
    }
    WaitUntilSettled(mapped.back().path);

    int seen = 0, unseen = 0, unseenAndWrong = 0;
    for (auto& [path, bytes, mapping] : mapped) {
        SCOPED_TRACE(&path - &mapped.front().path);
        EXPECT_EQ(answers(path), walked(bytes));
        std::string next = RandomChain(random);
        if (const int kind = random() % 3; kind == 1) {
            const size_t link = random() % 7 == 0 ? 4 : 10 + 6 * (random() % 6);
            next = std::string(bytes).replace(link, 4, next, link, 4);
        } else if (kind == 2) {
            next = bytes;
            next[8 + 6 * (random() % 6)] = static_cast<char>(random() % 3);
        }
        std::ranges::copy(next, mapping);
        const std::vector<std::pair<size_t, size_t>> read = WalkedBytes(bytes);
        const auto changed = [&](const std::pair<size_t, size_t>& piece) {
            return bytes.compare(piece.first, piece.second - piece.first, next, piece.first,
                                 piece.second - piece.first) != 0;
        };
        const size_t ofTheFirstPage = std::min<size_t>(4, read.size()), atTheEnd = std::min<size_t>(3, read.size());
        const bool held = std::any_of(read.begin(), read.begin() + ofTheFirstPage, changed) ||
                          std::any_of(read.end() - atTheEnd, read.end(), changed);
        const std::vector<std::string> fresh = walked(next);
        if (held) {
            ++seen;
            EXPECT_EQ(answers(path), fresh) << "the pages before: " << testing::PrintToString(WalkedBytes(bytes));
        } else {
            ++unseen;
            unseenAndWrong += answers(path) != fresh;
        }
        munmap(mapping, bytes.size());
    }
    EXPECT_GT(seen, static_cast<int>(kMapped) / 4);
    RecordProperty("unseen mapped writes", unseen);
    RecordProperty("unseen mapped writes that change an answer", unseenAndWrong);

    for (auto& [how, rewrite, path, bytes] : rewritten) {
        answers(path);
        bytes = rewrite(path, ReadFileText(path));
    }
    WaitUntilSettled(rewritten.back().path);
    for (const auto& [how, rewrite, path, bytes] : rewritten) {
        SCOPED_TRACE(how);
        EXPECT_EQ(answers(path), walked(bytes));
    }
}

/// The read calls that this process has made so far; -1 where the system does not count them.
int64_t ReadCallsSoFar() {
    std::ifstream counts("/proc/self/io");
    std::string name;
    for (int64_t value; counts >> name >> value;) {
        if (name == "syscr:") return value;
    }
    return -1;
}

/// A file of blank bilevel pages of 8 x 8 pixels, each strip before its directory.
std::string BlankPages(int count) {
    constexpr uint32_t kHeader = 8, kStrip = 8, kEntries = 8, kDirectory = 2 + kEntries * 12 + 4;
    ByteWriter out;
    out.Append("II*\0", 4);
    out.Write<uint32_t>(kHeader + kStrip);
    for (int page = 0; page < count; ++page) {
        const uint32_t strip = kHeader + page * (kStrip + kDirectory);
        out.Pad(kStrip);
        out.Write<uint16_t>(kEntries);
        const std::pair<uint16_t, uint32_t> entries[kEntries] = {
            {TIFFTAG_IMAGEWIDTH, 8},         {TIFFTAG_IMAGELENGTH, 8},    {TIFFTAG_BITSPERSAMPLE, 1},
            {TIFFTAG_COMPRESSION, 1},        {TIFFTAG_PHOTOMETRIC, 0},    {TIFFTAG_STRIPOFFSETS, strip},
            {TIFFTAG_ROWSPERSTRIP, 8},       {TIFFTAG_STRIPBYTECOUNTS, kStrip}};
        for (const auto& [tag, value] : entries) {
            out.Write<uint16_t>(tag);
            out.Write<uint16_t>(TIFF_LONG);
            out.Write<uint32_t>(1);
            out.Write<uint32_t>(value);
        }
        out.Write<uint32_t>(page + 1 < count ? strip + kStrip + kDirectory + kStrip : 0);
    }
    return {out.Bytes().begin(), out.Bytes().end()};
}

// Every road by which a client reads the pages of a file one call after another, as tavocr does, reads the file in
// proportion to its pages, and not to their square: the chain of a file is not walked again for each page, also
// where the file-manager module serves it. Read calls are counted, not time.
TEST_P(Tiff, PagesReadOneCallAfterAnotherCostReadsInProportionToThem) {
    if (ReadCallsSoFar() < 0) GTEST_SKIP() << "the system does not count read calls";
    HDYNMODULE module = 0;
    ASSERT_EQ(TavGetModuleHandle("qvfman.dll", &module), TAV_OK) << "the file-manager module serves the files";
    using Road = std::function<void(const std::string& path, int pages)>;
    const auto loadAll = [](const std::string& path, int pages) {
        ASSERT_EQ(TavSetImgFileName(path.c_str()), TAV_OK);
        ASSERT_EQ(TavSetImgFilePage(0), TAV_OK);
        for (int page = 0; page < pages; ++page) {
            HIMG image = nullptr;
            ASSERT_EQ(ImfLoad(&image), TAV_OK) << page;
            TakeRaster(image);
        }
        int next = 0;
        TavGetImgFilePage(&next);
        EXPECT_EQ(next, -1);
    };
    const auto eachPage = [](const std::string& path, int pages) {
        ASSERT_EQ(CountPages(path), pages);
        for (int page = 0; page < pages; ++page) ASSERT_EQ(LoadResult(path, page), TAV_OK) << page;
    };
    const auto headers = [](const std::string& path, int pages) {
        HIMF file = nullptr;
        ASSERT_EQ(ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT), TAV_OK);
        tagIMAGE header;
        for (int page = 0; page < pages; ++page) EXPECT_EQ(ImfLoadHeader(file, page, &header), TAV_OK) << page;
        ImfEnd(file);
    };
    const auto onADescriptor = [](const std::string& path, int pages) {
        const int descriptor = ::open(path.c_str(), O_RDONLY);
        HIMG image = nullptr;
        for (int page = 0; page < pages; ++page) {
            ASSERT_EQ(ImfLoadPageH(descriptor, page, &image), TAV_OK) << page;
            TakeRaster(image);
        }
        ::close(descriptor);
    };
    const std::pair<const char*, Road> roads[] = {{"ImfLoad", loadAll},
                                                  {"ImfLoadPage", eachPage},
                                                  {"ImfLoadHeader", headers},
                                                  {"ImfLoadPageH", onADescriptor},
                                                  {"ImfLoadPage of a stream in a compound file", eachPage}};
    constexpr int kFew = 50, kMany = 400;
    std::map<std::string, std::pair<std::string, std::string>> files;
    for (const auto& [name, road] : roads) files[name] = {FileOf(BlankPages(kFew)), FileOf(BlankPages(kMany))};
    const std::string compound = NewPath();
    auto& [few, many] = files[std::get<0>(roads[4])];
    for (std::string* file : {&few, &many}) {
        const std::string bytes = ReadFileText(*file);
        *file = compound + "|" + std::to_string(bytes.size());
        CFMStream stream;
        uint32_t written = 0;
        ASSERT_EQ(stream.Open(file->c_str(), FM_CREATE | FM_READWRITE | (file == &few ? uint32_t{FM_CREATEPATH} : 0)), FM_OK);
        ASSERT_EQ(stream.Write(bytes.data(), bytes.size(), written), FM_OK);
        ASSERT_EQ(stream.Close(), FM_OK);
    }
    WaitUntilSettled(compound);

    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        ImfSetImfMode(IsObjectEngine());
        const auto readsPerPage = [&](const std::string& path, int pages) {
            const int64_t before = ReadCallsSoFar();
            road(path, pages);
            return static_cast<double>(ReadCallsSoFar() - before) / pages;
        };
        const double few = readsPerPage(files[name].first, kFew);
        const double many = readsPerPage(files[name].second, kMany);
        // A walk for each page would read eight times as much for each of eight times as many pages.
        EXPECT_LT(many, 2 * few) << few << " reads for each of " << kFew << " pages, " << many << " for each of "
                                 << kMany;
    }
}

// The chain kept for a file in memory follows it: one of the library's own, rewritten in place, and a block that the
// client lends and changes between calls.
TEST_P(Tiff, AKeptChainOfAFileInMemoryFollowsIt) {
    const std::array pages = ThreePages();
    const std::string whole = SavedPages(NewPath(), pages);
    const std::vector<size_t> links = LinkPositions(whole);
    // The second page leaves the chain: the first links to the third.
    const std::string_view toTheThird(&whole[links[2]], 4);
    const auto expectPages = [&](const std::string& path, std::span<const Raster> expected) {
        EXPECT_EQ(CountPages(path), static_cast<int>(expected.size()));
        for (size_t page = 0; page < expected.size(); ++page) EXPECT_EQ(LoadRaster(path, page), expected[page]);
        // The single-file engine answers that a page is missing from the file as a damage.
        EXPECT_EQ(LoadResult(path, expected.size()), IsObjectEngine() ? TAV_ERR_IMF_PAGE : TAV_ERR_IMF_FORMAT);
    };

    const std::string own = "*three pages";
    HTAVFILE file = 0;
    UINT count = 0;
    ASSERT_EQ(TavOpen(own.c_str(), TAV_OPEN_WRITE, &file), TAV_OK);
    ASSERT_EQ(TavWrite(file, whole.data(), whole.size(), &count), TAV_OK);
    ASSERT_EQ(TavClose(file), TAV_OK);
    expectPages(own, pages);
    expectPages(own, pages);
    ASSERT_EQ(TavOpen(own.c_str(), TAV_OPEN_UPDATE, &file), TAV_OK);
    ASSERT_EQ(TavSeek(file, links[1], TAV_SEEK_START), TAV_OK);
    ASSERT_EQ(TavWrite(file, toTheThird.data(), toTheThird.size(), &count), TAV_OK);
    ASSERT_EQ(TavClose(file), TAV_OK);
    expectPages(own, std::array{pages[0], pages[2]});
    TavRemove(own.c_str());

    std::string block = whole;
    const std::string lent = "*" + std::to_string(reinterpret_cast<uintptr_t>(block.data())) + "," +
                             std::to_string(block.size());
    expectPages(lent, pages);
    expectPages(lent, pages);
    block.replace(links[1], 4, toTheThird);
    expectPages(lent, std::array{pages[0], pages[2]});
}

// A block lent without its size has no end that the library knows, so its pages are read as far as their directories
// and strips say, and a strip that does not say how long it is cannot be read.
TEST_P(Tiff, PagesOfABlockLentWithoutItsSizeAreReadAsFarAsTheySay) {
    const std::array pages = ThreePages();
    for (const IMF_FORMAT format : {FF_TIFNO, FF_TIFPB, FF_TIFG4, FF_TIFLZW}) {
        SCOPED_TRACE(format);
        const std::string path = NewPath();
        for (const Raster& page : pages) ASSERT_EQ(SaveRaster(path, format, page, &page != pages.data()), TAV_OK);
        const BlockBeforeAGap block(ReadFileText(path));
        EXPECT_EQ(CountPages(block.Path()), 3);
        for (size_t page = 0; page < pages.size(); ++page) EXPECT_EQ(LoadRaster(block.Path(), page), pages[page]);
    }
    if (IsObjectEngine()) {
        const std::string jpeg = NewPath();
        ASSERT_EQ(SaveRaster(jpeg, FF_TIFJPG, Raster::Pattern(40, 30, 8)), TAV_OK);
        EXPECT_EQ(LoadRaster(BlockBeforeAGap(ReadFileText(jpeg)).Path()), LoadRaster(jpeg));
    }

    // Every file is read as far as the head that tells its format.
    constexpr size_t kProbedBytes = 300;
    const auto padded = [](std::string bytes) { return bytes.append(kProbedBytes - bytes.size(), '\0'); };
    const BlockBeforeAGap uncounted(padded(HandMade({})));
    EXPECT_EQ(LoadResult(uncounted.Path()), TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(), "the strip at byte 8 does not say how long it is, and the file was lent without its size");
    const BlockBeforeAGap counted(padded(HandMade({{TIFFTAG_STRIPBYTECOUNTS, Short(4)}})));
    EXPECT_EQ(LoadResult(counted.Path()), TAV_OK);
}

TEST_P(Tiff, ConvertsTheResolution) {
    const std::string ratios("\xE9\0\0\0\2\0\0\0\1\0\0\0\0\0\0\0", 16);  // 233 / 2 and 1 / 0
    for (const auto& [unit, dpi] : {std::pair{RESUNIT_INCH, 117}, {RESUNIT_CENTIMETER, 296}, {RESUNIT_NONE, 300}}) {
        const std::string path = FileOf(HandMade({{TIFFTAG_XRESOLUTION, {TIFF_RATIONAL, 1, 8}},
                                                  {TIFFTAG_YRESOLUTION, {TIFF_RATIONAL, 1, 16}},
                                                  {TIFFTAG_RESOLUTIONUNIT, Short(unit)}},
                                                 ratios));
        IMG_INFO info;
        IMF_FORMAT format;
        ASSERT_EQ(ImfGetPageInfo(path.c_str(), 0, &info, &format), TAV_OK);
        EXPECT_EQ(std::pair(info.DPI.cx, info.DPI.cy), std::pair(dpi, 300));
    }
}

/// The four bytes of the value field of the first page's description entry, and the bytes that its count covers
/// wherever they lie. The file is in Intel order, as the writers save it.
std::pair<std::string, std::string> DescriptionEntry(const std::string& file) {
    const auto at = [&](size_t offset) { return file.data() + offset; };
    const uint32_t directory = LoadLittle<uint32_t>(at(4));
    const uint16_t count = LoadLittle<uint16_t>(at(directory));
    for (uint32_t index = 0; index < count; ++index) {
        const size_t entry = directory + 2 + 12 * index;
        if (LoadLittle<uint16_t>(at(entry)) != TIFFTAG_IMAGEDESCRIPTION) continue;
        const uint32_t length = LoadLittle<uint32_t>(at(entry + 4));
        const std::string field = file.substr(entry + 8, 4);
        const size_t start = length <= 4 ? entry + 8 : LoadLittle<uint32_t>(at(entry + 8));
        return {field, file.substr(start, length)};
    }
    return {};
}

TEST_P(Tiff, KeepsADescriptionInsideOrOutsideItsEntry) {
    // With its terminator, a text of three characters fills the entry's value field; a longer one lies elsewhere, and
    // the field holds its offset.
    for (const std::string text : {"abc", "abcd"}) {
        SCOPED_TRACE(text);
        const std::string path = NewPath();
        const Raster page = Raster::Pattern(5, 5, 24);
        ImfSetImageDescription(text.c_str());
        ASSERT_EQ(SaveRaster(path, FF_TIFNO, page), TAV_OK);
        EXPECT_EQ(LoadRaster(path), page);
        char read[16];
        ImfGetImageDescription(read, sizeof read);
        EXPECT_EQ(read, text);

        const std::string stored = text + '\0';
        const auto [field, bytes] = DescriptionEntry(ReadFileText(path));
        EXPECT_EQ(bytes, stored);
        if (stored.size() <= 4) {
            EXPECT_EQ(field, stored);
        } else {
            EXPECT_NE(field.substr(0, 4), stored.substr(0, 4));
        }
    }
    ImfSetImageDescription("");
}

}  // namespace
}  // namespace tav::test
