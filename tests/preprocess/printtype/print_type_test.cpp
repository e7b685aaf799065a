/*
 * Draws synthetic pages of text, dots or bars, turns them into images with zones, and checks which
 * filling method the detectors name. With a pointer for the answer the tests read it from there;
 * with null they read it from the zone. A zone that already has a method is expected to yield
 * FM_DEFAULT, so a test that reuses an image after an answer was stored has to reset the zone
 * first.
 */
#include <gtest/gtest.h>
#include <tav/zones.h>

#include <random>
#include <tav/print_type.hpp>

#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

class PrintType : public testing::Test {
protected:
    static constexpr RECT kArea = {20, 20, 1480, 680};

    static TestPage Page() { return TestPage({1500, 700}, 300); }

    static TestPage Text(const TextStyle& style) {
        TestPage page = Page();
        page.Paragraph(kArea, Prose(150), style);
        return page;
    }

    /// The same letters as separate dots, on a grid of 60 to the inch.
    static TestPage Dotted(const TestPage& text) {
        TestPage page = Page();
        // A dot covers 4 pixels of a 5 pixel cell, so one white pixel keeps neighbours from
        // joining into strokes. The grey value at the cell's top left corner decides for the whole
        // cell, and 1500 is the row length of the page.
        for (int y = 0; y < 695; y += 5)
            for (int x = 0; x < 1495; x += 5)
                if (text.Gray()[y * 1500 + x] < 128) page.Fill({x, y, x + 4, y + 4}, 0);
        return page;
    }

    static ImagePtr WithOpenZone(const TestPage& page) {
        ImagePtr image = ToImage(page);
        image->SetZoneFM(AppendZone(*image, image->Bounds()), FM_DEFAULT);
        return image;
    }

    /// The answers of the general detector and of that for dots.
    static std::pair<int, int> Pooled(CImage& image) {
        // FM_COUNT is no answer any test expects, so a detector that returns TAV_OK without
        // writing its result is noticed.
        tagFILLINGMETHOD general = FM_COUNT, dots = FM_COUNT;
        EXPECT_EQ(TavDetectFillingMethod(image.Handle(), &general), TAV_OK);
        EXPECT_EQ(DotTypeDetection(&image, &dots, nullptr), TAV_OK);
        return {general, dots};
    }

    static std::pair<int, int> Both(tagFILLINGMETHOD method) { return {method, method}; }

    StartedLibrary library_;
};

TEST_F(PrintType, TypeIsMachinePrint) {
    for (const Typeface face : {Typeface::Serif, Typeface::Sans})
        for (const double points : {10, 11, 12})
            EXPECT_EQ(Pooled(*WithOpenZone(Text({.face = face, .points = points}))), Both(FM_MACHINE_PRINT)) << points;
}

TEST_F(PrintType, SeparateDotsAreDotMatrixUnlessTheZoneIsColoured) {
    const ImagePtr image = WithOpenZone(Dotted(Text({.face = Typeface::Mono, .points = 12})));
    tagFILLINGMETHOD method;
    int decided = 0;
    ASSERT_EQ(DotTypeDetection(image.get(), &method, &decided), TAV_OK);
    EXPECT_EQ(method, FM_DOT_MATRIX_9);
    EXPECT_EQ(decided, 1);
    EXPECT_EQ(Pooled(*image), Both(FM_DOT_MATRIX_9));

    // Without a resolution the sizes are those of 300 dpi.
    image->SetZoneFM(0, FM_DEFAULT);
    image->SetResolution({0, 0});
    // With no pointer for the method, the answer is looked for in the zone itself.
    ASSERT_EQ(DotTypeDetection(image.get(), nullptr, nullptr), TAV_OK);
    EXPECT_EQ(image->Zone(0).fm, FM_DOT_MATRIX_9);

    // The call above stored its answer in the zone, which would stop the next detection.
    image->SetZoneFM(0, FM_DEFAULT);
    // A difference of 3 in one channel is enough to make the zone coloured; the same dots then
    // count as machine print.
    image->SetZoneColor(0, TAV_COLOR_RGB, 200, 200, 203);
    // The flag still holds 1 from the first call, so it is cleared within the argument.
    ASSERT_EQ(DotTypeDetection(image.get(), nullptr, &(decided = 0)), TAV_OK);
    EXPECT_EQ(image->Zone(0).fm, FM_MACHINE_PRINT);
    EXPECT_EQ(decided, 0);
}

