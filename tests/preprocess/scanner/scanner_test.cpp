// The library's side of scanning, against a scripted module.
#include <tav/documents.h>
#include <tav/image_load.h>
#include <tav/images.h>
#include <tav/modules.h>
#include <tav/scanner.h>

#include <optional>

#include "doubles/scanner/scanner_double.h"
#include "image/pixel_grid.h"
#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Calls = std::vector<std::string>;

/// Holds the module, so that its script outlasts the starts and ends of the scanner.
class ScriptedScanner {
public:
    // The double must be installed before the library starts. The module is then loaded once more,
    // and that hold keeps the script's memory valid when the scanner itself is ended.
    ScriptedScanner() {
        InstallDouble("QVKEV.DLL");
        library_.emplace();
        HDYNMODULE module = 0;
        TavLoadInternalModule("KEV.DLL", &module);
        void* entry = nullptr;
        TavGetModuleprocaddr(module, "ScannerScript", &entry);
        script_ = reinterpret_cast<ScannerScript* (*)()>(entry)();
    }

    ScannerScript* operator->() const { return script_; }

    // Scripts a single gray sheet, one byte to a pixel. A test that needs more sheets raises the
    // number afterwards.
    void Feed(const TestPage& page) const {
        script_->page = {nullptr, 0, page.Dpi(), page.Size().cx, page.Size().cx, page.Size().cy, 8, 1, 0, 0, 0};
        script_->lines = page.Gray();
        script_->sheets = 1;
    }

private:
    // Optional, so that its start can wait until the constructor has installed the double.
    std::optional<StartedLibrary> library_;
    ScannerScript* script_;
};

ImagePtr Scan(tagTAVERR expected = TAV_OK) {
    HIMG image = nullptr;
    EXPECT_EQ(TavLoadImg(&image), expected);
    return ImagePtr(reinterpret_cast<CImage*>(image));
}

std::string LastErrorText() {
    // The buffer is zeroed and one byte is held back, so the text is terminated even if it fills
    // the rest.
    char text[512] = {};
    TavGetLastError(nullptr, text, sizeof text - 1);
    return text;
}

TEST(Scanner, IsNotAvailableWithoutItsModule) {
    if (!EnterTempHome()) return;
    // The module has to be gone before the library starts. After that, starting, setting and
    // scanning to a file all give the same answer.
    RemoveFromHome("QVKEV.DLL");
    const StartedLibrary library;
    EXPECT_EQ(TavScanInit(nullptr, nullptr), TAV_ERR_NOT_AVAILABLE);
    EXPECT_EQ(TavSetScanResolution(200), TAV_ERR_NOT_AVAILABLE);
    EXPECT_EQ(ScanPageDirectly("page.tif", FF_TIFG4), TAV_ERR_NOT_AVAILABLE);
}

TEST(Scanner, StartsEndsAndUnwindsAFailedStart) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    const std::string file = HomePath("SCANNER.INI");
    // Without a string the settings file is passed alone. A string with one part gets the file
    // appended as its second, and one that already has two parts goes through unchanged.
    for (const auto& [given, passed] :
         {std::pair<const char*, std::string>{nullptr, file}, {"|abc", "|abc|" + file}, {"|a|b", "|a|b"}}) {
        EXPECT_EQ(TavScanInit(given, nullptr), TAV_OK);
        EXPECT_EQ(scanner->settings, passed);
        EXPECT_EQ(TavScanQuit(), TAV_OK);
    }
    EXPECT_EQ(TavScanInit(("|" + std::string(1009, 'x')).c_str(), nullptr), TAV_ERR_ARGUMENT);

    // Cleared so that the list holds just the failed start. The scanner spec was loaded before the
    // failure, so it is deleted and the module is ended, in the reverse order of the start.
    scanner->calls.clear();
    scanner->failures = {{"KevCreateScanSpec", KEV_ERR_BUSY}};
    EXPECT_EQ(+TavScanInit(nullptr, nullptr), KEV_ERR_BUSY);
    EXPECT_EQ(LastErrorText(), "The scanner is busy / detail of 263");
    EXPECT_EQ(scanner->calls,
              (Calls{"KevInit", "KevLoadScannerSpecs", "KevCreateScanSpec", "KevDeleteScannerSpec", "KevQuit"}));

    // The scripted failure is still in force, yet with this interface it does not stop the start.
    // No scan spec was made, so none may be deleted at the end.
    scanner->information[KEV_INFO_INTERFACE] = KEV_INTERFACE_TWAIN;
    EXPECT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    EXPECT_EQ(TavScanQuit(), TAV_OK);
    EXPECT_EQ(std::ranges::count(scanner->calls, "KevDeleteScanSpec"), 0);

    scanner->failures.clear();
    EXPECT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    scanner->failures = {{"KevCheckScannerInterface", KEV_ERR_CANCELLED}};
    EXPECT_EQ(+TavTwainSelectSource(), KEV_ERR_CANCELLED);
    EXPECT_EQ(TavScanQuit(), TAV_OK);
    // With the failure cleared, a start and an end delete exactly one scan spec, even though
    // choosing a source was cancelled in between.
    EXPECT_EQ(std::ranges::count(scanner->calls, "KevDeleteScanSpec"), 1);
}

