/*
 * Saves or hand-builds page files, loads them through the library's several entry points, and
 * checks the images, error codes and messages that come back. Most tests go through the fixture:
 * Save writes a generated page into a temporary folder, and Load passes it to ImgLoadImage2,
 * collecting the images and the reported progress. Others set a file name or a memory block as the
 * source and call TavLoadImg, or feed lines to a download. Source, format, rotation and deskew are
 * settings of the library and not arguments, so a test sets them before it loads.
 */
#include <tav/diagnostics.h>
#include <tav/image_load.h>
#include <tav/image_ops.h>
#include <tav/images.h>
#include <tiffio.h>

#include <functional>

#include <tav/thresholds.hpp>

#include "image/pixel_grid.h"
#include "platform/scope_exit.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

ImagePtr Own(HIMG image) { return ImagePtr(reinterpret_cast<CImage*>(image)); }

// The counters start at -1, a value no test expects, so a call that leaves them unwritten is
// noticed.
struct Loaded {
    tagTAVERR result;
    int count = -1, flags = -1;
    ImagePtr recognition, view, secondRecognition, secondView;
    std::vector<int> percents;
};

// Progress ends at 100, so the default limit of 101 never cancels; a limit of 20 cancels at the
// first report of 20 or more.
Loaded Load(const std::string& path, DWORD flags = 0, int cancelFrom = 101) {
    Loaded loaded;
    std::pair context(&loaded.percents, cancelFrom);
    // The lambda captures nothing, so that it converts to a plain function pointer; the list and
    // the limit travel through the context pointer instead.
    const auto listen = [](void* pointer, int percent) -> int {
        const auto [percents, limit] = *static_cast<decltype(context)*>(pointer);
        percents->push_back(percent);
        return percent >= limit;
    };
    // All four handles are taken over whatever the result, so this relies on ImgLoadImage2 setting
    // each one, to null where there is no image.
    HIMG images[4];
    loaded.result = ImgLoadImage2(path.c_str(), 0, flags, &loaded.flags, images, &loaded.count, &context, listen);
    loaded.recognition = Own(images[0]);
    loaded.view = Own(images[1]);
    loaded.secondRecognition = Own(images[2]);
    loaded.secondView = Own(images[3]);
    return loaded;
}

double ShareOfDifference(CImage& a, CImage& b) {
    const PixelGrid first = GridOf(a), second = GridOf(b);
    // Images of different size count as wholly different, so a small share also proves that the
    // sizes agree.
    if (a.Size() != b.Size()) return 1;
    double different = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) different += first[y][x] != second[y][x];
    return different / Area(a.Bounds());
}

class Loading : public testing::Test {
protected:
    // The names are numbered and carry no extension, so pages never overwrite each other and a
    // loader cannot go by the name to tell the format.
    std::string Save(CImage& image, IMF_FORMAT format = FF_TIFNO) {
        const std::string path = folder_.Path("page" + std::to_string(++saved_));
        EXPECT_EQ(TavSaveImg(path.c_str(), format, image.Handle(), false), TAV_OK);
        return path;
    }

    // A page of 4 by 3 inches with margins of half an inch: at 300 dpi it is 1200 x 900 pixels
    // with text in {150, 150, 1050, 750}.
    static TestPage TextPage(int dpi) {
        TestPage page({4 * dpi, 3 * dpi}, dpi);
        page.Paragraph({dpi / 2, dpi / 2, 7 * dpi / 2, 5 * dpi / 2}, Prose(150));
        return page;
    }

    StartedLibrary library_;
    TempFolder folder_;
    int saved_ = 0;
};

