// The shipped orientation test, as preprocessing uses it.
#include <tav/images.h>

#include <tav/thresholds.hpp>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

TEST(OrientationModule, SetsUprightAPageWithTooFewAscenders) {
    const StartedLibrary library;
    TestPage page({2200, 1000}, 300);
    page.Paragraph({250, 250, 1950, 360}, Prose(60), {.face = Typeface::Sans});
    page.Skew(1.5);
    // Each pair holds the turn given to the page and the one that undoes it: a right turn needs a
    // left one, while a half turn undoes itself.
    for (const auto& [turn, correction] : {std::pair{IMG_ROTATE_NO, IMG_ROTATE_NO},
                                           {IMG_ROTATE_RIGHT, IMG_ROTATE_LEFT},
                                           {IMG_ROTATE_DOWN, IMG_ROTATE_DOWN},
                                           {IMG_ROTATE_LEFT, IMG_ROTATE_RIGHT}}) {
        // A fresh image for each case, so that the turns do not add up.
        const ImagePtr image = ToImage(page);
        ASSERT_EQ(TavRotateImg(image->Handle(), turn), TAV_OK);
        const int testsBefore = get_int_value("deskew_ntestrecimg");
        int slope = 0;
        // No case expects this value, so a call that leaves it untouched fails.
        IMG_ROTATE found = IMG_ROTATE_AUTO;
        ASSERT_EQ(TavDetectImgSkew(image->Handle(), &slope, &found), TAV_OK);
        EXPECT_EQ(found, correction);
        // The count runs on from case to case, hence the difference: exactly one more for each
        // detection.
        EXPECT_EQ(get_int_value("deskew_ntestrecimg"), testsBefore + 1);
    }
}

}  // namespace
}  // namespace tav::test
