/*
 * Lays out regions, words and rules on a synthetic page, turns the words into lines and boxes with
 * SegmentRegionsFromWords, and then runs single steps of block analysis on the result. Tests add
 * their regions and words first and segment afterwards, since the later steps work on the line
 * records made there. Expected results are mostly lists by region index: types as letters, line
 * counts or rectangles. Loops over cases clear the regions and words they reuse before each
 * layout.
 */
#include <algorithm>
#include <random>
#include <tav/table.hpp>

#include "decomp_fixture.h"
#include "layout/blocks/block_cutting.h"
#include "layout/blocks/finishing.h"
#include "layout/blocks/graphics.h"
#include "layout/blocks/gutters.h"
#include "layout/blocks/region_editing.h"
#include "layout/blocks/segmentation.h"
#include "layout/blocks/table_neighbours.h"

namespace tav::test {
namespace {

using RectList = std::vector<RECT>;

constexpr int kPitch = 50;
constexpr int kWordHeight = 40;

class Blocks : public DecompFixture {
protected:
    /// Fills a line with words 80 pixels wide, both in `words` and on the page.
    void SetLine(int left, int right, int top, int height = kWordHeight, int space = 20) {
        // A word that would cross the right edge is left out, so lines can end short of it. From
        // 300 to 1100 there are 8 words, and the last ends at 1080.
        for (int x = left; x + 80 <= right; x += 80 + space) {
            words.push_back({x, top, x + 80, top + height});
            image->SetRect(&words.back());
        }
    }

    DECOMPREGION& AddParagraph(int left, int top, int width, int lineCount, int space = 20) {
        for (int i = 0; i < lineCount; ++i) SetLine(left, left + width, top + i * kPitch, kWordHeight, space);
        // The region ends at the bottom of its last line, not a full pitch below it: 3 lines are
        // 140 pixels high.
        return Add({left, top, left + width, top + (lineCount - 1) * kPitch + kWordHeight});
    }

    void Segment() { SegmentRegionsFromWords(decomp, words); }

    std::vector<int> LineCounts() const {
        std::vector<int> counts;
        for (const DECOMPREGION& region : decomp.Regions()) counts.push_back(region.lineCount);
        return counts;
    }

    // Lines must be stored in the order of their regions and boxes in the order of their lines,
    // without gaps, and both must name the right owner. The totals at the end catch records that
    // belong to no region.
    void ExpectRecordsInStep() const {
        int nextLine = 0;
        int nextBox = 0;
        for (int i = 0; i < decomp.regionCount; ++i) {
            ASSERT_EQ(decomp.regions[i].firstLine, nextLine);
            for (const DECOMPLINE& line : decomp.LinesOf(decomp.regions[i])) {
                ASSERT_EQ(line.owner, i);
                ASSERT_EQ(line.firstBox, nextBox);
                for (const DECOMPBOX& box : decomp.BoxesOf(line)) ASSERT_EQ(box.owner, i);
                nextBox += line.boxCount;
            }
            nextLine += decomp.regions[i].lineCount;
        }
        EXPECT_EQ(nextLine, std::ssize(decomp.lines));
        EXPECT_EQ(nextBox, std::ssize(decomp.boxes));
    }

    void AddRule(int left, int right, int y) {
        decomp.horizontalRules.push_back({left, y, right, y, left, y, right - left});
    }