TEST_F(Loading, ASaveThatRefusesThePagesDepthSaysWhyNamingItsFile) {
    const ImagePtr bilevel = BlankImage({64, 64});
    const std::string path = folder_.Path("page.jpg");
    const RECT corner{0, 0, 32, 32};
    const std::function<tagTAVERR()> saves[] = {
        [&] { return TavSaveImg(path.c_str(), FF_JPG_GOOD, bilevel->Handle(), false); },
        [&] { return TavSaveImgArea(path.c_str(), FF_JPG_GOOD, bilevel->Handle(), &corner, false); }};
    // An earlier failure of another file, also one of the same kind.
    for (const tagTAVERR earlier : {TAV_ERR_FILE_NOT_FOUND, TAV_ERR_IMF_FORMAT}) {
        for (const auto& save : saves) {
            // If the save did not replace the recorded error, or skipped that because the code was
            // the same, the text would still name earlier.jpg.
            TavSetError(earlier, 0, "earlier.jpg");
            EXPECT_EQ(save(), TAV_ERR_IMF_FORMAT);
            char text[512] = "";
            EXPECT_EQ(TavGetLastError(nullptr, text, sizeof text), TAV_ERR_IMF_FORMAT);
            EXPECT_EQ(std::string(text), path + ": a 1-bit page is not saved in this format, which takes 8-bit pages")
                << earlier;
        }
    }
}

TEST_F(Loading, WalksThePagesOfAFileWithALongName) {
    const std::string subFolder = folder_.Path(std::string(200, 'd'));
    ASSERT_EQ(std::system(("mkdir " + subFolder).c_str()), 0);
    // The two long names alone give over 400 characters, while each stays within the 255 that
    // common file systems allow for one name.
    const std::string path = subFolder + "/" + std::string(200, 'f') + ".tif";
    std::mt19937 random(1);
    std::vector<std::vector<BYTE>> pages(3, std::vector<BYTE>(40 * 30));
    TIFF* const tiff = TIFFOpen(path.c_str(), "w");
    for (std::vector<BYTE>& pixels : pages) {
        std::ranges::generate(pixels, std::ref(random));
        for (const auto& [tag, value] : {std::pair{TIFFTAG_IMAGEWIDTH, 40},
                                         {TIFFTAG_IMAGELENGTH, 30},
                                         {TIFFTAG_BITSPERSAMPLE, 8},
                                         {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK}})
            TIFFSetField(tiff, tag, value);
        // The second page gets 72 dpi, too low for TavLoadImg. The values are doubles because
        // TIFFSetField is variadic and reads these tags as double.
        for (const int tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION})
            TIFFSetField(tiff, tag, &pixels == &pages[1] ? 72.0 : 300.0);
        for (int y = 0; y < 30; ++y) TIFFWriteScanline(tiff, &pixels[40 * y], y);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);

    TavSetImgFileName(path.c_str());
    // Each pair holds the result for one page and the page number afterwards. The refused page
    // still moves the position on, and -1 follows the last page.
    for (const auto& [result, nextPage] : {std::pair{TAV_OK, 1}, {TAV_ERR_IMG_RESOLUTION, 2}, {TAV_OK, -1}}) {
        int page;
        TavGetImgFilePage(&page);
        HIMG image = nullptr;
        EXPECT_EQ(TavLoadImg(&image), result);
        IMG_INFO info;
        BYTE* bits = nullptr;
        ASSERT_EQ(TavGetImgArea(image, nullptr, nullptr, &info, &bits), TAV_OK);
        // Lines of 40 bytes need no padding up to four-byte alignment, so the area can be compared
        // with the pixels as written. The index is the page number read before loading, as
        // TavLoadImg advances it.
        EXPECT_EQ(std::vector(bits, bits + info.BytesPerLine * info.Size.cy), pages[page]);
        TavFreeImgArea(bits);
        TavFreeImg(image);
        TavGetImgFilePage(&page);
        EXPECT_EQ(page, nextPage);
    }
}

