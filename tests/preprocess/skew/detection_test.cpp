/*
 * Renders pages of text with a known slope and turn and checks that detection finds both again.
 * The slope is measured in thousandths, and the rotation is the one that would correct the page,
 * so helpers first apply its inverse. Where the way up is in question, the orientation module is
 * removed from a temporary home first, to show what is found without it.
 */
#include <gtest/gtest.h>
#include <tav/image_ops.h>
#include <tav/preprocess.h>
#include <tav/recognition_settings.h>

#include <cmath>
#include <numbers>
#include <tav/deskew.hpp>

#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

/// The turn that makes an upright page need `correction`.
IMG_ROTATE Undoing(IMG_ROTATE correction) {
    // Only left and right change places; no turn and half a turn undo themselves.
    return correction == IMG_ROTATE_RIGHT  ? IMG_ROTATE_LEFT
           : correction == IMG_ROTATE_LEFT ? IMG_ROTATE_RIGHT
                                           : correction;
}

constexpr IMG_ROTATE kTurns[] = {IMG_ROTATE_NO, IMG_ROTATE_RIGHT, IMG_ROTATE_DOWN, IMG_ROTATE_LEFT};

TestPage TextPage(int slope, int lines = 45) {
    TestPage page({2200, 3000}, 300);
    // Each line takes 55 pixels, so the default of 45 lines ends at 2725, inside the page height
    // of 3000.
    page.Paragraph({250, 250, 1950, 250 + 55 * lines}, Prose(900));
    // The slope becomes an angle in degrees: 35 in a thousand is about 2.0.
    if (slope) page.Skew(std::atan(slope / 1000.0) * 180 / std::numbers::pi);
    return page;
}

ImagePtr Needing(IMG_ROTATE correction, const TestPage& page, int depth = 1) {
    ImagePtr image = ToImage(page, depth);
    ImageRotate(image.get(), Undoing(correction));
    return image;
}

struct Lie {
    int slope = 0;
    IMG_ROTATE rotation = IMG_ROTATE_AUTO;
};

Lie Detect(CImage& image) {
    Lie lie;
    EXPECT_EQ(ImgDetectSkew(image.Handle(), &lie.slope, &lie.rotation), TAV_OK);
    return lie;
}

void EnableRussian() {
    int32_t flags[LANG_COUNT] = {};
    flags[LANG_ENGLISH] = flags[LANG_RUSSIAN] = 1;
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(OcrSetLanguages(flags), TAV_OK);
}

TEST(SkewDetection, MeasuresTheSlopeInEveryOrientation) {
    const StartedLibrary library;
    for (const int slope : {-90, -12, 0, 35, 150}) {
        const TestPage page = TextPage(slope);
        for (const IMG_ROTATE turn : kTurns) {
            const Lie lie = Detect(*Needing(turn, page));
            EXPECT_NEAR(lie.slope, slope, 4) << "turn " << turn;
            // Only the parity is compared, which separates quarter turns from upright and upside
            // down. Which of the two ways is up is left to other cases.
            EXPECT_EQ(lie.rotation % 2, turn % 2) << "portrait or landscape, at slope " << slope;
        }
    }
}

TEST(SkewDetection, AscendersTellWhichWayIsUpAlsoAtAKnownSlope) {
    if (!EnterTempHome()) return;
    // Without the module the answer has to come from the letters' ascenders.
    RemoveFromHome("zanpf.dll");
    const StartedLibrary library;
    const TestPage page = TextPage(20);
    for (const IMG_ROTATE turn : kTurns) {
        // The page really has slope 20, while 1000 is far from it; the way up must come out the
        // same for both.
        for (const int knownSlope : {1000, 20}) {
            IMG_ROTATE found;
            ASSERT_TRUE(ImageOrientDetect(Needing(turn, page).get(), knownSlope, &found));
            EXPECT_EQ(found, turn) << "slope " << knownSlope;
        }
    }
}

TEST(SkewDetection, APageWithTooFewLettersLiesAsTheHintSays) {
    const StartedLibrary library;
    TestPage page({1000, 1000}, 300);
    page.Line({100, 500}, "a few letters");
    // With no hint the page counts as upright and level, {0, 1000}; otherwise the vector is the
    // hinted direction without any slope.
    const struct {
        IMG_ROTATE hint;
        int x, y;
    } cases[] = {{IMG_ROTATE_AUTO, 0, 1000}, {IMG_ROTATE_LEFT, 1000, 0}, {IMG_ROTATE_DOWN, 0, -1000}};
    for (const auto& [hint, x, y] : cases) {
        POINT vector;
        ASSERT_TRUE(ImageSkewDetect(ToImage(page).get(), hint, &vector));
        EXPECT_EQ(std::pair(vector.x, vector.y), std::pair(x, y));
    }
}

TEST(SkewDetection, TheDotsOfMatrixPrintAreJoinedIntoLetters) {
    const StartedLibrary library;
    const ImagePtr image = ToImage(TextPage(30));
    // Clearing every fourth row cuts the letters into strips at most 3 pixels high.
    for (int y = 0; y < image->Height(); y += 4) {
        const RECT stripe = {0, y, image->Width(), y + 1};
        image->ClearRect(&stripe);
    }
    // Read as ordinary print, the strips yield no slope although the page has 30. Only the dot
    // matrix setting below makes it measurable.
    EXPECT_EQ(Detect(*image).slope, 0);
    ASSERT_EQ(OcrSetDefaultOcr(FM_DOT_MATRIX_9), TAV_OK);
    EXPECT_NEAR(Detect(*image).slope, 30, 4);
    // Puts the print type back for whatever runs next.
    OcrSetDefaultOcr(FM_MACHINE_PRINT);
}

TEST(SkewDetection, PreprocessingLevelsEveryDepth) {
    const StartedLibrary library;
    for (const auto& [depth, slope] : {std::pair{1, 12}, {1, -60}, {8, -25}, {24, 200}}) {
        const ImagePtr image = ToImage(TextPage(slope), depth);
        ASSERT_EQ(TavPreprocessImg(image->Handle()), TAV_OK);
        // The image remembers the slope that was removed, and a new detection must find almost
        // none left.
        EXPECT_NEAR(image->GetSlope(), slope, 5);
        EXPECT_NEAR(Detect(*image).slope, 0, 5) << depth << " bits, slope " << slope;
    }
}

TEST(OrientationTest, DecidesWhereAscendersDoNotCount) {
    if (!EnterTempHome()) return;
    RemoveFromHome("zanpf.dll");
    const StartedLibrary library;
    EnableRussian();
    const TestPage page = TextPage(25, 10);
    for (const IMG_ROTATE turn : kTurns) {
        const bool landscape = turn == IMG_ROTATE_RIGHT || turn == IMG_ROTATE_LEFT;
        // Without the module only portrait and landscape are told apart, so upside down is
        // reported like upright and both quarter turns as left.
        EXPECT_EQ(Detect(*Needing(turn, page)).rotation, landscape ? IMG_ROTATE_LEFT : IMG_ROTATE_NO) << "no module";
    }
    // The module arrives while the library is already running and must be used from the next
    // detection on.
    InstallDouble("orientation.dll", "zanpf.dll");
    for (const IMG_ROTATE turn : kTurns) EXPECT_EQ(Detect(*Needing(turn, page)).rotation, turn);
}

}  // namespace
}  // namespace tav::test
