/*
 * Runs the image file calls end to end on small generated pages and compares what comes back,
 * pixels and error codes alike, with the raster that went in. Each test runs for both values of
 * the suite's bool parameter, and where the two engines differ, IsObjectEngine() picks the
 * expected result. Most tests save a page with SaveRaster or write raw bytes with FileOf, then
 * read the file through one of the loading calls. The progress callback, the LZW switch, the size
 * limit and the JPEG quality outlive a single call, so a test that changes one sets it back before
 * it ends.
 */
#include <fcntl.h>
#include <tav/files.h>
#include <tav/image_settings.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "API/last_error.h"
#include "failing_allocations.h"
#include "platform/scope_exit.h"
#include "raster.h"
#include "support/full_medium.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

class Interface : public RasterFiles {
protected:
    /// A file of 61 x 29 pixels for each order in which lines can arrive.
    std::vector<std::string> FilesOfEveryLayout() {
        std::vector<std::string> paths;
        // 61 is no multiple of 8, so rows end at awkward places: a 1-bit row fills 7 bytes and 5
        // bits of the eighth, a 4-bit row ends in half a byte, and a 24-bit row of 183 bytes is
        // one short of a multiple of four.
        for (const auto& [format, bits] : {std::pair{FF_TIFG32, 1},
                                           {FF_TIFG4, 1},
                                           {FF_TIFPB, 4},
                                           {FF_BMP_NO, 1},
                                           {FF_BMP_NO, 24},
                                           {FF_PCX, 24},
                                           {FF_DCX, 8},
                                           {FF_SIM, 1}}) {
            // emplace_back returns the stored string, so the path is kept and used in one step.
            EXPECT_EQ(SaveRaster(paths.emplace_back(NewPath()), format, Raster::Pattern(61, 29, bits)), TAV_OK);
        }
        // Planar configuration 2 stores each colour in a plane of its own, so one line has to be
        // gathered from three places. With 4 lines to a strip, 29 lines make 8 strips in each
        // plane, the last of a single line.
        WriteWithLibtiff(
            paths.emplace_back(NewPath()), "wb", Raster::Pattern(61, 29, 24),
            {{TIFFTAG_COMPRESSION, COMPRESSION_LZW}, {TIFFTAG_PLANARCONFIG, 2}, {TIFFTAG_ROWSPERSTRIP, 4}});
        return paths;
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, Interface, testing::Bool());

TEST_P(Interface, ARectangleIsACropOfThePage) {
    for (const std::string& path : FilesOfEveryLayout()) {
        const Raster page = LoadRaster(path);
        // The first rectangle lies inside the page and starts at x = 3, within a byte of a 1-bit
        // row. The second sticks out on the left and below, and is clipped: -4 becomes 0 and 99
        // becomes 29, which leaves 9 x 9 pixels.
        for (const auto& [asked, given] :
             {std::pair<RECT, RECT>{{3, 5, 40, 11}, {3, 5, 40, 11}}, {{-4, 20, 9, 99}, {0, 20, 9, 29}}}) {
            HIMG image = nullptr;
            EXPECT_EQ(ImfLoadPageRect(path.c_str(), 0, &asked, &image), TAV_OK);
            EXPECT_EQ(TakeRaster(image), page.Cropped(given)) << path;
        }
        HIMG image = nullptr;
        // Its left edge, 64, is past the width of 61, so clipping would leave nothing. That is an
        // argument error, not an empty image.
        const RECT outside{64, 0, 70, 9};
        EXPECT_EQ(ImfLoadPageRect(path.c_str(), 0, &outside, &image), TAV_ERR_ARGUMENT);
    }
}

TEST_P(Interface, SeekingGivesTheLinesOfStraightReading) {
    for (const std::string& path : FilesOfEveryLayout()) {
        HIMF file = nullptr;
        tagIMAGE header;
        ASSERT_EQ(ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT), TAV_OK);
        ASSERT_EQ(ImfLoadHeader(file, 0, &header), TAV_OK);
        // Each call takes the line at the current position and moves on by one, so the same lambda
        // serves for straight reading and after a seek.
        const auto nextLine = [&] {
            Bytes line(header.lineSize);
            EXPECT_EQ(ImfLoadLine(file, line.data()), TAV_OK);
            return line;
        };
        // Reading every line first gives the reference, and leaves the file at its end, so the
        // first seek below already has to go back.
        std::vector<Bytes> lines(header.size.cy);
        std::ranges::generate(lines, nextLine);
        // The order mixes both directions and both ends: back to 10, forward to 22, back to the
        // first line, forward to the last, 28, and back again.
        for (const int line : {10, 22, 0, 28, 5}) {
            EXPECT_EQ(ImfSeekToLine(file, line), TAV_OK);
            EXPECT_EQ(nextLine(), lines[line]) << path;
        }
        ImfEnd(file);
    }
}