TEST_F(Loading, TakesABottomUpBlueFirstBitmapFromMemory) {
    // Two lines of one pixel, each filled up to four bytes. The first line is the lower one and
    // blue comes first, so 4, 5, 6 becomes 0x060504 at the top.
    BYTE bits[] = {1, 2, 3, 0, 4, 5, 6, 0};
    const IMG_INFO info = {{1, 2}, {300, 300}, 4, 24};
    TavSetImgFormat(IMG_LINEORDER_BOTTOMUP, IMG_PADDING_DWORD, IMG_RGBORDER_BGR);
    TavSetImgMemory(bits, &info);
    TavSetImgSource(IMG_SOURCE_MEMORY);
    HIMG image = nullptr;
    ASSERT_EQ(TavLoadImg(&image), TAV_OK);
    EXPECT_EQ(GridOf(*Own(image)), (PixelGrid{{0x060504}, {0x030201}}));

    TavSetImgSource(static_cast<IMG_SOURCE>(9));
    EXPECT_EQ(TavLoadImg(&image), TAV_ERR_IMG_SOURCE);
    TavSetImgSource(IMG_SOURCE_SCANNER);
    EXPECT_EQ(TavLoadImg(&image), TAV_ERR_MODULE_NOT_LOADED);
    TavSetImgSource(IMG_SOURCE_FILE);
}

TEST_F(Loading, RefusesAPageInMemoryTooLargeToRecognise) {
    // 46.67 inches wide at 300 dpi, and still 23.33 at 600: beyond the 22.75 inches of recognition.
    const IMG_INFO info = {{14000, 8}, {300, 300}, 1752, 1};
    std::vector<BYTE> bits(size_t{1752} * 8);
    TavSetImgFormat(IMG_LINEORDER_TOPDOWN, IMG_PADDING_DWORD, IMG_RGBORDER_RGB);
    TavSetImgMemory(bits.data(), &info);
    TavSetImgSource(IMG_SOURCE_MEMORY);
    // Puts the source back to files however the test ends.
    const ScopeExit fromFiles([] { TavSetImgSource(IMG_SOURCE_FILE); });
    HIMG image = nullptr;
    EXPECT_EQ(TavLoadImg(&image), TAV_ERR_IMG_TOO_LARGE);
    EXPECT_EQ(Own(image), nullptr);
    char text[512] = "";
    TavGetLastError(nullptr, text, sizeof text);
    EXPECT_NE(std::string(text).find("23.33 inches at 600"), std::string::npos) << text;
}

TEST_F(Loading, RefusesPagesBeyondTheLimits) {
    const struct {
        SIZE size;
        int dpi;
        tagTAVERR result;
        int value;
    } cases[] = {{{100, 100}, 72, TAV_ERR_IMG_RESOLUTION, 72},
                 {{100, 100}, 601, TAV_ERR_IMG_RESOLUTION, 601},
                 {{6600, 50}, 300, TAV_OK, 0},
                 {{6601, 50}, 300, TAV_ERR_IMG_TOO_LARGE, 6601},
                 {{50, 8500}, 400, TAV_ERR_IMG_TOO_LARGE, 8500},
                 {{49, 100}, 300, TAV_ERR_IMG_TOO_LARGE, 49}};
    for (const auto& [size, dpi, result, value] : cases) {
        const Loaded loaded = Load(Save(*BlankImage(size, dpi)));
        EXPECT_EQ(loaded.result, result);
        // The count goes by pairs of handles: one page gives 2, even where a bilevel page has no
        // view.
        EXPECT_EQ(loaded.count, result == TAV_OK ? 2 : 0);
        int recorded = 0;
        TavGetLastError(&recorded, nullptr, 0);
        EXPECT_TRUE(result == TAV_OK || (recorded == value && !loaded.recognition)) << recorded;
    }
}

/// A white page in Group 4, a bit a line, at `dpi`.
std::string WhiteFaxPage(const std::string& path, std::pair<uint32_t, uint32_t> size, int dpi) {
    const auto [width, height] = size;
    // In Group 4 a single 1 bit says that a line equals the one above, and the line above the
    // first counts as white. For 60 lines this gives seven bytes 0xFF, and the next statement adds
    // 0xF0 for the other four.
    std::string data(height / 8, '\xFF');
    data += static_cast<char>(0xFF << (8 - height % 8));
    data += std::string("\x00\x10\x01", 3);  // the end of the block, or its first half after the spare bits
    TIFF* const tiff = TIFFOpen(path.c_str(), "w");
    for (const auto& [tag, value] : {std::pair{TIFFTAG_IMAGEWIDTH, width},
                                     {TIFFTAG_IMAGELENGTH, height},
                                     {TIFFTAG_BITSPERSAMPLE, 1},
                                     {TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4},
                                     {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE},
                                     {TIFFTAG_ROWSPERSTRIP, height}})
        TIFFSetField(tiff, tag, value);
    for (const int tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION}) TIFFSetField(tiff, tag, double(dpi));
    // The strip is written as it stands, so even 100000 x 100000 pixels cost about 12 KB here,
    // although unpacked they would take 1.25 GB.
    TIFFWriteRawStrip(tiff, 0, data.data(), static_cast<tmsize_t>(data.size()));
    TIFFClose(tiff);
    return path;
}

