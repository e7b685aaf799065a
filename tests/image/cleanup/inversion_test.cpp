/*
 * Checks that inverse pages, areas and zones are turned back to black on white while normal ones
 * stay as they are. The fixture builds one text page and its exact negative, and each test on text
 * mixes the two by lines to state the expected picture. The last test follows an inversion into
 * the attached black-and-white image.
 */
#include <tav/binarise.hpp>
#include <tav/inversion.hpp>

#include "image/text_scene.h"

namespace tav::test {
namespace {

class Inversion : public testing::Test {
protected:
    static constexpr SIZE kSize = {900, 600};
    const PixelGrid text = TextInk(kSize);
    // Reads text while it is initialised, so text must be declared before it.
    const PixelGrid inverse = MakeGrid(kSize, [this](int x, int y) { return !text[y][x]; });
    CImage page;
};

TEST_F(Inversion, RestoresAnInversePageAndLeavesANormalOne) {
    for (const PixelGrid* grid : {&text, &inverse}) {
        Paint(page, *grid, 1);
        // The call returns 1 whether or not it inverts; only the flags tell the two cases apart.
        ASSERT_EQ(ImageAutoInvert(&page, nullptr), 1);
        EXPECT_TRUE(GridOf(page) == text);
        EXPECT_EQ(page.GetPreprocFlags(PREPROC_INVERSION_MASK), grid == &text ? PREPROC_NOT_INVERSE : PREPROC_INVERTED);
    }
}

TEST_F(Inversion, APartOfThePageSetsNoFlagsAndMustLieInside) {
    Paint(page, inverse, 1);
    const RECT top = {0, 0, 900, 300}, outside = {0, 0, 901, 300};
    ASSERT_EQ(ImageAutoInvert(&page, &top), 1);
    EXPECT_TRUE(GridOf(page) == MakeGrid(kSize, [&](int x, int y) { return (y < 300 ? text : inverse)[y][x]; }));
    EXPECT_EQ(page.GetPreprocFlags(PREPROC_INVERSION_MASK), 0u);
    EXPECT_EQ(FailureOf(ImageAutoInvert(&page, &outside)), TAV_ERR_IMG_RECT);
}

TEST_F(Inversion, OnlyTextZonesAreInvertedAndOnlyInsideTheImage) {
    Paint(page, MakeGrid(kSize, [&](int x, int y) { return (y < 200 ? text : inverse)[y][x]; }), 1);
    AppendZone(page, {0, 0, 900, 200});
    AppendZone(page, {0, 200, 900, 400}, ZONE_TYPE_LARGE_GRAPHICS);
    // The bottom lies far below the 600 lines of the page, so the inversion has to clip the zone.
    page.Zone(AppendZone(page, {0, 400, 900, 600})).rect.bottom = 5000;
    ASSERT_EQ(ImageAutoInvertZones(page.Handle()), TAV_OK);
    // The zone that reaches the right and bottom edges is inverted up to its last column and row.
    EXPECT_TRUE(GridOf(page) == MakeGrid(kSize, [&](int x, int y) { return (y / 200 == 1 ? inverse : text)[y][x]; }));
    EXPECT_EQ(page.GetLockCounter(), 0);
}

TEST_F(Inversion, ReachesTheAttachedImageAtItsOwnScale) {
    Paint(page, {{255, 255}}, 8);
    auto* doubled = new CImage;
    ASSERT_EQ(ImgConvert2BW(&page, IMG_CONVERSION_SET, 50, 128, IMG_RESENH_YES, doubled), TAV_OK);
    page.AttachBin(doubled, 0, BINMODE_FIXED);
    // At twice the resolution, column 1 becomes columns 2 and 3 and the single line becomes two.
    const RECT right = {1, 0, 2, 1};
    ASSERT_TRUE(ImageInvert(&page, &right));
    EXPECT_EQ(GridOf(page), (PixelGrid{{255, 0}}));
    EXPECT_EQ(GridOf(*doubled), (PixelGrid{{0, 0, 1, 1}, {0, 0, 1, 1}}));
}

}  // namespace
}  // namespace tav::test
