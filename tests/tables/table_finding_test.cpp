// Tables that are found from the letters of a page, and the zones that they become.
#include <gtest/gtest.h>
#include <tav/image_settings.h>

#include <algorithm>
#include <array>
#include <random>
#include <tav/charcode.hpp>
#include <tav/decomposition.hpp>
#include <tav/diagnostics.hpp>
#include <tav/letter.hpp>
#include <tav/letter_order.hpp>
#include <tav/table.hpp>
#include <tav/table_finding.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

using Lines = std::vector<tagTAVLINE>;

constexpr RECT kTextZone{250, 250, 2230, 3000};
constexpr RECT kTable{300, 1000, 2180, 1560};
// The table is 560 pixels high and kFigures has seven rows, which gives 80 for each.
constexpr int kRowHeight = 80;

const CellTexts kFigures = {{"Region", "Spring", "Summer", "Autumn"}, {"North", "120.5", "310.2", "45.0"},
                            {"South", "98.1", "1200.7", "51.3"},      {"East", "77.4", "280.9", "160.8"},
                            {"West", "143.0", "99.5", "38.2"},        {"Islands", "12.6", "47.1", "9.9"},
                            {"Abroad", "305.3", "410.0", "222.4"}};

tagTAVLINE Line(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2, TAV_LINE_RULE, {}, 3, TAV_LINE_SOLID}; }
tagTAVLINE RuleAcrossTable(int y) { return Line(kTable.left, y, kTable.right, y); }

// A test first fills page_, then calls Recognise, which builds a fresh image with one text zone,
// and then searches. Flags, languages and further zones must be set after Recognise, because they
// belong to the image that it replaces.
class TableFinding : public testing::Test {
protected:
    // The mode is static, so a value left by one test would carry over to the next.
    ~TableFinding() override { CTable::SetRowLineMode(false); }

    void SetBetweenProse(const CellTexts& texts) {
        page_.Paragraph({300, 300, 2180, 850}, Prose(110), {.justified = true});
        page_.Table(kTable, texts, {.ruling = Ruling::None});
        page_.Paragraph({300, 1750, 2180, 2400}, Prose(110, 3), {.justified = true});
    }

    /// All letters in one text zone, and line by line across the page.
    void Recognise() {
        image_ = ToImage(page_);
        AppendZone(*image_, kTextZone);
        std::vector<tagLETTER> letters = TrueLetters(page_);
        // Sorting by baseline and then by left edge runs straight across columns and table cells,
        // so letters of neighbouring cells follow one another in one line.
        std::ranges::stable_sort(letters, {}, [](const tagLETTER& l) { return std::pair(BaselineY(l), l.left); });
        for (size_t i = 0; i < letters.size(); ++i) {
            const bool endsLine = i + 1 == letters.size() || BaselineY(letters[i + 1]) != BaselineY(letters[i]);
            // The last letter of a cell or column may have ended a line on the drawn page and now
            // stand within one. It must still end its word, so the old flags are read before the
            // layout is overwritten.
            const bool endsWord = EndsWord(letters[i]) || EndsLine(letters[i]);
            letters[i].layout = (endsLine ? TAV_LETTER_LINE_END : 0) | (endsWord ? TAV_LETTER_WORD_END : 0);
            letters[i].zone = 0;
        }
        AttachLetters(*image_, letters);
    }

    // A failed assertion leaves only this helper, not the test. The letter count shows that the
    // search neither loses nor adds letters.
    void Find(const Lines& horizontal = {}, const Lines& vertical = {}) {
        ASSERT_EQ(FindNonGriddedTables(image_.get(), TAV_TABLES_WHOLE_ROWS, horizontal.data(), horizontal.size(),
                                       vertical.data(), vertical.size()),
                  1);
        EXPECT_EQ(image_->Letters().size(), page_.Letters().size());
    }

    // Gives one character for each zone, in the order of the zones: "11t" is two text zones
    // followed by a table.
    std::string ZoneTypes() const {
        std::string types;
        for (const CZone& zone : image_->Zones()) types += zone.type;
        return types;
    }

    CZone& LastZone() { return image_->Zones().back(); }

