// PDF files as pages and as text, through the shipped modules.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tav/codepages.h>
#include <tav/engine_settings.h>
#include <tav/image_load.h>
#include <tav/image_settings.h>
#include <tav/pdf.h>
#include <tav/thresholds.hpp>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include "API/last_error.h"
#include "imagefile/jpeg/compressed.h"
#include "imagefile/raster.h"
#include "support/build_folders.h"
#include "support/full_medium.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

// The tests fill this by position: content, entries, JPEG bytes, JPEG size. A page that needs only
// a drawing gives just the first.
struct PageSource {
    std::string content;
    // Raw dictionary text that MakePdf puts after its own /MediaBox[0 0 144 72]. A test that
    // passes /MediaBox here gives the dictionary that key twice and counts on the later one to set
    // the page's size.
    std::string entries{};
    /// A gray JPEG of these pixels, as the image /I.
    std::string jpeg{};
    // Must be the pixel size coded in the JPEG, as it becomes the image's /Width and /Height.
    // Without a JPEG it is not read.
    SIZE jpegSize{};
};

/// Pages of 2 by 1 inches with the fonts /F and /B.
std::string MakePdf(const std::vector<PageSource>& pages, const std::string& catalogueEntries = "") {
    // The object at index i gets the number i + 1, so the catalogue is 1, the page tree 2 and the
    // fonts 3 and 4, which the page dictionaries name as fixed numbers. The page tree stays empty
    // here because the numbers of its pages are not known yet.
    std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R" + catalogueEntries + ">>", "",
                                        "<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>",
                                        "<</Type/Font/Subtype/Type1/BaseFont/Times-Bold>>"};
    std::string kids;
    for (const PageSource& page : pages) {
        std::string images;
        if (!page.jpeg.empty()) {
            // After each push_back the vector's size is the number of the object just added. The
            // references below rely on this, so no other object may be added between an object and
            // the reference to it.
            objects.push_back("<</Type/XObject/Subtype/Image/Width " + std::to_string(page.jpegSize.cx) + "/Height " +
                              std::to_string(page.jpegSize.cy) +
                              "/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/DCTDecode/Length " +
                              std::to_string(page.jpeg.size()) + ">>stream\n" + page.jpeg + "\nendstream");
            images = "/XObject<</I " + std::to_string(objects.size()) + " 0 R>>";
        }
        objects.push_back("<</Length " + std::to_string(page.content.size()) + ">>stream\n" + page.content +
                          "\nendstream");
        // The text is built before it is appended, so size() still gives the content stream's
        // number here. For a first page without a JPEG the stream is object 5 and the page is
        // object 6, and kids gets "6 0 R ".
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 144 72]/Resources<</Font<</F 3 0 R/B 4 0 R>>" +
                          images + ">>" + page.entries + "/Contents " + std::to_string(objects.size()) + " 0 R>>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages.size()) + ">>";

    // One more than the highest object number, since the table also counts the free entry 0.
    const std::string size = std::to_string(objects.size() + 1);
    std::string file = "%PDF-1.4\n", table = "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended. Adding 10,000,000,000 and dropping
        // the leading 1 pads it to ten digits: the first object starts after the 9 bytes of the
        // header, so 10000000009 becomes 0000000009. With the space before the line break an entry
        // has the 20 bytes that the format requires.
        table += std::to_string(10'000'000'000 + file.size()).substr(1) + " 00000 n \n";
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // The length of file is where the table begins, because the table follows directly. The
    // concatenation builds a new string and leaves file unchanged, so the length is right although
    // it is asked for last.
    return file + table + "trailer<</Size " + size + "/Root 1 0 R>>\nstartxref\n" + std::to_string(file.size()) +
           "\n%%EOF\n";
}

// The text goes between the parentheses as it is, so it must not hold an unbalanced parenthesis or
// a stray backslash. It starts 24 points from the left with its baseline 48 points above the
// bottom: at 300 dpi, 100 pixels from the left and 100 from the top.
PageSource TextPage(const std::string& text) { return {"BT /F 12 Tf 24 48 Td (" + text + ") Tj ET"}; }

/// Red in its upper left quarter.
const std::string kRedCorner = "1 0 0 rg 0 36 72 36 re f";

using Info = std::unique_ptr<PDFINFO, decltype(&ImfFreePdfInfo)>;

// The result frees its block when it goes out of scope. It can be empty although the call returned
// TAV_OK, which some tests expect, for instance while PDFs are loaded as images. A failure is
// recorded here and the caller goes on.
Info InfoOf(const std::string& path, int page = 0) {
    PDFINFO* info = nullptr;
    EXPECT_EQ(ImfGetPdfInfo(path.c_str(), page, &info), TAV_OK) << path << " page " << page << ": " << LastErrorText();
    return {info, ImfFreePdfInfo};
}

// One reader for letters, rectangles and fonts: the record type follows from the getter that is
// passed. The records are not copied, so callers keep the block alive for as long as they use the
// span.
template <class Record>
std::span<Record> ArrayOf(tagTAVERR (*get)(PDFINFO*, Record**, int*), PDFINFO* info) {
    Record* records = nullptr;
    // Starting from null and 0 makes the span empty if the getter fails without setting them.
    int count = 0;
    EXPECT_EQ(get(info, &records, &count), TAV_OK);
    return {records, static_cast<size_t>(count)};
}

std::string TextOf(const Info& info) {
    std::string text;
    for (const tagLETTER& letter : ArrayOf(ImfGetTextFromPdfInfo, info.get())) {
        // However many spaces a letter reports before it, one is written, and none at the start of
        // the text or of a line. Expected strings therefore have single spaces between words.
        if (letter.spaces && !text.empty() && text.back() != '\n') text += ' ';
        // The cast keeps one byte of the character, so the comparison suits plain ASCII texts such
        // as those of these tests.
        text += static_cast<char>(I2U(letter.code));
        // The last line gets its break as well, which is why the expected texts end in a line
        // break.
        if (letter.layout & TAV_LETTER_LINE_END) text += '\n';
    }
    return text;
}

DWORD AttributesOf(const Info& info) {
    DWORD attributes = 0;
    EXPECT_EQ(ImfGetAttribsFromPdfInfo(info.get(), &attributes), TAV_OK);
    return attributes;
}

// Assumes three bytes a pixel and coordinates within the raster, and checks neither. Red compares
// equal to {255, 0, 0}, so the red byte comes first, and row 0 is the top one.
Bytes PixelAt(const Raster& raster, int x, int y) { return {raster.Row(y) + 3 * x, raster.Row(y) + 3 * x + 3}; }

