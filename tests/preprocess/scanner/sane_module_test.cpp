// The shipped scanner module, on SANE's test device.
#include <tav/image_load.h>
#include <tav/scanner.h>

#include <sanitizer/lsan_interface.h>

#include <cstdlib>

#include "image/pixel_grid.h"
#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

/// Starts the scanner on an inch by half an inch at 100 dpi, with further lines in its settings file.
tagTAVERR Start(const std::string& options) {
    WriteFileText(HomePath("dll.conf"), "test\n");
    setenv("SANE_CONFIG_DIR", HomePath().c_str(), 1);
    WriteFileText(HomePath("SCANNER.INI"), "device = test:0\n" + options);
    TavScanQuit();
#ifdef __SANITIZE_ADDRESS__
    // The test device keeps copies of its option texts, and is unloaded before a suppression could name it.
    const __lsan::ScopedDisabler deviceLeaks;
#endif
    if (const tagTAVERR error = TavScanInit(nullptr, nullptr)) return error;
    const RECT area = {0, 0, KEV_UNITS_PER_INCH, KEV_UNITS_PER_INCH / 2};
    TavSetScanArea(&area);
    return TavSetScanResolution(100);
}

ImagePtr Scan(int depth) {
    EXPECT_EQ(TavSetScanBitsPerSample(depth), TAV_OK);
    HIMG image = nullptr;
    TavLoadImg(&image);
    return ImagePtr(reinterpret_cast<CImage*>(image));
}

TEST(SaneModule, ScansAtEveryDepth) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    ASSERT_EQ(Start("test-picture = Grid\n"), TAV_OK);
    // The grid has squares of a centimetre, and begins with a white one.
    for (const auto& [depth, white, black] :
         {std::tuple{+KEV_DEPTH_BILEVEL, 0, 1}, {KEV_DEPTH_GRAY8, 255, 0}, {KEV_DEPTH_COLOR, 0xFFFFFF, 0}}) {
        const ImagePtr image = Scan(depth);
        ASSERT_NE(image, nullptr) << depth;
        EXPECT_EQ(image->Resolution(), (SIZE{100, 100}));
        EXPECT_NEAR(image->Width(), 100, 2);
        EXPECT_EQ(image->GetPixel(20, 20), white) << depth;
        EXPECT_EQ(image->GetPixel(60, 20), black) << depth;
    }
    char model[32];
    EXPECT_EQ(TavGetScannerModel(model, sizeof model), TAV_OK);
    EXPECT_STREQ(model, "frontend-tester");
}

TEST(SaneModule, JoinsThreePassesAndReportsFailures) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    ASSERT_EQ(Start("test-picture = Color pattern\n"), TAV_OK);
    const PixelGrid onePass = GridOf(*Scan(KEV_DEPTH_COLOR));
    ASSERT_EQ(Start("test-picture = Color pattern\nmode = Color\nthree-pass = yes\nthree-pass-order = GBR\n"), TAV_OK);
    EXPECT_TRUE(GridOf(*Scan(KEV_DEPTH_COLOR)) == onePass);

    ASSERT_EQ(Start("read-return-value = SANE_STATUS_JAMMED\n"), TAV_OK);
    EXPECT_EQ(Scan(KEV_DEPTH_GRAY8), nullptr);
    int status = 0;
    EXPECT_EQ(TavGetLastError(&status, nullptr, 0), TAV_ERR_SCANNER);
    EXPECT_EQ(status, KEV_ERR_JAMMED);
    EXPECT_EQ(+Start("device = none\n"), KEV_ERR_NO_SCANNER);
}

TEST(SaneModule, EmptiesTheFeederWithoutLosingASheet) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    ASSERT_EQ(Start(""), TAV_OK);
    int state = 0, sheets = 0;
    EXPECT_EQ(TavGetScanADF(&state), TAV_OK);
    EXPECT_EQ(state, KEV_FEEDER_UNUSED);
    ASSERT_EQ(TavSetScanPaperSource(KEV_SOURCE_FEEDER), TAV_OK);
    while (TavGetScanADF(&state) == TAV_OK && state == KEV_FEEDER_LOADED && Scan(KEV_DEPTH_GRAY8) && sheets < 99)
        ++sheets;
    EXPECT_EQ(state, KEV_FEEDER_EMPTY);
    EXPECT_EQ(sheets, 10);
}

}  // namespace
}  // namespace tav::test
