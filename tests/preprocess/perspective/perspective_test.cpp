/*
 * Tests the perspective correction from the resampling of single pixels up to whole pages. Random
 * grids are resampled and compared with bilinear values worked out here. For the search, a flat
 * page of text is warped so that its corners land on chosen points, and the transform found must
 * bring those points back to level lines and upright margins. The straightened page is then put
 * through the correction again, which must find nothing left to do.
 */
#include <tav/diagnostics.hpp>
#include <tav/perspective.hpp>

#include "image/pixel_grid.h"
#include "preprocess/geometry/plane.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

class Perspective : public testing::Test {
protected:
    static constexpr RECT kText = {350, 400, 1650, 2200};

    /// A justified page as a camera sees it, with the corners of its text at `seen`.
    static ImagePtr Photograph(const std::array<POINT, 4>& seen, int depth) {
        TestPage page({2000, 2600}, 300);
        page.Paragraph(kText, Prose(700, 1), {.justified = true});
        const ImagePtr flat = ToImage(page, depth);
        // The picture starts as an empty page of the same size and depth, because resampling
        // leaves the pixels outside the warped page as they were.
        ImagePtr picture = ToImage(TestPage(page.Size(), 300), depth);
        // The order is top left, top right, bottom left, bottom right, and `seen` must follow it,
        // since the points are paired by index.
        const POINT corners[] = {
            {kText.left, kText.top}, {kText.right, kText.top}, {kText.left, kText.bottom}, {kText.right, kText.bottom}};
        EXPECT_TRUE(Image3DTransform(flat->Handle(), picture->Handle(), nullptr, 4, seen.data(), corners));
        return picture;
    }

    // The text is 1120 pixels wide at the top and 1420 at the bottom, as if the lower end were
    // nearer.
    static constexpr std::array<POINT, 4> kTilted = {{{480, 420}, {1600, 520}, {280, 2200}, {1700, 2120}}};

    StartedLibrary library_;
};

TEST_F(Perspective, ResamplingIsBilinearAndLeavesOtherPixelsAlone) {
    std::mt19937 random(1);
    CTransform transform;
    transform.Rot3D({200, 30}, {10, -150}, {20, 15});
    const RECT area = {3, 2, 48, 39};
    for (const int depth : {8, 24}) {
        const PixelGrid source = RandomGrid({40, 30}, depth, random), before = RandomGrid({50, 40}, depth, random);
        CImage from, to;
        Paint(from, source, depth);
        Paint(to, before, depth);
        ASSERT_TRUE(Image3DTransform(from.Handle(), to.Handle(), &area, &transform));
        const PixelGrid after = GridOf(to);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 50; ++x) {
                // The transform counts from the corner of the area, not from that of the target
                // image.
                const CTPoint at = tav::ToImage(transform, CTPoint(x - area.left, y - area.top));
                // The source is 40 by 30 and a bilinear value needs the next column and row too,
                // so positions from x = 39 or y = 29 on have no full set of neighbours and the
                // target keeps its pixel.
                if (!Contains(area, POINT{x, y}) || at.x < 0 || at.x >= 39 || at.y < 0 || at.y >= 29) {
                    ASSERT_EQ(after[y][x], before[y][x]);
                    continue;
                }
                // Each colour byte is interpolated by itself; a gray pixel goes through once.
                for (int shift = 0; shift < depth; shift += 8) {
                    const int u = at.x, v = at.y;
                    const auto along = [&](int row) {
                        return std::lerp(source[row][u] >> shift & 255, source[row][u + 1] >> shift & 255, at.x - u);
                    };
                    // Slightly more than one level is allowed, which leaves room for rounding in
                    // the resampling.
                    ASSERT_NEAR(after[y][x] >> shift & 255, std::lerp(along(v), along(v + 1), at.y - v), 1.1);
                }
            }
        }
    }
}

TEST_F(Perspective, ResamplingRefusesMixedDepthsAndRectanglesOutside) {
    CImage gray, other, colour;
    Paint(gray, {{1, 2}, {3, 4}}, 8);
    // This one has the same depth as `gray`, so the rectangle alone can be the reason for the
    // second refusal.
    Paint(other, {{1, 2}, {3, 4}}, 8);
    Paint(colour, {{1, 2}, {3, 4}}, 24);
    const CTransform identity;
    EXPECT_FALSE(Image3DTransform(gray.Handle(), colour.Handle(), nullptr, &identity));
    EXPECT_EQ(GetImgErrorCode(), TAV_ERR_IMG_DEPTH);
    // The bottom edge of 3 is one row beyond the two rows of the images.
    const RECT outside = {0, 0, 2, 3};
    EXPECT_FALSE(Image3DTransform(gray.Handle(), other.Handle(), &outside, &identity));
    EXPECT_EQ(GetImgErrorCode(), TAV_ERR_IMG_RECT);
}