/// Gives `replacement` the times of the file at `path` and moves it there, as copies that keep times do, and waits
/// until a stamp tells it.
void ReplaceKeepingTime(const std::string& path, const std::string& replacement) {
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The call below takes the access time first and the modification time second.
    const timespec times[] = {status.st_atim, status.st_mtim};
    // The times are set before the rename, so the file never stands under the old name with a time
    // of its own. A failed assertion ends this helper but not the test that called it.
    ASSERT_EQ(utimensat(AT_FDCWD, replacement.c_str(), times, 0), 0);
    ASSERT_EQ(rename(replacement.c_str(), path.c_str()), 0);
    WaitUntilSettled(path);
}

// Each test of this fixture runs twice, for false and true. Where the two engines are meant to
// differ, the test asks IsObjectEngine().
class PdfPages : public RasterFiles {};
INSTANTIATE_TEST_SUITE_P(Engines, PdfPages, testing::Bool());

TEST_P(PdfPages, AreRasterisedAsTheyAreTurnedAndCropped) {
    const std::string path = folder_.Write(
        "pages.pdf", MakePdf({{kRedCorner}, {kRedCorner, "/Rotate 90"}, {kRedCorner, "/CropBox[36 0 144 72]"}}));
    EXPECT_EQ(CountPages(path), 3);
    // The page is 600 x 300 pixels at 300 dpi and its red quarter ends at x 300 and y 150, so the
    // probes lie 10 pixels either side of an edge. Turned by 90 degrees, the red lies at the upper
    // right, from x 150. With 36 points cropped off the left, 150 pixels of red remain in a width
    // of 450.
    const struct {
        SIZE size;
        POINT red, white;
    } kPages[] = {
        {{600, 300}, {290, 140}, {290, 160}}, {{300, 600}, {160, 290}, {140, 290}}, {{450, 300}, {140, 10}, {160, 10}}};
    for (int page = 0; const auto& [size, red, white] : kPages) {
        IMG_INFO info;
        IMF_FORMAT format;
        ASSERT_EQ(ImfGetPageInfo(path.c_str(), page, &info, &format), TAV_OK);
        EXPECT_EQ(std::tuple(info.Size.cx, info.Size.cy, info.DPI.cx, format),
                  std::tuple(size.cx, size.cy, 300, FF_PDF));

        // The page number moves on here, so the page's information must be asked for before this
        // line.
        const Raster raster = LoadRaster(path, page++);
        ASSERT_EQ(std::tuple(raster.width, raster.height, raster.bits), std::tuple(size.cx, size.cy, 24));
        EXPECT_EQ(PixelAt(raster, red.x, red.y), Bytes({255, 0, 0}));
        EXPECT_EQ(PixelAt(raster, white.x, white.y), Bytes({255, 255, 255}));
    }
    // A page outside the document is no damage of its data, in either engine.
    for (const int outside : {3, -1}) EXPECT_EQ(LoadResult(path, outside), TAV_ERR_IMF_PAGE) << outside;
}

/// A fax image of 8 x 8 pixels over the left half of the page.
PageSource FaxImage(const std::string& data) {
    // The matrix stretches the image's unit square to 72 x 72 points, which is 300 x 300 pixels. A
    // negative /K selects Group 4 coding, in which a row is coded against the one above. The data
    // may hold zero bytes, so callers pass string literals with the s suffix.
    return {"q 72 0 0 72 0 0 cm BI /W 8 /H 8 /BPC 1 /CS /G /F /CCF /DP <</K -1 /Columns 8 /Rows 8>> ID " + data +
            " EI Q"};
}

TEST_P(PdfPages, ADrawingOfDamagedDataIsReportedWithThePage) {
    using namespace std::string_literals;
    // Eight white rows, each coded as the one above, and the end of the data.
    const std::string whole = FileOf(MakePdf({FaxImage("\xFF\0\x10\x01"s)}));
    // The undamaged image is loaded first, through the same page description, so that the failure
    // further down can only come from the coded data.
    const Raster page = LoadRaster(whole);
    EXPECT_EQ(std::pair(page.width, page.height), std::pair(600, 300));

    // A row that codes a white run of 16 pixels on a row of 8.
    const std::string damaged = FileOf(MakePdf({FaxImage("\x35\x03\x70\xFF\xFF"s)}));
    HIMG image = nullptr;
    // The call returns an error and still hands over an image. Callers must therefore take the
    // image even when the result is not TAV_OK.
    EXPECT_EQ(ImfLoadPage(damaged.c_str(), 0, &image), TAV_ERR_IMF_READ);
    const std::string cause = "the page was drawn without some of its data, which are damaged";
    EXPECT_EQ(LastErrorText(), cause + ": CCITTFax row is wrong length (16)");
    const Raster loaded = TakeRaster(image);
    // The engines differ in height for this page: 300 rows from the object engine and 299 from the
    // other.
    EXPECT_EQ(std::pair(loaded.width, loaded.height), std::pair(600, IsObjectEngine() ? 300 : 299));
}

/// The JPEG over the whole page.
PageSource JpegPage(const std::string& jpeg, SIZE size) { return {"q 144 0 0 72 0 0 cm /I Do Q", "", jpeg, size}; }

// Twice as wide as high, like the page, so the image fills the page without distortion, at 100
// pixels an inch.
constexpr SIZE kJpegSize{200, 100};

/// The scan cut at its half, so that the decoder meets the end of the image before the end of its data.
std::string CutScan(const std::string& jpeg) {
    // FF DA is the marker that starts a scan, and the JPEG must contain it. With the marker at
    // byte 400 of 1,400, the first 900 bytes are kept and the end-of-image marker FF D9 is added,
    // so the headers stay whole and half of the scan is missing.
    const size_t scan = jpeg.find("\xFF\xDA");
    return jpeg.substr(0, scan + (jpeg.size() - scan) / 2) + "\xFF\xD9";
}

