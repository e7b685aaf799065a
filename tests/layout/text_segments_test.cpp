/*
 * Draws pages of text, blocks and specks and checks how two functions cut them up: DecompSegment
 * into pieces of a line, with pitch and texture figures, and TextSegmentation into one zone per
 * text line. Rendered pages supply their own true words and baselines to compare with, while
 * hand-drawn images allow exact rectangles to be expected. Both functions hand an array over to
 * the caller, who has to release it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tav/diagnostics.hpp>
#include <tav/text_segments.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

struct Segments {
    std::vector<DECOMPSEGM> list;
    int fixedPitch = -1;
    int texture = -1;
};

// Copies the segments out before the owner releases the array, so the result stays valid after the
// array and the image are gone. An empty result must come as a null pointer with count 0, and the
// copied range is then empty as well.
Segments Segment(CImage& image) {
    Segments found;
    DECOMPSEGM* array = nullptr;
    WORD count = 0;
    const RECT area = image.Bounds();
    EXPECT_EQ(DecompSegment(&image, &array, &count, &found.fixedPitch, &area, &found.texture), TAV_OK);
    EXPECT_EQ(array == nullptr, count == 0);
    const DiagPtr<DECOMPSEGM[]> owner(array);
    found.list.assign(array, array + count);
    return found;
}

// A line counts when the box meets the 8 pixels above its baseline. For baseline 120 that takes a
// top under 120 and a bottom over 112, so a box that touches just the descenders does not cross
// the line.
int LinesCrossed(const TestPage& page, const RECT& box) {
    return std::ranges::count_if(
        page.Lines(), [&](const TrueRun& line) { return box.top < line.baseline && line.baseline - 8 < box.bottom; });
}

/// Blocks of 20 x 30 pixels that stand for letters, 24 pixels apart.
void DrawWord(CImage& image, POINT origin, int letters) {
    for (int i = 0; i < letters; ++i) {
        const RECT letter = Shifted({0, 0, 20, 30}, origin.x + 24 * i, origin.y);
        image.SetRect(&letter);
    }
}

class TextSegments : public testing::Test {
    StartedLibrary library_;
};

TEST_F(TextSegments, CoverTheWordsOfAParagraphLineByLineAndTellThePitch) {
    for (const Typeface face : {Typeface::Serif, Typeface::Sans, Typeface::Mono}) {
        TestPage page({1800, 800}, 300);
        page.Paragraph({100, 100, 1700, 700}, Prose(200), {.face = face});
        const Segments found = Segment(*ToImage(page));

        const std::vector<TrueRun> words = page.Words();
        const auto covered = std::ranges::count_if(words, [&](const TrueRun& word) {
            const POINT centre = {CenterX(word.box), CenterY(word.box)};
            return std::ranges::any_of(found.list, [&](const DECOMPSEGM& s) { return Contains(s.rect, centre); });
        });
        // Whole-number form of 98 percent: of 200 words, at least 196 centres must lie in a
        // segment.
        EXPECT_GE(covered * 100, std::ssize(words) * 98);
        for (const DECOMPSEGM& segment : found.list) EXPECT_LE(LinesCrossed(page, segment.rect), 1);
        EXPECT_EQ(found.fixedPitch, face == Typeface::Mono);
        EXPECT_EQ(found.texture, 0);
    }
}

TEST_F(TextSegments, EndAtBlanksAndLeadersAndTakeTheirAccents) {
    const ImagePtr image = BlankImage({1000, 70});
    DrawWord(*image, {50, 30}, 3);
    DrawWord(*image, {150, 30}, 2);
    for (const RECT& mark : {RECT{52, 16, 66, 28}, {200, 54, 206, 60}, {215, 54, 221, 60}, {230, 54, 236, 60}})
        image->SetRect(&mark);

    std::vector<DECOMPSEGM> list = Segment(*image).list;
    std::ranges::sort(list, {}, [](const DECOMPSEGM& segment) { return segment.rect.left; });
    ASSERT_EQ(list.size(), 3u);
    // Three letters from 50 end at 50 + 2 * 24 + 20 = 118. The mark above them lifts the top to
    // 16, yet bodyHeight stays at the 30 pixels of the letters.
    EXPECT_EQ(list[0].rect, (RECT{50, 16, 118, 60}));
    EXPECT_EQ(list[0].bodyHeight, 30);
    EXPECT_EQ(list[1].rect, (RECT{150, 30, 194, 60}));
    EXPECT_EQ(list[2].rect, (RECT{200, 54, 236, 60}));
}

TEST_F(TextSegments, SpecksMakeNoSegmentButRaiseTheTexture) {
    TestPage page({600, 600}, 300);
    page.Speckle(600, 2);
    EXPECT_TRUE(Segment(*ToImage(page)).list.empty());
    page.Line({100, 300}, "Some words");
    EXPECT_GT(Segment(*ToImage(page)).texture, 10);
}

TEST_F(TextSegments, TrialZonesLieOnOneLineEachAndADensePageIsRefused) {
    TestPage page({1200, 600}, 300);
    for (int i = 0; i < 5; ++i) page.Line({100, 120 + 80 * i}, Prose(7, i));
    tagZONE* zones = nullptr;
    WORD count = 0;
    ASSERT_EQ(TextSegmentation(ToImage(page).get(), nullptr, &zones, &count), 1);
    const DiagPtr<tagZONE[]> owner(zones);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(LinesCrossed(page, zones[i].rect), 1);
        EXPECT_GT(Width(zones[i].rect), Width(page.Lines()[i].box) * 9 / 10);
        EXPECT_EQ(zones[i].type, 0);
        EXPECT_EQ(zones[i].chk_fn, nullptr);
    }

    TestPage dense({2000, 1400}, 300);
    dense.Paragraph({100, 100, 1900, 1300}, Prose(400));
    // The refusal returns 0 and clears the pointer. The first array is not lost, because owner
    // still holds it.
    EXPECT_EQ(TextSegmentation(ToImage(dense).get(), nullptr, &zones, &count), 0);
    EXPECT_EQ(zones, nullptr);
}

TEST_F(TextSegments, FortyLinesGiveNoTrialZones) {
    const ImagePtr image = BlankImage({400, 3000});
    for (int line = 0; line < 40; ++line) {
        tagZONE* zones = nullptr;
        WORD count = 0;
        DrawWord(*image, {100, 100 + 60 * line}, 4);
        ASSERT_EQ(TextSegmentation(image.get(), nullptr, &zones, &count), 1);
        // The image is not cleared between rounds, so it holds line + 1 words here, each 60 pixels
        // below the last. At the fortieth the call still returns 1 but gives no zones.
        EXPECT_EQ(count, line < 39 ? line + 1 : 0);
        TavDiagFree(zones);
    }
}

// A tall letter catches two rows of small marks, ten stacked pairs in a line of twenty-one. That is less than half of
// the line, so the line keeps both rows rather than being cut down to its lower one.
TEST_F(TextSegments, ALineKeepsBothRowsThatItCaughtUnlessHalfOfItIsStacked) {
    const ImagePtr image = BlankImage({400, 300});
    for (int i = 0; i < 10; ++i) {
        const RECT upper = {70 + 15 * i, 150, 80 + 15 * i, 161};
        const RECT lower = {65 + 15 * i, 183, 75 + 15 * i, 191};
        image->SetRect(&upper);
        image->SetRect(&lower);
    }
    const RECT tall = {250, 150, 265, 191};
    image->SetRect(&tall);

    tagZONE* zones = nullptr;
    WORD count = 0;
    ASSERT_EQ(TextSegmentation(image.get(), nullptr, &zones, &count), 1);
    const DiagPtr<tagZONE[]> owner(zones);
    ASSERT_EQ(count, 1);
    // The left edge 65 comes from the lower row and the right edge 265 from the tall letter, while
    // the top 150 is that of the upper row.
    EXPECT_EQ(zones[0].rect, (RECT{65, 150, 265, 191}));
}

}  // namespace
}  // namespace tav::test