TEST_P(Interface, StreamsThatCannotRestartDoNotSeekBack) {
    // The single-file engine seeks only in the formats that can go back, and there in both directions.
    for (const IMF_FORMAT format : {FF_PNG, FF_GIF}) {
        const std::string path = NewPath();
        ASSERT_EQ(SaveRaster(path, format, Raster::Pattern(16, 12, 8)), TAV_OK);
        HIMF file = nullptr;
        tagIMAGE header;
        ASSERT_EQ(ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT), TAV_OK);
        ASSERT_EQ(ImfLoadHeader(file, 0, &header), TAV_OK);
        // The two seeks run in the order written: forward to 6 from the start, then back to 2 from
        // there. The results are kept so that the file is closed before they are compared.
        const tagTAVERR forward = ImfSeekToLine(file, 6), back = ImfSeekToLine(file, 2);
        ImfEnd(file);
        EXPECT_EQ(std::pair(forward, back), IsObjectEngine()
                                                ? std::pair(TAV_OK, TAV_ERR_IMF_UNSUPPORTED)
                                                : std::pair(TAV_ERR_IMF_UNSUPPORTED, TAV_ERR_IMF_UNSUPPORTED))
            << format;
    }
}

TEST_P(Interface, DamagedFilesEndWithAResult) {
    // A default-constructed mt19937 has a fixed seed, so the damage follows the same random
    // sequence in each run and a failure can be repeated.
    std::mt19937 random;
    for (const std::string& path : FilesOfEveryLayout()) {
        const std::string whole = ReadFileText(path);
        for (int trial = 0; trial < 100; ++trial) {
            std::string damaged = whole;
            // Three single bits are flipped: in odd trials within the first 200 bytes, where
            // headers tend to lie, in even trials anywhere. The minimum with the file's size keeps
            // the index in range for files shorter than 200 bytes.
            for (int i = 0; i < 3; ++i)
                damaged[random() % std::min<size_t>(whole.size(), trial % 2 ? 200 : SIZE_MAX)] ^= 1 << random() % 8;
            // Every fourth trial also cuts the file, possibly to no bytes at all.
            if (trial % 4 == 0) damaged.resize(random() % whole.size());
            WriteFileText(path, damaged);
            HIMG image = nullptr;
            // Larger than the 61 x 29 page, so that clipping gives the whole of it and all lines
            // are asked for.
            const RECT corner{0, 0, 100, 100};
            const tagTAVERR result = ImfLoadPageRect(path.c_str(), 0, &corner, &image);
            const bool gotImage = TakeRaster(image).height > 0;
            // An error may come together with a part of the page, so both at once are accepted.
            // What fails here is TAV_OK without an image; a crash or an endless loop would end the
            // test by itself.
            EXPECT_TRUE(gotImage || result != TAV_OK);
        }
    }
}

