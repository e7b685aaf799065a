/*
 * These tests call single stages of the page scan on the blank page of DecompFixture. Some draw
 * black rectangles into the image and run Scan, which reduces it to a coarser grid and lets
 * BlobScan work on that; others set ink directly in the grid and call a text pass or the outline
 * analysis. Results are read from the regions in decomp, often as a string of type letters, and
 * from the ink that is left. Image coordinates are four times those of the grid at 300 dpi.
 */
#include <random>

#include "decomp_fixture.h"
#include "layout/pagescan/blob_scan.h"
#include "layout/pagescan/page_reduction.h"
#include "layout/pagescan/text_passes.h"
#include "layout/pagescan/text_score.h"
#include "layout/rules/rule_checks.h"
#include "layout/rules/rule_lists.h"
#include "layout/rules/ruled_band.h"

namespace tav::test {
namespace {

class PageScan : public DecompFixture {
protected:
    void Draw(const RECT& rect) { image->SetRect(&rect); }

    // The frame grows inwards: the sides are what is left of the rectangle when the window inside
    // it is taken away.
    void DrawFrame(const RECT& rect, int thickness) {
        const RECT window = Inflated(rect, -thickness, -thickness);
        for (const RECT& side : SubtractRect(rect, window)) Draw(side);
    }

    /// Gives the ink that is left for the text passes.
    ReducedBitmap Scan() {
        // The reduced bitmap is made from the image as it is now, so everything has to be drawn
        // before the scan.
        ReducedBitmap ink = *BuildReducedBitmap(decomp);
        BlobScan(decomp, ink).ScanBlobs();
        return ink;
    }

