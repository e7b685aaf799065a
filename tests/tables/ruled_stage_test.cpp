/*
 * Draws pages or lists word boxes and rules, has the library look for tables in them, and compares
 * the lines of the resulting grids with the expected ones. Drawn pages go through DecompLocate as
 * a whole, while Examine hands words and rules directly to DecompLocateTableFromWords for a single
 * zone. Both ways store the page in image_, so zones obtained from one call must not be used after
 * the next. GridOf then reads the lines back from a zone's table in page coordinates.
 */
#include <gtest/gtest.h>

#include <tav/decomposition.hpp>
#include <tav/table.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

struct Grid {
    std::vector<int> columns, rows;  ///< the inner lines, on the page
};

// The zone must have a table. Its splitters count from the zone's corner, so the corner is added
// to each. Both walks are restarted first, which lets a test read the same zone twice.
Grid GridOf(const CZone& zone) {
    Grid grid;
    CTable& table = *zone.Table();
    table.StartNextVSplitter();
    for (int x, top, bottom; table.GetNextVSplitter(x, top, bottom) == TAV_OK;)
        grid.columns.push_back(zone.rect.left + x);
    table.StartNextHSplitter();
    for (int y; table.GetNextHSplitter(y) == TAV_OK;) grid.rows.push_back(zone.rect.top + y);
    return grid;
}

// The size check leaves this helper before the loop could index past the shorter list, but the
// calling test goes on.
void ExpectLines(const std::vector<int>& found, const std::vector<int>& expected, int tolerance) {
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], tolerance);
}

// Needs at least two edges; the seven edges of six rows leave five inner lines.
std::vector<int> Inner(const std::vector<int>& edges) { return {edges.begin() + 1, edges.end() - 1}; }

const CellTexts kPrices = {{"Goods", "Spring", "Summer", "Autumn"},   {"Rubber", "921.55", "506.21", "433.56"},
                           {"Timber", "229.79", "599.27", "222.55"},  {"Cotton", "715.68", "518.15", "776.37"},
                           {"Granite", "384.31", "487.95", "672.00"}, {"Pepper", "294.67", "549.74", "121.03"}};

class RuledStage : public testing::Test {
protected:
    std::vector<const CZone*> LocateTables(const TestPage& page) {
        image_ = ToImage(page);
        EXPECT_EQ(DecompLocate(image_.get(), false, nullptr), TAV_OK);
        // The mode belongs to the class and not to one table, so it is checked that locating has
        // not left it on.
        EXPECT_FALSE(CTable::RowLineMode());
        std::vector<const CZone*> tables;
        for (const CZone& zone : image_->Zones())
            if (zone.type == ZONE_TYPE_TABLE) tables.push_back(&zone);
        return tables;
    }

    /// Examines the whole of a blank page as one zone, with these words and rules.
    const CZone& Examine(std::span<const RECT> words, std::span<const RECT> rules = {}, bool force = false) {
        image_ = BlankImage({1800, 900});
        AppendZone(*image_, image_->Bounds());
        std::vector<tagTAVLINE> horizontal, vertical;
        // A rectangle without height is a horizontal rule and one with height a vertical rule, so
        // a slanted rule cannot be given here.
        for (const RECT& r : rules)
            (Height(r) ? vertical : horizontal)
                .push_back({r.left, r.top, r.right, r.bottom, TAV_LINE_RULE, {}, 3, TAV_LINE_SOLID});
        // Success is expected even where no table results; the tests tell that from the zone's
        // type.
        EXPECT_EQ(DecompLocateTableFromWords(image_.get(), 0, force, horizontal.data(), horizontal.size(),
                                             vertical.data(), vertical.size(), words.data(), words.size()),
                  TAV_OK);
        return image_->Zone(0);
    }

    /// Eight rows, 100 pixels apart, with a word from each left to each right.
    static std::vector<RECT> Rows(std::initializer_list<std::pair<int, int>> columns) {
        std::vector<RECT> words;
        // The tops run from 80 to 780. The words of one row end at 120 and the next begin at 180,
        // so the first row line is expected midway, at 150.
        for (int top = 80; top < 880; top += 100)
            for (const auto& [left, right] : columns) words.push_back({left, top, right, top + 40});
        return words;
    }

    static std::vector<RECT> WithWord(std::vector<RECT> words, const RECT& word) {
        words.push_back(word);
        return words;
    }

    // Members are destroyed in reverse order, so the image goes before the library object. Keep
    // this order.
    StartedLibrary library_;
    ImagePtr image_;
};

TEST_F(RuledStage, ATableBetweenProseGetsItsCells) {
    for (const Ruling ruling : {Ruling::Grid, Ruling::Rows, Ruling::None}) {
        SCOPED_TRACE(static_cast<int>(ruling));
        TestPage page;
        page.Paragraph({250, 250, 2230, 900}, Prose(200));
        const TrueBlock drawn = page.Table({250, 1100, 2230, 1580}, kPrices, {.ruling = ruling});
        page.Paragraph({250, 1800, 2230, 2600}, Prose(250, 3));

        const auto tables = LocateTables(page);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0]->Table()->CellCount(), 24);
        const Grid grid = GridOf(*tables[0]);
        ExpectLines(grid.rows, Inner(drawn.rowEdges), 18);
        // Without drawn column rules a line may lie elsewhere in the gap between the texts, so the
        // tolerance is much wider.
        ExpectLines(grid.columns, Inner(drawn.columnEdges), ruling == Ruling::Grid ? 18 : 200);

        const tagCELL_INFO& corner = tables[0]->Table()->Cells().front();
        EXPECT_EQ(corner.bottomBorder.width != 0, ruling != Ruling::None);
        EXPECT_EQ(corner.rightBorder.width != 0, ruling == Ruling::Grid);
        EXPECT_EQ(corner.leftBorder.width, ruling == Ruling::Grid ? 12 : 0);
    }
}