    // Cells are stored relative to their zone; the result is in page coordinates.
    std::vector<RECT> CellRects() {
        std::vector<RECT> rects;
        for (const tagCELL_INFO& cell : LastZone().Table()->Cells()) {
            rects.push_back(Shifted(cell.rect, LastZone().rect.left, LastZone().rect.top));
        }
        return rects;
    }

    /// The texts of the last zone, row by row and without blanks; rows without text are left out.
    CellTexts TableTexts() {
        if (!LastZone().Table()) return {};
        // The sort gives the letters their cell numbers, which the loop below compares, so it has
        // to come first.
        EXPECT_EQ(SortLettersByCells(image_.get(), 1, nullptr), 1);
        const std::vector<RECT> cells = CellRects();
        CellTexts rows;
        for (size_t cell = 0; cell < cells.size(); ++cell) {
            // A cell at the zone's left edge opens a new row. This relies on the cells being
            // listed row by row, with the leftmost first; otherwise rows.back() would be called on
            // an empty list.
            if (cells[cell].left == LastZone().rect.left) rows.emplace_back();
            std::string& text = rows.back().emplace_back();
            for (const tagLETTER& letter : image_->Letters()) {
                if (letter.zone == image_->ZoneCount() - 1 && letter.cell == cell) text += AsciiOf(letter.code);
            }
        }
        std::erase_if(rows, [](const auto& row) { return std::ranges::all_of(row, &std::string::empty); });
        return rows;
    }

    // Inverts AsciiCode by trying the characters from '~' downwards. A code that matches none of
    // them ends as a blank.
    static char AsciiOf(WCHAR code) {
        char ascii = '~';
        while (ascii > ' ' && AsciiCode(ascii) != code) --ascii;
        return ascii;
    }

    // Call this after Recognise: the text zone is then zone 0 and the added table zone 1.
    void AddTableOverLetters() {
        tagZONE table{};
        table.rect = kTable;
        ASSERT_EQ(AddTable(image_.get(), &table, FILTER_DEFAULT, 0, 1), TAV_OK);
        // The result of Contains serves as the zone number: 1 for letters inside the table, 0 for
        // the others.
        for (tagLETTER& letter : image_->Letters()) letter.zone = Contains(kTable, Box(letter));
        // Letters that are out of order would be given back to the text zone, which still covers them.
        std::ranges::stable_partition(image_->Letters(), [](const tagLETTER& letter) { return letter.zone == 0; });
        SortLettersByZones(image_.get());
    }

    StartedLibrary library_;
    TestPage page_;
    ImagePtr image_;
};

TEST_F(TableFinding, ATableIsCutOutOfTheProseAroundIt) {
    SetBetweenProse(kFigures);
    Recognise();
    // The two text pieces and the table must all take over these settings, which the loop at the
    // end checks.
    image_->SetZoneLang(0, LANG_GERMAN, LANG_NONE);
    image_->SetZoneCharSetMask(0, 6);
    Find();

    // The text above and the text below the table become zones 0 and 1, and the table comes last.
    ASSERT_EQ(ZoneTypes(), "11t");
    EXPECT_EQ(TableTexts(), kFigures);
    for (const tagLETTER& letter : image_->Letters())
        ASSERT_TRUE(Contains(image_->Zone(letter.zone).rect, Box(letter)));
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(image_->Zone(index).seq, index);
        EXPECT_EQ(image_->Zone(index).language, LANG_GERMAN);
        EXPECT_EQ(image_->Zone(index).charSetMask, 6u);
    }
}

TEST_F(TableFinding, ProseIsLeftAlone) {
    for (const int columns : {1, 2, 3}) {
        // The page is started anew, or the columns of each round would be drawn over those of the
        // round before.
        page_ = TestPage();
        page_.Columns({300, 300, 2180, 2900}, columns, Prose(900));
        Recognise();
        Find();
        ASSERT_EQ(ZoneTypes(), "1") << columns;
        // The type alone would not show a text zone that had been cut smaller, so its rectangle is
        // compared too.
        EXPECT_EQ(LastZone().rect, kTextZone);
    }
}