TEST(Scanner, KeepsItsSettingsInStepWithTheModule) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    scanner->capabilities = {{KEV_CAPA_DEPTHS, 0x3221},
                             {KEV_CAPA_RESOLUTIONS, 0xF5},
                             {KEV_CAPA_HIGHEST_RESOLUTION, 0x10},
                             {KEV_CAPA_SECOND_WIDTH, 9}};
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    const auto got = [](tagTAVERR (*get)(int*)) {
        int value = -1;
        EXPECT_EQ(get(&value), TAV_OK);
        return value;
    };
    EXPECT_EQ(got(TavGetScanPaperSource), KEV_SOURCE_AUTO);
    // Resolutions above the highest one are masked out: of 0xF5 the bits up to 0x10 remain, which
    // is 0x15.
    EXPECT_EQ(got(TavGetScanResolutionCapa), 0x15);
    TavSetScanBrightness(150);
    EXPECT_EQ(got(TavGetScanBrightness), 100);
    // Cut to 16 bits this would be a valid 200. It has to be refused whole, and the old resolution
    // of 300 stays.
    EXPECT_EQ(+TavSetScanResolution(65536 + 200), KEV_ERR_UNSUPPORTED);
    EXPECT_EQ(got(TavGetScanResolution), 300);
    EXPECT_EQ(TavSetScanBitsPerSample(KEV_DEPTH_COLOR), TAV_OK);
    // The module is given its own code for colour, while the getter still answers with the
    // library's constant.
    EXPECT_EQ(scanner->parameters[KEV_PARAM_DEPTH], 0x1200);
    EXPECT_EQ(got(TavGetScanBitsPerSample), KEV_DEPTH_COLOR);
    EXPECT_EQ(TavSetScanBitsPerSample(8), TAV_ERR_SCANNER);
    // A refused depth does not leave the earlier colour setting in place; the depth goes back to
    // bilevel.
    EXPECT_EQ(got(TavGetScanBitsPerSample), KEV_DEPTH_BILEVEL);
    scanner->sheets = 0;
    EXPECT_EQ(got(TavGetScanADF), KEV_FEEDER_EMPTY);

    const RECT area = {10, 20, 100, 200};
    // A size that is not positive is worked out from the scan area, with the left and top margins
    // repeated on the other side: 100 + 10 and 200 + 20.
    SIZE size = {-1, 0};
    TavSetScanArea(&area);
    TavSetScanPaperSize(&size);
    TavGetScanPaperSize(&size);
    EXPECT_EQ(size, (SIZE{110, 220}));
    TavGetScannerSize(&size);
    EXPECT_EQ(size, (SIZE{9, 0}));
    EXPECT_EQ(TavSetScanDefaults(), TAV_OK);
    EXPECT_EQ(scanner->parameters[KEV_PARAM_BOTTOM], 8000);
}