/// An arithmetic-coded gray JPEG at 300 dpi whose one scan has a few zero bytes; progressive, only its first one.
std::string ArithmeticJpeg(SIZE size, bool progressive) {
    // JPEG stores numbers with the high byte first, so 40000 becomes 9C 40. The segment lengths
    // include their own two bytes: the frame header has 2 + 1 + 2 + 2 + 1 + 3 = 11. Strings that
    // contain zero bytes are given an explicit length, as they would otherwise end at the first
    // one.
    const auto word = [](int value) { return std::string{char(value >> 8), char(value)}; };
    return "\xFF\xD8" + std::string(progressive ? "\xFF\xCA" : "\xFF\xC9") + word(11) + '\x08' + word(size.cy) +
           word(size.cx) + std::string("\x01\x01\x11\x00", 4) + "\xFF\xDA" + word(8) +
           std::string(progressive ? "\x01\x01\x00\x00\x00\x00" : "\x01\x01\x00\x00\x3F\x00", 6) +
           std::string(16, '\x12') + "\xFF\xD9";
}

TEST_F(Loading, PagesTooLargeToReadAreRefusedFromTheirHeaders) {
    constexpr tagTAVERR kTooLarge = TAV_ERR_IMG_TOO_LARGE, kResolution = TAV_ERR_IMG_RESOLUTION;
    const struct {
        std::string path;
        tagTAVERR result;      ///< Of TavLoadImg, which hands the page on to recognition as it is.
        tagTAVERR ofFilePage;  ///< Of TavLoadImgFilePage, which takes any resolution.
        tagTAVERR result2;     ///< Of ImgLoadImage2.
    } cases[] = {
        // Recognition takes 22.75 inches; the page may yet be given a resolution of up to 600 dpi, the highest that
        // ImgLoadImage2 takes, or one up to 2400 dpi with a file that states it.
        {WhiteFaxPage(folder_.Path("widest.tif"), {13652, 60}, 300), TAV_OK, TAV_OK, kTooLarge},
        {WhiteFaxPage(folder_.Path("wider.tif"), {13653, 60}, 300), kTooLarge, kTooLarge, kTooLarge},
        {WhiteFaxPage(folder_.Path("72dpi.tif"), {13652, 60}, 72), kResolution, TAV_OK, kResolution},
        {WhiteFaxPage(folder_.Path("1200dpi.tif"), {27305, 60}, 1200), TAV_OK, TAV_OK, kResolution},
        {WhiteFaxPage(folder_.Path("1200dpi-wider.tif"), {27306, 60}, 1200), kTooLarge, kTooLarge, kResolution},
        {WhiteFaxPage(folder_.Path("huge.tif"), {100000, 100000}, 300), kTooLarge, kTooLarge, kTooLarge},
        {folder_.Write("huge.jpg", ArithmeticJpeg({40000, 40000}, false)), kTooLarge, kTooLarge, kTooLarge},
        {folder_.Write("progressive.jpg", ArithmeticJpeg({40000, 40000}, true)), kTooLarge, kTooLarge, kTooLarge},
    };
    for (const auto& [path, result, ofFilePage, result2] : cases) {
        SCOPED_TRACE(path);
        TAV_MEMORY_STAT before, after;
        RmMemGetStat(&before);
        TavSetImgFileName(path.c_str());
        HIMG image = nullptr;
        EXPECT_EQ(TavLoadImg(&image), result);
        // A page of unsuitable resolution is still handed out along with its error; one that is
        // too large is not.
        EXPECT_EQ(image != nullptr, result != kTooLarge);
        TavFreeImg(image);
        // Cleared so that the next check cannot see the handle that was just freed.
        image = nullptr;
        EXPECT_EQ(TavLoadImgFilePage(path.c_str(), 0, &image), ofFilePage);
        EXPECT_EQ(image != nullptr, ofFilePage != kTooLarge);
        TavFreeImg(image);
        EXPECT_EQ(Load(path).result, result2);
        RmMemGetStat(&after);
        // Reading the header must not allocate the page: the peak may grow to at most 16 MiB above
        // what was in use before. The earlier peak is allowed for because it may already be
        // higher.
        EXPECT_LE(after.peakBytes, std::max(before.peakBytes, before.bytes + (16 << 20)));
    }
}

