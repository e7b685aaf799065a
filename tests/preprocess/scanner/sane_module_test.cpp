// The shipped scanner module, on a double of the SANE library.
#include <tav/image_load.h>
#include <tav/scanner.h>

#include <string>

#include "doubles/sane/sane_picture.h"
#include "platform/rect.h"
#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

// The size in pixels of the area that Start selects: one inch by half an inch at 100 dpi.
constexpr int kWidth = 100, kHeight = 50;

/// Starts the scanner on an inch by half an inch at 100 dpi, with further lines in its settings file.
tagTAVERR Start(const std::string& options) {
    // A test may call this several times, so a running scanner is ended first. The double and the
    // settings file must be in place before the next start, which reads them.
    TavScanQuit();
    InstallDouble("libsane.so.1");
    WriteFileText(HomePath("SCANNER.INI"), "device = double:0\n" + options);
    if (const tagTAVERR error = TavScanInit(nullptr, nullptr)) return error;
    const RECT area = {0, 0, KEV_UNITS_PER_INCH, KEV_UNITS_PER_INCH / 2};
    TavSetScanArea(&area);
    return TavSetScanResolution(100);
}

// Returns null when the load fails and leaves the reason to TavGetLastError. The caller owns the
// image.
ImagePtr Scan(int depth) {
    EXPECT_EQ(TavSetScanBitsPerSample(depth), TAV_OK);
    HIMG image = nullptr;
    TavLoadImg(&image);
    return ImagePtr(reinterpret_cast<CImage*>(image));
}

/// Whether the next scan is the device's picture, pixel for pixel.
testing::AssertionResult ScansThePicture(int depth) {
    const ImagePtr image = Scan(depth);
    if (!image) return testing::AssertionFailure() << "no image";
    EXPECT_EQ(image->Resolution(), (SIZE{100, 100}));
    if (image->Width() != kWidth || image->Height() != kHeight) return testing::AssertionFailure() << "wrong size";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int expected = depth == KEV_DEPTH_BILEVEL ? IsSaneInk(x, y) : SaneSample(x, y, 0);
            // A colour pixel holds sample 0 in bits 16 to 23, sample 1 in bits 8 to 15 and sample
            // 2 in the lowest byte.
            if (depth == KEV_DEPTH_COLOR) expected = expected << 16 | SaneSample(x, y, 1) << 8 | SaneSample(x, y, 2);
            if (const int pixel = image->GetPixel(x, y); pixel != expected)
                return testing::AssertionFailure() << pixel << " for " << expected << " at " << x << ", " << y;
        }
    }
    return testing::AssertionSuccess();
}

TEST(SaneModule, ScansAtEveryDepth) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    ASSERT_EQ(Start(""), TAV_OK);
    for (const int depth : {KEV_DEPTH_BILEVEL, KEV_DEPTH_GRAY8, KEV_DEPTH_COLOR})
        EXPECT_TRUE(ScansThePicture(depth)) << depth;
    char model[32];
    EXPECT_EQ(TavGetScannerModel(model, sizeof model), TAV_OK);
    EXPECT_STREQ(model, "Paperless");
}

TEST(SaneModule, JoinsPassesNarrowsSamplesAndReportsFailures) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    // However the device delivers its colours, in three passes or in wide samples, the image must
    // be the same as from a plain scan.
    for (const std::string options : {"three-pass = yes\n", "wide-samples = yes\n"}) {
        ASSERT_EQ(Start(options), TAV_OK);
        EXPECT_TRUE(ScansThePicture(KEV_DEPTH_COLOR)) << options;
    }

    ASSERT_EQ(Start("jam = yes\n"), TAV_OK);
    EXPECT_EQ(Scan(KEV_DEPTH_GRAY8), nullptr);
    int status = 0;
    // The library reports a general scanner error and keeps the module's own code as the status. A
    // failed start, as below, returns the module's code directly; the plus turns the enum into a
    // number for the comparison.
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
    // Asking for the state before each scan must not use up a sheet, or the count below falls
    // short. A failed scan ends the loop with the feeder still loaded, which the next check
    // catches, and the limit of 99 stops a feeder that never runs empty.
    while (TavGetScanADF(&state) == TAV_OK && state == KEV_FEEDER_LOADED && ScansThePicture(KEV_DEPTH_GRAY8) &&
           sheets < 99)
        ++sheets;
    EXPECT_EQ(state, KEV_FEEDER_EMPTY);
    EXPECT_EQ(sheets, kSaneFeederSheets);
}

}  // namespace
}  // namespace tav::test
