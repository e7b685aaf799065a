/*
 * Draws dots, letters, bars and zones on white images, levels or turns them, and compares the
 * result with where each thing should have gone. A direction is a vector: {0, 1000} is level,
 * {slope, 1000} has a slope in thousandths, and a dominant x means a quarter turn as well. Pixels,
 * points, zones and tables must all follow the same movement. The fixture restores the image
 * settings afterwards, as some cases change them.
 */
#include <gtest/gtest.h>
#include <tav/image_ops.h>
#include <tav/image_settings.h>

#include <algorithm>
#include <random>
#include <tav/components.hpp>
#include <tav/deskew.hpp>
#include <tav/table.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

class Deskew : public testing::Test {
protected:
    ~Deskew() override { ImgSetDefault(); }

    static ImagePtr White(SIZE size, int depth) {
        HIMG image = nullptr;
        ImgNew(size.cx, size.cy, 300, 300, depth, &image);
        // From here on the pointer owns the image that was made through the handle.
        return ImagePtr(CImage::CheckHandle(image));
    }

    static std::vector<RECT> Components(CImage& image) {
        std::vector<RECT> boxes;
        // The callback stores the box and then answers true, so that the walk goes on to the next
        // component.
        ForEachComponent(image, nullptr, [&](const RECT& box, POINT, int) { return boxes.push_back(box), true; });
        return boxes;
    }

    static bool HasInkNear(CImage& image, POINT point, int distance) {
        // White is 0 at 1 bit and 255 at 8 bits, so any other value is ink. A distance of 0 looks
        // at the point alone.
        for (int y = point.y - distance; y <= point.y + distance; ++y)
            for (int x = point.x - distance; x <= point.x + distance; ++x)
                if (image.GetPixel(x, y) != (image.BitsPerPixel() == 1 ? 0 : 255)) return true;
        return false;
    }

    StartedLibrary library_;
};

TEST_F(Deskew, EveryPixelGoesWhereDeskewPointSaysAndNothingElseComesIn) {
    ImgSetReconstAngle(0);
    // Without blending each pixel keeps its exact value, so the two images can be compared for
    // equality.
    ImgSetInterpolation(false);
    std::mt19937 random(1);
    // Widths of 1009 and 5 leave the last byte of a 1-bit row partly used.
    for (const auto& [depth, width] : {std::pair{1, 1009}, {1, 5}, {4, 200}, {8, 300}, {24, 90}}) {
        // At slopes that do not divide 1000, the column at the edge of a band may be one row off.
        for (const int slope : {-500, -100, 8, 100, 250}) {
            const ImagePtr image = White({width, 150}, depth), expected = White({width, 150}, depth);
            const POINT vector = {slope, 1000};
            for (int dot = 0; dot < 400; ++dot) {
                const POINT from = {static_cast<int>(random() % width), static_cast<int>(random() % 150)};
                POINT to = from;
                ASSERT_TRUE(DeskewPoint(&to, image.get(), &vector, 0));
                // A dot that would land on the border or outside is drawn in neither image, so
                // losses at the edge do not count as errors.
                if (!Contains(Inflated(image->Bounds(), -1, -1), to)) continue;
                image->SetPixel(from.x, from.y, 1);
                expected->SetPixel(to.x, to.y, 1);
            }
            ASSERT_TRUE(ImageDeskew(image.get(), &vector, 0));
            int wrong = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < width; ++x) wrong += image->GetPixel(x, y) != expected->GetPixel(x, y);
            EXPECT_EQ(wrong, 0) << depth << " bits, width " << width << ", slope " << slope;
        }
    }
}

TEST_F(Deskew, LettersKeepTheirShapeAcrossSeamsAndLargeThingsDoNot) {
    for (const int slope : {-33, 20, 80}) {
        ImgSetReconstAngle(100);
        const ImagePtr image = White({1500, 1500}, 1);
        for (int i = 0; i < 400; ++i) {
            // A grid of 20 by 20 letters, 53 pixels apart. The last one ends at row 1230, well
            // above the bar, so that nothing touches before the shear.
            const RECT letter = Shifted({0, 0, 19, 23}, 200 + i % 20 * 53, 200 + i / 20 * 53);
            image->SetRect(&letter);
        }
        const RECT bar = {300, 1350, 400, 1360};
        image->SetRect(&bar);
        ASSERT_EQ(ImgDeskew(image->Handle(), slope), TAV_OK);

        std::vector<RECT> boxes = Components(*image);
        // The 400 letters and the bar: a letter that was cut in two or joined to its neighbour
        // would change the number.
        ASSERT_EQ(boxes.size(), 401u);
        EXPECT_EQ(std::ranges::count(boxes, SIZE{19, 23}, SizeOf), 400) << "slope " << slope;
        // The bar is the widest component and must really be sheared. At slope 20 its 100 columns
        // drop by 2 rows, which makes it higher than its original 10.
        EXPECT_GT(Height(std::ranges::max(boxes, {}, Width)), Height(bar));
    }
}

TEST_F(Deskew, SlightSlopesAreLeftAndSteepOnesRefused) {
    // A minimum of -1 leaves the slope of 7 alone, while 0 corrects it too. {1000, -20} is three
    // quarter turns plus a slope of 20. A slope of 600 and a vector without direction fail and
    // leave slope and rotation at 0. INT32_MIN has no positive counterpart in 32 bits, yet must
    // pass as a plain quarter turn.
    const struct {
        POINT vector;
        int minimum, succeeds, slope, quarterTurns;
    } cases[] = {{{7, 1000}, -1, 1, 0, 0},   {{7, 1000}, 0, 1, 7, 0}, {{1000, -20}, -1, 1, 20, 3},
                 {{-1000, 600}, 0, 0, 0, 0}, {{0, 0}, 0, 0, 0, 0},    {{INT32_MIN, 0}, 0, 1, 0, 1}};
    for (const auto& c : cases) {
        const ImagePtr image = White({100, 80}, 1);
        EXPECT_EQ(ImageDeskew(image.get(), &c.vector, c.minimum), c.succeeds);
        EXPECT_EQ(image->GetSlope(), c.slope);
        EXPECT_EQ(image->GetRotation(), c.quarterTurns);
    }
}