TEST_F(Loading, APageWiderThanThirtyTwoBitsHoldIsNamedByItsWidth) {
    // As a signed 32-bit number this width would be -1, so the message shows whether it stayed
    // unsigned all the way.
    TavSetImgFileName(WhiteFaxPage(folder_.Path("widest.tif"), {UINT32_MAX, 60}, 300).c_str());
    HIMG image = nullptr;
    EXPECT_EQ(TavLoadImg(&image), TAV_ERR_IMG_TOO_LARGE);
    EXPECT_EQ(image, nullptr);
    char text[512] = "";
    TavGetLastError(nullptr, text, sizeof text - 1);
    EXPECT_NE(std::string(text).find("4294967295 x 60 pixels"), std::string::npos) << text;
}

TEST_F(Loading, GivesARecognitionImageAndAReducedView) {
    const struct {
        int dpi, depth;
        IMF_FORMAT format;
        DWORD flags;
        // The view is the page divided by this factor: at 600 dpi 2400 x 1800 pixels become 600 x
        // 450, and GetResEnh reports 100 / 4 = 25 percent.
        int viewFactor;  // 0 for none
    } cases[] = {{600, 24, FF_BMP_NO, 0, 4},
                 {400, 8, FF_TIFNO, 0, 3},
                 {300, 24, FF_PCX, 0, 2},
                 {300, 8, FF_GIF, 0, 1},
                 {300, 8, FF_TIFNO, IMG_LOAD_FULL_VIEW, 1},
                 {300, 1, FF_TIFG4, 0, 0}};
    for (const auto& [dpi, depth, format, flags, viewFactor] : cases) {
        SCOPED_TRACE(format);
        const TestPage page = TextPage(dpi);
        const std::string path = Save(*ToImage(page, depth), format);
        const Loaded loaded = Load(path, flags);
        ASSERT_EQ(loaded.result, TAV_OK);
        // The recognition image is bilevel at the size of the page; up to 2 percent of its pixels
        // may differ from the page drawn directly in black and white.
        EXPECT_LT(ShareOfDifference(*loaded.recognition, *ToImage(page)), 0.02);
        EXPECT_EQ(loaded.recognition->GetPathName(), path);
        EXPECT_TRUE(std::ranges::is_sorted(loaded.percents));
        EXPECT_EQ(loaded.percents.back(), 100);
        ASSERT_EQ(loaded.view != nullptr, viewFactor != 0);
        if (!loaded.view) continue;
        EXPECT_EQ(loaded.view->Size(), (SIZE{4 * dpi / viewFactor, 3 * dpi / viewFactor}));
        EXPECT_EQ(loaded.view->GetResEnh(), 100 / viewFactor);
    }
}

TEST_F(Loading, WithoutColourBinarisationThereIsNoView) {
    set_value("img_bin_colorbinarization", "0");
    // Resets the value even when an ASSERT leaves the test early.
    const ScopeExit restore([] { set_value("img_bin_colorbinarization", ""); });
    const Loaded loaded = Load(Save(*ToImage(TextPage(150), 24)));
    ASSERT_EQ(loaded.result, TAV_OK);
    EXPECT_EQ(loaded.view, nullptr);
    // The page of 600 x 450 pixels at 150 dpi is doubled in both directions for recognition.
    EXPECT_EQ(loaded.recognition->Size(), (SIZE{1200, 900}));
}

