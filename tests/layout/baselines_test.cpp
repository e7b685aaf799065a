/*
 * Draws pages of text, views them through a known transform and checks what the two forms of
 * BaseLines find in the picture. One form fills a record with sections, components and points and
 * sets a correcting transform, while the other returns an array of segments. As the view is known,
 * results can be mapped back to the page and compared with where its lines really are. Buffers
 * that the search hands out belong to the caller, and the tests give them to DiagPtr owners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <numbers>
#include <tav/baselines.hpp>
#include <tav/components.hpp>
#include <tav/diagnostics.hpp>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

constexpr SIZE kSize = {1600, 1200};

TestPage TextPage() {
    TestPage page(kSize, 300);
    page.Paragraph({150, 150, 1450, 1050}, Prose(400), {.justified = true});
    return page;
}

/// The page as a camera would see it.
ImagePtr Photograph(const TestPage& page, const CTransform& view) {
    ImagePtr image = BlankImage(kSize);
    // Goes over the pixels of the picture and looks up the page point for each, so an enlarging
    // view leaves no holes. Points outside the page stay blank.
    for (int v = 0; v < kSize.cy; ++v) {
        for (int u = 0; u < kSize.cx; ++u) {
            POINT point = {u, v};
            view.Image2Object(&point);
            const bool onPage = point.x >= 0 && point.y >= 0 && point.x < kSize.cx && point.y < kSize.cy;
            if (onPage && page.Gray()[point.y * kSize.cx + point.x] < 128) image->SetPixel(u, v, 1);
        }
    }
    return image;
}

std::vector<PosMark> MarksOf(CImage& image) {
    std::vector<PosMark> marks;
    ForEachComponent(image, nullptr, [&](const RECT&, POINT start, int steps) {
        // Only the start and the boundary length are filled in; the other fields keep their
        // initial values.
        marks.emplace_back().start = start;
        marks.back().boundaryLength = steps;
        return true;
    });
    return marks;
}

/// How much higher than it begins the line at height `y` ends, when the photograph is corrected by `found`.
double Rise(const CTransform& view, const CTransform& found, double y) {
    // The ends of the line, at the paragraph's sides 150 and 1450, go into the picture by the true
    // view and back by the found one. As y grows downwards, ends at 150 and 144 give a rise of 6.
    // A perfect correction gives 0.
    double u, v, x, left, right;
    view.XY2UV(150, y, u, v);
    found.UV2XY(u, v, x, left);
    view.XY2UV(1450, y, u, v);
    found.UV2XY(u, v, x, right);
    return left - right;
}

class Baselines : public testing::Test {
    StartedLibrary library_;
};

TEST_F(Baselines, TheRecordGetsTheTransformThatLevelsConvergingLines) {
    const TestPage page = TextPage();
    CTransform view, found;
    ASSERT_EQ(view.Rot3D({12000, 500}, {800, 600}), 1);
    const ImagePtr image = Photograph(page, view);
    std::vector<PosMark> marks = MarksOf(*image);
    IMG3D record = {};
    // The record holds plain pointers, so the image, the transform and the marks must outlive its
    // use.
    record.image = image.get();
    record.transform = &found;
    record.marks = marks.data();
    record.markCount = static_cast<int>(marks.size());

    ASSERT_EQ(BaseLines(record), 1);
    // Takes ownership before the next assertion, because a failing ASSERT leaves the test at once
    // and would leak the buffers.
    const DiagPtr<void> owners[] = {DiagPtr<void>(record.sections), DiagPtr<void>(record.components),
                                    DiagPtr<void>(record.points)};
    ASSERT_EQ(record.noCorrection, 0);
    EXPECT_NEAR(record.bodyHeight, 22, 2);
    EXPECT_GE(record.sectionCount, 2 * std::ssize(page.Lines()));
    // Some 50 pixels in the picture.
    for (const double y : {150.0, 1050.0}) EXPECT_NEAR(Rise(view, found, y), 0, 6);

    int notched = 0;
    for (const BLCOMP& component : std::span(record.components, record.componentCount)) {
        // A notch counts only if its y lies above the bottom of the picture.
        notched += component.upperNotch.y < kSize.cy;
        EXPECT_TRUE(component.lines[BL_TOP].x2 > 0 && component.lines[BL_BASE].x2 > 0);
        // Corners are linked by index into one array of points that the components share, and each
        // chain must lead back to its first point.
        const BLPOINT* corner = &record.points[component.firstPoint];
        do {
            const BLPOINT &next = record.points[corner->next], &after = record.points[next.next];
            // The cross product of two successive edges must be positive, so the outline is
            // convex, turns one way and has no corner on a straight side. Edges (10, 0) and (0, 5)
            // give 50 > 0.
            ASSERT_GT((next.x - corner->x) * (after.y - next.y), (next.y - corner->y) * (after.x - next.x));
            corner = &next;
        } while (corner != &record.points[component.firstPoint]);
    }
    EXPECT_GT(notched, 0);
}

TEST_F(Baselines, FollowTheLinesOfALevelAndOfATurnedPage) {
    const TestPage page = TextPage();
    for (const double degrees : {0.0, 1.0, -3.0}) {
        CTransform view, transform;
        const double angle = degrees * std::numbers::pi / 180;
        view.Rot2D(std::cos(angle), std::sin(angle), {800, 600});
        int* array = nullptr;
        int count = 0;
        // The photograph is a temporary that is gone after this statement, so the results must not
        // depend on it.
        ASSERT_EQ(BaseLines(Photograph(page, view).get(), nullptr, transform, array, count), 1);
        const DiagPtr<int[]> owner(array);

        const auto isFollowed = [&](const TrueRun& line) {
            // Each segment is four numbers, x and y of both ends in the picture, and is mapped
            // back to the page by the true view.
            for (const int* segment = array; segment < array + 4 * count; segment += 4) {
                double x1, y1, x2, y2;
                view.UV2XY(segment[0], segment[1], x1, y1);
                view.UV2XY(segment[2], segment[3], x2, y2);
                // One segment longer than 100 pixels with both ends within 3 pixels of the
                // baseline is enough, so a line may be found in several pieces.
                if (x2 - x1 > 100 && std::abs(y1 - line.baseline) <= 3 && std::abs(y2 - line.baseline) <= 3)
                    return true;
            }
            return false;
        };
        EXPECT_EQ(std::ranges::count_if(page.Lines(), isFollowed), std::ssize(page.Lines())) << degrees;
    }
}

// Parallel lines meet at a distance that differs wildly from one column of the page to the next.
TEST_F(Baselines, TheRecordGetsTheTransformThatLevelsParallelLines) {
    const TestPage page = TextPage();
    for (const double degrees : {-3.0, -2.0, -1.0, 1.0, 2.0, 3.0}) {
        CTransform view, found;
        const double angle = degrees * std::numbers::pi / 180;
        view.Rot2D(std::cos(angle), std::sin(angle), {800, 600});
        const ImagePtr image = Photograph(page, view);
        std::vector<PosMark> marks = MarksOf(*image);
        IMG3D record = {};
        record.image = image.get();
        record.transform = &found;
        record.marks = marks.data();
        record.markCount = static_cast<int>(marks.size());

        ASSERT_EQ(BaseLines(record), 1);
        const DiagPtr<void> owners[] = {DiagPtr<void>(record.sections), DiagPtr<void>(record.components),
                                        DiagPtr<void>(record.points)};
        // Measured at the height of the centre of rotation. Uncorrected, a turn of one degree
        // would already move the ends about 23 pixels apart.
        EXPECT_NEAR(Rise(view, found, 600), 0, 3) << degrees;
    }
}

// A host may have chosen another rounding, or unmasked exceptions; the search sets its own mode and leaves it so.
TEST_F(Baselines, TheHostsFloatingPointModeChangesNothing) {
    CTransform view;
    view.Rot2D(std::cos(0.02), std::sin(0.02), {800, 600});
    const ImagePtr image = Photograph(TextPage(), view);
    const auto search = [&] {
        CTransform transform;
        int* array = nullptr;
        int count = 0;
        EXPECT_EQ(BaseLines(image.get(), nullptr, transform, array, count), 1);
        const DiagPtr<int[]> owner(array);
        // Copies the numbers while the owner still holds the array. The transform's parameters are
        // returned too, so both results are compared exactly.
        return std::pair(std::vector<int>(array, array + 4 * count), transform.par);
    };
    const auto inDefaultMode = search();

    // Set after the first search, so that one runs in the default mode.
    std::fesetround(FE_UPWARD);
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    const auto inHostMode = search();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(fegetexcept(), 0);
    // Restores the default for the tests that follow. The checks above are EXPECTs, so this line
    // is reached even if they fail.
    std::fesetenv(FE_DFL_ENV);
    EXPECT_EQ(inHostMode, inDefaultMode);
}

TEST_F(Baselines, ABlankPageChangesNothing) {
    const ImagePtr image = BlankImage({400, 400});
    CTransform transform;
    // Starts from a transform other than the identity, so that a reset would be noticed as well as
    // a wrong result.
    transform.Shift(3, 4);
    const CTransform before = transform;
    int* array = nullptr;
    int count = 0;
    EXPECT_EQ(BaseLines(image.get(), nullptr, transform, array, count), 0);
    EXPECT_EQ(array, nullptr);

    IMG3D record = {};
    record.image = image.get();
    record.transform = &transform;
    // Here the record form reports success and says through its flag that there is nothing to
    // correct, while the array form above returns 0.
    EXPECT_EQ(BaseLines(record), 1);
    EXPECT_EQ(record.noCorrection, 1);
    EXPECT_EQ(transform.par, before.par);
}

}  // namespace
}  // namespace tav::test
