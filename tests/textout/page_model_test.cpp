/*
 * Checks the way from recognised letters to the model file and back. LetterPage builds zones and
 * lines in pixels, sorting puts the letters in reading order and marks where words, lines and
 * paragraphs end, Append writes the page to the model, and AtmReadAtm fetches the letters again.
 * The file is examined with its commands spelled in angle brackets. Its lengths are in twips, so
 * expected numbers are pixels times 4.8 at 300 dpi.
 */
#include <sstream>

#include "textout/text_pages.h"

namespace tav::test {
namespace {

using testing::HasSubstr;

/// A picture, two columns that are read line by line across both, and a table with a second line in one cell.
LetterPage MixedPage() {
    LetterPage page;
    page.Zone({100, 10, 400, 90}, ZONE_TYPE_GRAPHICS);
    const int left = page.Zone({100, 100, 400, 400});
    const int right = page.Zone({500, 100, 800, 400});
    const int table =
        page.Table({100, 500, 1100, 900},
                   {{100, 500, 600, 700}, {600, 500, 1100, 700}, {100, 700, 600, 900}, {600, 700, 1100, 900}});
    page.Line(right, {500, 160}, u"gamma delta", TAV_STYLE_ITALIC);
    // The low bytes of 0x11B and 0x11C are control characters, ESC among them, so coordinates that
    // resemble the file's own marks have to travel through it.
    page.Line(left, {0x11B, 110}, u"one hy-", TAV_STYLE_UNDERLINE);
    page.Line(right, {500, 110}, u"alpha beta");
    page.Line(left, {0x11C, 160}, u"phen ed", TAV_STYLE_BOLD);
    // The tab leads to the next cell, so the first line of the first cell stays empty.
    page.Line(table, {110, 510}, u"\tB1");
    page.Line(table, {110, 560}, u"A2\tB2");
    page.Line(table, {110, 710}, u"C\tD");
    return page;
}

TEST(AtmSort, OrdersByZoneCellAndLineAndMarksTheEnds) {
    const TextOutput output;
    LetterPage page = MixedPage();
    const std::span<const tagLETTER> sorted = page.Sort();
    // A slash ends a line, ¶ a paragraph, | a cell, # a zone and $ the page. The left column comes
    // whole before the right one, although their lines were added in turn.
    EXPECT_EQ(Marked(sorted), u"one hy-/phen ed¶#alpha beta/gamma delta¶#A2¶|B1/B2¶|C¶|D¶|#$");

    std::u16string wordEnds;
    for (const tagLETTER& letter : sorted) {
        if (EndsWord(letter)) wordEnds += I2U(letter.code);
    }
    // A hyphen at the end of a line does not end the word: after the e of "one" comes the n of
    // "hyphen".
    EXPECT_EQ(wordEnds, u"endaaaa212CD");
    EXPECT_EQ(sorted.back().cell, 3);
}

TEST(AtmSort, BreaksParagraphs) {
    const TextOutput output;
    // A letter takes 20 pixels, so a line of 18 characters leaves 120 free beside this one of 24.
    // A following "aaaa" with its space needs 100 and would have fitted, which ends the paragraph.
    // "aaaaaaaaaa" needs 220, so there the right edge has to decide.
    const std::u16string full = u"aaaa bbbb cccc dddd eeee";
    const struct {
        const char* why;
        std::vector<std::u16string> lines;
        std::vector<size_t> lastLines;
    } cases[] = {
        {"running text", {full, full, full}, {2}},
        {"the first word would have fitted above", {full, u"aaaa bbbb cccc ddd", full}, {1, 2}},
        {"a short last line", {full, u"aaaa", u"aaaaaaaaaaaaaaaaaaaaaaaa"}, {1, 2}},
        {"an indent", {full, full, u"  aa bbbb cccc dddd eeee", full}, {1, 3}},
        // A line 120 pixels short of a flush right edge ends its paragraph once two right edges are known.
        {"the line after a last line holds its right edge",
         {full, u"aaaa", full, full, u"aaaa bbbb cccc ddd", u"aaaaaaaaaa bbbb cccc"},
         {1, 4, 5}},
        {"a line broken off above does not hold its right edge",
         {full, full, full, u"  aa bbbb cccc dddd eeee", full, u"aaaa bbbb cccc ddd", u"aaaaaaaaaa bbbb cccc"},
         {2, 6}},
    };
    for (const auto& [why, lines, lastLines] : cases) {
        LetterPage page;
        const int zone = page.Zone({100, 100, 700, 900});
        for (int i = 0; i < std::ssize(lines); ++i) page.Line(zone, {100, 100 + 50 * i}, lines[i]);
        std::vector<size_t> found;
        for (const tagLETTER& letter : page.Sort()) {
            // Lines start at 100 and lie 50 apart, so the top gives the index: (250 - 100) / 50 =
            // 3.
            if (EndsParagraph(letter)) found.push_back((letter.top - 100) / 50);
        }
        EXPECT_EQ(found, lastLines) << why;
    }
}

TEST(LetterStyles, EvenOutSizesAndBoldness) {
    std::vector<tagLETTER> letters(9);
    const BYTE sizes[] = {10, 10, 10, 10, 10, 11, 11, 12, 14};
    const BYTE weights[] = {5, 5, 5, 5, 7, 8, 9, 9, 9};
    for (size_t i = 0; i < letters.size(); ++i) {
        letters[i].pointSize = sizes[i];
        letters[i].weight = weights[i];
        // The flags contradict the weights: letter 0 is bold at weight 5, letters 5 and 6 are
        // plain at 8 and 9. The result must follow the weights.
        letters[i].style = i == 0 || i > 6 ? TAV_STYLE_BOLD : 0;
    }
    letters.back().layout = TAV_LETTER_ZONE_END;
    CharSimit(letters.data(), 9, 300);
    BoldIgazit(letters.data(), 9);
    for (const tagLETTER& letter : letters) {
        // Sizes 11 and 12 are evened out to the common 10, while 14 is too far off and stays.
        EXPECT_EQ(letter.pointSize, &letter == &letters.back() ? 14 : 10);
        EXPECT_EQ(IsBold(letter), letter.weight > 7);
    }
}

TEST(TextModelFile, StatesLayoutStylesAndLevelRows) {
    TextOutput output;
    LetterPage page = MixedPage();
    // These bytes would spell a page end inside the command that names the image, so the name is
    // left out and the number 3 still written. The literal is in two parts because E is a
    // hexadecimal digit and would be read into the escape before it.
    page.image->SetPathName(
        "evil\x1E\x1B\x1D"
        "EOP\x1E",
        3);
    output.Append(page);
    const std::string spelled = Spelled(ReadFileText(output.model));
    EXPECT_THAT(spelled, HasSubstr("<PDT 6.0,,3,,"));
    // The hyphen at the line end becomes SHL and the line end SNL, whereas the paragraph ends with
    // HNL.
    EXPECT_THAT(spelled,
                HasSubstr("<SFF 1,1,-1><BUL><SFS 10>one hy<SHL -><SNL><BBT><EUL>phen ed<HNL><APO 0,2400,480,"));
    // A2 stands beside B2, so its cell opens with an empty line. Text begins 10 pixels into the
    // cell, hence the tab at 48.
    EXPECT_THAT(spelled, HasSubstr("<CEL 2,960,2400,2400><SFF 1,1,-1><HNL><NTB 1,48,0><SFS 10>A2<NEC>"
                                   "<SFF 1,1,-1><NTB 1,48,0>B1<HNL><NTB 1,48,0>B2<NCR><CEL 2,"));
    EXPECT_TRUE(spelled.ends_with("D<NCR><EOP>"));
}

/// The numbers of each command of that name, in the order of the file.
std::vector<std::vector<int>> ParametersOf(const std::string& spelled, std::string_view name) {
    std::vector<std::vector<int>> found;
    const std::string start = "<" + std::string(name) + " ";
    for (size_t at = spelled.find(start); at != std::string::npos; at = spelled.find(start, at + 1)) {
        std::vector<int>& numbers = found.emplace_back();
        const size_t first = at + start.size();
        std::istringstream fields(spelled.substr(first, spelled.find('>', first) - first));
        // An empty field counts as 0 and keeps its place, so the tests can address a parameter by
        // its position.
        for (std::string field; std::getline(fields, field, ',');) numbers.push_back(std::atoi(field.c_str()));
    }
    return found;
}

TEST(TextModelFile, MeasuresParagraphs) {
    // In twips at 300 dpi: a pixel is 4.8 twips.
    constexpr int kFirstLine = 4;
    const struct {
        const char* why;
        std::vector<std::pair<POINT, std::u16string>> lines;
        int alignment;
        int lineSpacing;
        int leftIndent;
        int firstLineIndent;
    } cases[] = {
        {"one line", {{{200, 100}, u"aaaa bbbb"}}, OUT_ALIGN_LEFT, OUT_SPACING_SINGLE, 480, 480},
        {"two centred lines", {{{300, 100}, u"aaaaaaaaaa"}, {{340, 150}, u"aaaaaa"}}, OUT_ALIGN_CENTER,
         OUT_SPACING_SINGLE, 960, 0},
        {"two lines flush on both sides", {{{200, 100}, u"aaaa bbbb"}, {{200, 200}, u"aaaa bbbb"}}, OUT_ALIGN_JUSTIFY,
         OUT_SPACING_DOUBLE, 480, 480},
    };
    for (const auto& [why, lines, alignment, lineSpacing, leftIndent, firstLineIndent] : cases) {
        TextOutput output;
        LetterPage page;
        const int zone = page.Zone({100, 100, 1000, 900});
        for (const auto& [corner, text] : lines) page.Line(zone, corner, text);
        output.Append(page);
        const auto paragraphs = ParametersOf(Spelled(ReadFileText(output.model)), "BNP");
        ASSERT_EQ(paragraphs.size(), 1u) << why;
        const std::vector<int>& format = paragraphs[0];
        EXPECT_EQ(format[1], alignment) << why;
        EXPECT_EQ(format[5], lineSpacing) << why;
        EXPECT_EQ(format[2], leftIndent) << why;
        EXPECT_EQ(format[kFirstLine], firstLineIndent) << why;
    }
}

TEST(TextModelFile, FramesGrowOnlyIntoTheRoomAroundThem) {
    TextOutput output;
    LetterPage page;
    const int above = page.Zone({100, 30, 900, 200});
    const int squeezed = page.Zone({100, 210, 900, 260});
    const int below = page.Zone({100, 270, 900, 400});
    page.Line(above, {100, 40}, u"above");
    // The zone ends at 260 and the next begins at 270, yet the third line starts at 290, so the
    // frame wants more room than there is.
    for (const int top : {210, 250, 290}) page.Line(squeezed, {100, top}, u"squeezed text");
    page.Line(below, {100, 280}, u"below");
    output.Append(page);
    const std::string spelled = Spelled(ReadFileText(output.model));

    const auto windows = ParametersOf(spelled, "APO");
    ASSERT_EQ(windows.size(), 3u);
    constexpr int kInnerTop = 6;
    constexpr int kInnerBottom = 8;
    EXPECT_LE(windows[0][kInnerBottom], windows[1][kInnerTop]);
    EXPECT_LE(windows[1][kInnerBottom], windows[2][kInnerTop]);
    EXPECT_GT(windows[1][kInnerBottom] - windows[1][kInnerTop], 50 * 48 / 10) << "it grows as far as it may";

    // The text area starts less than 0.2 inch from the top edge, so it grows downwards.
    const std::vector<int> descriptor = ParametersOf(spelled, "PDT")[0];
    constexpr int kAreaTop = 14;
    constexpr int kAreaBottom = 16;
    EXPECT_EQ(descriptor[kAreaTop], windows[0][kInnerTop]);
    // The top edge lies at 30 pixels, 144 twips, and cannot give up 0.2 inch, which is 288, so the
    // bottom edge moves by that much instead.
    EXPECT_EQ(descriptor[kAreaBottom], windows[2][kInnerBottom] + 288);
}

TEST(TextModelFile, AlignsColumnsOfAmounts) {
    TextOutput output;
    LetterPage page;
    const int table = page.Table({0, 0, 500, 300}, {{0, 0, 500, 100}, {0, 100, 500, 200}, {0, 200, 500, 300}});
    page.Line(table, {200, 10}, u"Title");
    // Both decimal points lie at 300 pixels, 240 + 3 * 20 and 280 + 1 * 20, so the amounts share a
    // stop of kind 3 at 1440. The title gets one of kind 2 at its own middle.
    page.Line(table, {240, 110}, u"123.50");
    page.Line(table, {280, 210}, u"7.25");
    output.Append(page);
    const std::string spelled = Spelled(ReadFileText(output.model));
    for (const char* line : {"<NTB 1,1195,2><SFS 10>Title", "<NTB 1,1440,3>123.50", "<NTB 1,1440,3>7.25"}) {
        EXPECT_THAT(spelled, HasSubstr(line));
    }
}

TEST(TextModelFile, GivesEachPageBack) {
    TextOutput output;
    LetterPage first = MixedPage();
    LetterPage empty;
    empty.Zone({0, 0, 100, 100});
    LetterPage last = MixedPage();
    last.Line(1, {0x11E, 0x11F}, u"more");
    for (LetterPage* page : {&first, &empty, &last}) output.Append(*page);

    const ImagePtr image = BlankImage({10, 10});
    for (const auto& [index, page] : {std::pair(0, &first), std::pair(2, &last)}) {
        ASSERT_EQ(AtmReadAtm(output.model.c_str(), index, image->Handle()), TAV_OK);
        const std::span<const tagLETTER> written = page->image->Letters();
        ASSERT_EQ(image->Letters().size(), written.size());
        EXPECT_EQ(memcmp(image->Letters().data(), written.data(), written.size_bytes()), 0) << "page " << index;
    }
    // An empty page brings a warning and leaves the image as it was, with the letters of the page
    // read before.
    EXPECT_EQ(AtmReadAtm(output.model.c_str(), 1, image->Handle()), TAV_WARN_NO_TEXT);
    EXPECT_EQ(image->Letters().size(), last.letters.size());
}

TEST(TextModelFile, TakesUnsortedLettersButNoWrongIndexes) {
    TextOutput output;
    LetterPage page;
    const int zones[] = {page.Zone({0, 0, 400, 400}), page.Zone({500, 0, 900, 400})};
    page.Line(zones[0], {0, 0}, u"first");
    page.Line(zones[1], {500, 0}, u"other");
    page.Line(zones[0], {0, 50}, u"second");
    // The letters are attached as they were added, without Sort, so AtmConvert itself has to move
    // "second" before "other".
    AttachLetters(*page.image, page.letters);
    ASSERT_EQ(AtmConvert(page.image->Handle(), output.model.c_str(), 0), TAV_OK);
    EXPECT_EQ(output.Document("Text - Standard"), "first\n\nsecond\n\nother\n");

    for (const auto field : {&tagLETTER::zone, &tagLETTER::cell}) {
        // Attached anew in each round, because the round before has spoiled a letter. With two
        // zones the valid indexes are 0 and 1, and 2 is the first beyond them.
        AttachLetters(*page.image, page.letters);
        page.image->Letters()[3].*field = 2;
        EXPECT_EQ(AtmConvert(page.image->Handle(), output.model.c_str(), 0), TAV_ERR_TXT_ARGUMENT);
    }
}

}  // namespace
}  // namespace tav::test