TEST_F(Perspective, TheSearchMakesLinesLevelAndMarginsUpright) {
    // Here the top line climbs 260 pixels over 1250, a slant of about 12 degrees.
    const std::array<POINT, 4> turnedLeft = {{{250, 560}, {1500, 300}, {520, 2200}, {1850, 2130}}};
    for (const auto& seen : {kTilted, turnedLeft}) {
        const ImagePtr picture = Photograph(seen, 1);
        CTransform transform;
        IMG3D page = {};
        page.image = picture.get();
        page.transform = &transform;
        ASSERT_EQ(SearchPosMark(page), TAV_OK);
        ASSERT_FALSE(page.noCorrection);
        // Without an option to keep them, the working arrays are gone from the record when the
        // search returns.
        EXPECT_FALSE(page.marks || page.sections || page.components || page.points || page.edgeVectors);

        // Maps two of the known corners back to the flat page and gives the direction from one to
        // the other. As y grows downwards, an upright margin read from top to bottom has 90
        // degrees.
        const auto degrees = [&](int from, int to) {
            const CTPoint a = ToObject(transform, CTPoint(seen[from].x, seen[from].y));
            const CTPoint b = ToObject(transform, CTPoint(seen[to].x, seen[to].y));
            return std::atan2(b.y - a.y, b.x - a.x) / kRadiansPerDegree;
        };
        EXPECT_NEAR(degrees(0, 1), 0, 1);
        EXPECT_NEAR(degrees(2, 3), 0, 1);
        EXPECT_NEAR(degrees(0, 2), 90, 2);
        EXPECT_NEAR(degrees(1, 3), 90, 2);

        // Showing the smeared blocks changes nothing of the search.
        CImage blocks;
        IMG3D shown = {};
        shown.image = picture.get();
        shown.sourceImage = &blocks;
        shown.transform = &transform;
        shown.options = IMG3D_SHOW_SMEAR;
        ASSERT_EQ(SearchPosMark(shown), TAV_OK);
        EXPECT_EQ(shown.noCorrection, page.noCorrection);
        EXPECT_EQ(shown.edgeVanishingPoint.x, page.edgeVanishingPoint.x);
        EXPECT_EQ(shown.edgeVanishingPoint.y, page.edgeVanishingPoint.y);
        // The blocks are shown at a quarter of the picture's width.
        EXPECT_EQ(blocks.Width(), picture->Width() / 4);
    }
}

TEST_F(Perspective, AStraightenedPageHasNoPerspectiveLeft) {
    HIMG handle = nullptr;
    // The photograph is a temporary that ends with this statement, so the result has to be an
    // image of its own; `flat` takes it over below.
    ASSERT_EQ(_Img3DDeskew(Photograph(kTilted, 8)->Handle(), &handle), TAV_OK);
    const ImagePtr flat(CImage::CheckHandle(handle));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->GetPixel(0, 0), 255);

    CImage untouched;
    IMG3D record = {};
    // With this option the edges stay in the record after the call, and the caller has to release
    // them.
    record.options = IMG3D_KEEP_EDGES;
    ASSERT_EQ(Img3DDeskew(flat.get(), &untouched, &record), TAV_OK);
    const DiagPtr<EdgeVector[]> edges(record.edgeVectors);
    // No bitmap in the target means that no correction was made, though the call itself succeeds.
    EXPECT_FALSE(untouched.IsBitmap() || record.image || record.transform);
    EXPECT_NEAR(record.textAngle, 0, 0.02);
    ASSERT_GE(record.edgeVectorCount, 2);
    // The limit of 0.035 radians is about two degrees.
    EXPECT_NEAR(edges[0].angle, 0, 0.035);
}

TEST_F(Perspective, ABlankPageIsLeftAloneAndAPaletteIsRefused) {
    const ImagePtr blank = ToImage(TestPage({400, 400}, 300), 8);
    // The handle starts out non-null, so finding null afterwards shows that the call reset it.
    HIMG handle = blank->Handle();
    EXPECT_EQ(_Img3DDeskew(blank->Handle(), &handle), TAV_OK);
    EXPECT_EQ(handle, nullptr);
    // The depth stays at 8 bits; the palette alone turns the same image into one that is refused.
    blank->SetPalette(CImage::GrayRamp());
    EXPECT_EQ(_Img3DDeskew(blank->Handle(), &handle), TAV_ERR_IMG_DEPTH);
}

}  // namespace
}  // namespace tav::test