// A page whose JPEG the decoder finds damaged is no success, while the document's other pages read; and nothing of
// the decoder's reaches the standard error stream on any road through the modules.
TEST_P(PdfPages, APageWithADamagedJpegIsReportedWithThePageAndQuietly) {
    const std::string jpeg = Compressed(HalfWrittenPage(kJpegSize), kJpegSize, JCS_GRAYSCALE);
    const std::string path =
        FileOf(MakePdf({JpegPage(CutScan(jpeg), kJpegSize), JpegPage(jpeg, kJpegSize), TextPage("after")}));

    // The capture spans the loads, the page count and the text block, so output from any of them
    // would show in the comparison that ends it.
    testing::internal::CaptureStderr();
    HIMG image = nullptr;
    const tagTAVERR damaged = ImfLoadPage(path.c_str(), 0, &image);
    // Read at once, because the calls that follow may replace the last error.
    const std::string cause = LastErrorText();
    const Raster loaded = TakeRaster(image);
    // Loading the other pages after the damaged one shows that its failure does not stick to the
    // document.
    const tagTAVERR whole = LoadResult(path, 1), text = LoadResult(path, 2);
    int count = 0;
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
    PDFINFO* info = nullptr;
    EXPECT_EQ(ImfGetPdfInfo(path.c_str(), 0, &info), TAV_OK);
    ImfFreePdfInfo(info);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(damaged, TAV_ERR_IMF_READ);
    const std::string drawn = "the page was drawn without some of its data, which are damaged";
    EXPECT_EQ(cause, drawn + ": Corrupt JPEG data: premature end of data segment");
    EXPECT_EQ(loaded.width, 600);
    EXPECT_EQ(std::tuple(whole, text, count), std::tuple(TAV_OK, TAV_OK, 3));
}

// The client's standard error stream stays its own while pages are drawn: the stream that it set stays in place, and
// what its other threads write to it meanwhile reaches it, with nothing of the decoder's among it.
TEST_P(PdfPages, AClientsErrorStreamStaysItsOwnWhilePagesAreDrawn) {
    const std::string jpeg = Compressed(HalfWrittenPage(kJpegSize), kJpegSize, JCS_GRAYSCALE);
    const std::string path = FileOf(MakePdf({JpegPage(CutScan(jpeg), kJpegSize)}));
    char* written = nullptr;
    size_t length = 0;
    // The C library keeps the buffer and its length up to date on a flush or a close, so neither
    // is read before the stream is closed below.
    FILE* const own = open_memstream(&written, &length);
    ASSERT_NE(own, nullptr);
    FILE* const before = std::exchange(stderr, own);

    std::atomic<bool> drawing = true;
    // This flag and the line counter are plain variables. The writer thread alone touches them
    // while it runs, and they are read here after the join.
    bool replaced = false;
    int lines = 0;
    std::thread writer([&] {
        for (; drawing; ++lines) {
            // Once set, the flag stays set, so even a short replacement seen between two lines is
            // remembered.
            replaced = replaced || stderr != own;
            std::fprintf(stderr, "line %d\n", lines);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::vector<tagTAVERR> results;
    for (int load = 0; load < 3; ++load) results.push_back(LoadResult(path));
    // The order matters: the writer is stopped and joined first, then the old stream goes back,
    // and only then is the memory stream closed. Closing it earlier would leave the thread writing
    // to a closed stream.
    drawing = false;
    writer.join();
    FILE* const after = std::exchange(stderr, before);
    std::fclose(own);
    const std::string text(written, length);
    // The buffer of a memory stream belongs to the caller after the close and is released with
    // free.
    std::free(written);

    EXPECT_EQ(results, std::vector(3, TAV_ERR_IMF_READ));
    EXPECT_EQ(after, own);
    EXPECT_FALSE(replaced);
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("JPEG")));
    // As many line breaks as lines written: none of the client's lines was lost and no other full
    // line came in between.
    EXPECT_EQ(std::ranges::count(text, '\n'), lines);
}

TEST_P(PdfPages, APageThatCannotBeDrawnOnAFullMediumSaysSo) {
    if (IsObjectEngine()) GTEST_SKIP() << "the object engine's drawings go through no file";
    const std::string path = FileOf(MakePdf({{kRedCorner}}));
    HIMG image = nullptr;
    tagTAVERR result = TAV_OK;
    {
        // The block limits the life of the full medium to this one load, so the checks below and
        // the last load run after it is gone.
        const FullMedium medium(100'000);
        result = ImfLoadPage(path.c_str(), 0, &image);
    }
    EXPECT_EQ(result, TAV_ERR_DISK_FULL);
    // For this error the whole text is used as a path, which lets the test look for the file
    // itself.
    const std::string named = LastErrorText();
    EXPECT_NE(named.find('/'), std::string::npos) << "the bitmap's file";
    EXPECT_FALSE(std::filesystem::exists(named)) << "is not left behind";
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(LoadRaster(path).width, 600) << "once there is room again";
}

TEST_P(PdfPages, TavLoadImgRefusesAPageThatRecognitionCannotTake) {
    // Recognition takes 22.75 inches. A PDF page has its true size at the 300 dpi at which it is drawn, so no other
    // resolution could make it fit: 1,700 points are 23.61 inches, and 3,300 points 45.83 inches.
    for (const auto& [width, inches] : {std::pair("1700", "23.61"), std::pair("3300", "45.83")}) {
        const std::string path = FileOf(MakePdf({{kRedCorner, "/MediaBox[0 0 " + std::string(width) + " 50]"}}));
        // TavLoadImg takes no path; it loads the file named here.
        TavSetImgFileName(path.c_str());
        HIMG image = nullptr;
        EXPECT_EQ(TavLoadImg(&image), TAV_ERR_IMG_TOO_LARGE) << width;
        EXPECT_EQ(image, nullptr);
        char text[512] = "";
        TavGetLastError(nullptr, text, sizeof text);
        EXPECT_NE(std::string(text).find(std::string(inches) + " inches wide at the 300 dpi at which it is drawn"),
                  std::string::npos)
            << text;
        // Not for the image-file functions, which know no such limit.
        EXPECT_EQ(LoadResult(path), TAV_OK);
    }
}

TEST_P(PdfPages, APageWithMorePixelsOnASideThanAreDrawnNamesTheLimitThatItIsBeyond) {
    // 20,000 points are 83,334 pixels at 300 dpi, more than the 65,535 on a side that are drawn.
    for (const std::string box : {"[0 0 20000 50]", "[0 0 50 20000]"}) {
        const std::string path = FileOf(MakePdf({{kRedCorner, "/MediaBox" + box}}));
        TavSetImgFileName(path.c_str());
        HIMG image = nullptr;
        EXPECT_EQ(TavLoadImg(&image), TAV_ERR_IMG_TOO_LARGE) << box;
        // The two functions refuse the same page for different reasons. TavLoadImg measures it
        // against what recognition takes and gives inches, 20,000 / 72 = 277.78, while ImfLoadPage
        // knows only the limit in pixels. Both orientations are tried, so width and height are
        // each checked.
        EXPECT_NE(LastErrorText().find("277.78 inches"), std::string::npos) << box;
        EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMG_TOO_LARGE) << box;
        EXPECT_NE(LastErrorText().find("has more than 65535 pixels on a side"), std::string::npos) << box;
        EXPECT_EQ(image, nullptr);
    }
}

TEST_P(PdfPages, APageBeyondTheBitmapLimitIsRefusedBeforeItIsDrawn) {
    // 200 inches square, 60,000 pixels at 300 dpi: 10 GB in colour. Drawing even its object map takes seconds.
    const std::string path = FileOf(MakePdf({{kRedCorner, "/MediaBox[0 0 14400 14400]"}}));
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMF_MEMORY);
    EXPECT_EQ(image, nullptr);
    char text[512] = "";
    TavGetLastError(nullptr, text, sizeof text);
    // 14,400 points are 200 inches, or 60,000 pixels a side. At three bytes a pixel that makes
    // 10,800,000,000 bytes.
    EXPECT_NE(std::string(text).find("60000 x 60000 pixels at 24 bits would take"), std::string::npos) << text;
    // Its description says the same.
    IMG_INFO info;
    IMF_FORMAT format;
    EXPECT_EQ(ImfGetPageInfo(path.c_str(), 0, &info, &format), TAV_ERR_IMF_MEMORY);
    // The text kept from the first call is compared with the one that the second call set, so both
    // roads must give the same sentence.
    EXPECT_EQ(LastErrorText(), text);
}