TEST_F(RuledStage, ColumnsOfProseAreNoTable) {
    TestPage page;
    page.Columns({250, 250, 2230, 3200}, 2, Prose(900), {.justified = true});
    EXPECT_TRUE(LocateTables(page).empty());
}

// The width of a gap does not decide alone. A gap of 60 pixels parts a label from its value, at
// (500 + 560) / 2 = 530, but makes no table of a numbered list or of three even columns. Even
// columns 130 apart do become one. The stray word narrows the first gap to 400 to 620, which moves
// its line to 510.
TEST_F(RuledStage, WhiteSpaceDecidesWhatIsATable) {
    const struct {
        const char* what;
        std::vector<RECT> words;
        std::vector<int> columns;
    } cases[] = {{"a label and a value", Rows({{100, 500}, {560, 1300}}), {530}},
                 {"a numbered list", Rows({{100, 160}, {220, 1300}}), {}},
                 {"even columns of text", Rows({{20, 570}, {630, 1180}, {1240, 1790}}), {}},
                 {"even columns far apart", Rows({{20, 520}, {650, 1150}, {1280, 1780}}), {585, 1215}},
                 {"a stray word in a gutter",
                  WithWord(Rows({{100, 400}, {700, 1000}, {1300, 1600}}), {620, 180, 660, 220}),
                  {510, 1147}}};
    for (const auto& [what, words, columns] : cases) {
        SCOPED_TRACE(what);
        const CZone& zone = Examine(words);
        ASSERT_EQ(zone.type == ZONE_TYPE_TABLE, !columns.empty());
        // GridOf would dereference a null table here.
        if (columns.empty()) continue;
        ExpectLines(GridOf(zone).columns, columns, 7);
        ExpectLines(GridOf(zone).rows, {150, 250, 350, 450, 550, 650, 750}, 0);
    }
}

TEST_F(RuledStage, OneRowIsATableOnlyWhenTheCallerSaysSo) {
    const RECT words[] = {{100, 80, 300, 120}, {500, 80, 700, 120}, {900, 80, 1100, 120}, {1300, 80, 1500, 120}};
    // Only the type is read from this result, because the next Examine replaces the image that
    // holds the zone.
    EXPECT_NE(Examine(words).type, ZONE_TYPE_TABLE);
    const CZone& zone = Examine(words, {}, /*force=*/true);
    ASSERT_TRUE(zone.Table());
    EXPECT_EQ(zone.Table()->CellCount(), 4);
}

TEST_F(RuledStage, AHeadingAcrossAGapKeepsOneCell) {
    std::vector<RECT> words = Rows({{100, 400}, {700, 1000}, {1300, 1600}});
    // Rows lists the words row by row, so these are the second and third words of the first row.
    // Joined, they span 700 to 1600 and cover the gap from 1000 to 1300.
    words[1].right = words[2].right;
    words.erase(words.begin() + 2);
    const CZone& zone = Examine(words);
    ASSERT_TRUE(zone.Table());
    EXPECT_EQ(zone.Table()->CellCount(), 8 * 3 - 1);
}

// The word takes the rows from 380 to 440. A rule at 410 cuts it and is ignored, while one at 435
// is moved to the word's lower edge, 440. A rule that stops halfway down splits nothing, but two
// pieces with a break of 110 pixels count as one line, and a rule may also end at another rule.
// Pieces at 900 and 916 are merged at their mean, 908.
TEST_F(RuledStage, RulesSplitOnlyWhereTheyPartTheText) {
    const RECT word[] = {{100, 380, 400, 440}};
    const struct {
        const char* what;
        std::vector<RECT> rules;
        std::vector<int> columns, rows;
    } cases[] = {{"through a word", {{0, 410, 1800, 410}}, {}, {}},
                 {"grazing a word", {{0, 435, 1800, 435}}, {}, {440}},
                 {"stopping halfway", {{900, 0, 900, 450}}, {}, {}},
                 {"broken", {{900, 0, 900, 450}, {900, 560, 900, 900}}, {900}, {}},
                 {"ending at another", {{900, 0, 900, 900}, {900, 600, 1800, 600}}, {900}, {600}},
                 {"nearly in line", {{0, 500, 1800, 500}, {900, 0, 900, 500}, {916, 500, 916, 900}}, {908}, {500}}};
    for (const auto& [what, rules, columns, rows] : cases) {
        SCOPED_TRACE(what);
        // Forced, the zone becomes a table even if no rule splits it, so cases without lines still
        // have a grid to read.
        const CZone& zone = Examine(word, rules, /*force=*/true);
        ASSERT_TRUE(zone.Table());
        EXPECT_EQ(GridOf(zone).columns, columns);
        EXPECT_EQ(GridOf(zone).rows, rows);
    }
}

TEST_F(RuledStage, WordsMayReachOffThePage) {
    // The outer words reach nine pixels past the left and right sides of the page, which is 1800
    // wide.
    const CZone& zone = Examine(Rows({{-9, 400}, {700, 1000}, {1300, 1809}}));
    ASSERT_TRUE(zone.Table());
    EXPECT_EQ(zone.Table()->CellCount(), 8 * 3);
}

}  // namespace
}  // namespace tav::test
