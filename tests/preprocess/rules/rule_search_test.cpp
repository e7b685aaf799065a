/*
 * Checks the search for ruled lines, the assembly of boxes from them and the tracing of outlines.
 * Pictures are drawn with known rectangles, lines are searched once for each direction, and both
 * lists can then be passed on to the box search together with the image. Some box tests skip the
 * line search and supply hand-made lines, so that geometry can be tested apart from ink. The
 * arrays that the library returns are copied and released at once by a shared helper.
 */
#include <gtest/gtest.h>
#include <tav/diagnostics.h>
#include <tav/image_ops.h>
#include <tav/rule_lines.h>

#include <algorithm>
#include <cmath>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

using Lines = std::vector<tagTAVLINE>;

// Turns an array allocated by the library into a vector and frees the original, so a caller must
// not use the pointer afterwards. It also holds the library to its rule that an empty result is a
// null pointer with a count of zero.
template <class Record>
std::vector<Record> Taken(Record* records, int count) {
    EXPECT_EQ(records == nullptr, count == 0);
    const std::vector<Record> copy(records, records + count);
    TavDiagFree(records);
    return copy;
}

Lines Search(CImage& image, bool vertical, const RECT* rect = nullptr) {
    tagTAVLINE* lines = nullptr;
    int count = -1;
    // Limits follow the resolution, so that they stay the same length on paper: 60 pixels at 300
    // dpi, 30 at 150.
    const int fifth = image.XResolution() / 5;
    EXPECT_EQ(ImgSearchLine(&image, rect, vertical, &lines, &count, fifth, INT32_MAX, fifth, 25), TAV_OK);
    return Taken(lines, count);
}

std::vector<tagTAVBOX> Boxes(CImage& image, const Lines& horizontal, const Lines& vertical, int minimum = 50) {
    tagTAVBOX* boxes = nullptr;
    int count = -1;
    EXPECT_EQ(ImgSearchRect(&image, horizontal.data(), horizontal.size(), vertical.data(), vertical.size(), &boxes,
                            &count, minimum, minimum),
              TAV_OK);
    return Taken(boxes, count);
}

ImagePtr WithInk(std::initializer_list<RECT> rects) {
    ImagePtr image = BlankImage({1500, 900});
    for (const RECT& rect : rects) image->SetRect(&rect);
    return image;
}

// Compares edge by edge, and the largest difference decides. A difference equal to the slack still
// passes.
bool IsNear(const RECT& a, const RECT& b, int slack) {
    return std::max({std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right),
                     std::abs(a.bottom - b.bottom)}) <= slack;
}

tagTAVLINE Rule(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2, TAV_LINE_RULE, {}, 3, TAV_LINE_SOLID}; }

class RuleSearch : public testing::Test {
    StartedLibrary library_;
};

TEST_F(RuleSearch, FindsEveryRuleAndBoxOfAFormAndNoText) {
    for (const auto& [dpi, depth] : {std::pair{300, 1}, {150, 8}}) {
        SCOPED_TRACE(dpi);
        // The coordinates are written for 300 dpi and halved at 150, where the first rule shrinks
        // from two pixels to one. The sides of the frames are added after scaling and stay three
        // pixels thick at both resolutions.
        const auto scaled = [dpi](const RECT& r) {
            return RECT{r.left * dpi / 300, r.top * dpi / 300, r.right * dpi / 300, r.bottom * dpi / 300};
        };
        TestPage page(dpi);
        std::vector<RECT> rules = {scaled({200, 300, 2200, 302}), scaled({200, 3000, 700, 3012}),
                                   scaled({2300, 400, 2304, 3000})};
        const std::vector<RECT> frames = {scaled({200, 1400, 1100, 2000}), scaled({1300, 1400, 2100, 1700})};
        for (const RECT& f : frames) {
            rules.insert(rules.end(), {{f.left, f.top, f.right, f.top + 3},
                                       {f.left, f.bottom - 3, f.right, f.bottom},
                                       {f.left, f.top, f.left + 3, f.bottom},
                                       {f.right - 3, f.top, f.right, f.bottom}});
            page.Paragraph(Inflated(f, -20, -20), Prose(40));
        }
        for (const RECT& rule : rules) page.Rule(rule);
        page.Paragraph(scaled({200, 400, 2200, 1300}), Prose(250));
        const ImagePtr image = ToImage(page, depth);

        const Lines horizontal = Search(*image, false), vertical = Search(*image, true);
        // Three free rules and four sides for each of two frames make 11. With the total fixed
        // here and each rule looked up below, a line of text taken for a rule would show as a
        // surplus.
        EXPECT_EQ(horizontal.size() + vertical.size(), rules.size());
        for (const RECT& rule : rules) {
            const bool stands = Height(rule) > Width(rule);
            // A found line is given by its centre, without extent across, so the drawn rectangle
            // is reduced to its middle before the two are compared.
            const RECT middle = stands ? RECT{CenterX(rule), rule.top, CenterX(rule), rule.bottom}
                                       : RECT{rule.left, CenterY(rule), rule.right, CenterY(rule)};
            EXPECT_TRUE(std::ranges::any_of(stands ? vertical : horizontal, [&](const tagTAVLINE& line) {
                return IsNear({line.x1, line.y1, line.x2, line.y2}, middle, 3) &&
                       std::abs(line.thickness - std::min(Width(rule), Height(rule))) <= 1;
            })) << testing::PrintToString(rule);
        }
        const std::vector<tagTAVBOX> boxes = Boxes(*image, horizontal, vertical);
        ASSERT_EQ(boxes.size(), frames.size());
        // Comparing by index also fixes the order of the boxes: of two with the same top, the left
        // one comes first.
        for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(IsNear(boxes[i].rect, frames[i], 3));
    }
}