TEST_P(PdfPages, PageTooLargeIsRefusedBeforeTheProgramDrawsIt) {
    // The object engine is left out, and so is a run without a temporary home, because the test
    // replaces an installed program. The early return counts as a pass.
    if (IsObjectEngine() || !EnterTempHome()) return;
    // A program that only notes that it ran.
    const std::string marker = folder_.Path("drawn");
    // The folder must be gone before the mkdir below, which fails if it exists.
    RemoveFromHome("gsbmp");
    ASSERT_EQ(mkdir(HomePath("gsbmp").c_str(), 0700), 0);
    // The script leaves the marker and then fails, so a load that reaches it cannot succeed, and
    // the marker tells whether it was started.
    WriteFileText(HomePath("gsbmp/gsbmp.exe"), "#!/bin/sh\ntouch '" + marker + "'\nexit 1\n");
    chmod(HomePath("gsbmp/gsbmp.exe").c_str(), 0700);
    const std::string path = FileOf(MakePdf({{kRedCorner, "/MediaBox[0 0 1700 50]"}}));
    TavSetImgFileName(path.c_str());
    HIMG image = nullptr;
    EXPECT_EQ(TavLoadImg(&image), TAV_ERR_IMG_TOO_LARGE);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The counter-check: a script that could not run at all would leave no marker either. This
    // page fits, so the marker must now appear, although the load still fails on the script's exit
    // code.
    EXPECT_NE(LoadResult(FileOf(MakePdf({{kRedCorner}}))), TAV_OK);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "a page that fits is drawn by the program";
}

// The drawing program gets none of the client's descriptors beyond the standard streams, in either engine.
TEST_P(PdfPages, TheDrawingProgramInheritsNoDescriptorOfTheClient) {
    if (!EnterTempHome()) return;
    const std::string listing = folder_.Path("descriptors");
    RemoveFromHome("gsbmp");
    ASSERT_EQ(mkdir(HomePath("gsbmp").c_str(), 0700), 0);
    // In the script $$ is the shell's own process number, so the list shows what the shell was
    // given and not what ls opens.
    WriteFileText(HomePath("gsbmp/gsbmp.exe"), "#!/bin/sh\nls /proc/$$/fd > '" + listing + "'\nexit 1\n");
    chmod(HomePath("gsbmp/gsbmp.exe").c_str(), 0700);
    const int inherited = 77;
    // A descriptor made by dup2 is not closed on exec, so it would reach the program unless the
    // library keeps it back. The number is high enough to stand out in the list.
    ASSERT_EQ(dup2(STDIN_FILENO, inherited), inherited);
    EXPECT_NE(LoadResult(FileOf(MakePdf({{kRedCorner}}))), TAV_OK);
    close(inherited);
    const std::string names = ReadFileText(listing);
    // Finding the standard error stream shows that the script ran and wrote its list. Without this
    // the next check would also hold for an empty file.
    EXPECT_THAT(names, testing::HasSubstr("2\n"));
    EXPECT_THAT(names, testing::Not(testing::HasSubstr(std::to_string(inherited))));
}

TEST_P(PdfPages, PathIsNeverTakenForSwitches) {
    // The quotes and spaces would break a command line put together without care, and the file
    // name after the slash reads "/d:x", like the switch that names the program's output.
    const std::string folder = "it's \"a\" ";
    ASSERT_EQ(mkdir(folder_.Path(folder).c_str(), 0700), 0);
    EXPECT_EQ(LoadResult(folder_.Write(folder + "/d:x", MakePdf({{kRedCorner}}))), TAV_OK);
    // The document's own folder is still the sole entry, so no stray output was written next to it
    // under a cut or misread name.
    EXPECT_EQ(folder_.Names(), std::vector{folder});
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder_.Path(folder))), 1)
        << "no file beside it";
}