TEST(Scanner, DeliversLinesOrItsFailure) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    scanner->capabilities[KEV_CAPA_TRANSFER] = KEV_TRANSFER_LARGE_BLOCKS;
    scanner->parameters[KEV_PARAM_BYTES_PER_LINE] = 60000;
    // Two rows of one pixel, with the three colours on separate lines and the samples inverted.
    // 0xFE, 0xFD and 0xFC become 1, 2 and 3, and so the first pixel is 0x010203.
    scanner->page = {
        nullptr, 0, 300, 1, 1, 2, 8, 3, int{KEV_DEPTH_COLOR} | KEV_COLOR_BY_LINE, KEV_INVERT_IF_SENSE_CLEAR, 0};
    scanner->lines = {0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9};
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    EXPECT_EQ(GridOf(*Scan()), (PixelGrid{{0x010203}, {0x040506}}));
    // At 60000 bytes a line, a large block holds 20 rows, or 1,200,000 bytes.
    EXPECT_EQ(scanner->rowsPerBuffer, 20);

    int status = 0;
    // The first scan took the sheet, so this one fails for want of paper. The scanner must be
    // released even then, which the last recorded call shows.
    EXPECT_EQ(Scan(TAV_ERR_SCANNER), nullptr);
    TavGetLastError(&status, nullptr, 0);
    EXPECT_EQ(status, KEV_ERR_NO_PAPER);
    EXPECT_EQ(scanner->calls.back(), "KevReleaseScanner");

    scanner->sheets = 2;
    scanner->page.format = 0;
    EXPECT_EQ(Scan(TAV_ERR_IMG_DEPTH), nullptr);
    // An error from the progress callback ends the scan and is returned as it is, although the
    // unusable format is still set.
    ImgSetCallback([](tagPROGRESSMONITOR*) { return TAV_ERR_GENERAL; });
    EXPECT_EQ(Scan(TAV_ERR_GENERAL), nullptr);
}

TEST(Scanner, RefusesAPageTooLargeToRecogniseBeforeStoringIt) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    // 46.67 inches wide at 300 dpi, and still 23.33 at 600: beyond the 22.75 inches of recognition.
    constexpr int kWidth = 14000, kHeight = 60;
    // The width alone breaks the limit, so 60 rows are enough and the test data stays small.
    scanner->page = {nullptr, 0, 300, kWidth, kWidth, kHeight, 8, 1, 0, 0, 0};
    scanner->lines.assign(size_t{kWidth} * kHeight, 0xFF);
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    EXPECT_EQ(Scan(TAV_ERR_IMG_TOO_LARGE), nullptr);
    EXPECT_NE(LastErrorText().find("23.33 inches at 600"), std::string::npos) << LastErrorText();
}

TEST(Scanner, FindsTheBrightnessFromAGrayScanAndLoadsForRecognition) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    TestPage page({600, 400}, 300);
    page.Paragraph({50, 50, 550, 350}, Prose(40));
    scanner.Feed(page);
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    ASSERT_EQ(TavSetScanBrightness(TAV_SCAN_AUTO_BRIGHTNESS), TAV_OK);
    EXPECT_EQ(Scan()->BitsPerPixel(), 1);
    // Automatic brightness needs gray values, so the page is scanned in gray and reduced to one
    // bit by the library. Afterwards the module's depth is bilevel again, and the setting still
    // reads as automatic rather than as the value found.
    EXPECT_EQ(scanner->depthAtScan, KEV_DEPTH_GRAY8);
    EXPECT_EQ(scanner->parameters[KEV_PARAM_DEPTH], KEV_DEPTH_BILEVEL);
    int brightness = 0;
    TavGetScanBrightness(&brightness);
    EXPECT_EQ(brightness, TAV_SCAN_AUTO_BRIGHTNESS);

    HIMG recognition, view;
    const auto load = [&](IMG_LOAD_PROGRESS progress) {
        return ImgLoadImage(nullptr, 0, 0, &recognition, &view, nullptr, progress);
    };
    // Without a file name the page comes from the scanner, and the scan above has used up its only
    // sheet.
    EXPECT_EQ(+load(nullptr), KEV_ERR_NO_PAPER);
    // One sheet for each of the four loads that follow.
    scanner->sheets = 4;
    ASSERT_EQ(load(nullptr), TAV_OK);
    EXPECT_EQ(CImage::CheckHandle(view)->Size(), (SIZE{300, 200}));
    // A result other than zero cancels. The two thresholds stop the load at an early and at a late
    // stage.
    EXPECT_EQ(load([](void*, int percent) -> int { return percent > 30; }), TAV_ERR_CANCELLED);
    EXPECT_EQ(load([](void*, int percent) -> int { return percent > 80; }), TAV_ERR_CANCELLED);
    scanner->page.resolution = 1200;
    EXPECT_EQ(load(nullptr), TAV_ERR_IMG_RESOLUTION);
}