    RectList words;
};

TEST_F(Blocks, WordsFormLinesDespiteDashesAndTallBoxes) {
    Add({100, 100, 1200, 300});
    Add({100, 1000, 1200, 1200});  // without words
    Add({100, 1400, 1200, 1600}, RegionType::Graphics);
    SetLine(300, 1100, 100);
    SetLine(300, 1100, 150);
    SetLine(100, 1000, 200);
    words.push_back({100, 100, 180, 190});  // an initial as tall as two lines
    Segment();

    // The text region without words is gone, while the picture needs none to stay.
    EXPECT_EQ(Types(), "0g");
    ASSERT_EQ(decomp.regions[0].lineCount, 3);
    // The initial reaches down to 190, over the second line. It widens the first line to the left,
    // but the line's bottom is held at 140 and the trimming is flagged.
    EXPECT_EQ(decomp.lines[0].rect, (RECT{100, 100, 1080, 140}));
    EXPECT_TRUE(decomp.lines[0].HasAny(kLineTrimmed));

    // A box 4 pixels high, like a dash, must join the line from 200 to 240 and not form a fourth.
    decomp.boxes.push_back({.rect = {1000, 220, 1100, 224}});
    BuildLines(decomp);
    ASSERT_EQ(decomp.regions[0].lineCount, 3);
    EXPECT_TRUE(decomp.lines[2].HasAny(kLineFlatBox));
}

TEST_F(Blocks, WordsOnAPictureAreClippedOrDropped) {
    Add({100, 100, 1200, 300});
    Add({540, 50, 840, 400}, RegionType::LargeGraphics);
    // The picture covers x from 540 to 840. The first and third words lose the part on it, the
    // second lies wholly on it and is dropped, and the fourth sticks out on both sides and is kept
    // whole.
    words = {{500, 100, 580, 140}, {600, 100, 680, 140}, {800, 100, 880, 140}, {400, 200, 900, 240}};
    Segment();
    RectList boxes;
    for (const DECOMPBOX& box : decomp.boxes) boxes.push_back(box.rect);
    EXPECT_EQ(boxes, (RectList{{500, 100, 540, 140}, {840, 100, 880, 140}, {400, 200, 900, 240}}));
}

TEST_F(Blocks, FlagsDescribeAlignmentGapsAndRules) {
    AddParagraph(100, 100, 980, 6);
    Add({100, 600, 1080, 900});
    // Both ends move inwards by 0, 100 or 200 pixels, so the middle stays put while neither side
    // is aligned.
    for (int i = 0; i < 6; ++i) SetLine(100 + i % 3 * 100, 1080 - i % 3 * 100, 600 + i * kPitch);
    AddParagraph(100, 1200, 980, 6, 220);
    Add({100, 2000, 1200, 2500});
    // The left edge drifts by 7 pixels a line, 63 in all, and still counts as aligned. The right
    // edge is ragged.
    for (int i = 0; i < 10; ++i) SetLine(100 + i * 7, 600 + i % 4 * 150, 2000 + i * kPitch);
    AddRule(100, 400, 90);  // two short rules that cover the top together
    AddRule(500, 800, 95);
    // Covers 400 of the 980 pixels under the first paragraph, too little to mark its bottom as
    // ruled.
    AddRule(100, 500, 400);
    AddRule(110, 170, 120);  // through a word
    Segment();

    EXPECT_EQ(decomp.regions[0].flags, kRegionLeftAligned | kRegionRightAligned | kRegionRuledTop);
    EXPECT_EQ(decomp.regions[0].lineHeight, kWordHeight);
    EXPECT_EQ(decomp.regions[1].flags, kRegionCentred);
    EXPECT_TRUE(decomp.regions[2].HasAny(kRegionWideGaps));
    EXPECT_EQ(decomp.regions[3].flags, kRegionLeftAligned) << "along a slanted edge";
    // The rule that runs through a word has been removed.
    EXPECT_EQ(decomp.horizontalRules.size(), 3u);
}

TEST_F(Blocks, SidesAreMarkedAsRuledOnlyOnAPageWithLines) {
    for (const bool withLine : {false, true}) {
        decomp.regionCount = decomp.baseCount = 0;
        decomp.horizontalRules.clear();
        words.clear();
        Add({100, 100, 1080, 400}, RegionType::Graphics);
        Add({100, 1000, 1080, 1300});
        AddRule(100, 1080, 95);
        if (withLine) SetLine(100, 1000, 1100);
        Segment();
        const auto picture = std::ranges::find(decomp.Regions(), RegionType::Graphics, &DECOMPREGION::type);
        ASSERT_NE(picture, decomp.Regions().end());
        EXPECT_EQ(picture->HasAny(kRegionRuledTop), withLine);
    }
}

TEST_F(Blocks, RandomEditsKeepLinesAndBoxesInStep) {
    for (int i = 0; i < 5; ++i) {
        Add({1500, 100 + i * 600, 2000, 500 + i * 600}, RegionType::Graphics);
        AddParagraph(100, 100 + i * 600, 980, 10);
    }
    Segment();
    // The default seed gives the same edits in every run.
    std::minstd_rand random;
    // A failed ASSERT in the helper returns from the helper alone, so the loop has to look for
    // failures itself.
    for (int step = 0; step < 200 && !HasFailure(); ++step) {
        const int index = random() % decomp.regionCount;
        // A copy, because the region is deleted and added again from it below.
        const DECOMPREGION region = decomp.regions[index];
        // The top of one of the first five lines. An offset of 0 asks for a cut at the upper edge
        // of the region, with nothing above it.
        const int y = region.rect.top + random() % 5 * kPitch;
        switch (random() % 4) {
            case 0:
                SplitRegionAt(decomp, index, y, SplitPart::BecomesOwnBlock, SplitPart::KeepsSides);
                break;
            case 1:
                if (CanSplitAt(decomp, index, y)) SplitRegionLinesAt(decomp, index, y);
                break;
            case 2:
                // Merging needs more than 8 regions, so the random steps cannot use up the supply.
                if (const int below = decomp.RegionBelow(index); below != kNoRegion && decomp.regionCount > 8) {
                    MergeRegions(decomp, below, index);
                }
                break;
            default:
                DeleteRegion(decomp, index);
                ExpectRecordsInStep();
                ASSERT_EQ(AddRegion(decomp, region), TAV_OK);
        }
        ExpectRecordsInStep();
    }
    // Whatever was split, merged or deleted and added again, the 5 paragraphs of 10 lines are
    // complete.
    EXPECT_EQ(decomp.lines.size(), 50u);
}

TEST_F(Blocks, WideSpacingSplitsRunningText) {
    const struct {
        void (*step)(CDecomp&);
        std::vector<int> wideAfter;
        std::vector<int> lineCounts;
    } cases[] = {
        {SplitAtLineSpacing, {4, 12}, {5, 7, 8}},
        {SplitLooseHead, {0, 1}, {2, 18}},
        {SplitLooseHead, {1, 2}, {20}},
        {SplitLooseTail, {15, 16, 17, 18}, {16, 3, 1}},
    };
    for (const auto& [step, wideAfter, lineCounts] : cases) {
        decomp.regionCount = 0;
        words.clear();
        int y = 100;
        for (int i = 0; i < 20; ++i) {
            SetLine(100, 1080, y);
            // The count is 1 after a listed line and 0 otherwise, so the gap there grows from 10
            // to 40 pixels.
            y += kPitch + 30 * std::ranges::count(wideAfter, i);
        }
        Add({100, 100, 1080, y});
        Segment();
        step(decomp);
        EXPECT_EQ(LineCounts(), lineCounts);
    }
}

TEST_F(Blocks, AFewPlainLinesAboveALongRuleAreCutFromATable) {
    const struct {
        int plainLines;
        unsigned flags;
        std::vector<int> lineCounts;
    } cases[] = {
        {10, 0, {10, 12}},
        {11, 0, {23}},
        {10, kRegionRuledTop, {22}},
    };
    for (const auto& [plainLines, flags, lineCounts] : cases) {
        decomp.regionCount = 0;
        decomp.horizontalRules.clear();
        words.clear();
        int y = 100;
        for (int i = 0; i < plainLines; ++i, y += kPitch) SetLine(100, 1080, y);
        // With 10 plain lines the text ends at 590, the rule lies at 620 and the table starts at
        // 660.
        AddRule(100, 1080, y + 20);
        y += 60;
        for (int i = 0; i < 12; ++i, y += kPitch) SetLine(100, 1080, y, kWordHeight, 220);
        Add({100, 100, 1080, y - kPitch + kWordHeight});
        Segment();
        // Set after segmentation, which works out the flags itself.
        decomp.regions[0].flags |= flags;
        CutAtRuleLines(decomp);
        EXPECT_EQ(LineCounts(), lineCounts) << plainLines << " plain lines";
        ExpectRecordsInStep();
    }
}

TEST_F(Blocks, ATitleIsCutFromATableThatItStandsApartFrom) {
    const struct {
        int titleLeft;
        int titleRight;
        bool plainFirstRow;
        std::vector<int> lineCounts;
    } cases[] = {
        {500, 700, false, {1, 8}},
        {100, 400, false, {1, 8}},    // over a table row, its indentation does not matter
        {500, 700, true, {1, 1, 7}},  // and then the plain row, as the title of the rows under it
        {800, 1080, true, {9}},       // not centred over plain text
    };
    for (const auto& [titleLeft, titleRight, plainFirstRow, lineCounts] : cases) {
        decomp.regionCount = 0;
        words.clear();
        // From 500 to 700 there are two words that end at 680. Their middle is 590, exactly that
        // of the rows from 100 to 1080.
        SetLine(titleLeft, titleRight, 100);
        for (int i = 1; i <= 8; ++i) {
            const int space = i == 1 && plainFirstRow ? 20 : 220;
            SetLine(100, 1080, 100 + i * kPitch, kWordHeight, space);
        }
        Add({100, 100, 1080, 100 + 8 * kPitch + kWordHeight});
        Segment();
        CutAtRuleLines(decomp);
        EXPECT_EQ(LineCounts(), lineCounts) << "title from " << titleLeft << " to " << titleRight;
        // The first region is marked as cut off exactly when a title was separated.
        EXPECT_EQ(decomp.regions[0].HasAny(kRegionCutOff), lineCounts.size() > 1);
    }
}

TEST_F(Blocks, AWideBlockIsSplitAtAGutterInItsMiddleHalf) {
    const struct {
        int leftColumnEnd;
        int rightColumnStart;
        RectList rects;
    } cases[] = {
        {600, 660, {{100, 100, 580, 490}, {660, 100, 1240, 490}}},
        {300, 360, {{100, 100, 1300, 490}}},  // near the left edge
        {500, 900, {{100, 100, 1300, 490}}},  // wider than an inch
    };
    for (const auto& [leftColumnEnd, rightColumnStart, rects] : cases) {
        decomp.regionCount = 0;
        words.clear();
        // The block spans 100 to 1300, so its middle half is 400 to 1000. The first gutter, from
        // 580 to 660, lies inside. The second, from 280 to 360, does not, and the third is 420
        // pixels wide.
        for (int i = 0; i < 8; ++i) {
            SetLine(100, leftColumnEnd, 100 + i * kPitch);
            SetLine(rightColumnStart, 1300, 100 + i * kPitch);
        }
        Add({100, 100, 1300, 100 + 7 * kPitch + kWordHeight});
        Segment();
        SplitAtGutters(decomp);
        // The two halves shrink to their words, ending at 580 and 1240, while an unsplit block
        // keeps its right edge at 1300.
        EXPECT_EQ(Rects(), rects) << "columns part at " << leftColumnEnd << " and " << rightColumnStart;
    }
}

TEST_F(Blocks, ATitleReturnsToItsBlockButNotToOneOfTwoColumns) {
    AddParagraph(600, 100, 1280, 1);
    AddParagraph(200, 200, 980, 8);
    AddParagraph(1300, 200, 980, 8);
    AddParagraph(300, 1000, 780, 1);
    AddParagraph(200, 1100, 980, 8);
    AddParagraph(1300, 1100, 980, 8);
    Segment();
    // Stands in for the mark that CutAtRuleLines leaves on a title it separates.
    decomp.regions[0].flags |= kRegionCutOff;
    decomp.regions[3].flags |= kRegionCutOff;

    RejoinTitles(decomp);
    // The first title spans both columns and stays alone. The second lies over the left column
    // only and joins its 8 lines.
    EXPECT_EQ(LineCounts(), (std::vector{1, 8, 8, 9, 8}));
    ExpectRecordsInStep();
}

TEST_F(Blocks, OnlyLargePrintIsJoined) {
    for (const auto& [height, joined] : {std::pair{90, "0"}, {40, "g000"}}) {
        decomp.regionCount = 0;
        Add({100, 100, 190, 100 + height}, RegionType::Graphics);
        words = {
            {260, 100, 700, 100 + height}, {730, 100, 1200, 100 + height}, {110, 120 + height, 900, 120 + 2 * height}};
        // Each word is a region of its own too, so there are pieces to join.
        for (const RECT& word : words) Add(word);
        Segment();
        JoinHeadingPieces(decomp);
        JoinSideBySide(decomp);
        JoinStackedHeadings(decomp);
        EXPECT_EQ(Types(), joined);
    }
}

TEST_F(Blocks, ATableGrowsOverIrregularTextOnly) {
    // Regular text as near to the table as the block below it, 110 pixels away, yet it must stay
    // separate.
    AddParagraph(100, 100, 980, 4);
    AddParagraph(100, 400, 980, 6, 220).type = RegionType::Table;
    AddParagraph(100, 800, 980, 3, 220);
    AddParagraph(100, 1200, 980, 3, 220);  // more than half an inch further down
    Segment();
    EXPECT_TRUE(JoinTableNeighbours(decomp));
    // The grown region is listed as 0, like a block added without a type, and no longer as a
    // table.
    EXPECT_EQ(Types(), "000");
    // The old table and the block at 800. The next block starts 260 pixels below this.
    EXPECT_EQ(decomp.regions[2].rect, (RECT{100, 400, 1080, 940}));
    ExpectRecordsInStep();
}

TEST_F(Blocks, OverlappingPicturesMergeUnlessTextIsInTheWay) {
    Add({100, 100, 500, 500}, RegionType::LargeGraphics);
    Add({200, 200, 300, 300}, RegionType::Graphics);
    Add({400, 150, 700, 500}, RegionType::Graphics);
    Add({100, 1000, 500, 1500}, RegionType::Graphics);
    Add({400, 1200, 900, 1500}, RegionType::Graphics);
    Add({600, 1000, 900, 1100});
    MergeGraphicsRegions(decomp);
    // The first three become one. Joining the other two would cover the text at 600 to 900, so the
    // second merely gives up the part they share and starts at 500.
    EXPECT_EQ(Rects(),
              (RectList{{100, 100, 700, 500}, {100, 1000, 500, 1500}, {500, 1200, 900, 1500}, {600, 1000, 900, 1100}}));
    EXPECT_EQ(decomp.regionCount, 4);
}

/// Two bars that form an L: where they overlap counts once, so the thinner pair covers less than half of its union.
TEST_F(Blocks, PicturesMergeWhenTheyCoverHalfOfTheirUnion) {
    const auto addL = [&](int top, int thickness) {
        Add({100, top, 1100, top + thickness}, RegionType::Graphics);
        Add({100, top, 100 + thickness, top + 1000}, RegionType::Graphics);
    };
    // The bars cover 2 × 280,000 - 78,400 = 481,600 of 1,000,000 pixels, just under half. Counting
    // the overlap twice would give 56 percent.
    addL(100, 280);
    // Here 600,000 - 90,000 = 510,000 pixels are covered, just over half, so the pair becomes one
    // square.
    addL(1500, 300);
    MergeGraphicsRegions(decomp);
    EXPECT_EQ(Rects(), (RectList{{380, 100, 1100, 380}, {100, 100, 380, 1100}, {100, 1500, 1100, 2500}}));
}

TEST_F(Blocks, FinishingCarvesTablesMergesRunsAndTrimsPictures) {
    AddParagraph(100, 100, 980, 10);
    DECOMPREGION& table = Add({600, 245, 1400, 395}, RegionType::Table);
    table.table = TablePtr(ImgNewTable(SizeOf(table.rect), decomp.dpi, 1));
    table.boxed = 1;
    // Extends the block down to the top of the next one, so that the two touch and can be merged.
    AddParagraph(100, 1000, 980, 3).rect.bottom = 1150;
    AddParagraph(100, 1150, 980, 3).type = RegionType::Text;
    AddParagraph(100, 2000, 980, 6);
    // Overlaps the upper right corner area of the last paragraph. It must give way to the text and
    // is left as three pieces.
    Add({900, 1900, 1500, 2400}, RegionType::Graphics);
    Segment();
    FinishRegions(decomp);

    EXPECT_EQ(Types(), "000t00ggg");
    const RectList rects = Rects();
    EXPECT_EQ(RectList(rects.begin(), rects.begin() + 3),
              (RectList{{100, 100, 1080, 241}, {100, 241, 600, 399}, {100, 399, 1080, 590}}));
    EXPECT_EQ(LineCounts(), (std::vector{3, 3, 4, 3, 6, 6, 0, 0, 0}));
    EXPECT_EQ(decomp.regions[0].order, decomp.regions[2].order) << "the pieces are still one logical zone";
    // A rectangle overlaps its own region, so a count of 1 means that it meets no other.
    for (const RECT& rect : rects) EXPECT_EQ(CountOverlappingRegions(decomp, rect), 1);
}

}  // namespace
}  // namespace tav::test