// The drawing program writes the file that the library made for it: a link put in its place is not followed, and a
// named pipe there never holds it up.
TEST(PdfProgram, WritesNoFileThroughALinkOrAPipe) {
    // This test starts the built program directly, without the library, so it does not depend on
    // an engine and runs once.
    const TempFolder folder;
    const std::string document = folder.Write("page.pdf", MakePdf({{kRedCorner}}));
    const std::string other = folder.Write("other", "kept");
    ASSERT_EQ(symlink(other.c_str(), folder.Path("link").c_str()), 0);
    // Nobody reads from this pipe, so a plain open for writing would block.
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    const auto drawInto = [&](const std::string& name) {
        const std::string program = BuiltHomeFolder() + "/gsbmp/gsbmp.exe";
        const std::string source = "/s:" + document, target = "/d:" + folder.Path(name);
        const pid_t child = fork();
        // The child does nothing but set the alarm and start the program. The alarm stays set
        // across the exec. If the exec fails, 127 differs from EXIT_FAILURE, so a missing program
        // is not taken for one that refused, and _exit skips the test process's own clean-up.
        if (child == 0) {
            alarm(20);  // a program held up by the pipe ends
            execl(program.c_str(), program.c_str(), source.c_str(), target.c_str(), "/p:0", "/rx:72", nullptr);
            _exit(127);
        }
        int status = -1;
        // A program ended by a signal, such as the alarm's, gives -1 and so matches neither
        // expected exit code.
        return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(drawInto("link"), EXIT_FAILURE);
    EXPECT_EQ(drawInto("pipe"), EXIT_FAILURE);
    EXPECT_TRUE(ReadFileText(other) == "kept") << "the file behind the link is not written";
    // The counter-check: the same command succeeds for an ordinary name, so the two failures above
    // are due to the link and the pipe.
    EXPECT_EQ(drawInto("drawn.bmp"), EXIT_SUCCESS);
    EXPECT_TRUE(ReadFileText(folder.Path("drawn.bmp")).starts_with("BM"));
}

TEST_P(PdfPages, FailureLeavesOtherThreadsWorking) {
    const std::string good = FileOf(MakePdf({{kRedCorner}}));
    EXPECT_NE(LoadResult(FileOf("%PDF-1.4\nand nothing else")), TAV_OK);
    // 900,000 points are 3,750,000 pixels a side. That is also beyond the 65,535 that can be
    // drawn, yet the memory error is the one expected, so the bitmap's size decides first.
    EXPECT_EQ(LoadResult(FileOf(MakePdf({{"", "/MediaBox[0 0 900000 900000]"}}))), TAV_ERR_IMF_MEMORY);
    // The async policy forces a new thread. The failures above happened on this one and must not
    // keep the other from loading.
    EXPECT_EQ(std::async(std::launch::async, [&] { return LoadResult(good); }).get(), TAV_OK);
}

// A file that takes another's name by a rename with its modification time, as copies that keep times give, is counted
// and read as itself, however many pages the one before it had.
TEST_P(PdfPages, AFileReplacedUnderTheSameTimeIsCountedAsItself) {
    const auto pages = [](size_t count) { return MakePdf(std::vector<PageSource>(count, {kRedCorner})); };
    // Both directions count: a stale count of 5 would promise pages that are gone, and a stale
    // count of 3 would refuse the last pages of the new file.
    for (const auto& [before, after] : {std::pair{5, 3}, std::pair{3, 5}}) {
        SCOPED_TRACE(std::to_string(before) + " pages replaced by " + std::to_string(after));
        const std::string path = FileOf(pages(before));
        WaitUntilSettled(path);
        EXPECT_EQ(CountPages(path), before);
        // Pages are numbered from 0, so this is the last one. Loading it also lets the library
        // meet the old file before the file is replaced.
        EXPECT_EQ(LoadResult(path, before - 1), TAV_OK);

        ReplaceKeepingTime(path, FileOf(pages(after)));
        EXPECT_EQ(CountPages(path), after);
        EXPECT_EQ(LoadResult(path, after - 1), TAV_OK);
        if (IsObjectEngine()) {
            EXPECT_EQ(LoadResult(path, after), TAV_ERR_IMF_PAGE);
        }
    }
}

TEST_P(PdfPages, NeedTheirModules) {
    if (!EnterTempHome()) return;
    const std::string path = FileOf(MakePdf({{kRedCorner}}));
    RemoveFromHome("gsbmp");
    RemoveFromHome("pdread.dll");
    int count = 0;
    // Counting pages needs pdread.dll under both engines, while the result of loading without the
    // modules depends on the engine, as the check below shows.
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_MODULE_LOAD);
    const std::string missing = "pdread.dll is not installed in " + HomePath("");
    EXPECT_EQ(LastErrorText(), missing);
    EXPECT_EQ(LoadResult(path), IsObjectEngine() ? TAV_ERR_MODULE_LOAD : TAV_ERR_IMF_FORMAT);
    if (IsObjectEngine()) {
        EXPECT_EQ(LastErrorText(), missing);
        return;
    }

    ASSERT_EQ(mkdir(HomePath("gsbmp").c_str(), 0700), 0);
    // With exec the sleep takes the place of the shell, so ending the program ends the sleep too
    // and leaves no second process running.
    WriteFileText(HomePath("gsbmp/gsbmp.exe"), "#!/bin/sh\nexec sleep 600\n");
    chmod(HomePath("gsbmp/gsbmp.exe").c_str(), 0700);
    TavSetTimeOut(50);
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_CODEC) << "a program that hangs is ended";
}

/// The pipes that the process has open.
size_t OpenPipes() {
    // Linux shows a descriptor as a link, and that of a pipe reads "pipe:" and a number. A
    // descriptor that closes during the walk gives an error and an empty path, which is not
    // counted.
    return std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), [](const auto& entry) {
        std::error_code error;
        return std::filesystem::read_symlink(entry.path(), error).string().starts_with("pipe:");
    });
}

// However the object engine's drawing program ends, the page says how, the program has been waited for, and no
// pipe of the drawing is left open; one that hangs is ended at the library's time-out.
TEST_P(PdfPages, EveryEndOfTheDrawingProgramIsToldAndLeavesNothingBehind) {
    if (!IsObjectEngine() || !EnterTempHome()) return;
    const std::string path = FileOf(MakePdf({{kRedCorner}}));
    const std::string program = HomePath("gsbmp/gsbmp.exe");
    // The page's rows at 24 bits: 540,000 bytes. The scripts below give fewer, more or exactly as
    // many.
    const std::string page = std::to_string(600 * 300 * 3);
    struct Case {
        std::string script;  ///< none for a missing program
        // Without the execute bit, as in 0600, the start itself is refused; 0700 lets the script
        // run.
        mode_t mode;
        tagTAVERR result;
        std::string text;
    };
    // 1,000 bytes are too few and 9,000,000 too many for the page, and both count as not giving
    // its rows. The last script gives exactly 540,000 while another process fills the error
    // stream. That page is drawn, but the complaints turn the result into a read error.
    const std::vector<Case> cases = {
        {"", 0, TAV_ERR_IMF_CODEC, "the drawing program " + program + " cannot be started: No such file or directory"},
        {"exit 0", 0600, TAV_ERR_IMF_CODEC,
         "the drawing program " + program + " cannot be started: Permission denied"},
        {"exec sleep 600", 0700, TAV_ERR_IMF_CODEC,
         "the page was not drawn within the time-out, and its drawing program was ended"},
        {"kill -SEGV $$", 0700, TAV_ERR_IMF_CODEC, "the drawing program ended by signal 11"},
        {"head -c 1000 /dev/zero", 0700, TAV_ERR_IMF_CODEC, "the drawing program did not give the page's rows"},
        {"head -c 9000000 /dev/zero", 0700, TAV_ERR_IMF_CODEC, "the drawing program did not give the page's rows"},
        // A flood of complaints while the rows come holds neither up, and is cut.
        {"head -c 300000 /dev/zero | tr '\\0' x >&2 & head -c " + page + " /dev/zero; wait", 0700, TAV_ERR_IMF_READ,
         "the page was drawn without some of its data, which are damaged: " + std::string(400, 'x')},
    };
    TavSetTimeOut(300);
    RemoveFromHome("gsbmp");
    ASSERT_EQ(mkdir(HomePath("gsbmp").c_str(), 0700), 0);
    for (const Case& run : cases) {
        SCOPED_TRACE(run.script);
        // Removed for each case, so that the first one finds no program and no case inherits the
        // mode of the one before.
        std::filesystem::remove(program);
        if (!run.script.empty()) {
            WriteFileText(program, "#!/bin/sh\n" + run.script + "\n");
            chmod(program.c_str(), run.mode);
        }
        const size_t before = OpenPipes();
        const auto start = std::chrono::steady_clock::now();
        HIMG image = nullptr;
        EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), run.result);
        EXPECT_THAT(LastErrorText(), testing::StartsWith(run.text));
        // The last script writes 300,000 characters of complaint, so this bound shows that the
        // message was cut.
        EXPECT_LT(LastErrorText().size(), run.text.size() + 200);
        // Where an image came along with the error, it is taken over here so that it does not stay
        // behind.
        if (image) TakeRaster(image);
        // Far below the 600 seconds of the sleeping script, so that case passes only if the
        // program is ended.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(OpenPipes(), before);
        errno = 0;
        // With no children at all, waitpid returns -1 and sets ECHILD. A finished child not yet
        // waited for would give its process number, and one still running would give 0.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child is left";
        EXPECT_EQ(errno, ECHILD);
    }
}

