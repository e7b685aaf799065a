// The steps of the region pipeline, on regions that are placed by hand. An inch is 300 pixels.
#include "layout/pipeline/region_pipeline.h"

#include <algorithm>
#include <random>

#include "decomp_fixture.h"
#include "layout/pipeline/steps.h"

namespace tav::test {
namespace {

using namespace pipeline;
using Rectangles = std::vector<RECT>;

// Places regions by hand, runs one step of the pipeline or the whole of RegionPipeline, and
// compares the regions that are left. The steps work through pipe on the fixture's decomp, and
// Types and Rects read the outcome from that same decomp. Non-text regions stand before the text
// in the array, so the expected lists begin with them whatever the order of the calls that added
// them. Tests that try several cases call Clear between them.
class PipelineSteps : public DecompFixture {
protected:
    // Needs a free place: with a full array InsertRectRegion returns kNoRegion, which is no index.
    // The returned reference lets a caller overwrite saved, as the frames do: their rect is just
    // the top line, while saved holds the whole area.
    Region& AddNonText(const RECT& rect, RegionType type, uint8_t subkind = 0) {
        Region& region = decomp.regions[decomp.InsertRectRegion(rect)];
        region.type = type;
        region.subkind = subkind;
        region.saved = rect;
        return region;
    }
    void AddRule(int left, int y, int right) { AddNonText({left, y, right, y + 2}, RegionType::Rule, kHorizontalRule); }
    void AddText(const Rectangles& rects) {
        for (const RECT& rect : rects) Add(rect);
    }
    // Resets the two counts and nothing else. Settings such as nonGriddedTables and the state of
    // pipe carry over to the next case.
    void Clear() { decomp.regionCount = decomp.baseCount = 0; }