TEST_F(Loading, TurnsBothImagesRemembersItAndLeavesTheSettingsAlone) {
    TavSetImgDeskew(IMG_DESKEW_SET);
    TavSetImgSlope(20);
    TavSetImgRotation(IMG_ROTATE_LEFT);
    const std::string path = Save(*ToImage(TextPage(200), 8));
    // Runs with both values, because a load that changed the setting and did not restore it would
    // go unnoticed if its own value happened to be the one set.
    for (const BOOL interpolation : {0, 1}) {
        ImgSetInterpolation(interpolation);
        const Loaded loaded = Load(path);
        ASSERT_EQ(loaded.result, TAV_OK);
        for (const CImage* image : {loaded.recognition.get(), loaded.view.get()}) {
            EXPECT_GT(image->Height(), image->Width());
            EXPECT_EQ(image->GetRotation(), 3);
            EXPECT_EQ(image->GetSlope(), 20);
        }
        // Going from 200 to 300 dpi is an enlargement to 150 percent.
        EXPECT_EQ(loaded.recognition->GetResEnh(), 150);
        EXPECT_EQ(TavGetImgTLS()->interpolation, interpolation);
        EXPECT_EQ(TavGetImgTLS()->callback2, nullptr);
    }
}

TEST_F(Loading, CanBeCancelledAtEveryStage) {
    const std::string path = Save(*ToImage(TextPage(300), 8));
    // The listener asks to stop at the first report that reaches the limit, so 0 stops at the very
    // first and 41 well into the work. No images may come out at any of them.
    for (const int percent : {0, 5, 20, 41}) {
        const Loaded loaded = Load(path, 0, percent);
        EXPECT_EQ(loaded.result, TAV_ERR_CANCELLED) << percent;
        EXPECT_EQ(loaded.count, 0);
    }
}

TEST_F(Loading, AFileThatEndsEarlyGivesItsLinesWithTheError) {
    const std::string whole = ReadFileText(Save(*ToImage(TextPage(300), 8), FF_PCX));
    const std::string path = folder_.Write("cut.pcx", whole.substr(0, whole.size() / 2));
    const Loaded loaded = Load(path);
    EXPECT_NE(loaded.result, TAV_OK);
    ASSERT_EQ(loaded.count, 2);
    // The whole page has 900 lines; those before the cut are kept.
    EXPECT_LT(loaded.recognition->Height(), 900);

    HIMG recognition, view;
    // ImgLoadImage reports the same error for the same file but gives no image.
    EXPECT_EQ(ImgLoadImage(path.c_str(), 0, 0, &recognition, &view, nullptr, nullptr), loaded.result);
    EXPECT_EQ(recognition, nullptr);
}

TEST_F(Loading, CutsABookSpreadIntoItsPages) {
    TestPage spread({3300, 2400}, 300);
    spread.Paragraph({200, 200, 1450, 2200}, Prose(500), {.justified = true});
    spread.Paragraph({1850, 200, 3100, 2200}, Prose(500, 3), {.justified = true});
    // A black band 40 pixels wide around the middle, x = 1650, stands for the fold between the
    // pages.
    spread.Fill({1630, 0, 1670, 2400}, 0);
    const Loaded loaded = Load(Save(*ToImage(spread, 8)), IMG_LOAD_BOOK);
    ASSERT_EQ(loaded.count, 4);
    EXPECT_EQ(loaded.flags, IMG_LOAD_BOOK);
    EXPECT_EQ(loaded.recognition->GetBookSide(), BOOK_SIDE_FIRST);
    EXPECT_EQ(loaded.secondView->GetBookSide(), BOOK_SIDE_SECOND);
    // The view is at half size, and the tolerance covers the rounding of an odd width.
    EXPECT_NEAR(loaded.secondRecognition->Width(), 2 * loaded.secondView->Width(), 2);

    // With a blank right page only the left one comes out, and the flag, which tells of two pages, is clear.
    TestPage leftOnly({3300, 2400}, 300);
    leftOnly.Paragraph({200, 200, 1450, 2200}, Prose(500), {.justified = true});
    leftOnly.Fill({1630, 0, 1670, 2400}, 0);
    const Loaded half = Load(Save(*ToImage(leftOnly, 8)), IMG_LOAD_BOOK);
    ASSERT_EQ(half.count, 2);
    EXPECT_EQ(half.flags, 0);
    EXPECT_EQ(half.recognition->GetBookSide(), BOOK_SIDE_FIRST);
    // The blank half has been cut off, not just left unreported: the spread was 3300 wide.
    EXPECT_LT(half.recognition->Width(), 2000);
}