// The single-file engine's program is given no password, and draws no such document.
TEST_P(PdfPages, ADocumentLockedByAPasswordSaysSo) {
    if (!EnterTempHome()) return;
    const std::string plain = FileOf(MakePdf({TextPage("secret")}));
    // The argument is the password that opens the file, and "owner" is the owner's password. It
    // goes into a shell command unquoted, so it must be a plain word. The test needs qpdf on the
    // path.
    const auto locked = [&](const std::string& password) {
        const std::string path = NewPath();
        EXPECT_EQ(std::system(("qpdf --encrypt " + password + " owner 256 -- " + plain + " " + path).c_str()), 0);
        return path;
    };
    const std::string path = locked("opensesame"), other = locked("other");
    const std::string notDrawn = "the PDF file is locked by a password, and the single-file engine reads no such file";
    // The single-file engine's result stays the same whatever password was given, so callers state
    // just what the object engine should say.
    const auto expectLoad = [&](tagTAVERR objectResult, const std::string& objectCause) {
        EXPECT_EQ(LoadResult(path), IsObjectEngine() ? objectResult : TAV_ERR_IMF_CODEC);
        EXPECT_EQ(LastErrorText(), IsObjectEngine() ? objectCause : notDrawn);
    };
    int count = 0;
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_ERR_IMF_OPEN);
    EXPECT_EQ(LastErrorText(), "the PDF file is locked by a password, which ImfSetPas gives");
    expectLoad(TAV_ERR_IMF_OPEN, "the PDF file is locked by a password, which ImfSetPas gives");

    // A password accepted for another document is the thread's, and does not open this one.
    ASSERT_EQ(ImfSetPas(other.c_str(), "other"), TAV_OK);
    expectLoad(TAV_ERR_IMF_OPEN,
               "the PDF file is locked by a password, which the one given with ImfSetPas does not open");
    ASSERT_EQ(ImfSetPas(path.c_str(), "opensesame"), TAV_OK);
    expectLoad(TAV_OK, "");
}

// Unlike PdfPages, this fixture has no parameter, so its tests run once.
class PdfText : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<PageSource>& pages) {
        return folder_.Write(name, MakePdf(pages));
    }

    // The arguments are qpdf's own: the user's password, the owner's password, the key length and
    // further options. It overwrites plain.pdf and locked.pdf in the test's folder.
    std::string Encrypted(const std::string& arguments) {
        const std::string path = folder_.Path("locked.pdf");
        const std::string command = "qpdf --encrypt " + arguments + " -- " + Write("plain.pdf", {TextPage("secret")});
        EXPECT_EQ(std::system((command + " " + path).c_str()), 0);
        return path;
    }

    // Members are destroyed in reverse order, so the library outlives the folder with the test's
    // files.
    StartedLibrary library_;
    TempFolder folder_;
};

TEST_F(PdfText, GrayAndSizeLimitApplyToRasterising) {
    const std::string path = Write("red.pdf", {{kRedCorner}});
    pdf_load_grey = true;
    const Raster gray = LoadRaster(path);
    // Put back before the first assertion that can end the test, as the setting is global and
    // would reach later tests.
    pdf_load_grey = false;
    ASSERT_EQ(gray.bits, 8);
    // Red counts for about 0.3 of the brightness, and 0.3 x 255 is 76.5. The tolerance allows for
    // rounding.
    EXPECT_NEAR(gray.Row(10)[10], 77, 2);
    // One pixel less than the page's width of 600.
    size_limit_x = 599;
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMG_TOO_LARGE);
    size_limit_x = 0;
}

// The single-file engine serves one thread at a time.
TEST_F(PdfText, PageInformationOfOneThreadLeavesTheLoadsOfAnotherWhole) {
    const std::string path = Write("red.pdf", {{kRedCorner}});
    std::atomic<bool> done = false;
    // The thread asks for page information without pause while this one loads, so the two keep
    // meeting inside the library. The answers themselves are not checked.
    std::thread asker([&] {
        IMG_INFO info;
        IMF_FORMAT format;
        while (!done) ImfGetPageInfo(path.c_str(), 0, &info, &format);
    });
    for (int load = 0; load < 20; ++load) {
        const Raster raster = LoadRaster(path);
        // Exactly 540,000 bytes: no row is missing, and the rows carry no padding.
        ASSERT_EQ(raster.pixels.size(), 600 * 300 * 3);
        EXPECT_EQ(PixelAt(raster, 290, 140), Bytes({255, 0, 0}));
    }
    done = true;
    asker.join();
}