TEST(Scanner, ScansIntoFiles) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    const TempFolder folder;
    const std::string tiff = folder.Path("pages.tif"), bitmap = folder.Path("page.bmp");
    TavSaveImg(bitmap.c_str(), FF_BMP_NO, BlankImage({64, 64})->Handle(), false);
    // The double hands out the bytes of a real bitmap file as its scanned file, so the library has
    // an image to read.
    scanner->fileContent = ReadFileText(bitmap);
    scanner->capabilities[KEV_CAPA_FILE_FORMATS] = KEV_FILE_TIFF_G4 | KEV_FILE_BMP;
    scanner->sheets = 3;
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);

    // A format that the scanner does not offer gives a warning code, and several pages into a
    // single-page format are refused. Neither may take a sheet, since the three sheets must still
    // give three pages below.
    EXPECT_EQ(ScanPageDirectly(tiff.c_str(), FF_PNG), API_INIT_WARN);
    EXPECT_EQ(ScanPagesDirectly(bitmap.c_str(), FF_BMP_NO, nullptr), TAV_ERR_IMF_SINGLE_PAGE);
    EXPECT_EQ(ScanPagesDirectly(tiff.c_str(), FF_TIFG4, nullptr), TAV_OK);
    int pages = 0;
    TavGetImgFilePageCount(tiff.c_str(), &pages);
    EXPECT_EQ(pages, 3);
    // Running out of paper ends a series normally, but for a single page it is an error. The
    // module's file format is switched off again in both cases.
    EXPECT_EQ(+ScanPageDirectly(tiff.c_str(), FF_TIFG4), KEV_ERR_NO_PAPER);
    EXPECT_EQ(scanner->parameters[KEV_PARAM_FILE_FORMAT], KEV_FILE_NONE);

    scanner->sheets = 1;
    // With a file format set in the module, an ordinary scan arrives as a file, which the library
    // loads into an image.
    scanner->parameters[KEV_PARAM_FILE_FORMAT] = KEV_FILE_BMP;
    scanner->filePath = bitmap;
    EXPECT_EQ(Scan()->Size(), (SIZE{64, 64}));

    scanner->sheets = 2;
    // The callback ends the scanner in the middle of a series. The series must cope with that and
    // still succeed, and the scanner has to be started anew afterwards.
    EXPECT_EQ(ScanPagesDirectly(tiff.c_str(), FF_TIFG4, [](int) -> int { return TavScanQuit() == TAV_OK; }), TAV_OK);
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);

    scanner->sheets = 2;
    scanner->fileContent = "no image";
    EXPECT_NE(ScanPagesDirectly(tiff.c_str(), FF_TIFG4, nullptr), TAV_OK);
    // The first unreadable file stops the series, so the second sheet stays in the feeder. The
    // folder then holds just the two known files, with no intermediate one left behind.
    EXPECT_EQ(scanner->sheets, 1);
    EXPECT_EQ(folder.Names(), (Calls{"page.bmp", "pages.tif"}));
}

TEST(Scanner, PagesThatItCannotWriteAreLoadedAndSaved) {
    if (!EnterTempHome()) return;
    const ScriptedScanner scanner;
    ASSERT_EQ(TavScanInit(nullptr, nullptr), TAV_OK);
    scanner.Feed(TestPage({200, 100}, 300));
    scanner->sheets = 9;
    int wanted = 3, pages = 0;
    // The callback counts down and its result asks for another page while it is not zero. With 3
    // wanted it returns 2, 1 and 0, so three pages are scanned although nine sheets are ready.
    Tav2SetScanPageCallback([](int, void* left) { return --*static_cast<int*>(left); }, &wanted);
    const TempFolder folder;
    EXPECT_EQ(TavScanPages(folder.Path("pages.tif").c_str(), FF_TIFNO, nullptr), TAV_OK);
    // A single page is appended to the existing file, which brings it to four.
    EXPECT_EQ(TavScanPage(folder.Path("pages.tif").c_str(), FF_TIFNO), TAV_OK);
    TavGetImgFilePageCount(folder.Path("pages.tif").c_str(), &pages);
    EXPECT_EQ(pages, 4);

    wanted = 3;
    EXPECT_EQ(TavScanPages(folder.Path("page.bmp").c_str(), FF_BMP_NO, nullptr), TAV_ERR_IMF_SINGLE_PAGE);
    // Here the single-page format is refused only after the callback has asked for a second page,
    // so the count has gone down once.
    EXPECT_EQ(wanted, 2);
}

}  // namespace
}  // namespace tav::test