    // One pixel of ink left anywhere in the rectangle is enough, so a false result means that all
    // of it was erased.
    bool Keeps(const ReducedBitmap& ink, const RECT& rect) { return ink.AnyInkInRect(ToGrid(rect, decomp.reduction)); }
};

tagTAVLINE Line(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2, TAV_LINE_RULE, {}, 4, TAV_LINE_SOLID}; }

TEST(ReducedBitmapTest, DilationIsAPlusAndDoesNotWrapRoundTheRows) {
    // The widths make a row end just before a byte is full, exactly at its end, and one bit short
    // of four bytes, where ink could spill into the next row.
    for (const int width : {15, 16, 31}) {
        ReducedBitmap source({width, 9});
        ReducedBitmap grown({width, 9});
        std::minstd_rand random(width);
        // Each third dot is placed on an edge, in turn at column 0 and at the last column; the
        // others are random. The seed is the width, so a failure can be repeated.
        for (int i = 0; i < 12; ++i) source.Set(i % 3 ? random() % width : i % 2 * (width - 1), random() % 9);
        source.DilateReduced(grown);
        for (int y = 0; y < 9; ++y) {
            // The loop goes one column beyond the row, where no ink may be counted.
            for (int x = 0; x <= width; ++x) {
                const bool expected = x < width && (source.AnyInkInRect({x - 1, y, x + 2, y + 1}) ||
                                                    source.AnyInkInRect({x, y - 1, x + 1, y + 2}));
                EXPECT_EQ(grown.CountInkInRect({x, y, x + 1, y + 1}), expected) << width << ": " << x << ", " << y;
            }
        }
    }
}

TEST_F(PageScan, ASecondPassThatReachesItsBudgetTakesNoRuleBelow) {
    // Pairs of dots that the second dilation joins, above a rule broken in the middle that only the second dilation
    // makes one line-shaped component. The first pass leaves too many pieces, so there is a second one.
    const auto findsRule = [&](int pairs) {
        // The same decomposition serves both calls, so the regions of the first one are dropped.
        decomp.regionCount = decomp.baseCount = 0;
        ReducedBitmap ink(decomp.grid);
        for (int i = 0; i < pairs; ++i) {
            // A pair has three blank pixels between its dots. The first dilation fills the outer
            // two and the second the middle one. The gap of three rows in the rule below closes in
            // the same way.
            const int x = 20 + i % 25 * 20, y = 20 + i / 25 * 20;
            ink.Set(x, y);
            ink.Set(x + 4, y);
        }
        for (int x = 300; x < 311; ++x) {
            for (int y = 300; y < 603; ++y)
                if (y < 450 || y > 452) ink.Set(x, y);
        }
        FindTextPieces(decomp, std::move(ink));
        return Types().find(static_cast<char>(RegionType::Rule)) != std::string::npos;
    };
    // Fifteen pairs are 30 pieces in the first pass but only 15 in the second, which therefore
    // gets as far as the rule. Thirty pairs are still 30 pieces in the second pass, enough to use
    // up its budget before the rule.
    EXPECT_TRUE(findsRule(15));
    EXPECT_FALSE(findsRule(30));
}

TEST_F(PageScan, TheLastTextPassTakesTheWholePage) {
    // Dots too far apart for 32 dilations to join, and more of them than the budget: every pass gives up but the last.
    ReducedBitmap ink(decomp.grid);
    int dots = 0;
    // Neighbouring dots have 69 blank pixels between them. Even 32 steps from both sides fill only
    // 64 of these.
    for (int y = 10; y < decomp.grid.cy; y += 70) {
        for (int x = 10; x < decomp.grid.cx; x += 70, ++dots) ink.Set(x, y);
    }
    EXPECT_EQ(FindTextPieces(decomp, std::move(ink)), 32);
    // Each dot has become a region of its own, so the last pass took all of them in spite of the
    // budget.
    EXPECT_EQ(decomp.regionCount - decomp.baseCount, dots);
    EXPECT_GT(dots, 25);
}

TEST_F(PageScan, AFullRegionArrayEndsTheFirstPassBeforeTheRulesBelow) {
    // Graphics fill the array but for ten places. The first pass meets sixteen dots above a rule, and the second joins
    // them in pairs into eight pieces; the rule must still be there for the second pass to take.
    constexpr int kFreePlaces = 10;
    for (int i = 0; decomp.regionCount < kMaxRegions - kFreePlaces; ++i) {
        Add({i % 40 * 10, i / 40 * 10, i % 40 * 10 + 5, i / 40 * 10 + 5}, RegionType::Graphics);
    }
    // Regions before baseCount were there before the text passes, so the difference checked at the
    // end leaves out the graphics.
    decomp.baseCount = decomp.regionCount;
    ReducedBitmap ink(decomp.grid);
    for (int i = 0; i < 8; ++i) {
        // Sixteen single dots are more than the ten free places, but the eight pieces they form in
        // the second pass fit in.
        ink.Set(20 + i * 20, 20);
        ink.Set(24 + i * 20, 20);
    }
    for (int x = 300; x < 311; ++x) {
        for (int y = 300; y < 603; ++y) ink.Set(x, y);
    }
    EXPECT_EQ(FindTextPieces(decomp, std::move(ink)), 2);
    EXPECT_NE(Types().find(static_cast<char>(RegionType::Rule)), std::string::npos);
    EXPECT_EQ(decomp.regionCount - decomp.baseCount, 8);
}

TEST(ReducedBitmapTest, ByteWiseSearchesAndCountsAgreeWithThePixels) {
    std::minstd_rand random(35);
    int wrong = 0;
    for (int trial = 0; trial < 300; ++trial) {
        // Widths run from 1 to 41, so rows fill from one byte to several and mostly end inside
        // one.
        const SIZE size{1 + trial % 41, 3};
        ReducedBitmap bitmap(size);
        const unsigned density = trial % 11;  // in tenths: blank, full and all between
        std::vector<bool> pixels(size.cx * size.cy);
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                if (random() % 10 < density) bitmap.Set(x, y), pixels[y * size.cx + x] = true;
            }
        }
        const auto pixel = [&](int x, int y) { return x >= 0 && x < size.cx && pixels[y * size.cx + x]; };
        const int y = trial % size.cy;
        // The range may begin up to two pixels before the row, end beyond it or be empty, so the
        // searches have to clip it themselves.
        const int from = static_cast<int>(random() % (size.cx + 4)) - 2;
        const int end = from + static_cast<int>(random() % (size.cx + 4));
        // These starting values are the answers for a failed search: the end of the range when
        // looking forwards, -1 when looking backwards.
        int firstSet = end, lastSet = -1, firstClear = end;
        for (int x = std::max(from, 0); x < end; ++x) {
            if (pixel(x, y) && firstSet == end) firstSet = x;
            if (pixel(x, y)) lastSet = x;
            if (!pixel(x, y) && firstClear == end) firstClear = x;
        }
        // Differences are added up and checked once at the end. LastSet is given a start that is
        // already clipped to the row, unlike NextSet.
        wrong += bitmap.NextSet(y, from, end) != firstSet || bitmap.LastSet(y, std::max(from, 0), end) != lastSet;
        // Beyond the bytes of a row there is no bitmap, so a search for a clear pixel ends there.
        wrong += bitmap.NextClear(y, from, end) != std::min(firstClear, bitmap.RowBytes() * 8);