TEST_F(PdfText, LettersHaveTheirWordsLinesAndPlaces) {
    // \256 is the fi ligature in the font's standard encoding, and the text must give it back as
    // the two letters of "fine". The last Td moves from the start of the line and not from the end
    // of the text, so "next" stands 24 points below "fine".
    const std::string content = "BT /F 12 Tf 24 48 Td (\\256ne day) Tj /B 12 Tf ( now) Tj 0 -24 Td (next) Tj ET";
    const std::string path = folder_.Write(
        "text.pdf", MakePdf({{content, "/CropBox[12 0 144 72]"}, TextPage("last")}, "/StructTreeRoot<<>>"));
    // Drawing the page finds the boxes that the blocks below hand out. The document has a second
    // page because the block of a last page would close it and drop them.
    ASSERT_EQ(LoadResult(path), TAV_OK);
    ASSERT_TRUE(set_value("imf_LoadAsImage", "1"));
    EXPECT_EQ(ArrayOf(ImfGetRectsFromPdfInfo, InfoOf(path).get()).size(), 0) << "a block without text";
    ASSERT_TRUE(set_value("imf_LoadAsImage", "0"));
    const Info info = InfoOf(path);
    ASSERT_EQ(TextOf(info), "fine day now\nnext\n");
    EXPECT_EQ(AttributesOf(info), PDF_ATTRIB_FOREIGN_FONT | PDF_ATTRIB_TAGGED);
    EXPECT_EQ(ArrayOf(ImfGetFontsFromPdfInfo, info.get()).size(), 2);

    const std::span<tagLETTER> letters = ArrayOf(ImfGetTextFromPdfInfo, info.get());
    // The text starts at 24 points and the crop box at 12, which leaves 12 points, or 50 pixels at
    // 300 dpi.
    EXPECT_EQ(letters[0].left, 50);
    // The baseline is 48 points up on a page of 72, so it lies 24 points, or 100 pixels, below the
    // top.
    EXPECT_NEAR(letters[0].top + letters[0].baseline, 100, 2);
    EXPECT_EQ(letters[0].pointSize, 12);
    EXPECT_EQ(letters[0].style, 0);
    EXPECT_EQ(letters.back().style, TAV_STYLE_BOLD);

    const std::span<RECT> rects = ArrayOf(ImfGetRectsFromPdfInfo, info.get());
    // Four boxes, as many as there are words: fine, day, now and next.
    ASSERT_EQ(rects.size(), 4) << "they outlive the load that found them, and a block without text";
    EXPECT_EQ(rects[0].left, 50);
}

// The text runs off the page, and its box is cut at the edge.
TEST_F(PdfText, ABoxMayEndAtTheEdgeOfThePage) {
    const std::string path = Write("edge.pdf", {{"BT /F 12 Tf 120 48 Td (overflowing) Tj ET"}});
    ASSERT_EQ(LoadResult(path), TAV_OK);
    const Info info = InfoOf(path);
    const std::span<RECT> rects = ArrayOf(ImfGetRectsFromPdfInfo, info.get());
    ASSERT_EQ(rects.size(), 1);
    // The text begins at 120 points, which is pixel 500, and the page ends at 600.
    EXPECT_EQ(std::pair(rects[0].left, rects[0].right), std::pair(500, 600));
}

// The block of a document's last page closes the document, and the page's boxes go with it, also from a block
// without text.
TEST_F(PdfText, TheLastPagesBlockLetsTheBoxesGo) {
    const std::string path = Write("one.pdf", {TextPage("only")});
    ASSERT_EQ(LoadResult(path), TAV_OK);
    ASSERT_TRUE(set_value("imf_LoadAsImage", "1"));
    // This block is freed at once, but asking for it has already closed the document of one page.
    // The next block therefore has its text and no boxes.
    EXPECT_EQ(AttributesOf(InfoOf(path)), PDF_ATTRIB_NO_TEXT);
    ASSERT_TRUE(set_value("imf_LoadAsImage", "0"));
    const Info info = InfoOf(path);
    EXPECT_EQ(TextOf(info), "only\n");
    EXPECT_EQ(ArrayOf(ImfGetRectsFromPdfInfo, info.get()).size(), 0);
}

TEST_F(PdfText, BlocksNeverMixPagesDocumentsOrThreads) {
    const std::string first = Write("first.pdf", {TextPage("one"), {kRedCorner}, TextPage("three")});
    const std::string second = Write("second.pdf", {TextPage("other"), TextPage("more")});
    ASSERT_EQ(LoadResult(first, 1), TAV_OK);
    // The page drawn last was number 1, so a block made from what that load found would have the
    // wrong text.
    EXPECT_EQ(TextOf(InfoOf(first, 0)), "one\n");
    EXPECT_EQ(TextOf(InfoOf(second, 1)), "more\n");
    EXPECT_EQ(AttributesOf(InfoOf(first, 1)), PDF_ATTRIB_NO_TEXT);

    ASSERT_EQ(LoadResult(first, 0), TAV_OK);
    const auto rectCount = [](const std::string& path) {
        return ArrayOf(ImfGetRectsFromPdfInfo, InfoOf(path).get()).size();
    };
    // The boxes belong to the first document as drawn on this thread. Another document gets none,
    // nor does another thread, and the last check shows that neither question used them up.
    EXPECT_EQ(rectCount(second), 0);
    EXPECT_EQ(std::async(std::launch::async, rectCount, first).get(), 0);
    EXPECT_EQ(rectCount(first), 1);

    // Lets some time pass, so that the file written again under this name has a later stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write("first.pdf", {TextPage("changed")});
    EXPECT_EQ(TextOf(InfoOf(first)), "changed\n");
}

// A file that takes the name by a rename with the times of the one before it is read as itself: neither what drawing
// a page of the one before found nor the document that the thread keeps open stands for it.
TEST_F(PdfText, AFileReplacedUnderTheSameTimeIsReadAsItself) {
    const std::string path = Write("kept.pdf", {TextPage("one"), TextPage("two")});
    WaitUntilSettled(path);
    EXPECT_EQ(TextOf(InfoOf(path, 0)), "one\n") << "keeps the document open";
    ReplaceKeepingTime(path, Write("next.pdf", {TextPage("new"), TextPage("more")}));
    EXPECT_EQ(TextOf(InfoOf(path, 1)), "more\n");

    // Now the page without text comes first. Drawing it records that there is none, which must not
    // be held against the file that replaces it next.
    ReplaceKeepingTime(path, Write("next.pdf", {{kRedCorner}, TextPage("two")}));
    ASSERT_EQ(LoadResult(path, 0), TAV_OK) << "finds that the first page has no text: " << LastErrorText();
    ReplaceKeepingTime(path, Write("next.pdf", {TextPage("text"), TextPage("two")}));
    EXPECT_EQ(TextOf(InfoOf(path, 0)), "text\n");

    // Of the same size as well, with fonts of other names.
    const auto fontNames = [&] {
        const Info info = InfoOf(path, 0);
        std::vector<std::string> names;
        // The names are copied into strings because the block that holds the fonts is freed when
        // the lambda returns.
        for (const PDF_FONT& font : ArrayOf(ImfGetFontsFromPdfInfo, info.get())) names.emplace_back(font.name);
        return names;
    };
    EXPECT_THAT(fontNames(), testing::Contains("Times-Roman"));
    std::string renamed = MakePdf({TextPage("text"), TextPage("two")});
    // Five letters replace five, so the size stays the same and the offsets in the cross-reference
    // table still hold. Just the first font is renamed.
    renamed.replace(renamed.find("Times-Roman"), 5, "Tymes");
    ReplaceKeepingTime(path, folder_.Write("next.pdf", renamed));
    EXPECT_THAT(fontNames(), testing::Contains("Tymes-Roman"));
}