TEST_F(Deskew, PointsFollowThePixelsAndFindTheirWayBack) {
    for (const int depth : {1, 8}) {
        // Level, sloping, both quarter turns with a slope, and upside down with a slope of 250.
        for (const POINT vector : {POINT{0, 1000}, {50, 1000}, {-1000, 50}, {1000, 30}, {-250, -1000}}) {
            const std::vector<POINT> dots = {{300, 300}, {900, 350}, {280, 1400}, {850, 1300}};
            const ImagePtr image = White({1200, 1700}, depth);
            for (const POINT dot : dots) image->SetPixel(dot.x, dot.y, 1);
            ASSERT_EQ(ImgDeskewV(image->Handle(), vector, 0), TAV_OK);

            std::vector<POINT> points = dots;
            ASSERT_EQ(ImgTransformPoints(points.data(), points.size(), image->Handle(), 0), TAV_OK);
            // Without a slope the points must hit exactly; a shear may put them one pixel off
            // through rounding.
            for (const POINT point : points) EXPECT_TRUE(HasInkNear(*image, point, vector.x == 0 ? 0 : 1));
            // The last argument of 1 maps back to the image before the turn, and the round trip
            // must give the very same points.
            ImgTransformPoints(points.data(), points.size(), image->Handle(), 1);
            EXPECT_EQ(points, dots) << depth << " bits, vector " << vector.x << ", " << vector.y;
        }
    }
}

TEST_F(Deskew, ZonesFollowWithoutOverlappingAndTablesStillFillTheirs) {
    const ImagePtr image = White({2000, 3000}, 1);
    AppendZone(*image, {200, 200, 1000, 2800});
    AppendZone(*image, {1010, 200, 1800, 2800}, ZONE_TYPE_TABLE);
    // The table is made before the deskew, so its size has to be adapted along with its zone.
    ASSERT_EQ(TableCreateTableInfo(image->Handle(), 1), TAV_OK);
    ASSERT_EQ(ImgDeskew(image->Handle(), 20), TAV_OK);
    // The bottom moves from 2800 to 2816: a slope of 20 over the zone's width of 800 makes 16. The
    // gap from 1000 to 1010 closes at 1005, where both zones now meet without overlapping.
    EXPECT_EQ(image->Zone(0).rect, (RECT{176, 200, 1005, 2816}));
    EXPECT_EQ(image->Zone(1).rect.left, 1005);
    EXPECT_EQ(image->Zone(1).Table()->Size(), SizeOf(image->Zone(1).rect));
}

TEST_F(Deskew, TheHalvesOfASpreadAreShearedApart) {
    const ImagePtr image = White({1600, 600}, 1);
    for (int i = 0; i < 12; ++i) {
        // The left half falls 31 rows per 50 columns, the right half 1 row per 50, which is a
        // slope of 20.
        for (const RECT letter :
             {Shifted({0, 0, 19, 23}, 100 + 50 * i, 100 + 31 * i), Shifted({0, 0, 19, 23}, 900 + 50 * i, 300 + i)})
            image->SetRect(&letter);
    }
    const POINT level = {0, 1000}, falling = {20, 1000};
    // The halves part at column 803, in the middle of a byte.
    ASSERT_TRUE(ImageDeskew2(image.get(), 803, &level, &falling, -1));
    for (const RECT& box : Components(*image)) {
        EXPECT_EQ(SizeOf(box), (SIZE{19, 23}));
        // The left half is given as level, so its steep staircase must stay untouched. The right
        // half is levelled about its middle: the letter at column 1200 has i = 6 and top 306, and
        // the others join it there.
        EXPECT_NEAR(box.top, box.left < 800 ? 100 + (box.left - 100) / 50 * 31 : 306, 1);
    }
}

TEST_F(Deskew, AnyAngleTurnsPixelsAndPointsAlike) {
    for (const double degrees : {5.0, 30.0, 90.0, -100.0, 200.0}) {
        const ImagePtr image = White({400, 300}, 8);
        image->SetPixel(260, 110, 0);
        // The point belongs to the unturned image, so the size is taken before the turn changes
        // it.
        SIZE size = image->Size();
        POINT point = {260, 110};
        ASSERT_TRUE(ImageRotateA(image.get(), degrees));
        PointRotateA(&size, &point, degrees);
        EXPECT_TRUE(HasInkNear(*image, point, 2)) << degrees;
    }
    const ImagePtr image = White({400, 300}, 8);
    ASSERT_TRUE(GetBinImg(image.get()));
    ASSERT_TRUE(ImageRotateA(image.get(), 90));
    // The binary image that goes with the gray one must be turned along with it.
    EXPECT_EQ(GetBinImg(image.get())->Size(), (SIZE{300, 400}));
    image->SetPalette(CImage::GrayRamp());
    // Once a palette is set, a free angle is refused, even though the palette is a gray ramp.
    EXPECT_FALSE(ImageRotateA(image.get(), 5));
    EXPECT_EQ(GetImgErrorCode(), TAV_ERR_IMG_DEPTH);
}

}  // namespace
}  // namespace tav::test