    // The base class holds decomp, so it exists before pipe is built on it.
    Pipeline pipe{decomp, 0};
};

TEST_F(PipelineSteps, AMergeMayTouchButNotOverlapAThirdRegion) {
    AddText({{100, 100, 200, 200}, {400, 100, 500, 200}, {250, 199, 350, 300}});
    EXPECT_FALSE(pipe.TryMerge(pipe.At(0), pipe.At(1)));
    // The merged rectangle would be {100, 100, 500, 200}. With its top at 199 the third region
    // shares one row with it; at 200 they merely touch. The tested table below then blocks the
    // merge by its state alone.
    pipe.At(2).rect.top = 200;
    pipe.At(1).state = RegionState::TestedTable;
    EXPECT_FALSE(pipe.TryMerge(pipe.At(0), pipe.At(1)));
    pipe.At(1).state = RegionState::Alive;
    EXPECT_TRUE(pipe.TryMerge(pipe.At(0), pipe.At(1)));
    EXPECT_EQ(Rects(), (Rectangles{{100, 100, 500, 200}, {250, 200, 350, 300}}));
}

TEST_F(PipelineSteps, RulesAreMendedAndSplitTheTextThatTheyCross) {
    AddRule(100, 500, 600);
    AddRule(610, 500, 1300);
    AddRule(300, 300, 700);  // an underline
    AddText({{200, 200, 1200, 900}});
    // Joining has to come first: neither piece alone spans the text from 200 to 1200, but mended
    // over the gap of 10 pixels they do. The text is then cut two pixels clear of the rule, at 498
    // and 504.
    JoinRuleSegments(pipe);
    SplitAtRules(pipe);
    EXPECT_EQ(Rects(), (Rectangles{{100, 500, 1300, 502}, {200, 200, 1200, 498}, {200, 504, 1200, 900}}));
}

TEST_F(PipelineSteps, GraphicsFillAFrameOnlyWhenTheyCoverEnoughOfIt) {
    const RECT inside{200, 200, 1700, 1400};  // 20 square inches, so 60 per cent
    for (const auto& [percent, types] : {std::pair{55, "rg0"}, std::pair{65, "G"}}) {
        Clear();
        AddNonText({200, 200, 1698, 202}, RegionType::Frame, kFrameTop).saved = inside;
        // The graphic has the frame's full width, so its share of the height is its share of the
        // area: for 55 the top is 200 + 12 * 45 = 740, which leaves 660 of 1200 rows. The text
        // lies above the graphic, yet goes too once the graphic takes over the frame.
        AddNonText({200, 200 + 12 * (100 - percent), 1700, 1400}, RegionType::Graphics);
        AddText({{300, 250, 1000, 350}});
        CleanGraphics(pipe);
        EXPECT_EQ(Types(), types);
    }
}

TEST_F(PipelineSteps, TextUnderALargeGraphicIsItsCaptionUnlessItIsNarrow) {
    for (const auto& [right, types] : {std::pair{900, "gc"}, std::pair{700, "g0"}}) {
        Clear();
        AddNonText({200, 200, 1200, 1000}, RegionType::Graphics);
        // The text starts 20 pixels below the graphic, which is 1000 wide. At 450 pixels wide it
        // becomes a caption, at 250 it stays plain text.
        AddText({{450, 1020, right, 1070}});
        FindGraphicCaptions(pipe);
        EXPECT_EQ(Types(), types);
    }
}

// The cases sit right at the limits: 9 pixels from the sides is still a band and 10 is not, a
// height of exactly 300 is too much, and a strip that starts at row 20 does not reach the edge of
// the page.
TEST_F(PipelineSteps, AFlatGraphicAlongTheTopOrBottomOfThePageIsAScannerBand) {
    // A band starts and ends within a thirtieth of an inch of the sides, and is less than an inch high.
    for (const auto& [band, types] : {std::pair{RECT{0, 0, 2480, 20}, ""}, std::pair{RECT{9, 3400, 2471, 3508}, ""},
                                      std::pair{RECT{10, 0, 2480, 20}, "g"}, std::pair{RECT{0, 0, 2480, 300}, "g"},
                                      std::pair{RECT{0, 20, 2480, 40}, "g"}}) {
        Clear();
        AddNonText(band, RegionType::Graphics);
        CleanGraphics(pipe);
        EXPECT_EQ(Types(), types) << testing::PrintToString(band);
    }
}

TEST_F(PipelineSteps, GraphicsGiveWayToTheTextThatFillsThem) {
    // A graphic of 30 square inches is dropped once its text exceeds 10 square inches, or once any of it is column text.
    for (const auto& [text, type, kept] : {std::tuple{RECT{300, 300, 1200, 1300}, RegionType::TextPiece, true},
                                           std::tuple{RECT{300, 300, 1200, 1301}, RegionType::TextPiece, false},
                                           std::tuple{RECT{300, 300, 400, 400}, RegionType::ColumnText, false}}) {
        Clear();
        AddNonText({200, 200, 1700, 2000}, RegionType::LargeGraphics);
        Add(text, type);
        DropTextFilledGraphics(pipe);
        // The text survives in each case, so Types is never empty, and its first letter is the
        // graphic's only while the graphic is still there.
        EXPECT_EQ(Types().front() == 'G', kept) << testing::PrintToString(text);
    }
    // Below 30 square inches a graphic keeps whatever text it holds.
    Clear();
    // One row less than above: 1500 * 1799 pixels is just under 30 square inches, so even text of
    // 1300 by 1600 pixels does not remove the graphic.
    AddNonText({200, 200, 1700, 1999}, RegionType::LargeGraphics);
    Add({300, 300, 1600, 1900});
    DropTextFilledGraphics(pipe);
    EXPECT_EQ(Types(), "G0");
}

TEST_F(PipelineSteps, MoreThanFourteenGraphicsAreRetypedAsText) {
    // A graphic narrower or lower than an inch counts twice.
    for (const auto& [small, large, retyped] :
         {std::tuple{7, 0, false}, std::tuple{8, 0, true}, std::tuple{0, 14, false}, std::tuple{0, 15, true}}) {
        Clear();
        // At 299 pixels wide these are one short of an inch and count twice: seven make 14, which
        // is allowed, and eight make 16. The large ones, at exactly 300, count once.
        for (int i = 0; i < small; ++i) AddNonText(Shifted({100, 100, 399, 500}, 300 * i, 0), RegionType::Graphics);
        for (int i = 0; i < large; ++i) AddNonText(Shifted({100, 600, 400, 900}, 150 * i, 0), RegionType::Graphics);
        EXPECT_EQ(TooManyGraphics(pipe), retyped) << small << " " << large;
        EXPECT_EQ(Types(), std::string(small + large, retyped ? '0' : 'g'));
    }
}

TEST_F(PipelineSteps, ALargeBlockInACornerSplitsItsContainer) {
    AddText({{200, 200, 2000, 2000}, {200, 200, 1000, 1000}});
    AbsorbContainedRegions(pipe);
    // The container keeps its place in the array and shrinks to the part below the block; the part
    // to the right of the block is appended at the end.
    EXPECT_EQ(Rects(), (Rectangles{{200, 1000, 2000, 2000}, {200, 200, 1000, 1000}, {1000, 200, 2000, 1000}}));
}

TEST_F(PipelineSteps, OverlapsAreTrimmedOrCutIntoBands) {
    // The first pair overlaps by three rows, and the upper region simply ends at 600. The second
    // pair shares 200 rows, so rows 1800 to 2000 become a band as wide as both regions together,
    // 200 to 1400.
    AddText({{200, 200, 1000, 603}, {200, 600, 1000, 900}, {200, 1500, 1000, 2000}, {600, 1800, 1400, 2400}});
    CountOverlaps(pipe);
    TrimOverlaps(pipe);
    ResolveOverlaps(pipe);
    EXPECT_EQ(Rects(), (Rectangles{{200, 200, 1000, 600},
                                   {200, 600, 1000, 900},
                                   {200, 1500, 1000, 1800},
                                   {200, 1800, 1400, 2000},
                                   {600, 2000, 1400, 2400}}));
}

TEST_F(PipelineSteps, ColumnSetsAreFoundExtendedAndSeparated) {
    AddText({{100, 100, 720, 1500},
             {780, 100, 1400, 1500},
             {1460, 100, 2400, 1500},  // the third is wider
             {100, 1800, 1200, 3300},
             {1260, 1800, 2360, 3300}});
    FindColumns(pipe);
    EXPECT_EQ(Types(), "vhhhhh");
    // The search adds a rule of its own, three pixels below the upper columns. It ends at 1400,
    // the right side of the two equally wide columns, although the wider third one also belongs to
    // the set.
    EXPECT_EQ(Rects().front(), (RECT{100, 1503, 1400, 1505}));
    ASSERT_EQ(pipe.columnSets.size(), 2u);
    EXPECT_EQ(pipe.columnSets[0].columns.size(), 3u);
    EXPECT_EQ(pipe.columnSets[1].meanGap, 60);
}

TEST_F(PipelineSteps, ColumnsAddedAtTheSidesOfASetKeepTheLimitOfTwenty) {
    const ImagePtr wide = BlankImage({9000, 3000});
    CDecomp page{*wide};
    page.InitScales(*wide);
    // Sets the type by hand, since these blocks go straight into a separate page and not through
    // the fixture's Add.
    const auto addBlock = [&](int left, int width) {
        page.regions[page.AppendRectRegion({left, 100, left + width, 2100})].type = RegionType::TextPiece;
    };
    addBlock(100, 500);  // of another width, left of the set
    for (int column = 0; column < 21; ++column) addBlock(1000 + 340 * column, 320);
    Pipeline widePipe{page, 0};
    FindColumns(widePipe);

    ASSERT_EQ(widePipe.columnSets.size(), 1u);
    const std::vector<Column>& columns = widePipe.columnSets[0].columns;
    ASSERT_EQ(columns.size(), 20u);
    EXPECT_EQ(columns.front().rect.left, 100);
    // There are 22 blocks for 20 places. The wider block at the left takes one, so the set ends
    // with the nineteenth of the equal blocks and leaves out the last two.
    EXPECT_EQ(columns.back().rect.left, 1000 + 340 * 18);
}

TEST_F(PipelineSteps, AnInsetOverTheGutterStaysWhole) {
    // Overlaps each column by 300 pixels, so a step that trims or cuts overlaps could break it up.
    // It must come out in one piece, after both columns.
    const RECT inset{850, 2000, 1550, 2500};
    AddText({{200, 200, 1150, 3200}, {1250, 200, 2200, 3200}, inset});
    RegionPipeline(decomp, 0);
    EXPECT_EQ(Types(), "hhk");
    EXPECT_EQ(Rects().back(), inset);
}

TEST_F(PipelineSteps, FourRulesWithTextBetweenThemAreATable) {
    for (const auto& [ruleCount, types] : {std::pair{3, "vvv00"}, std::pair{4, "t"}}) {
        Clear();
        // The rules lie at 500, 950, 1400 and 1850. Both texts already stand between the first
        // three, so the fourth rule alone makes the difference.
        for (int i = 0; i < ruleCount; ++i) AddRule(200, 500 + 450 * i, 2000);
        AddText({{250, 600, 900, 800}, {250, 1050, 900, 1300}});
        RuledLadderTables(pipe);
        EXPECT_EQ(Types(), types);
    }
}

TEST_F(PipelineSteps, NarrowColumnsAreATableAndSpacedLinesAParagraphOnlyWhileTablesWithoutRulesAreLookedFor) {
    struct Case {
        Rectangles text;
        const char* typesLookingForTables;
        const char* typesOtherwise;
    };
    // The lines' gaps lie beyond the tenth of an inch under which neighbours are joined anyway.
    const Case cases[] = {
        {{{200, 500, 500, 1000}, {900, 500, 1020, 1000}, {1400, 500, 1520, 1000}, {1900, 500, 2020, 1000}}, "t", "0000"},
        {{{200, 200, 1200, 240}, {200, 280, 1200, 320}, {200, 361, 1200, 401}, {200, 441, 1200, 481}}, "1", "1111"},
    };
    for (const Case& c : cases) {
        for (const bool lookedFor : {true, false}) {
            Clear();
            // Set for every case, because Clear leaves the previous value in place.
            decomp.nonGriddedTables = lookedFor;
            AddText(c.text);
            RegionPipeline(decomp, 0);
            EXPECT_EQ(Types(), lookedFor ? c.typesLookingForTables : c.typesOtherwise);
        }
    }
}

// Gaps of 10, 11 and 10 pixels count as even, so a difference of one pixel does not end the
// paragraph. The gap of 30 does, and the last line stays apart.
TEST_F(PipelineSteps, EvenlySpacedLinesBecomeAParagraph) {
    AddText({{200, 200, 1200, 240},
             {200, 250, 1200, 290},
             {200, 301, 1200, 341},
             {200, 351, 1200, 391},
             {200, 421, 1200, 461}});
    BuildSections(pipe);
    JoinParagraphLines(pipe);
    EXPECT_EQ(Rects(), (Rectangles{{200, 200, 1200, 391}, {200, 421, 1200, 461}}));
}

TEST_F(PipelineSteps, AWideLineTakesInANarrowPieceBesideItButNotALineOfItsWidth) {
    // Both are 30 pixels apart, under the joining distance of a sixth of an inch.
    for (const auto& [piece, count] :
         {std::pair{RECT{1030, 1000, 1130, 1060}, 1u}, std::pair{RECT{1030, 1000, 1810, 1060}, 2u}}) {
        Clear();
        AddText({{200, 1000, 1000, 1060}, piece});
        JoinWideLines(pipe);
        EXPECT_EQ(Rects().size(), count) << testing::PrintToString(piece);
    }
}

TEST_F(PipelineSteps, SpecksAroundAFragmentJoinItWhenTheyWeighEnough) {
    // Each speck is narrower and lower than half an inch, and weighs three; more than six make a cluster.
    const Rectangles specks{{1250, 1000, 1350, 1100}, {1000, 1250, 1100, 1350}, {1250, 1250, 1350, 1350}};
    for (const auto& [count, regions] : {std::pair{2, 3u}, std::pair{3, 1u}}) {
        Clear();
        AddText({{1000, 1000, 1200, 1200}});
        AddText({specks.begin(), specks.begin() + count});
        // Two specks weigh 6, which is not more than six, so all three regions stay. Three weigh
        // 9, and everything becomes one region.
        MergeFragmentClusters(pipe);
        EXPECT_EQ(Rects().size(), regions) << count;
    }
}

TEST_F(PipelineSteps, TextSpanningColumnsIsReadAfterTheRest) {
    AddText({{200, 300, 1000, 800}, {1300, 300, 2200, 800}});
    // By position this region, on the left, would be read first; its type alone moves it to the
    // end.
    pipe.At(0).type = RegionType::SpanningText;
    OrderSections(pipe);
    EXPECT_EQ(Types(), "0k");
}

TEST_F(PipelineSteps, SectionsAreReadColumnByColumnBetweenRules) {
    const Rectangles inOrder{{200, 100, 2200, 200},   {200, 300, 1100, 800},   {200, 900, 1100, 1500},
                             {1300, 300, 2200, 1500}, {200, 1700, 1100, 3000}, {1300, 1700, 2200, 3000}};
    AddRule(200, 1600, 2200);
    // Added in reverse, so the expected order cannot come from the order of the array. Above the
    // rule at 1600 both left blocks precede the right column, though that one starts higher than
    // the second of them.
    AddText({inOrder.rbegin(), inOrder.rend()});
    OrderSections(pipe);
    // The rule stands first in the array and Rects would list it; dropped, it leaves the text
    // alone to compare.
    pipe.At(0).Drop();
    EXPECT_EQ(Rects(), inOrder);
}

TEST_F(PipelineSteps, APageOfTooManyRegionsCollapsesIntoExactlyOne) {
    // With 990 the array has no room for the sections.
    for (const int count : {99, 100, 990}) {
        Clear();
        AddNonText({200, 200, 900, 700}, RegionType::Graphics);
        // Large tested tables are never merged.
        for (int i = 0; i < count; ++i) {
            Add(Shifted({100, 800, 500, 1200}, i % 33 * 55, i / 33 * 55)).state = RegionState::TestedTable;
        }
        // The result is true exactly when the page collapses, and the graphic then disappears into
        // the one region as well. With 99 tables the graphic does not tip the count over the
        // limit.
        EXPECT_EQ(RegionPipeline(decomp, 0), count >= 100);
        EXPECT_EQ(Types(), count >= 100 ? "1" : "g" + std::string(count, '0'));
    }
}

TEST_F(PipelineSteps, AnyHeapOfRegionsComesOutOnThePage) {
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        Clear();
        const int size = 60 << random() % 5;
        // Every thirtieth round may hold up to 999 regions, the others up to 80, so crowded pages
        // are tried as well as ordinary ones.
        for (int count = 1 + random() % (round % 30 ? 80 : 999); count > 0; --count) {
            const int left = random() % 600 * 4;
            const int top = random() % 850 * 4;
            // Each side is at least 8 pixels long before it is clipped to the page area.
            const RECT rect =
                Intersection({left, top, left + 8 + int(random() % size), top + 8 + int(random() % size)}, decomp.area);
            switch (random() % 12) {
                case 0:
                    AddRule(left, top, rect.right);
                    break;
                case 1:
                    AddNonText(rect, random() % 2 ? RegionType::Graphics : RegionType::LargeGraphics);
                    break;
                case 2:
                    AddNonText({left, top, rect.right, top + 2}, RegionType::Frame, kFrameTop).saved = rect;
                    break;
                default:
                    Add(rect);
            }
        }
        RegionPipeline(decomp, round % 3);
        for (const Region& text : decomp.TextPartition()) {
            // The text partition must hold no dropped or empty records and nothing outside the
            // page area. The seed is fixed, so the round number in the message is enough to find a
            // failing heap again.
            ASSERT_TRUE(text.IsPresent() && !IsEmpty(text.rect) && Contains(decomp.area, text.rect)) << round;
        }
    }
}

}  // namespace
}  // namespace tav::test