        // For y = 0 the rectangle begins at row -1, which must count as blank.
        const RECT rect{from, y - 1, end, y + 1};
        int count = 0;
        for (int row = std::max<int>(rect.top, 0); row < rect.bottom; ++row) {
            for (int x = rect.left; x < rect.right; ++x) count += pixel(x, row);
        }
        wrong += bitmap.CountInkInRect(rect) != count || bitmap.AnyInkInRect(rect) != (count > 0);
        // Clearing comes last because it changes the bitmap that the counts above rely on. Then
        // every pixel is compared, so that ink outside the rectangle is proved to be untouched.
        bitmap.ClearRect(rect);
        for (int row = 0; row < size.cy; ++row) {
            for (int x = 0; x < size.cx; ++x) {
                const bool cleared = row >= rect.top && row < rect.bottom && x >= rect.left && x < rect.right;
                wrong += bitmap.CountInkInRect({x, row, x + 1, row + 1}) != (pixel(x, row) && !cleared);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PageScan, ScalesFollowTheResolutionWithinLimits) {
    const struct {
        SIZE dpi;
        int unit, reductionY;
    } cases[] = {{{300, 300}, 300, 4}, {{200, 100}, 200, 2}, {{1200, 1200}, 600, 4}, {{40, 40}, 300, 4}};
    for (const auto& [dpi, unit, reductionY] : cases) {
        image->SetResolution(dpi);
        decomp.InitScales(*image);
        EXPECT_EQ(decomp.unit, unit);
        EXPECT_EQ(decomp.grid, (SIZE{620, 3508 / reductionY}));
    }
}

TEST_F(PageScan, NoiseIsErasedAndPunctuationKept) {
    // The full stop stands 12 pixels right of the word and within its height, and the leader dots
    // are 16 pixels apart. The specks below have the same size but are 76 pixels apart, so it is
    // the company of other ink that saves a dot.
    const RECT word{400, 400, 500, 432}, fullStop{512, 424, 516, 428};
    const RECT leader[] = {{400, 800, 404, 804}, {420, 800, 424, 804}};
    const RECT noise[] = {
        {400, 600, 404, 604},                          // two specks too far apart to be a row of dots
        {480, 600, 484, 604},    {4, 1000, 28, 1040},  // in the border strip
        {400, 1200, 600, 1204},                        // a sliver
        {400, 1400, 1200, 1560},                       // a solid bar
    };
    for (const RECT& rect : {word, fullStop, leader[0], leader[1]}) Draw(rect);
    for (const RECT& rect : noise) Draw(rect);

    const ReducedBitmap ink = Scan();
    for (const RECT& rect : {word, fullStop, leader[0], leader[1]}) EXPECT_TRUE(Keeps(ink, rect)) << rect.top;
    for (const RECT& rect : noise) EXPECT_FALSE(Keeps(ink, rect)) << rect.top;
    // Noise is erased without a trace: no region is made for it.
    EXPECT_EQ(Types(), "");
}

TEST_F(PageScan, FramesWholeOrBrokenBecomeFourSidesAndKeepTheirContent) {
    // The gap cuts 40 pixels out of the lower side of the second frame, so its outline is no
    // longer closed.
    const RECT closed{200, 200, 1200, 1000}, broken{200, 1400, 1200, 2200}, gap{600, 2190, 640, 2200};
    const RECT word{400, 400, 500, 432}, speck{800, 800, 804, 804};
    DrawFrame(closed, 8);
    DrawFrame(broken, 8);
    image->ClearRect(&gap);
    Draw({700, 1408, 720, 1412});  // only a ragged side shows in the outline's marks
    Draw(word);
    Draw(speck);

    const ReducedBitmap ink = Scan();
    EXPECT_EQ(Types(), "rrrrrrrr");
    EXPECT_EQ(decomp.regions[0].saved, closed);
    EXPECT_EQ(decomp.regions[7].rect, (RECT{1198, 1400, 1200, 2198}));
    // A pixel of the grid stands for 4 x 4 pixels of the image, so the word leaves 100 * 32 / 16 =
    // 200. The exact count shows that neither the sides nor the speck have left any ink.
    EXPECT_EQ(ink.CountInkInRect(ink.Bounds()), Area(word) / 16) << "the scan has looked inside, and found the speck";
}

TEST_F(PageScan, AGridIsATableInsideAFence) {
    // Six vertical and thirteen horizontal rules make a grid of 5 x 12 cells.
    for (int x = 200; x <= 1400; x += 240) Draw({x, 200, x + 4, 1404});
    for (int y = 200; y <= 1400; y += 100) Draw({200, y, 1404, y + 4});
    Draw({220, 220, 300, 260});

    const ReducedBitmap ink = Scan();
    // The table comes first and the four regions of its fence follow. All ink is gone afterwards,
    // also the patch drawn inside a cell.
    EXPECT_EQ(Types(), "tvvvv");
    EXPECT_EQ(decomp.regions[0].rect, (RECT{200, 200, 1404, 1404}));
    EXPECT_FALSE(ink.AnyInkInRect(ink.Bounds()));
}

TEST_F(PageScan, TheBarsOfAnOpenShapeBecomeRules) {
    Draw({200, 200, 2200, 208});
    Draw({1000, 200, 1008, 800});

    Scan();
    ASSERT_EQ(Types(), "vv") << "the lower edges of the two arms are one";
    for (const DECOMPREGION& rule : decomp.Regions()) {
        // The direction is read from the region, so the test does not depend on which bar is found
        // first.
        const bool horizontal = rule.subkind == kHorizontalRule;
        EXPECT_NEAR(horizontal ? CenterY(rule.rect) : CenterX(rule.rect), horizontal ? 204 : 1004, 4);
        // The bars are 2000 and 600 pixels long, and 30 pixels of either may be lost.
        EXPECT_GE(horizontal ? Width(rule.rect) : Height(rule.rect), horizontal ? 1970 : 570);
        if (horizontal) {
            EXPECT_EQ(rule.saved, rule.rect) << "text above the rule may take in its second rectangle";
        }
    }
}

TEST_F(PageScan, FourEdgesMakeABoxOfAtLeastAnInch) {
    // Heights are in image pixels. At 300 dpi 360 is more than an inch and 240 is less, while the
    // width of 112 grid pixels, or 448 image pixels, is enough in both cases.
    for (const auto& [height, isBox] : {std::pair{360, true}, {240, false}}) {
        decomp.regionCount = decomp.baseCount = 0;
        ReducedBitmap ink(decomp.grid);
        for (int y = 100; y < 100 + height / 4; ++y) {
            for (int x = 100; x < 212; ++x) ink.Set(x, y);
        }
        ink.Set(150, 99);  // the walk begins in the middle of the top edge
        EXPECT_EQ(AnalyseOutline(decomp, CollectContourSegments(decomp, ink, {150, 99}), true), isBox);
        ASSERT_EQ(Types(), isBox ? "g" : "");
        if (isBox) {
            // The ink covers columns 100 to 212 and rows 100 to 190 of the grid; times four that
            // is the rectangle given here, with 8 pixels to spare.
            EXPECT_TRUE(Contains(Inflated({400, 400, 848, 760}, 8, 8), decomp.regions[0].rect));
        }
    }
}

TEST_F(PageScan, ThreeLargeLettersMakeARowButTwoDoNot) {
    // Each letter is a ring of 100 x 120 pixels with 20 pixels between neighbours, so the three
    // span 400 to 740.
    for (int x : {400, 520, 640}) DrawFrame({x, 400, x + 100, 520}, 20);
    for (int x : {400, 520}) DrawFrame({x, 900, x + 100, 1020}, 20);

    const ReducedBitmap ink = Scan();
    EXPECT_EQ(Types(), "N");
    EXPECT_EQ(decomp.regions[0].rect, (RECT{400, 400, 740, 520}));
    EXPECT_FALSE(Keeps(ink, decomp.regions[0].rect));
    // The pair makes no region, and its ink stays for the text passes.
    EXPECT_TRUE(Keeps(ink, {400, 900, 620, 1020}));
}

TEST_F(PageScan, TextScoresAbovePictures) {
    TestPage page;
    const RECT text = page.Paragraph({200, 200, 1400, 1000}, Prose(200)).box;
    const RECT picture = page.Picture({200, 1200, 1400, 2000}).box;
    const ImagePtr drawn = ToImage(page);
    // The scales were set for the blank page of the fixture and have to be set again for the page
    // that is scored.
    decomp.InitScales(*drawn);
    EXPECT_GE(TextGraphicsScore(decomp, text), 2);
    EXPECT_LE(TextGraphicsScore(decomp, picture), -2);
    // The strip is cut from the picture but is only 120 pixels high, so it gets the neutral score.
    EXPECT_EQ(TextGraphicsScore(decomp, {200, 1200, 800, 1320}), 0) << "too low to judge";

    // The difference image gives the score more to go by and pushes the picture much further down,
    // from at most -2 to at most -12.
    decomp.difference = drawn.get();
    EXPECT_LE(TextGraphicsScore(decomp, picture), -12);
}

TEST_F(PageScan, RulesAreSnappedMergedAndRecognised) {
    // The last two start lower and lower, but the second of them slants up past the first: they are not one rule.
    const tagTAVLINE horizontal[] = {Line(205, 904, 1000, 904), Line(205, 900, 1003, 900), Line(300, 100, 560, 100),
                                     Line(2440, 500, 3000, 500),  Line(205, 1500, 1000, 1500),
                                     Line(205, 1502, 1003, 1494)};
    const tagTAVLINE vertical[] = {Line(200, 700, 200, 1200)};
    ASSERT_EQ(PrepareRuleLinesFromLists(decomp, horizontal, vertical), TAV_OK);
    // Six rules become four, ordered from the top. The pair at 900 and 904 becomes one, and the
    // rule at 2440, which mostly lies beyond the page width of 2480, is dropped.
    ASSERT_EQ(decomp.horizontalRules.size(), 4u);
    const DECOMPRULE& doubled = decomp.horizontalRules[1];
    // The left end moves from 205 to the vertical rule at 200, the height is the mean of 900 and
    // 904, and the right end is that of the longer rule.
    EXPECT_EQ((POINT{doubled.x, doubled.y}), (POINT{200, 902}));
    EXPECT_EQ(doubled.Right(), 1003);
    EXPECT_EQ(doubled.flags, kRuleDouble);
    EXPECT_EQ(decomp.horizontalRules[0].flags, 0u);

    RECT rect{280, 96, 580, 104};
    EXPECT_TRUE(RuleBand(decomp, rect));
    rect = {280, 103, 580, 123};
    // RuleBand takes the rectangle by reference. Even when it returns false it moves the rectangle
    // onto the rule, here from 103 up to 96.
    EXPECT_FALSE(RuleBand(decomp, rect));
    EXPECT_EQ(rect, (RECT{280, 96, 580, 104}));
}

TEST_F(PageScan, ColumnsBetweenAlignedRulesJoinUnlessOneIsRunningText) {
    // The ends differ by 5 pixels at most, and such rules still count as aligned.
    const tagTAVLINE rules[] = {Line(200, 400, 1800, 400), Line(205, 600, 1800, 600), Line(200, 1000, 1795, 1000)};
    ASSERT_EQ(PrepareRuleLinesFromLists(decomp, rules, {}), TAV_OK);
    Add({220, 410, 600, 990});
    DECOMPREGION& second = Add({1200, 410, 1780, 990}, RegionType::ColumnText);
    // The first call has to leave both regions as they are, because the second call starts from
    // them.
    JoinRuledBand(decomp);
    EXPECT_EQ(Types(), "0h");

    // The reference points into the region array, so this changes the region itself. The joined
    // region then takes its left and right edges from the rules, 200 and 1800, and its height from
    // the two columns.
    second.type = RegionType::Text;
    JoinRuledBand(decomp);
    EXPECT_EQ(Rects(), (std::vector<RECT>{{200, 410, 1800, 990}}));
}

}  // namespace
}  // namespace tav::test