TEST_F(Loading, DownloadsLinesInEveryLayout) {
    // Deskewing or turning would alter the tiny images, which are compared pixel by pixel.
    TavSetImgDeskew(IMG_DESKEW_NO);
    TavSetImgRotation(IMG_ROTATE_NO);
    // Sixteen entries of red, green and blue, of which the first two are set.
    BYTE palette[48] = {10, 20, 30, 40, 50, 60};
    const struct {
        WORD depth;
        const BYTE* palette;
        int attributes;
        std::vector<std::vector<BYTE>> lines;
        PixelGrid view;
    } cases[] = {
        {24,
         nullptr,
         IMF_ATTRIB_BGR | IMF_ATTRIB_BOTTOM_UP,
         {{1, 2, 3}, {4, 5, 6}, {9, 9, 9}},
         {{0x060504}, {0x030201}}},
        {24, nullptr, IMF_ATTRIB_PAGE_PLANES, {{1}, {2}, {3}, {4}, {5}, {6}}, {{0x010305}, {0x020406}}},
        {4, palette, IMF_ATTRIB_INTERLACED, {{0x10}, {0x00}}, {{0x28323C}, {0x0A141E}}},
        {4, nullptr, 0, {{0xF0}, {0x10}}, {{255}, {17}}},
    };
    for (const auto& [depth, colors, attributes, lines, expected] : cases) {
        void* const download = StartDownLoadImg({1, 2}, {300, 300}, depth, colors, 1, attributes);
        // Each line is a copy, so whatever the call does to its buffer leaves the table as it was.
        for (std::vector<BYTE> line : lines) EXPECT_TRUE(DownLoadImgLine(download, line.data()));
        HIMG recognition, view;
        ASSERT_TRUE(StopDownLoadImg(download, IMG_LOAD_FULL_VIEW, &recognition, &view)) << attributes;
        EXPECT_EQ(Own(recognition)->BitsPerPixel(), 1);
        EXPECT_EQ(GridOf(*Own(view)), expected);
    }
    // A depth of 5 bits is refused at the start, with no download to stop.
    EXPECT_EQ(StartDownLoadImg({1, 2}, {300, 300}, 5, nullptr, 1, 0), nullptr);
}

TEST_F(Loading, TheViewIsTheRoundedMeanOfItsBlocks) {
    std::mt19937 random(2);
    // At 400 dpi the view is a third of the size, so 62 x 61 gives 20 x 20, and the last two
    // columns and the last row belong to no block.
    const PixelGrid grid = RandomGrid({62, 61}, 8, random);
    CImage page;
    Paint(page, grid, 8, {400, 400});
    HIMG recognition, view;
    ASSERT_EQ(CreateViewAndOCRHimg(page.Handle(), recognition, view), TAV_OK);
    ImgFree(recognition);
    EXPECT_EQ(GridOf(*Own(view)), MakeGrid({20, 20}, [&](int x, int y) {
                  // Starting at 4 rounds the division by 9 to the nearest: a sum of 13 gives 17 /
                  // 9 = 1, and 14 gives 18 / 9 = 2.
                  int sum = 4;
                  for (int i = 0; i < 9; ++i) sum += grid[3 * y + i / 3][3 * x + i % 3];
                  return sum / 9;
              }));
}

}  // namespace
}  // namespace tav::test