TEST_P(Interface, SavingNeverOverwritesAFile) {
    const std::string path = FileOf("precious");
    const Raster page = Raster::Pattern(9, 9, 1);
    for (int format = FF_TIFNO; format <= FF_BMP_NO; ++format) {
        // Without appending, a file that has content is refused whatever the format.
        EXPECT_EQ(SaveRaster(path, IMF_FORMAT(format), page), TAV_ERR_IMF_NOT_EMPTY);
        // When appending, the formats that can hold several pages get as far as looking at the
        // file and find that it is not theirs. The others are refused because they hold one page
        // only.
        EXPECT_EQ(SaveRaster(path, IMF_FORMAT(format), page, true),
                  format <= FF_TIFLZW || format == FF_DCX ? TAV_ERR_IMF_FORMAT : TAV_ERR_IMF_SINGLE_PAGE);
    }
    // The 1-bit page does not suit this format, and that is told before the file's content is,
    // although the call does not append.
    EXPECT_EQ(SaveRaster(path, FF_JPG_GOOD, page), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(ReadFileText(path), "precious");

    // A name that begins with a star can be saved again without appending: the second save
    // replaces the first, even in another format. The first page is inverted so that a leftover of
    // it would show in the comparison.
    EXPECT_EQ(SaveRaster("*page", FF_PCX, page.Inverted()), TAV_OK);
    EXPECT_EQ(SaveRaster("*page", FF_TIFG4, page), TAV_OK);
    EXPECT_EQ(LoadRaster("*page"), page);
}

TEST_P(Interface, AFailedAppendLeavesTheFileAsItWas) {
    for (const auto& [format, bits] : {std::pair{FF_TIFNO, 8}, {FF_TIFLZW, 8}, {FF_TIFG4, 1}, {FF_DCX, 8}}) {
        const std::string path = NewPath();
        const Raster page = Raster::Pattern(200, 100, bits);
        ASSERT_EQ(SaveRaster(path, format, page), TAV_OK);
        const std::string before = ReadFileText(path);

        // Lets the save run until half of the work is reported, so that it is cancelled with part
        // of the page already handled.
        ImgSetCallback(
            [](tagPROGRESSMONITOR* progress) { return progress->percent < 50 ? TAV_OK : TAV_ERR_CANCELLED; });
        EXPECT_EQ(SaveRaster(path, format, page, true), TAV_ERR_CANCELLED);
        // Without this the next save would be cancelled too and would never meet the full disk.
        ImgSetCallback(nullptr);
        EXPECT_EQ(ReadFileText(path), before);

        // Declared outside the block so that the checks and the reading of the file happen once
        // the medium has gone.
        tagTAVERR result = TAV_OK;
        {
            // Room for the file as it is and 300 bytes more, too little for the second page, so
            // the append fails part of the way.
            const FullMedium medium(before.size() + 300);
            result = SaveRaster(path, format, page, true);
        }
        EXPECT_EQ(result, TAV_ERR_DISK_FULL) << format;
        EXPECT_EQ(LastErrorText(), path);
        EXPECT_EQ(ReadFileText(path), before);
    }
}

TEST_P(Interface, AFailedSaveLeavesNoNewFileBehind) {
    namespace fs = std::filesystem;
    const Raster page = Raster::Pattern(200, 100, 8);
    for (const IMF_FORMAT format : {FF_TIFNO, FF_TIFLZW, FF_PCX, FF_DCX, FF_JPG_GOOD, FF_PNG, FF_GIF, FF_BMP_NO}) {
        const std::string path = NewPath();
        tagTAVERR result = TAV_OK;
        {
            // 500 bytes are far less than the 20,000 samples of the page need in any of these
            // formats.
            const FullMedium medium(500);
            result = SaveRaster(path, format, page);
        }
        EXPECT_EQ(result, TAV_ERR_DISK_FULL) << format;
        EXPECT_EQ(LastErrorText(), path);
        EXPECT_FALSE(fs::exists(path)) << format;
    }
    ImgSetCallback([](tagPROGRESSMONITOR* progress) { return progress->percent < 50 ? TAV_OK : TAV_ERR_CANCELLED; });
    for (const IMF_FORMAT format : {FF_TIFNO, FF_TIFLZW, FF_PCX, FF_DCX, FF_JPG_GOOD, FF_PNG, FF_GIF}) {
        const std::string path = NewPath();
        EXPECT_EQ(SaveRaster(path, format, page), TAV_ERR_CANCELLED) << format;
        EXPECT_FALSE(fs::exists(path)) << format;
    }
    // A cancelled save under a starred name leaves nothing behind either: loading it fails as for
    // a name that does not exist.
    EXPECT_EQ(SaveRaster("*cancelled", FF_TIFNO, page), TAV_ERR_CANCELLED);
    EXPECT_EQ(LoadResult("*cancelled"), TAV_ERR_IMF_OPEN);
    // This file was there before the save, so a failure must not delete it. Only a file that the
    // save itself created is removed.
    const std::string empty = FileOf("");
    EXPECT_EQ(SaveRaster(empty, FF_TIFNO, page), TAV_ERR_CANCELLED);
    EXPECT_TRUE(fs::exists(empty));
    // Taken away before the next saves, which have to fail for reasons of their own.
    ImgSetCallback(nullptr);

    // Each engine refuses a format of its own only once the file is open.
    const std::string refused = NewPath();
    // With LZW turned off, the object engine refuses FF_TIFLZW. The other engine refuses FF_TIFJPG
    // without any switch.
    if (IsObjectEngine()) ImfEL(false);
    EXPECT_EQ(SaveRaster(refused, IsObjectEngine() ? FF_TIFLZW : FF_TIFJPG, page),
              IsObjectEngine() ? TAV_ERR_IMF_UNSUPPORTED : TAV_ERR_IMF_CODEC);
    // Turned on again for both engines, since later tests save and load LZW files.
    ImfEL(true);
    EXPECT_FALSE(fs::exists(refused));

    // A page copy whose strip the source file has lost.
    const std::string source = NewPath(), copy = NewPath();
    ASSERT_EQ(SaveRaster(source, FF_TIFNO, page), TAV_OK);
    // One byte less is enough: the page can still be found, but its data cannot be copied whole.
    fs::resize_file(source, fs::file_size(source) - 1);
    // The damage is in the source, yet the call reports a failed write, and the copy it had begun
    // is removed.
    EXPECT_EQ(ImfAppendPage(copy.c_str(), FF_UNCHANGED, source.c_str(), 0), TAV_ERR_IMF_WRITE);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_P(Interface, SavesRectanglesAndBottomUpLines) {
    const Raster page = Raster::Pattern(20, 10, 24);
    for (const IMF_FORMAT format : {FF_TIFPB, FF_BMP_NO, FF_PCX}) {
        const std::string cropped = NewPath(), byLines = NewPath();
        // Right and bottom are exclusive, so this is 11 x 5 pixels.
        const RECT rect{3, 2, 14, 7};
        ASSERT_EQ(ImfSaveRect(cropped.c_str(), format, ImageOf(page)->Handle(), &rect, false), TAV_OK);
        EXPECT_EQ(ReadBody(cropped), page.Cropped(rect));

        HIMF file = nullptr;
        // A page of 1 x 2 pixels: each line is one pixel of 3 bytes and a zero byte that pads it
        // to the line size of 4.
        const tagIMAGE header{nullptr, {1, 2}, 4, {300, 300}, 24};
        const BYTE lines[] = {1, 2, 1, 0, 3, 4, 3, 0};
        ASSERT_EQ(ImfStart(byLines.c_str(), IMF_WRITE, &file, format), TAV_OK);
        EXPECT_EQ(ImfSaveHeader(file, &header, false, format, 0), TAV_OK);
        EXPECT_EQ(ImfSaveLines(file, &header, lines, 2, format), TAV_OK);
        EXPECT_EQ(ImfSaveEnd(file, &header, format), TAV_OK);
        ImfEnd(file);
        // The lines were handed over from the bottom up, so the second one given, 3 4 3, is the
        // top of the page. Padding is gone from the result, and since the first and last byte of
        // each pixel are equal, the order of the colours plays no part.
        EXPECT_EQ(ReadBody(byLines).pixels, (Bytes{3, 4, 3, 1, 2, 1}));
    }
}

TEST_P(Interface, LoadStepsThroughThePagesOfTheThreadsFile) {
    const std::string path = NewPath();
    // Appending to a path without a file creates it, so the same call writes both pages. Their
    // widths tell them apart.
    for (const int width : {8, 9}) ASSERT_EQ(SaveRaster(path, FF_TIFG4, Raster::Pattern(width, 8, 1), true), TAV_OK);
    TavSetImgFileName(path.c_str());
    HIMG image = nullptr;
    int page = 0, value = 0;
    // Each load moves the thread's page number on: to 1 after the first of the two pages, and to
    // -1 after the last.
    for (const auto& [width, next] : {std::pair{8, 1}, {9, -1}}) {
        ASSERT_EQ(ImfLoad(&image), TAV_OK);
        EXPECT_EQ(CImage::CheckHandle(image)->GetPathName(), path);
        EXPECT_EQ(TakeRaster(image).width, width);
        TavGetImgFilePage(&page);
        EXPECT_EQ(page, next);
    }
    // Page 5 does not exist. The object engine then sets the page number to -1 and records the
    // value 0; the other leaves the number at 5 and records 5.
    TavSetImgFilePage(5);
    EXPECT_EQ(ImfLoad(&image), TAV_ERR_IMF_PAGE);
    TavGetImgFilePage(&page);
    TavGetLastError(&value, nullptr, 0);
    EXPECT_EQ(std::pair(page, value), IsObjectEngine() ? std::pair(-1, 0) : std::pair(5, 5));
}

TEST_P(Interface, LimitsRefusePages) {
    const std::string path = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_TIFLZW, Raster::Pattern(20, 10, 8)), TAV_OK);
    // One less than the width of the page. Only the object engine heeds it here.
    size_limit_x = 19;
    EXPECT_EQ(LoadResult(path), IsObjectEngine() ? TAV_ERR_IMG_TOO_LARGE : TAV_OK);
    ImfEL(0);
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_UNSUPPORTED) << "LZW turned off is told before the size";
    // With the limit gone, the refusal can only come from LZW being off.
    size_limit_x = 0;
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_UNSUPPORTED);
    HIMG image = nullptr;
    const RECT corner{0, 0, 4, 4};
    TavSetError(TAV_OK, 0, "");  // so that the text below is the rectangle's own
    EXPECT_EQ(ImfLoadPageRect(path.c_str(), 0, &corner, &image), TAV_ERR_IMF_UNSUPPORTED);
    // A failed load leaves the caller's handle as it was.
    EXPECT_EQ(image, nullptr);
    char text[64] = "";
    TavGetLastError(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "LZW is turned off (ImfEL)");
    ImfEL(1);
}