TEST_F(PdfText, IsLeftOutOnRequestAndForOtherFiles) {
    const std::string path = Write("text.pdf", {TextPage("word"), {TextPage("sideways").content, "/Rotate 90"}});
    // The same kind of content gives no text once its page is turned by 90 degrees.
    EXPECT_EQ(TextOf(InfoOf(path, 1)), "");
    // A header of version 2.0 is no error: the call succeeds and gives no block. The cut header
    // below is a read error instead.
    EXPECT_FALSE(InfoOf(folder_.Write("newer.pdf", "%PDF-2.0\n")));
    PDFINFO* info = nullptr;
    EXPECT_EQ(ImfGetPdfInfo(folder_.Write("short.pdf", "%PDF-1.").c_str(), 0, &info), TAV_ERR_IMF_READ);
    EXPECT_EQ(ImfGetTextFromPdfInfo(nullptr, nullptr, nullptr), TAV_ERR_POINTER);
    TavSetLoadPDFsAsImage(true);
    EXPECT_FALSE(InfoOf(path));
    TavSetLoadPDFsAsImage(false);
}

TEST_F(PdfText, PasswordsOpenThePagesAndTheText) {
    if (!EnterTempHome()) return;
    // The option forbids taking text out of the document, which applies to readers who open it
    // with the user's password.
    const std::string path = Encrypted("opensesame ownersesame 256 --extract=n");
    int level = 0;
    EXPECT_EQ(ImfGetPDFEncLevel(path.c_str(), &level), TAV_OK);
    EXPECT_NE(level, 0);
    EXPECT_EQ(LoadResult(path), TAV_ERR_IMF_OPEN);
    EXPECT_EQ(ImfSetPas(path.c_str(), "wrong"), TAV_ERR_IMF_OPEN);
    EXPECT_EQ(ImfSetPas(path.c_str(), std::string(512, 'x').c_str()), TAV_ERR_ARGUMENT);

    EXPECT_EQ(ImfSetPas(path.c_str(), "opensesame"), TAV_OK);
    EXPECT_EQ(LoadResult(path), TAV_OK);
    // The user's password is enough to draw the page but leaves the text out, as the document
    // forbids extraction. The owner's password below lifts that.
    EXPECT_EQ(AttributesOf(InfoOf(path)), PDF_ATTRIB_NO_TEXT);
    EXPECT_EQ(ImfSetPas(path.c_str(), "ownersesame"), TAV_OK);
    EXPECT_EQ(TextOf(InfoOf(path)), "secret\n");
}

TEST_F(PdfText, SideFileKeepsKnownChunksAndRefusesEveryTruncation) {
    // A chunk is a tag of four letters, a length of four bytes with the lowest first, and the
    // data. The length fits in one char here, so the three higher bytes are zero.
    const auto chunk = [](const std::string& tag, char length, char fill) {
        return tag + length + std::string(3, '\0') + std::string(length, fill);
    };
    const std::string letters = chunk("LTTR", 72, 'l'), tags = chunk("TAGI", 0, 0), fonts = chunk("FONT", 88, 'f'),
                      bitmaps = chunk("BTMP", 36, 'b');
    // The chunks stand in another order than the one in which they are saved, with an unknown tag
    // among them and without TAGI. "0000" ends the file.
    const std::string shuffled = bitmaps + chunk("ELSE", 5, 'x') + fonts + letters + "0000";
    PDFINFO* info = nullptr;
    ASSERT_EQ(ImfLoadPdfInfoFile(folder_.Write("in", shuffled).c_str(), &info), TAV_OK);
    EXPECT_EQ(ImfSavePdfInfoFile(folder_.Path("out").c_str(), Info(info, ImfFreePdfInfo).get()), TAV_OK);
    // Saving uses a fixed order, drops the unknown chunk and writes the absent TAGI as an empty
    // one.
    EXPECT_EQ(ReadFileText(folder_.Path("out")), letters + tags + fonts + bitmaps + "0000");
    // Saving empties the file first, as every open for writing does, so no older chunk is left behind the end.
    ASSERT_EQ(ImfLoadPdfInfoFile(folder_.Write("empty", "0000").c_str(), &info), TAV_OK);
    EXPECT_EQ(ImfSavePdfInfoFile(folder_.Path("out").c_str(), Info(info, ImfFreePdfInfo).get()), TAV_OK);
    EXPECT_EQ(ReadFileText(folder_.Path("out")),
              chunk("LTTR", 0, 0) + tags + chunk("FONT", 0, 0) + chunk("BTMP", 0, 0) + "0000");

    // Tries each of the 237 shorter lengths, from the empty file to the one that lacks just the
    // last character of the end mark.
    for (size_t size = 0; size < shuffled.size(); ++size) {
        EXPECT_EQ(ImfLoadPdfInfoFile(folder_.Write("in", shuffled.substr(0, size)).c_str(), &info), TAV_ERR_FILE_READ);
    }
    // The length is -8 when read as a signed number, which is the size of the chunk's header.
    // Skipping by it would lead back to the same chunk again and again.
    EXPECT_EQ(ImfLoadPdfInfoFile(folder_.Write("in", "ELSE\xF8\xFF\xFF\xFF").c_str(), &info), TAV_ERR_FILE_READ);

    // The second count, times 36, is 36 again in 32 bits.
    for (const auto& [top, result] : {std::pair('\0', TAV_OK), std::pair('\x40', TAV_ERR_FILE_READ)}) {
        HTAVFILE file = 0;
        // The lowest byte comes first, so the counts are 1 and 0x40000001. The second times 36 is
        // 38,654,705,700, which is nine times 2^32 plus 36, while the file holds just one record
        // of 36 bytes.
        const std::string old = std::string{'\1', '\0', '\0', top} + std::string(36, 'l');
        ASSERT_EQ(TavOpen(folder_.Write("old", old).c_str(), TAV_OPEN_READ, &file), TAV_OK);
        // Cleared because it may still hold the address of a block already freed above. If the
        // load fails without setting it, that address must not be freed again below.
        info = nullptr;
        EXPECT_EQ(ImfLoadPdfInfo_12(file, &info), result);
        ImfFreePdfInfo(info);
        TavClose(file);
    }
}

}  // namespace
}  // namespace tav::test