TEST_F(TableFinding, RulesInAnyOrderGiveTheSameGrid) {
    SetBetweenProse(kFigures);
    const int headerRule = kTable.top + kRowHeight;
    // The heights start in ascending order, 1000, 1080 and 1560, so next_permutation goes through
    // all six orders before it reports false.
    std::vector<int> heights{kTable.top, headerRule, kTable.bottom};
    std::vector<RECT> first;
    do {
        // Find changes the zones, so each order needs a fresh image.
        Recognise();
        Find({RuleAcrossTable(heights[0]), RuleAcrossTable(heights[1]), RuleAcrossTable(heights[2])});
        ASSERT_EQ(TableTexts(), kFigures);
        // The grid of the first order is the model for the others.
        if (first.empty()) first = CellRects();
        EXPECT_EQ(CellRects(), first);
    } while (std::ranges::next_permutation(heights).found);
    EXPECT_EQ(first.front().top, kTable.top);
    EXPECT_EQ(first.front().bottom, headerRule);
    EXPECT_EQ(first.back().bottom, kTable.bottom);
    EXPECT_EQ(LastZone().Table()->Cells().front().bottomBorder.style, 1);
}

// The figures of a row are not placed from the left: a rule before the figures that are still to come is not the line
// of the last figure's column, or the figures between would share a cell.
TEST_F(TableFinding, AVerticalRuleBecomesTheColumnLine) {
    SetBetweenProse(kFigures);
    Recognise();
    Find({}, {Line(700, kTable.top, 700, kTable.bottom)});
    ASSERT_EQ(TableTexts(), kFigures);
    // The column line must lie exactly on the given rule, with no tolerance.
    EXPECT_EQ(CellRects().front().right, 700);
}

TEST_F(TableFinding, ATitleStaysOutsideAndALongEntryInItsRow) {
    CellTexts texts = kFigures;
    page_.Line({800, 900}, "Visitors by season", {.points = 16});
    // The new row has no figures and stands above the former "West" row, now "Valleys". The two
    // lines form one long entry, which is expected in a single row as "WesternValleys", since
    // TableTexts leaves out blanks. The eight drawn rows of 80 pixels need the height of 640.
    texts.insert(texts.begin() + 4, {"Western", "", "", ""});
    texts[5][0] = "Valleys";
    page_.Table({300, 1000, 2180, 1640}, texts, {.ruling = Ruling::None});
    Recognise();
    Find();

    ASSERT_EQ(ZoneTypes(), "1t") << "the table begins below its title, not at the top of its free area";
    texts = kFigures;
    texts[4][0] = "WesternValleys";
    EXPECT_EQ(TableTexts(), texts);
}

TEST_F(TableFinding, ExistingTablesAndKeptZonesAreNotTouched) {
    SetBetweenProse(kFigures);
    Recognise();
    const int edited = AppendZone(*image_, {300, 3100, 900, 3300}, ZONE_TYPE_TABLE);
    TableCreateTableInfo(image_->Handle(), edited);
    TableSplitCells(image_->Handle(), edited, TAV_SPLIT_VERTICAL, 500, 2, 1);

    // With this flag on the text zone the search must leave the page as it is, although the same
    // figures are found once the flag is cleared.
    image_->SetZoneZflags(0, ZONE_FLAG_KEEP_TABLE, 1);
    Find();
    EXPECT_EQ(ZoneTypes(), "1t");

    image_->SetZoneZflags(0, ZONE_FLAG_KEEP_TABLE, 0);
    Find();
    ASSERT_EQ(ZoneTypes(), "11tt");
    // The edited table has moved from index 1 to 2, behind the second text piece, and must keep
    // its two cells.
    EXPECT_EQ(image_->Zone(2).Table()->CellCount(), 2);
    // A second search over the same page must add nothing.
    Find();
    EXPECT_EQ(ZoneTypes(), "11tt");
}