TEST_P(Interface, AnOpenFileSurvivesOtherFilesAndAChangeOfEngine) {
    const Raster page = Raster::Pattern(16, 2, 1), other = Raster::Pattern(9, 9, 8);
    const std::string path = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_TIFG4, page), TAV_OK);
    HIMF file = nullptr;
    tagIMAGE header;
    ASSERT_EQ(ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT), TAV_OK);
    ASSERT_EQ(ImfLoadHeader(file, 0, &header), TAV_OK);

    const int descriptor = open(NewPath().c_str(), O_RDWR | O_CREAT, 0600);
    const ScopeExit closeIt([&] { close(descriptor); });
    HIMG image = nullptr;
    // Saving and loading use the same descriptor with no seek between them, so the calls have to
    // find the start of the file themselves.
    EXPECT_EQ(ImfSaveH(descriptor, FF_TIFLZW, ImageOf(other)->Handle(), false), TAV_OK);
    EXPECT_EQ(ImfLoadPageH(descriptor, 0, &image), TAV_OK);
    EXPECT_EQ(TakeRaster(image), other);
    EXPECT_EQ(SaveRaster(NewPath(), FF_PDF, other), TAV_ERR_IMF_CODEC) << "the single-file engine is now selected";

    // A line of 16 pixels at 1 bit takes 2 bytes, without padding, so the two lines fit the buffer
    // one after the other. The handle opened at the start still reads its own file, from its first
    // line.
    Bytes lines(4);
    EXPECT_EQ(ImfLoadLine(file, &lines[0]), TAV_OK);
    EXPECT_EQ(ImfLoadLine(file, &lines[2]), TAV_OK);
    EXPECT_EQ(lines, page.pixels);
    ImfEnd(file);
}