TEST_F(RuleSearch, FollowsASlantedRuleUpToTheSlopeLimit) {
    for (const int run : {50, -50, 30}) {
        const ImagePtr image = WithInk({});
        for (int x = 0; x < 750; ++x) {
            // Integer division moves the rule by one row every run columns. With a run of 50 it
            // drifts 14 rows over 750 columns, while a run of 30 is too steep and must give no
            // line.
            const RECT column = Shifted({100, 400, 101, 404}, x, x / run);
            image->SetRect(&column);
        }
        const Lines lines = Search(*image, false);
        ASSERT_EQ(lines.size(), run == 30 ? 0u : 1u) << run;
        if (lines.empty()) continue;
        EXPECT_NEAR(lines[0].y1, 402, 1);
        EXPECT_NEAR(lines[0].y2, 402 + 750 / run, 1);
    }

    // The pieces of a broken hairline are joined whichever way it leans, though a rising one is found from its right.
    for (const int run : {50, -50}) {
        const ImagePtr image = WithInk({});
        for (int x = 0; x < 750; ++x) {
            const RECT column = Shifted({100, 400, 101, 401}, x, x / run);
            // The gap takes columns 300 to 324. The left piece ends five steps from the start row
            // and the right one begins six steps from it, so the join has to allow for the slope.
            if (x < 300 || x >= 325) image->SetRect(&column);
        }
        EXPECT_EQ(Search(*image, false).size(), 1u) << run;
    }
}

TEST_F(RuleSearch, JoinsBrokenHairlinesAndDropsTheScannersBorder) {
    // One-pixel lines are joined over a gap of 30 columns, even two rows apart, but six-pixel bars
    // with the same gap stay separate. Bars close to the top or bottom edge are ignored, and a
    // 24-pixel dash is too short.
    const struct {
        ImagePtr image;
        std::size_t lines;
    } cases[] = {
        {WithInk({{100, 100, 400, 101}, {430, 100, 730, 101}}), 1},
        {WithInk({{100, 102, 400, 103}, {430, 100, 730, 101}}), 1},
        {WithInk({{100, 100, 400, 106}, {430, 100, 730, 106}}), 2},
        {WithInk({{100, 2, 1400, 6}, {100, 895, 1400, 900}}), 0},
        {WithInk({{100, 100, 124, 104}}), 0},
    };
    for (const auto& [image, lines] : cases) EXPECT_EQ(Search(*image, false).size(), lines);

    // A hairline may bridge a wider gap: one that is up to 1/200 inch thick, or one pixel at a coarser resolution.
    for (const auto& [dpi, thickness, lines] : {std::tuple{150, 1, 1u}, {150, 2, 2u}}) {
        // The gap of 25 pixels is a sixth of an inch at 150 dpi. There 1/200 inch is less than one
        // pixel, so the thinner line is joined under the one-pixel rule, while two pixels are too
        // thick.
        const ImagePtr broken = WithInk({{100, 100, 250, 100 + thickness}, {275, 100, 425, 100 + thickness}});
        broken->SetResolution({dpi, dpi});
        EXPECT_EQ(Search(*broken, false).size(), lines) << dpi << " dpi, " << thickness << " pixels";
    }
}

TEST_F(RuleSearch, AnswersInImageCoordinatesInsideARectangle) {
    const RECT rect = {203, 101, 900, 700};
    const Lines lines = Search(*WithInk({{500, 20, 504, 600}, {100, 20, 104, 600}}), true, &rect);
    ASSERT_EQ(lines.size(), 1u);
    // The bar begins at row 20 but is cut at the rectangle's top, 101, and its centre stays at
    // column 502 of the whole image. The second bar lies left of the rectangle and must not
    // appear.
    EXPECT_EQ((RECT{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}), (RECT{502, 101, 502, 600}));
}