TEST_F(PrintType, FewComponentsAndZonesWithAMethodGiveNoAnswer) {
    TestPage page = Page();
    // Six letters give too few components to judge by.
    page.Line({100, 100}, "Too few");
    EXPECT_EQ(Pooled(*WithOpenZone(page)), Both(FM_DEFAULT));

    const ImagePtr image = WithOpenZone(Text({}));
    image->SetZoneFM(0, FM_OCRA);
    EXPECT_EQ(Pooled(*image), Both(FM_DEFAULT));
    EXPECT_EQ(TavDetectFillingMethod(image->Handle(), nullptr), TAV_OK);
    EXPECT_EQ(image->Zone(0).fm, FM_OCRA);
    EXPECT_EQ(TavDetectFillingMethod(nullptr, nullptr), TAV_ERR_IMG_HANDLE);
}

TEST(PrintTypeFront, TracesTheAnswerWheneverItWasAskedFor) {
    if (!EnterTempHome()) return;
    // The file is there before the library starts, and the trace is read back from it.
    WriteFileText(HomePath("TAVAPI.!"), "");
    const StartedLibrary library;
    const ImagePtr image = ToImage(TestPage({600, 300}, 300));
    tagFILLINGMETHOD method = FM_OCRA;
    EXPECT_EQ(TavDetectFillingMethod(nullptr, &method), TAV_ERR_IMG_HANDLE);
    EXPECT_EQ(TavDetectFillingMethod(image->Handle(), &method), TAV_OK);
    EXPECT_EQ(TavDetectFillingMethod(image->Handle(), nullptr), TAV_OK);
    const std::string trace = ReadFileText(HomePath("TAVAPI.!"));
    // The failed call is expected to be traced too. Searching for the second entry from here on
    // fixes their order, and the last search shows that the call with a null pointer adds no third
    // one.
    const size_t failed = trace.find("*pocrType=8\n");
    EXPECT_NE(failed, std::string::npos) << trace;
    EXPECT_NE(trace.find("*pocrType=0\n", failed), std::string::npos) << trace;
    EXPECT_EQ(trace.find("*pocrType", trace.find("*pocrType=0\n") + 1), std::string::npos) << trace;
}

TEST_F(PrintType, EachZoneGetsItsOwnAnswerAndOnlyThenIsThereABarcode) {
    TestPage page = Page();
    page.Paragraph({20, 20, 1480, 300}, Prose(60));
    std::mt19937 random(1);
    // Bars and gaps are each 3 to 11 pixels wide. The width is assigned while the bar is drawn,
    // before the step to the next bar reads it: a bar of 5 at x = 100 puts the next one between
    // 108 and 116.
    for (int x = 100, width; x < 900; x += width + 3 + random() % 9)
        page.Fill({x, 400, x + (width = 3 + random() % 9), 550}, 0);
    const ImagePtr image = ToImage(page, 8);
    for (const RECT& rect : {RECT{0, 0, 1500, 350}, RECT{0, 350, 1500, 700}}) {
        const int zone = AppendZone(*image, rect);
        image->SetZoneFM(zone, FM_DEFAULT);
        image->SetZoneRM(zone, RM_CORE);
    }
    // Pooled passes pointers, so both zones are still open for the call below, which judges them
    // one by one.
    EXPECT_NE(Pooled(*image).first, FM_BARCODE);
    ASSERT_EQ(OcrTypeDetection(image.get(), nullptr), TAV_OK);
    EXPECT_EQ(image->Zone(0).fm, FM_MACHINE_PRINT);
    EXPECT_EQ(image->Zone(1).fm, FM_BARCODE);
    EXPECT_EQ(image->Zone(1).rm, RM_AUTO);
}

}  // namespace
}  // namespace tav::test