TEST_P(Interface, FindsTheImageInAContainer) {
    const std::string path = NewPath();
    ASSERT_EQ(SaveRaster(path, FF_TIFG4, Raster::Pattern(21, 8, 1)), TAV_OK);
    const std::string image = ReadFileText(path);
    // The image must be found both at the very start and behind the KX01 prefix. The s suffix
    // matters: without it the text would end at its first zero byte.
    const std::pair<std::string, tagTAVERR> cases[] = {{image, TAV_OK},
                                                       {"KX01\1\0\2\0\0\0ab\x10\0\0\0\0\0"s + image, TAV_OK},
                                                       {"KX01\0\x10"s, TAV_ERR_IMF_FORMAT},
                                                       {"KX01\1\0\xFA\xFF\xFF\xFF"s, TAV_ERR_IMF_READ}};
    for (const auto& [content, expected] : cases) {
        HTAVFILE file = 0;
        // Zeroed so that the width checked below is 0 after a failure, unless the call had stored
        // something.
        IMG_INFO info{};
        IMF_FORMAT format;
        ASSERT_EQ(TavOpen(FileOf(content).c_str(), TAV_OPEN_READ, &file), TAV_OK);
        EXPECT_EQ(ImfGetPageInfoEx(file, &info, &format), expected);
        EXPECT_EQ(info.Size.cx, expected == TAV_OK ? 21 : 0);
        EXPECT_EQ(TavClose(file), TAV_OK);
    }
}