TEST_F(TableFinding, AZoneThatCannotBeAddedBackUndoesTheInsertion) {
    SetBetweenProse(kFigures);
    Recognise();
    AppendZone(*image_, {2400, 3400, 9000, 9000});
    // Find expects the return value 1 here as well, so an insertion that was undone is not
    // reported as a failure. Zone types, the text zone's rectangle and the letters' zone numbers
    // must then be as before.
    Find();
    ASSERT_EQ(ZoneTypes(), "11");
    EXPECT_EQ(image_->Zone(0).rect, kTextZone);
    EXPECT_TRUE(std::ranges::all_of(image_->Letters(), [](const tagLETTER& letter) { return letter.zone == 0; }));
}

TEST_F(TableFinding, ParsingGivesTableZonesAGridOrMakesThemText) {
    SetBetweenProse(kFigures);
    Recognise();
    AddTableOverLetters();
    ASSERT_EQ(TableParse(image_.get(), nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(TableTexts(), kFigures);

    tagZONE empty{};
    empty.rect = {300, 3100, 900, 3300};
    // The two zones have the same empty rectangle and differ in the fourth argument. After
    // parsing, one has become text and the other is still a table.
    for (const int keep : {0, 1}) AddTable(image_.get(), &empty, FILTER_DEFAULT, keep, 2);
    ASSERT_EQ(TableParse(image_.get(), nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ZoneTypes(), "1t1t");
}

TEST_F(TableFinding, LinesThatAreMadeOfLettersAreTrimmedOrDropped) {
    page_.Line({400, 1400}, "l");
    Recognise();
    AddTableOverLetters();
    const RECT l = Box(image_->Letters()[0]);
    const int length = 4 * Width(l);
    // Only the first line is expected to go. The second is as short, but a vertical line at 1510
    // meets it near its start; the third is 400 pixels long; the last lies at 2000, below the
    // table's bottom at 1560.
    Lines horizontal{Line(1000, 1100, 1000 + length, 1100), Line(1500, 1100, 1500 + length, 1100),
                     Line(1000, 1200, 1400, 1200), Line(1000, 2000, 1000 + length, 2000)};
    // The first vertical line runs through the middle of the letter down to its foot. TableParse
    // must cut it back to half a letter height above the letter's top.
    Lines vertical{Line(CenterX(l), 1000, CenterX(l), l.bottom), Line(1510, 1000, 1510, 1500)};
    tagTAVLINE *rows = horizontal.data(), *columns = vertical.data();
    int rowCount = 4, columnCount = 2;

    EXPECT_NE(EliminateHorLinesInTables(image_.get(), &rows, &rowCount, &columns, &columnCount), 0);
    EXPECT_EQ(rowCount, 3);
    // The line that began at 1000 is gone, so the former second line is now the first.
    EXPECT_EQ(rows[0].x1, 1500);
    EXPECT_EQ(TableParse(image_.get(), &rows, &rowCount, &columns, &columnCount), 1);
    EXPECT_EQ(columns[0].y2, l.top - Height(l) / 2);
}

TEST_F(TableFinding, RuleLinesAloneGiveARuledTable) {
    page_.Table(kTable, kFigures);
    image_ = ToImage(page_);
    tagTAVLINE *horizontal, *vertical;
    int horizontalCount, verticalCount;
    ASSERT_EQ(DecompSearchLines(image_.get(), nullptr, &horizontal, &horizontalCount, &vertical, &verticalCount),
              TAV_OK);
    // The owners take both arrays at once, so they are released even if a later assertion ends the
    // test.
    const DiagPtr<tagTAVLINE[]> owners[] = {DiagPtr<tagTAVLINE[]>(horizontal), DiagPtr<tagTAVLINE[]>(vertical)};
    // The mode is set before the search and read after it, to show that the search leaves the
    // setting unchanged.
    TavSetImgDespeckleMode(1);

    ASSERT_EQ(FindGriddedTables(image_.get(), nullptr, 0, horizontal, horizontalCount, vertical, verticalCount), 1);
    ASSERT_EQ(ZoneTypes(), "t");
    // Seven rows of four columns.
    EXPECT_EQ(LastZone().Table()->CellCount(), 28);
    BOOL despeckle = 0;
    TavGetImgDespeckleMode(&despeckle);
    EXPECT_EQ(despeckle, 1);
}

// A structure of rules grows from the middle row of a long horizontal rule: column rules join it where they reach
// that row. Those that end near the rule are snapped to the row that it runs through at their place.
TEST_F(TableFinding, ColumnRulesHangFromATopRuleWhereTheyReachItsMiddleRow) {
    // With a rise of one pixel the top rule runs from y = 1000 at the left to 999 at the right.
    // Columns that begin at 1000 then miss its middle row and no zone arises, while columns that
    // begin at 980 cross both rows.
    const struct {
        const char* what;
        int rise;
        int columnTop;
        const char* types;
    } cases[] = {{"level", 0, kTable.top, "t"},
                 {"rising by a pixel, columns from its lower end", 1, kTable.top, ""},
                 {"rising by a pixel, columns crossing it", 1, kTable.top - 20, "t"}};
    page_.Table(kTable, kFigures, {.ruling = Ruling::None});
    for (const auto& [what, rise, columnTop, types] : cases) {
        image_ = ToImage(page_);
        const tagTAVLINE top = Line(kTable.left, kTable.top, kTable.right + 2, kTable.top - rise);
        Lines vertical;
        // The table is 1880 pixels wide, so the step is 470 and five rules arise, at 300, 770,
        // 1240, 1710 and 2180.
        for (int x = kTable.left; x <= kTable.right; x += Width(kTable) / 4) {
            vertical.push_back(Line(x, columnTop, x, kTable.bottom));
        }

        ASSERT_EQ(FindGriddedTables(image_.get(), nullptr, 0, &top, 1, vertical.data(), vertical.size()), 1);
        EXPECT_EQ(ZoneTypes(), types) << what;
    }
}

TEST_F(TableFinding, AWholeZoneTableTakesInTheRulesThatFrameIt) {
    page_.Table(kTable, kFigures, {.ruling = Ruling::None});
    Recognise();
    image_->SetZoneZflags(0, ZONE_FLAG_WHOLE_TABLE, 1);
    // The lower rule lies more than an inch below the text, but within an inch of the upper one.
    const int inch = image_->Resolution().cy;
    // The product is formed before the division, which keeps the tenths in whole numbers. At 300
    // dpi the rules lie 180 and 420 pixels below the table, 240 apart.
    const Lines horizontal{RuleAcrossTable(kTable.bottom + inch * 6 / 10),
                           RuleAcrossTable(kTable.bottom + inch * 14 / 10)};
    const std::span<const tagLETTER> letters = image_->Letters();
    ASSERT_EQ(DecompFindNonGriddedTables(image_.get(), 0, letters.data(), letters.size(), horizontal.data(),
                                         horizontal.size(), nullptr, 0),
              TAV_OK);
    // The zone reached down to 3000 before; its bottom must now be the lower rule, reached by way
    // of the upper one.
    EXPECT_EQ(image_->Zone(0).rect.bottom, horizontal.back().y1);
}

TEST_F(TableFinding, FiguresCloseTogetherStayInTheirColumnsUnderAHeading) {
    // The gaps are narrower than a letter, but two figures never make one entry, nor does a line that they part.
    page_.Line({300, 1000}, "Fruit");
    page_.Line({405, 1000}, "sales");
    const std::vector<std::array<const char*, 3>> rows = {{"Pears", "56", "78"}, {"Plums", "12", "34"},
                                                          {"Limes", "90", "11"}, {"Figs", "45", "67"}};
    for (size_t row = 0; row < rows.size(); ++row) {
        // The rows lie 60 pixels apart, below the heading at 1000, with baselines from 1060 to
        // 1240.
        const int baseline = 1060 + 60 * static_cast<int>(row);
        page_.Line({300, baseline}, rows[row][0]);
        page_.Line({415, baseline}, rows[row][1]);
        page_.Line({475, baseline}, rows[row][2]);
    }
    Recognise();
    const std::span<const tagLETTER> letters = image_->Letters();
    ASSERT_EQ(DecompFindNonGriddedTables(image_.get(), 0, letters.data(), letters.size(), nullptr, 0, nullptr, 0),
              TAV_OK);
    CTable* const table = image_->Zone(0).Table();
    ASSERT_TRUE(table);
    int columns = 0;
    table->GetNumColumns(columns);
    // Beyond the one line that is checked below, the number of columns is left open. The assertion
    // also guards the next statement, where a count of zero would ask for a vector of size -1.
    ASSERT_GE(columns, 2);
    std::vector<int> lines(columns - 1);
    table->GetVSplitters(lines.data());
    // On the page the first figures end near 460, and the second begin near 478.
    const int zoneLeft = image_->Zone(0).rect.left;
    // The splitters count from the zone's left edge, so it is added before the comparison with
    // places on the page.
    EXPECT_TRUE(std::ranges::any_of(lines, [&](int x) { return zoneLeft + x > 455 && zoneLeft + x < 480; }));
}

TEST_F(TableFinding, TheSearchChecksItsArguments) {
    page_.Line({400, 400}, "two words");
    Recognise();
    const tagLETTER* letters = image_->Letters().data();
    // The page has one zone, number 0, and eight letters. Each call spoils one argument: the
    // zone's index, the number of letters, and the number of horizontal lines.
    EXPECT_EQ(DecompFindNonGriddedTables(image_.get(), 1, letters, 8, nullptr, 0, nullptr, 0), TAV_ERR_ARGUMENT);
    EXPECT_EQ(DecompFindNonGriddedTables(image_.get(), 0, letters, -1, nullptr, 0, nullptr, 0), TAV_ERR_ARGUMENT);
    EXPECT_EQ(DecompFindNonGriddedTables(image_.get(), 0, letters, 8, nullptr, -1, nullptr, 0), TAV_ERR_ARGUMENT);
}

TEST_F(TableFinding, WordsEndAtTheirFlagsAndWhereALetterLiesAstray) {
    struct Case {
        const char* name;
        std::vector<std::pair<RECT, BYTE>> letters;
        std::vector<RECT> words;
    };
    // At 300 dpi a letter 20 wide and 30 high may lie 50 pixels beside a word or 120 below it and still continue it.
    const std::vector<Case> cases = {
        {"a gap of the reach", {{{100, 100, 120, 130}, 0}, {{170, 100, 190, 130}, 0}}, {{100, 100, 190, 130}}},
        {"a pixel wider", {{{100, 100, 120, 130}, 0}, {{171, 100, 191, 130}, 0}},
         {{100, 100, 120, 130}, {171, 100, 191, 130}}},
        {"a drop of the reach", {{{100, 100, 120, 130}, 0}, {{100, 250, 120, 280}, 0}}, {{100, 100, 120, 280}}},
        {"a pixel lower", {{{100, 100, 120, 130}, 0}, {{100, 251, 120, 281}, 0}},
         {{100, 100, 120, 130}, {100, 251, 120, 281}}},
        {"a step back", {{{100, 100, 120, 130}, 0}, {{99, 100, 119, 130}, 0}},
         {{100, 100, 120, 130}, {99, 100, 119, 130}}},
        {"a word end", {{{100, 100, 120, 130}, TAV_LETTER_WORD_END}, {{120, 100, 140, 130}, 0}},
         {{100, 100, 120, 130}, {120, 100, 140, 130}}},
        {"a line end", {{{100, 100, 120, 130}, TAV_LETTER_LINE_END}, {{120, 100, 140, 130}, 0}},
         {{100, 100, 120, 130}, {120, 100, 140, 130}}},
    };
    // The gaps are measured from edge to edge: from 120 to 170 is 50 and still joins, while 171
    // makes 51 and parts. Downwards, 130 to 250 is 120. A letter that begins even one pixel left
    // of the one before starts a new word. The flagged letters touch their neighbours, so there
    // the flag alone parts them.
    for (const Case& testCase : cases) {
        std::vector<tagLETTER> letters;
        for (const auto& [box, layout] : testCase.letters) {
            tagLETTER& letter = letters.emplace_back();
            SetBox(letter, box);
            letter.code = 'A'_chr;
            letter.layout = layout;
        }
        RECT* rects = nullptr;
        // The call has to replace this value, so a count that was not set would be noticed.
        int count = -1;
        ASSERT_EQ(DecompCreateWordRects(letters.data(), letters.size(), {300, 300}, rects, count), TAV_OK);
        const DiagPtr<RECT[]> owner(rects);
        EXPECT_EQ(std::vector<RECT>(rects, rects + count), testCase.words) << testCase.name;
    }

    // An empty list is no error: it gives success, a null array and a count of zero.
    RECT* rects = nullptr;
    int count = -1;
    EXPECT_EQ(DecompCreateWordRects(nullptr, 0, {300, 300}, rects, count), TAV_OK);
    EXPECT_EQ(rects, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(TableFinding, ScatteredLettersAndRulesAlwaysGiveGridsThatTileTheirZones) {
    // The fixed seed gives the same pages in each run, so the round printed on a failure can be
    // found again.
    std::mt19937 random(11);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    int tables = 0;
    for (int round = 0; round < 600; ++round) {
        image_ = BlankImage({1600, 1200});
        AppendZone(*image_, {0, 0, 1600, 1200});
        // Every third round names zone 0 itself; the others search the whole page, with a constant
        // that is negative, as the tests of zone < 0 below rely on.
        const int zone = round % 3 == 0 ? 0 : TAV_TABLES_ON_PAGE;
        image_->SetZoneZflags(0, ZONE_FLAG_WHOLE_TABLE, round % 2);

        std::vector<tagLETTER> letters;
        // The jitter lies between 1 and 199. With 1, below gives 0 and the columns line up
        // exactly.
        const int jitter = 1 + below(3) * below(100);
        for (int y = 50; y < 1100; y += 40 + below(40)) {
            for (int column = 0; column < 5; ++column) {
                int x = 20 + column * 280 + below(jitter);
                // Mostly an entry has two to six letters. About one in eight has 0 to 15 instead,
                // which leaves some cells empty and lets others run into the next column: 15
                // letters take 328 pixels, but the columns are 280 apart.
                for (int left = below(8) ? 2 + below(5) : below(16); left > 0; --left, x += 22) {
                    tagLETTER& letter = letters.emplace_back();
                    SetBox(letter, {x, y, x + 20, y + 30});
                    letter.code = column == 0 || below(20) == 0 ? 'A'_chr : '7'_chr;
                    letter.pointSize = 10;
                    letter.layout = left == 1 ? TAV_LETTER_WORD_END : 0;
                }
            }
            // The flag is added to the word end that the last letter already has. If a row got no
            // letters, it falls again on the last letter of an earlier row.
            if (!letters.empty()) letters.back().layout |= TAV_LETTER_LINE_END;
        }
        Lines horizontal, vertical;
        for (int i = below(5); i > 0; --i) {
            const int x = below(1600), y = below(1200);
            // These rules may begin left of the page, end right of it and slant by up to three
            // pixels.
            horizontal.push_back(Line(x / 4 - 100, y, 900 + x / 2, y + below(4)));
            vertical.push_back(Line(x, y / 2, x + below(4), y + 300));
        }

        ASSERT_EQ(DecompFindNonGriddedTables(image_.get(), zone, letters.data(), letters.size(), horizontal.data(),
                                             horizontal.size(), vertical.data(), vertical.size()),
                  TAV_OK);
        for (const CZone& found : image_->Zones()) {
            if (!found.Table()) continue;
            // Only tables from the search of the whole page are counted, because a named zone
            // becomes a table in any case.
            tables += zone < 0;
            int64_t area = 0;
            for (const tagCELL_INFO& cell : found.Table()->Cells()) area += Area(cell.rect);
            // Equal areas mean that the cells neither leave a gap in the zone nor overlap, short
            // of errors that cancel out.
            ASSERT_EQ(area, Area(found.rect)) << round;
        }
        // A zone that is named in the call must become a table whatever its letters are, with or
        // without the flag for a whole table.
        ASSERT_TRUE(zone < 0 || image_->Zone(0).Table());
    }
    // Without this check the test would pass even if the search of the whole page had found no
    // table in any round.
    EXPECT_GT(tables, 0);
}

}  // namespace
}  // namespace tav::test