TEST_F(RuleSearch, CompletesImperfectBoxes) {
    const tagTAVLINE top = Rule(100, 100, 700, 100), bottom = Rule(100, 700, 700, 700);
    const tagTAVLINE left = Rule(100, 100, 100, 700), right = Rule(700, 100, 700, 700);
    const struct {
        const char* name;
        Lines horizontal, vertical;
        bool found;
    } cases[] = {
        {"whole", {top, bottom}, {left, right}, true},
        {"top overshoots", {Rule(100, 100, 730, 100), bottom}, {left, right}, true},
        {"open corner", {top, Rule(100, 700, 600, 700)}, {left, right}, true},
        {"corner too open", {top, Rule(100, 700, 500, 700)}, {left, right}, false},
        {"right in two", {top, bottom}, {left, Rule(700, 100, 700, 350), Rule(700, 450, 700, 700)}, true},
        {"wide gap", {top, Rule(100, 700, 250, 700), Rule(550, 700, 700, 700)}, {left, right}, false},
        {"wide gap, covered",
         {top, Rule(100, 700, 250, 700), Rule(290, 701, 510, 701), Rule(550, 700, 700, 700)},
         {left, right},
         true},
    };
    // No ink stands behind the lines, so a box can come from their geometry alone.
    const ImagePtr blank = WithInk({});
    for (const auto& [name, horizontal, vertical, found] : cases) {
        const std::vector<tagTAVBOX> boxes = Boxes(*blank, horizontal, vertical);
        // The flag is compared as a number: one box where it is set, none where it is not. A side
        // of 600 may fall 100 short at a corner but not 200. A gap of 300 is refused, unless a
        // piece one row lower covers it and leaves two gaps of 40.
        ASSERT_EQ(boxes.size(), found) << name;
        if (!found) continue;
        EXPECT_EQ(boxes[0].rect, (RECT{100, 100, 700, 700})) << name;
        // A side that was short or in pieces is still reported over its full length, from corner
        // to corner.
        EXPECT_EQ(boxes[0].right.y2 - boxes[0].right.y1, 600) << name;
        EXPECT_EQ(boxes[0].bottom.x2 - boxes[0].bottom.x1, 600) << name;
    }
}

TEST_F(RuleSearch, TakesAShortMissingSideFromTheImage) {
    // The right side is missing from the lines. Ink just inside column 700 stands in for it when
    // the box is 75 high, but not when it is 300 high, and without ink there is no box.
    for (const auto& [height, drawn, found] : {std::tuple{75, true, true}, {75, false, false}, {300, true, false}}) {
        const int bottom = 100 + height;
        const ImagePtr image = drawn ? WithInk({{697, 100, 700, bottom}}) : WithInk({});
        EXPECT_EQ(
            Boxes(*image, {Rule(100, 100, 700, 100), Rule(100, bottom, 700, bottom)}, {Rule(100, 100, 100, bottom)})
                .size(),
            found)
            << height << drawn;
    }
}

TEST_F(RuleSearch, GivesOutlinesAsStraightPieces) {
    const ImagePtr image = WithInk({{100, 200, 400, 300}});
    tagTAVLINE* array = nullptr;
    int count = -1;
    EXPECT_EQ(vonalt(image.get(), 50, 50, &array, &count), TAV_OK);
    // A start on blank paper is no error, but the count keeps its old value. The result must not
    // go to Taken here, which would read -1 as a length.
    EXPECT_EQ(count, -1);

    EXPECT_EQ(vonalt(image.get(), 250, 250, &array, &count), TAV_OK);
    const Lines outline = Taken(array, count);
    ASSERT_GE(outline.size(), 4u);
    // The trace starts at the left edge of the row that was asked for, column 100, and has to come
    // back there to close.
    EXPECT_EQ((POINT{outline.back().x2, outline.back().y2}), (POINT{100, 250}));
    // The bar is 300 wide, so its top and bottom edges are the two long pieces.
    EXPECT_EQ(
        std::ranges::count_if(outline, [](const tagTAVLINE& piece) { return std::abs(piece.x2 - piece.x1) > 290; }), 2);

    const RECT rect = {120, 150, 380, 350};
    EXPECT_EQ(iranykodokt(image.get(), &rect, &array, &count), TAV_OK);
    const Lines edge = Taken(array, count);
    ASSERT_EQ(edge.size(), 1u);
    // Only the top edge is expected, one pixel inside the rectangle at either end. The columns are
    // those of the image, but the row counts from the rectangle's top: 200 - 150 = 50.
    EXPECT_EQ((RECT{edge[0].x1, edge[0].y1, edge[0].x2, edge[0].y2}), (RECT{121, 50, 378, 50}));
}

}  // namespace
}  // namespace tav::test