TEST_P(Interface, WeakSignsDoNotOutrankSignatures) {
    // 40 where a BMP file has its header size, and "X" where an XIF signature would be.
    const std::string pcx = NewPath(), tiff = NewPath();
    const ImagePtr image = ImageOf(Raster::Pattern(8, 8, 1));
    // PCX keeps its vertical resolution at byte 14, just where a BMP file states the size of its
    // header.
    image->SetResolution({300, 40});
    ASSERT_EQ(ImfSave(pcx.c_str(), FF_PCX, image->Handle(), false), TAV_OK);
    // The l in the mode makes libtiff write in little-endian order on any machine.
    WriteWithLibtiff(tiff, "wl", {4, 1, 8, {'X', 'X', 'X', 'X'}}, {});
    EXPECT_EQ(LoadResult(pcx), TAV_OK);
    EXPECT_EQ(LoadResult(tiff), TAV_OK);
}

TEST_P(Interface, AFileOfNoKnownKindIsWhatTheFailureNames) {
    // The fax module, which is missing here, is asked last whether it knows the file.
    const std::string text = folder_.Write("notes.txt", "A text file, and no image at all.\n");
    const auto lastError = [] {
        char recorded[512] = "";
        const tagTAVERR code = TavGetLastError(nullptr, recorded, sizeof recorded);
        return std::pair(code, std::string(recorded));
    };
    int count = 0;
    IMG_INFO info;
    IMF_FORMAT format;
    HIMG image = nullptr;
    // std::function gives the three lambdas, each of a type of its own, one common type for the
    // array.
    const std::function<tagTAVERR()> calls[] = {[&] { return ImfGetPageCount(text.c_str(), &count); },
                                                [&] { return ImfGetPageInfo(text.c_str(), 0, &info, &format); },
                                                [&] { return ImfLoadPage(text.c_str(), 0, &image); }};
    for (const auto& call : calls) {
        // Cleared before each call, so that a record left by the one before cannot satisfy the
        // check.
        TavSetError(TAV_OK, 0, "");
        const tagTAVERR result = call();
        EXPECT_NE(result, TAV_OK);
        // The record must hold the same code as the result and the path of the file, not a
        // complaint about the missing module.
        EXPECT_EQ(lastError(), std::pair(result, text));
    }
}

TEST_P(Interface, AKindOfFileThatIsKnownButNotReadIsNamed) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> kinds[] = {
        {"II\x2B\0\x08\0\0\0\x10\0\0\0\0\0\0\0"s, "BigTIFF files, of 64-bit offsets, are not read, only TIFF"},
        {"%PDF-2.0\n%\xE2\xE3\xCF\xD3\n1 0 obj\n"s, "PDF 2.0 files are not read, only PDF 1"}};
    HIMG image = nullptr;
    for (const auto& [content, cause] : kinds) {
        SCOPED_TRACE(cause);
        const std::string path = folder_.Write("unread", content);
        int count = 0;
        EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_IMF_FORMAT);
        EXPECT_EQ(LastErrorText(), cause);
        EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMF_FORMAT);
        EXPECT_EQ(LastErrorText(), cause);
        ASSERT_EQ(TavSetImgFileName(path.c_str()), TAV_OK);
        EXPECT_EQ(ImfLoad(&image), TAV_ERR_IMF_FORMAT);
        // ImfLoad is given no path by its caller, so its text puts the file's name before the
        // cause.
        EXPECT_EQ(LastErrorText(), path + ": " + cause);
    }
    // A file of no known kind after it is named alone: the cause was another file's.
    const std::string text = folder_.Write("notes.txt", "no image\n");
    ASSERT_EQ(TavSetImgFileName(text.c_str()), TAV_OK);
    EXPECT_EQ(ImfLoad(&image), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(LastErrorText(), text);
    // None of the failed loads above has touched the handle.
    EXPECT_EQ(image, nullptr);
}

TEST_P(Interface, FormatsDescribeThemselvesAndTheirAppending) {
    // NONAME is the answer both for numbers outside the list, such as -1 and 99, and for some
    // formats that do exist. The call succeeds in either case.
    const std::pair<int, std::string> descriptions[] = {{FF_TIFNO, "TIFF (no compression)"},
                                                        {FF_DCX, "NONAME"},
                                                        {FF_BMP_RLE4, "BMP (compressed)"},
                                                        {FF_JPG_GOOD, "NONAME"},
                                                        {FF_PDA, "Pelka's PDA"},
                                                        {FF_XIF, "Quillmar's XIFF"},
                                                        {FF_MAX_Q80, "NONAME"},
                                                        {FF_PDF, "NONAME"},
                                                        {FF_TIFJPG, "TIFF (JPEG NEW)"},
                                                        {FF_UNCHANGED, "NONAME"},
                                                        {-1, "NONAME"},
                                                        {99, "NONAME"}};
    for (const auto& [format, text] : descriptions) {
        char buffer[40] = "";
        EXPECT_EQ(ImfGetFormatinfo(IMF_FORMAT(format), sizeof buffer, buffer), TAV_OK);
        EXPECT_EQ(buffer, text) << format;
    }
    // Three bytes of room take GIF and nothing else. The two x after it stay, and the array's own
    // terminator ends the string.
    char cut[] = "xxxxx";
    ImfGetFormatinfo(FF_GIF, 3, cut);
    EXPECT_EQ(std::string(cut), "GIFxx") << "a text that fills the buffer has no terminator";

    // The MAX formats append only with their module, which is not installed here.
    for (int format = FF_TIFNO; format <= FF_UNCHANGED; ++format) {
        // Neither 0 nor 1, so a call that stores no answer fails the comparison.
        int canAppend = -1;
        EXPECT_EQ(ImfGetAppendMode(IMF_FORMAT(format), &canAppend), TAV_OK);
        EXPECT_EQ(canAppend, format <= FF_TIFLZW || format == FF_DCX || format == FF_TIFJPG) << format;
    }
}

TEST_P(Interface, AJpegQualityOutsideItsRangeAndADepthThatDoesNotFitAreRefused) {
    int usual = 0;
    ImfGetJPGQuality(&usual);
    char text[32] = "";
    // 101 and -2 lie just outside what is accepted. -1 is accepted although it is negative: it
    // leaves the quality to each format.
    for (const int quality : {101, -2}) {
        EXPECT_EQ(ImfSetJPGQuality(quality), TAV_ERR_ARGUMENT);
        EXPECT_EQ(TavGetLastError(nullptr, text, sizeof text), TAV_ERR_ARGUMENT);
        EXPECT_STREQ(text, "IMF.DLL");
    }
    EXPECT_EQ(ImfSetJPGQuality(-1), TAV_OK);
    // The setting would otherwise carry over to JPEG files saved later.
    ImfSetJPGQuality(usual);

    // A page of the wrong depth is refused without a record; a forced save converts it.
    const ImagePtr bilevel = ImageOf(Raster::Pattern(16, 8, 1));
    const std::string path = NewPath();
    TavSetError(TAV_OK, 0, "");
    EXPECT_EQ(ImfSave(path.c_str(), FF_JPG_GOOD, bilevel->Handle(), false), TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(TavGetLastError(nullptr, nullptr, 0), TAV_OK);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ImfForceSave(path.c_str(), FF_JPG_GOOD, bilevel->Handle(), false), TAV_OK);
    EXPECT_EQ(LoadRaster(path).bits, 8);
    // Forcing helps only where the format names a depth to convert to. For FF_BMP_RLE8
    // ImfMatchFileformat gives 0, so the page is still refused.
    EXPECT_EQ(ImfForceSave(NewPath().c_str(), FF_BMP_RLE8, bilevel->Handle(), false), TAV_ERR_IMF_FORMAT);
}

TEST_P(Interface, TheSingleFileEngineStartsACompressedBmpPageButTakesNoLinesOfIt) {
    HIMF file = nullptr;
    // Two lines of 8 pixels at 8 bits are 8 bytes each, which makes the 16 bytes of the buffer
    // below.
    const tagIMAGE header{nullptr, {8, 2}, 8, {300, 300}, 8};
    const BYTE lines[16] = {};
    ASSERT_EQ(ImfStart(NewPath().c_str(), IMF_WRITE, &file, FF_BMP_RLE8), TAV_OK);
    const tagTAVERR started = ImfSaveHeader(file, &header, false, FF_BMP_RLE8, 0);
    const tagTAVERR written = ImfSaveLines(file, &header, lines, 2, FF_BMP_RLE8);
    ImfEnd(file);
    EXPECT_EQ(std::pair(started, written),
              IsObjectEngine() ? std::pair(TAV_OK, TAV_OK) : std::pair(TAV_OK, TAV_ERR_IMF_UNSUPPORTED));
}

TEST_P(Interface, ATiffFileWhoseFirstPageCannotBeReadIsDamagedNotUnknown) {
    // "II", 42, and a first directory far beyond the end of the file.
    const std::string path = FileOf("II\x2A\0\0\0\0\x10"s + std::string(12, '\0'));
    int count = 0;
    // The signature settles that this is a TIFF file, so the result is a read error and not
    // TAV_ERR_IMF_FORMAT.
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_IMF_READ);
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_READ);
}

TEST_P(Interface, FormatsNameTheirDepth) {
    // Format, depth of the image, depth the format asks for. PNG keeps the 4 bits it is given, GIF
    // brings 24 down to 8, and 0 means that no depth is named, even for an 8-bit image.
    const std::tuple<IMF_FORMAT, int, int> cases[] = {{FF_TIFG4, 8, 1},      {FF_TIFJPG, 1, 8},   {FF_GIF, 24, 8},
                                                      {FF_PNG, 4, 4},        {FF_BMP_RLE8, 8, 0}, {FF_UNCHANGED, 1, 0},
                                                      {IMF_FORMAT(-1), 4, 4}};
    for (const auto& [format, own, required] : cases) {
        // A value that no case expects, so an answer that was not stored shows.
        WORD depth = 99;
        EXPECT_EQ(ImfMatchFileformat(ImageOf(Raster::Pattern(1, 1, own))->Handle(), format, &depth), TAV_OK);
        EXPECT_EQ(depth, required) << format;
    }
    if (!IsObjectEngine()) return;
    HIMF file = nullptr;
    EXPECT_EQ(ImfStart(NewPath().c_str(), IMF_WRITE, &file, FF_PDA), TAV_ERR_IMF_CREATE);
    // NewPath() only makes up a name and this test saves nothing else, so an empty folder shows
    // that the refused start left no file.
    EXPECT_TRUE(folder_.Names().empty());
}

TEST_P(Interface, ADescriptionThatCannotBeKeptIsAFailure) {
    // Long enough that a copy cannot fit inside a string object and needs an allocation, which is
    // then made to fail.
    const std::string text(4000, 'd');
    {
        const FailingAllocations outOfMemory(text.size());
        EXPECT_EQ(ImfSetImageDescription(text.c_str()), TAV_ERR_IMF_MEMORY);
    }
    // The failure has no lasting effect: the same text is accepted once memory is to be had again.
    EXPECT_EQ(ImfSetImageDescription(text.c_str()), TAV_OK);
    EXPECT_EQ(ImfSetImageDescription(nullptr), TAV_OK);
}

}  // namespace
}  // namespace tav::test
