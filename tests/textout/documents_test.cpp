// The documents of the shipped converters.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "API/last_error.h"
#include "support/full_medium.h"
#include "support/temp_home.h"
#include "textout/text_pages.h"

namespace tav::test {
namespace {

using testing::HasSubstr;

// "ASCII Standard for DOS" is not in this list, so the tests that need it name it themselves. The
// names that end in "for Windows" go through an intermediate document in the temporary folder, and
// the tests on failures expect other messages for them.
constexpr const char* kFormats[] = {
    "ASCII Standard for Windows", "Rich Text Format for Windows", "HTML 4.0", "RTF Word 97", "Text - Standard",
    "Unicode - Standard"};

// The first zone has two lines that end in a hyphen. "hy-" continues in "phen", a word that
// reflowing formats must join, while "1991-" stands before "1995" and must keep its hyphen. The
// bold and italic lines give the formats with styles something to show.
void AppendTwoPages(TextOutput& output) {
    LetterPage first;
    const int text = first.Zone({100, 100, 500, 400});
    first.Line(text, {100, 100}, u"A<b> & {c} hy-");
    first.Line(text, {100, 150}, u"phen 1990 1991-");
    first.Line(text, {100, 200}, u"1995", TAV_STYLE_BOLD);
    const int table =
        first.Table({100, 500, 1100, 900}, {{100, 500, 1100, 600}, {100, 600, 600, 900}, {600, 600, 1100, 900}});
    // The first cell spans both columns. A tab in the text moves on to the next cell, so the
    // leading tab of "\tlower" puts that word under "upper" and not under "left".
    first.Line(table, {110, 510}, u"head");
    first.Line(table, {110, 610}, u"left\tupper");
    first.Line(table, {110, 660}, u"\tlower");
    output.Append(first);

    // A second page shows how each format parts pages: a form feed in plain text, a new section in
    // RTF.
    LetterPage second;
    second.Line(second.Zone({100, 100, 900, 400}), {100, 100}, u"end", TAV_STYLE_ITALIC);
    output.Append(second);
}

// Each call adds a page with one zone and one line to the model of `output`, so a second call on
// the same object gives a document of two pages.
void AppendLine(TextOutput& output, std::u16string_view text) {
    LetterPage page;
    page.Line(page.Zone({100, 100, 2000, 400}), {100, 100}, text);
    output.Append(page);
}

TEST(Documents, PlainTextKeepsLinesParagraphsAndCells) {
    TextOutput output;
    AppendTwoPages(output);
    const std::string paragraph = "A<b> & {c} hy-\nphen 1990 1991-\n1995\n\n";
    // The standard text keeps a table row on one line, so the two lines of the right cell are
    // joined by a space. The Windows format below writes the second line of the cell as a line of
    // its own, with a tab for the empty left column.
    EXPECT_EQ(output.Document("Text - Standard"), paragraph + "head\nleft\tupper lower\n\n\fend\n");
    EXPECT_EQ(output.Document("Unicode - Standard"), output.Document("Text - Standard"));
    EXPECT_EQ(output.Document("ASCII Standard for Windows"), paragraph + "head\nleft\tupper\n\tlower\n\n\fend\n");
}

TEST(Documents, HtmlAndRtfReflowEscapeAndKeepTables) {
    TextOutput output;
    AppendTwoPages(output);
    const std::string html = output.Document("HTML 4.0");
    // The hyphen of "hy-" becomes a soft hyphen when the lines are joined, but the one after 1991
    // stays a plain hyphen, directly followed by the bold "1995". Markup characters from the page
    // must arrive escaped, or "<b>" would read as a tag.
    for (const char* part : {">A&lt;b&gt; &amp; {c} hy&shy;phen 1990 1991-<b>1995</b></p>", "<td colspan=\"2\"",
                             ">upper<br>lower</td>", "<i>end</i>"}) {
        EXPECT_THAT(html, HasSubstr(part));
    }
    for (const char* format : {"RTF Word 97", "Rich Text Format for Windows"}) {
        const std::string rtf = output.Document(format);
        // Braces are escaped here, while "<" and "&" stay as they are. The 2400 twips of \cellx
        // fit the inner cell edge, which lies 600 - 100 = 500 units from the left side of the
        // table, at 300 units per inch: 500 * 1440 / 300 = 2400.
        for (const char* part : {R"( A<b> & \{c\} hy\-phen 1990 1991-})", R"(\b 1995}\par)",
                                 R"(upper\line lower}\cell)", R"(\cellx2400)", R"(\sect\sectd)", R"(\i end})"}) {
            EXPECT_THAT(rtf, HasSubstr(part)) << format;
        }
        // The page holds one opening and one closing brace, so the escaped ones add the same
        // amount to both counts, and the counts differ exactly when a group is left open or closed
        // twice.
        EXPECT_EQ(std::ranges::count(rtf, '{'), std::ranges::count(rtf, '}')) << format;
    }
}

TEST(Documents, ARowBesideATallCellStaysInItsColumn) {
    TextOutput output;
    LetterPage page;
    // The left cell covers the height of both right cells. The second row therefore has no cell of
    // its own on the left, and its text must still be written after a tab, or "lower" would move
    // under "tall".
    const int table = page.Table({0, 0, 1000, 200}, {{0, 0, 500, 200}, {500, 0, 1000, 100}, {500, 100, 1000, 200}});
    page.Line(table, {10, 10}, u"tall\tupper");
    page.Line(table, {10, 110}, u"\tlower");
    output.Append(page);
    EXPECT_EQ(output.Document("Text - Standard"), "tall\tupper\n\tlower\n");
    const std::string rtf = output.Document("Rich Text Format for Windows");
    for (const char* word : {"tall", "upper", "lower"}) EXPECT_THAT(rtf, HasSubstr(word));
}

TEST(Documents, CharactersSurviveEveryRoute) {
    TextOutput output;
    // The line mixes letters that Windows Eastern has, such as "Ł" and "ě", with Greek and
    // Cyrillic ones that it lacks. "ě" is U+011B, whose low byte is 0x1B.
    AppendLine(output, u"Łódź ě αβ жук");
    EXPECT_EQ(output.Document("Unicode - Standard"), "Łódź ě αβ жук\n");

    // After each character beyond ASCII, RTF gives a reader without Unicode its byte in the code page that the
    // document states: that of the export page, or of Windows ANSI when the export page has no Windows number.
    // In the 16-bit set, one half of "ě" is the byte that starts a command.
    const struct {
        const char* page;
        const char* codePage;
        const char* text;
    } kPages[] = {{"Windows Eastern", R"(\ansicpg1250)", R"(\u321\'a3\u243\'f3d\u378\'9f \u283\'ec)"},
                  {"Unicode", R"(\ansicpg1252)", R"(\u321?\u243\'f3d\u378? \u283?)"}};
    for (const auto& [page, codePage, text] : kPages) {
        ASSERT_EQ(ChrSetExport(page), TAV_OK);
        for (const char* format : {"Rich Text Format for Windows", "RTF Word 97"}) {
            const std::string rtf = output.Document(format);
            EXPECT_THAT(rtf, testing::StartsWith(std::string(R"({\rtf1\ansi)") + codePage)) << page << format;
            EXPECT_THAT(rtf, HasSubstr(text)) << page << format;
        }
        // Plain text must come out with the same bytes whether or not it passes through the
        // intermediate document, for either export page.
        EXPECT_EQ(output.Document("ASCII Standard for Windows"), output.Document("Text - Standard")) << page;
    }
    ChrSetExport("Windows Eastern");
    // The "d" is written as \x64 because a hexadecimal escape takes in every hexadecimal digit
    // that follows: "\xF3d" would be read as one number that is too large for a character.
    EXPECT_THAT(output.Document("Text - Standard"), testing::StartsWith("\xA3\xF3\x64\x9F \xEC"));
    // The export page is a setting of the library and not of `output`, so it is put back for the
    // tests that run afterwards.
    ChrSetExport("Windows ANSI");
}

TEST(Documents, AFormatForDosWritesInADosCodePage) {
    TextOutput output;
    AppendLine(output, u"Straße");
    ASSERT_EQ(ChrSetExport("Windows ANSI"), TAV_OK);
    // The literal is split because "e" is a hexadecimal digit and would otherwise become part of
    // the escape. "ß" is E1 in Code Page 437 and DF in Windows ANSI, so the two lines show that
    // the format, and not the client's setting, decides the bytes here.
    EXPECT_EQ(output.Document("ASCII Standard for DOS"), "Stra\xE1" "e\n");  // Code Page 437
    EXPECT_EQ(output.Document("ASCII Standard for Windows"), "Stra\xDF" "e\n");
    char page[CHR_PAGE_TEXT_SIZE] = {};
    // The DOS format wrote in another page than the client's, and the client's choice must still
    // be in force after the conversion.
    ASSERT_EQ(ChrGetInfo(sizeof page, page, 0, nullptr, nullptr), TAV_OK);
    EXPECT_STREQ(page, "Windows ANSI");

    // A DOS page that the client chose is kept.
    AppendLine(output, u"Σ");
    ASSERT_EQ(ChrSetExport("Greek-ELOT"), TAV_OK);
    // With a DOS page already chosen there is no change of page, so the DOS format gives the same
    // bytes as the Windows format, which follows the client's setting. Page 437 would encode the
    // Greek letter differently.
    EXPECT_EQ(output.Document("ASCII Standard for DOS"), output.Document("ASCII Standard for Windows"));
    ChrSetExport("Windows ANSI");
}

/// The locale that the RTF states for the text of a word.
std::string LocaleBefore(const std::string& rtf, const std::string& word) {
    // Takes the first place where the word occurs, then the nearest \lang before it. If a group
    // opens between the two, the answer is "none". In "{\lang1031 Die" the command is at 1, the
    // digits run from 6 to 9, and the length is 10 - 1 - 5 = 4, which gives "1031". A word that
    // occurs twice is judged by its first place.
    const size_t place = rtf.find(word);
    const size_t mark = place == std::string::npos ? place : rtf.rfind("\\lang", place);
    if (mark == std::string::npos || rtf.rfind('{', place) > mark + 1) return "none";
    return rtf.substr(mark + 5, rtf.find_first_not_of("0123456789", mark + 5) - mark - 5);
}

/// Enables only the given languages while it lives.
class EnabledLanguages {
public:
    // The old set is read before the new one is written, because the destructor has nothing else
    // to restore from. The checks are EXPECT and not ASSERT, since ASSERT contains a return with a
    // value, which a constructor does not allow.
    explicit EnabledLanguages(std::initializer_list<tagLANGUAGES> enabled) {
        EXPECT_EQ(TavGetLanguages(saved_), TAV_OK);
        // The array starts at zero, so a language that is missing from the list is switched off.
        LANG_ENA languages[LANG_COUNT] = {};
        for (const tagLANGUAGES language : enabled) languages[language] = 1;
        EXPECT_EQ(TavSetLanguages(languages), TAV_OK);
    }
    ~EnabledLanguages() { TavSetLanguages(saved_); }

private:
    LANG_ENA saved_[LANG_COUNT];
};

/// The language of a paragraph is that in whose dictionary most of its words were found, and else the page's.
TEST(Documents, EachParagraphStatesItsLanguage) {
    TextOutput output;
    const EnabledLanguages languages({LANG_ENGLISH, LANG_GERMAN, LANG_FRENCH});

    // Notes a language for each word, as the recogniser would. A letter with spaces before it
    // starts the next word; the first letter is left out of that count because it starts word 0 in
    // any case. Words past the end of the list get LANG_NONE, as "Fluss" does below with four
    // entries for five words.
    const auto paragraph = [](LetterPage& page, int y, std::u16string_view text, std::vector<int> wordLanguages) {
        const std::span<tagLETTER> letters = page.Line(page.Zone({100, y, 2400, y + 100}), {100, y}, text);
        size_t word = 0;
        for (tagLETTER& letter : letters) {
            if (letter.spaces && &letter != &letters.front()) ++word;
            letter.language = static_cast<int16_t>(word < wordLanguages.size() ? wordLanguages[word] : LANG_NONE);
        }
    };
    LetterPage german;
    paragraph(german, 100, u"Die Stadt liegt am Fluss", {LANG_GERMAN, LANG_GERMAN, LANG_GERMAN, LANG_GERMAN});
    // No word here has a language, so the paragraph must take that of the page, where five words
    // are German and three are English.
    paragraph(german, 300, u"1914 bis 1918", {});
    // Three of the four words are English, so the paragraph states 2057 although its page is
    // German and one of its own words was found in the German dictionary.
    paragraph(german, 500, u"The Waterfront is old", {LANG_ENGLISH, LANG_ENGLISH, LANG_GERMAN, LANG_ENGLISH});
    output.Append(german);
    // The second page shows that the page's language is found for each page and not once for the
    // whole document.
    LetterPage french;
    paragraph(french, 100, u"Le port est ancien", {LANG_FRENCH, LANG_FRENCH, LANG_FRENCH, LANG_FRENCH});
    output.Append(french);

    for (const char* format : {"RTF Word 97", "Rich Text Format for Windows"}) {
        const std::string rtf = output.Document(format);
        // The numbers are the Windows locale identifiers: 1031 is German (Germany), 2057 English
        // (United Kingdom) and 1036 French (France).
        EXPECT_EQ(LocaleBefore(rtf, "Die Stadt"), "1031") << format;
        EXPECT_EQ(LocaleBefore(rtf, "1914 bis"), "1031") << format;
        EXPECT_EQ(LocaleBefore(rtf, "The Waterfront"), "2057") << format;
        EXPECT_EQ(LocaleBefore(rtf, "Le port"), "1036") << format;
    }
}

/// A spelling language that the client has chosen is the page's, whatever most of its words are; the paragraphs
/// whose words tell keep their own.
TEST(Documents, AChosenSpellingLanguageIsThePagesLanguage) {
    TextOutput output;
    const EnabledLanguages languages({LANG_ENGLISH, LANG_GERMAN});
    // Each page is put into the text model under its own setting.
    const auto appendGermanPage = [&](tagLANGUAGES spelling, std::u16string_view wordless) {
        // An ASSERT in a lambda leaves the lambda and not the test, so after a failure here the
        // page is missing and the checks on the locales fail too.
        ASSERT_EQ(TavSetSpellLanguage(spelling), TAV_OK);
        LetterPage page;
        const std::span<tagLETTER> words = page.Line(page.Zone({100, 100, 2400, 200}), {100, 100}, u"Die Stadt");
        for (tagLETTER& letter : words) letter.language = LANG_GERMAN;
        page.Line(page.Zone({100, 300, 2400, 400}), {100, 300}, wordless);
        output.Append(page);
    };
    // Both pages have the same two German words and differ in the setting and in the digits. With
    // LANG_ANY the words decide, so "1914 -" is German; with English chosen, "1939 -" is English
    // although each word with a language on that page is German.
    appendGermanPage(LANG_ANY, u"1914 - 1918");
    appendGermanPage(LANG_ENGLISH, u"1939 - 1945");
    TavSetSpellLanguage(LANG_ANY);

    const std::string rtf = output.Document("RTF Word 97");
    EXPECT_EQ(LocaleBefore(rtf, "Die Stadt"), "1031");
    EXPECT_EQ(LocaleBefore(rtf, "1914 -"), "1031");
    EXPECT_EQ(LocaleBefore(rtf, "1939 -"), "2057");
}

/// In a table too: each cell states the language of its own words. Where a table is written as lines with tab stops,
/// the intermediate route has a paragraph for each line of a row, which states the language of the row's words.
TEST(Documents, EachCellStatesTheLanguageOfItsWords) {
    TextOutput output;
    const EnabledLanguages languages({LANG_ENGLISH, LANG_GERMAN});

    // Each word's letters carry the language that the recogniser noted for it.
    const auto line = [](LetterPage& page, int zone, POINT corner, std::u16string_view text,
                         std::vector<int> wordLanguages) {
        // The letter after a tab has to count as the start of a word too: "Erwachsene\tadult fare"
        // comes with three entries. A list that is too short makes at() throw, so a mistake in the
        // test data does not pass unnoticed.
        const std::span<tagLETTER> letters = page.Line(zone, corner, text);
        size_t word = 0;
        for (tagLETTER& letter : letters) {
            if (letter.spaces && &letter != &letters.front()) ++word;
            letter.language = static_cast<int16_t>(wordLanguages.at(word));
        }
    };
    constexpr int de = LANG_GERMAN;
    constexpr int en = LANG_ENGLISH;
    LetterPage page;
    line(page, page.Zone({100, 100, 2400, 200}), {100, 100}, u"Die Fahrpreise der Stadt", {de, de, de, de});
    const int table = page.Table({100, 300, 2100, 500}, {{100, 300, 600, 400}, {600, 300, 2100, 400},
                                                         {100, 400, 600, 500}, {600, 400, 2100, 500}});
    // One row with a German and an English cell. Where each cell is written by itself the two
    // words differ in locale, and where the row is one paragraph they must share one.
    line(page, table, {110, 310}, u"Erwachsene\tadult fare", {de, en, en});
    line(page, table, {110, 410}, u"children\tweekly travel", {en, en, en});
    line(page, page.Zone({100, 600, 2400, 700}), {100, 600}, u"Hunde fahren frei", {de, de, de});
    output.Append(page);

    for (const OUTPUTLEVEL level : {OL_FULL_FORMAT, OL_PART_FORMAT}) {
        ASSERT_EQ(TxtSetoutputLevel(level), TAV_OK);
        for (const char* format : {"RTF Word 97", "Rich Text Format for Windows"}) {
            const std::string rtf = output.Document(format);
            const std::string where = std::string(format) + ", level " + std::to_string(level);
            EXPECT_EQ(LocaleBefore(rtf, "Die Fahrpreise"), "1031") << where;
            EXPECT_EQ(LocaleBefore(rtf, "children"), "2057") << where;
            EXPECT_EQ(LocaleBefore(rtf, "weekly"), "2057") << where;
            EXPECT_EQ(LocaleBefore(rtf, "Hunde"), "1031") << where;
            // The second letter tells "Rich Text Format for Windows" from "RTF Word 97". Of the
            // four combinations of level and format, this is the one in which a row becomes lines
            // with tab stops.
            const bool rowsAreParagraphs = level == OL_PART_FORMAT && format[0] == 'R' && format[1] == 'i';
            if (rowsAreParagraphs) {
                // The test asks for one common locale but leaves open which, since the row has one
                // German word and two English ones.
                EXPECT_EQ(LocaleBefore(rtf, "Erwachsene"), LocaleBefore(rtf, "adult")) << where;
            } else {
                EXPECT_EQ(LocaleBefore(rtf, "Erwachsene"), "1031") << where;
                EXPECT_EQ(LocaleBefore(rtf, "adult"), "2057") << where;
            }
        }
    }
    // The output level outlasts the test, so the full format is set again for the tests that
    // follow.
    TxtSetoutputLevel(OL_FULL_FORMAT);
}

/// Whether the paragraph that holds the word is centred.
bool IsCentred(const std::string& document, const std::string& word, bool html) {
    // Looks back from the word to the start of its paragraph, and accepts the centring only
    // between that start and the word, so an earlier centred paragraph does not count. A word that
    // is not in the document gives false.
    const size_t place = document.find(word);
    if (place == std::string::npos) return false;
    const size_t start = document.rfind(html ? "<p" : "\\pard", place);
    return start != std::string::npos &&
           document.substr(start, place - start).find(html ? "text-align:center" : "\\qc") != std::string::npos;
}

TEST(Documents, ParagraphsKeepTheAlignmentOfTheTextModel) {
    TextOutput output;
    // A heading alone on its line, in the middle of its window: the text model aligns a paragraph of one line left.
    output.SetModel(kPageStart + "<APO 0,1440,2000,10800,9000,1440,2000,10800,9000,1>" +
                    "<BNP 0,0,4000,4000,4000,1>heading<HNL>" +         //
                    "<BNP 0,2,0,0,0,1>measured<SNL>twice<HNL>" +       //
                    "<BNP 0,0,0,0,0,1>left<SNL>alone<HNL><EOP>");
    for (const char* format : {"HTML 4.0", "RTF Word 97", "Rich Text Format for Windows"}) {
        const std::string document = output.Document(format);
        const bool html = format[0] == 'H';
        EXPECT_TRUE(IsCentred(document, "measured", html)) << format;
        EXPECT_FALSE(IsCentred(document, "heading", html)) << format;
        EXPECT_FALSE(IsCentred(document, "alone", html)) << format;
    }
}

TEST(Documents, MarksStandAtTheDoubtfulLetters) {
    TextOutput output;
    ChrSetExport("Windows ANSI");
    LetterPage page;
    // Spaces are not letters of their own, so the indexes are a 0, b 1, "bad" 2 to 4, c 5, the
    // replacement character 6 and ж 7. That is why letters[1] is the "b" of "ab" and subspan(2, 3)
    // is the whole word "bad".
    const std::span<tagLETTER> letters = page.Line(page.Zone({100, 100, 900, 400}), {100, 100}, u"ab bad c\uFFFDж");
    letters[1].doubt = TAV_DOUBT_SUSPICIOUS_LETTER;
    for (tagLETTER& letter : letters.subspan(2, 3)) letter.doubt = TAV_DOUBT_SUSPECT_WORD;
    output.Append(page);

    const OUTMARK marks{0, 0, 0, 0x0C, {u"?", u"!", u"%", u"[", u"]", u"(", u")"}};
    ASSERT_EQ(TxtSetoutputParameters(nullptr, nullptr, nullptr, &marks), TAV_OK);
    // "?" stands before the suspicious letter, the square brackets around the suspect word, "!"
    // before the unrecognised character, which is written as "~", and "%" before "ж", which
    // Windows ANSI lacks. The round brackets enclose the whole line.
    EXPECT_EQ(output.Document("Unicode - Standard"), "(a?b [bad] c!~%ж)\n");
    // This format writes in Windows ANSI, so "^" takes the place of "ж"; the marks are the same as
    // in the Unicode document.
    EXPECT_EQ(output.Document("ASCII Standard for Windows"), "(a?b [bad] c!~%^)\n");
    // The coloured span begins before the opening mark and ends before the closing one.
    EXPECT_THAT(output.Document("HTML 4.0"), HasSubstr("color:rgb(255,0,0);\">[bad</span>]"));
}

TEST(Documents, DamagedModelsLeaveNothingBehind) {
    if (!EnterTempHome()) return;
    TextOutput output;
    AppendTwoPages(output);
    const std::string sound = ReadFileText(output.model);
    const OUTMARK marks{1, 2, 3, 4, {}};
    // The fixed seed gives the same damage in each run, so a round that fails can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 600; ++round) {
        // Every fifth round cuts the model at a random place, possibly down to nothing, which is
        // why the loop below checks for an empty string before it takes a remainder by the size.
        std::string damaged = round % 5 == 0 ? sound.substr(0, random() % sound.size()) : sound;
        for (int i = 0; i < 3 && !damaged.empty(); ++i) {
            const size_t place = damaged.find('\x1F', random() % damaged.size());
            // Even rounds overwrite bytes with values from 0x1B to 0x3A, a range that holds
            // control characters, punctuation and the digits. Odd rounds insert digits before a
            // byte 0x1F; eleven nines are more than a 32-bit integer can hold.
            if (round % 2 == 0) damaged[random() % damaged.size()] = static_cast<char>(0x1B + random() % 32);
            if (round % 2 == 1 && place != std::string::npos) damaged.insert(place, random() % 2 ? "99999999999" : "0");
        }
        WriteFileText(output.model, damaged);
        TxtSetoutputLevel(static_cast<OUTPUTLEVEL>(random() % 3));
        if (round == 300) TxtSetoutputParameters(nullptr, nullptr, nullptr, &marks);
        // Damage may leave a model that can still be converted, so success is accepted beside the
        // listed errors. The other point of the loop is that each call returns at all.
        EXPECT_THAT(output.Convert(kFormats[random() % std::size(kFormats)]),
                    testing::AnyOf(TAV_OK, TAV_ERR_MEMORY, TAV_ERR_TXT_MALFORMED, TAV_ERR_TXT_END_OF_FILE,
                                   TAV_ERR_TXT_CONVERTER + 2));
        // Reads the same damaged model back into an image. The result is not checked, because
        // either outcome is acceptable as long as the call returns.
        AtmReadAtm(output.model.c_str(), 1, BlankImage({8, 8})->Handle());
    }
    int search = 0;
    char name[TAV_MAX_PATH];
    // After 600 conversions, many of them broken off, no file whose name starts with RT may remain
    // in the temporary folder.
    EXPECT_EQ(TavFindFirst((std::string(getenv("TEMP")) + "/RT*").c_str(), &search, name), TAV_ERR_NO_MORE_FILES);
}

TEST(Documents, ReplaceOnlyTheNamedFileAndReportFailures) {
    TextOutput output;
    AppendLine(output, u"text");
    const auto convertTo = [&](const std::string& path) {
        const TXTCONVERT job{output.model.c_str(), path.c_str(), 0};
        return TxtConvert(&job);
    };
    // A name that the pattern "*.txt" would match. If the path were expanded instead of taken
    // literally, this file would be changed. The old text is longer than the new one, so a
    // remainder of it would show as well.
    const std::string neighbour = output.folder.Write("a.txt", "stays");
    EXPECT_EQ(convertTo(output.folder.Write("*.txt", "an old and longer text")), TAV_OK);
    EXPECT_EQ(ReadFileText(output.folder.Path("*.txt")), "text\n");
    EXPECT_EQ(ReadFileText(neighbour), "stays");
    // The path of a folder cannot be replaced by a document, and a path below a folder that does
    // not exist cannot be created. The two cases have different errors.
    EXPECT_EQ(convertTo(output.folder.Path()), TAV_ERR_TXT_REPLACE);
    EXPECT_EQ(convertTo(output.folder.Path("no/folder")), TAV_ERR_TXT_CONVERTER + 4);
}

std::string TempFolderPath() {
    char folder[512] = "";
    TavGetTmpPath(folder, sizeof folder);
    return folder;
}

/// A page whose document in any format is larger than 1000 bytes.
void AppendFullPage(TextOutput& output) {
    LetterPage page;
    const int zone = page.Zone({100, 100, 2500, 3200});
    // y runs from 100 to 3050 in steps of 50, which makes 60 lines of 44 characters, or 2640
    // characters before any formatting. The tests that limit a file to 1000 bytes rely on this.
    for (int y = 100; y < 3100; y += 50) page.Line(zone, {100, y}, u"a line of words that fills some of the width");
    output.Append(page);
}

TEST(Documents, AConversionThatCannotBeFinishedLeavesTheEarlierDocumentAsItWas) {
    TextOutput output;
    AppendFullPage(output);
    const std::vector<std::string> withoutDocument = output.folder.Names();
    for (const char* format : kFormats) {
        // Without a document before, none is left; with one, it keeps its bytes, and the failure names it.
        for (const bool hadDocument : {false, true}) {
            if (hadDocument) output.folder.Write("document", "earlier work");
            const std::vector<std::string> before = output.folder.Names();
            {
                // The medium is full only within this block, so that the checks afterwards and the
                // next conversion can write again.
                const FullMedium full(1000);
                EXPECT_NE(output.Convert(format), TAV_OK) << format;
            }
            // The intermediate document is the larger, and is cut first, in the temporary folder.
            const bool throughIntermediate = std::string_view(format).ends_with("for Windows");
            const std::string text = LastErrorText();
            EXPECT_TRUE(throughIntermediate ? text.starts_with(TempFolderPath()) : text == output.document)
                << format << ": " << text;
            // Equal lists of names mean that no half-written file stays beside the document.
            EXPECT_EQ(output.folder.Names(), before) << format;
            EXPECT_EQ(ReadFileText(output.document), hadDocument ? "earlier work" : "") << format;
        }
        // The document from the second pass is still there with its earlier text. Its mode is
        // changed so that the successful conversion has something to carry over to the new file.
        ASSERT_EQ(chmod(output.document.c_str(), 0640), 0);
        EXPECT_EQ(output.Convert(format), TAV_OK) << format;
        EXPECT_GT(ReadFileText(output.document).size(), 1000U) << format;
        struct stat status;
        ASSERT_EQ(stat(output.document.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & ACCESSPERMS, 0640U) << format;
        // The next format must begin without a document, as its first pass expects.
        std::remove(output.document.c_str());
        EXPECT_EQ(output.folder.Names(), withoutDocument) << format;
    }
}

/// What a converter's document beside the old one looked like while it was written.
struct SiblingSeen {
    // Set by the test before it converts; the callback is a plain function and has no other way to
    // learn the folder.
    std::string folder;
    // The permission bits of the last sibling seen. It stays 0 if none was met, so a converter
    // that writes straight into the document fails the comparison with 0600.
    mode_t mode = 0;
} siblingSeen;

tagTAVERR NoteTheSibling(tagPROGRESSMONITOR* progress) {
    if (progress->process != TAV_PROCESS_WRITE_DOCUMENT) return TAV_OK;
    for (const auto& entry : std::filesystem::directory_iterator(siblingSeen.folder)) {
        struct stat status;
        // The sibling of "document" has a name that starts with ".document-". It exists only
        // during the writing, so its mode has to be read from within the progress callback.
        const bool isSibling = entry.path().filename().native().starts_with(".document-");
        if (isSibling && stat(entry.path().c_str(), &status) == 0) siblingSeen.mode = status.st_mode & ACCESSPERMS;
    }
    return TAV_OK;
}

TEST(Documents, ANewDocumentIsTheUsersAloneWhileItIsWrittenAndThenTakesTheOldOnesOwnerAndPermissions) {
    TextOutput output(NoteTheSibling);
    AppendLine(output, u"text");
    siblingSeen.folder = output.folder.Path();
    // Only a process of the super-user may give a file to a group of which it is no member.
    constexpr gid_t kAnotherGroup = 4321;
    const bool givesGroups = geteuid() == 0;
    for (const char* format : kFormats) {
        output.folder.Write("document", "earlier work");
        // The old document is read-only even for its owner. Replacing it needs write permission on
        // the folder and not on the file, so the conversion must still succeed.
        ASSERT_EQ(chmod(output.document.c_str(), 0440), 0);
        if (givesGroups) {
            // The user is given as -1, which leaves the owner as it is and changes the group
            // alone.
            ASSERT_EQ(chown(output.document.c_str(), static_cast<uid_t>(-1), kAnotherGroup), 0);
        }
        // Cleared for each format, so that a mode seen in the previous round cannot satisfy the
        // check.
        siblingSeen.mode = 0;
        EXPECT_EQ(output.Convert(format), TAV_OK) << format;
        EXPECT_EQ(siblingSeen.mode, 0600U) << format;
        EXPECT_THAT(ReadFileText(output.document), HasSubstr("text")) << format;
        struct stat status;
        ASSERT_EQ(stat(output.document.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & ACCESSPERMS, 0440U) << format;
        if (givesGroups) {
            EXPECT_EQ(status.st_gid, kAnotherGroup) << format;
        }
        std::remove(output.document.c_str());
    }
}

TEST(Documents, ADocumentThatWouldReplaceItsTextModelIsRefusedUnderAnyOfItsNames) {
    TextOutput output;
    AppendLine(output, u"text");
    const std::string model = ReadFileText(output.model);
    // A second directory entry for the same file and a symbolic link to it. With "./pages.atm" in
    // the loop they are names that a comparison of paths would take for other files.
    const std::string hard = output.folder.Path("hard.atm"), soft = output.folder.Path("soft.atm");
    ASSERT_EQ(link(output.model.c_str(), hard.c_str()), 0);
    ASSERT_EQ(symlink("pages.atm", soft.c_str()), 0);
    ASSERT_EQ(TavSetTextFormat("Unicode - Standard"), TAV_OK);
    for (const std::string& document : {output.model, hard, soft, output.folder.Path("./pages.atm")}) {
        EXPECT_EQ(TavConvert2Doc(output.model.c_str(), document.c_str()), TAV_ERR_TXT_ARGUMENT) << document;
        // The message repeats the document's name as the client wrote it, followed by the name of
        // the model.
        EXPECT_EQ(LastErrorText(), document + ": the document would replace the file that it is made from, " +
                                       output.model);
        EXPECT_EQ(ReadFileText(output.model), model) << document;
    }
    // A link is refused as the target but is fine as the source, and this conversion also shows
    // that the refused ones left the model readable.
    EXPECT_EQ(TavConvert2Doc(soft.c_str(), output.document.c_str()), TAV_OK) << "the model is whole";
    EXPECT_THAT(ReadFileText(output.document), HasSubstr("text"));
}

/// Lets every user pass through the folders above `path` while it lives, as through those of a usual home.
class PassableFolders {
public:
    explicit PassableFolders(const std::filesystem::path& path) {
        // Climbs until a folder is its own parent, which is the root; the root itself is not
        // touched.
        for (std::filesystem::path folder = path.parent_path(); folder != folder.parent_path();
             folder = folder.parent_path()) {
            struct stat status;
            if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_IXOTH)) continue;
            // Remembers the status from before the change, and only for folders that were really
            // changed, so the destructor leaves the others alone.
            if (chmod(folder.c_str(), (status.st_mode & ALLPERMS) | S_IXOTH) == 0) changed_.push_back({folder, status});
        }
    }
    ~PassableFolders() {
        for (const auto& [folder, status] : changed_) chmod(folder.c_str(), status.st_mode & ALLPERMS);
    }
    // A copy would put the old modes back at its own end, while the original still needs the
    // folders open.
    PassableFolders(const PassableFolders&) = delete;
    PassableFolders& operator=(const PassableFolders&) = delete;

private:
    std::vector<std::pair<std::filesystem::path, struct stat>> changed_;
};

TEST(Documents, AFileOfAnotherUserInAFolderThatKeepsFilesToTheirOwnersIsNotReplacedAndTheAnswerSaysWhy) {
    if (geteuid() != 0) GTEST_SKIP() << "only the super-user can act as another user";
    constexpr uid_t kNobody = 65534;
    TextOutput output;
    AppendLine(output, u"text");
    // A folder that all may write, as /tmp, in which only a file's owner may rename or remove it.
    const std::string shared = output.folder.Path("shared/");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    // The mode passed to mkdir is reduced by the umask, so the full 01777 is set separately. The
    // leading 1 is the sticky bit, which keeps files to their owners.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const PassableFolders passable(shared);
    const std::string model = shared + "pages.atm", document = shared + "document.txt";
    WriteFileText(model, ReadFileText(output.model));
    WriteFileText(document, "earlier work");
    ASSERT_EQ(chmod(model.c_str(), 0644), 0);
    // Everyone may write into this file, so a refusal comes from the rule of the folder and not
    // from the permissions of the file.
    ASSERT_EQ(chmod(document.c_str(), 0666), 0);
    ASSERT_EQ(TavSetTextFormat("Unicode - Standard"), TAV_OK);

    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    constexpr int kHomeOutOfReach = 3;
    // The change of user cannot be undone, so it happens in a child. The child leaves through
    // _exit in every branch: a normal end would run the destructors and the rest of the tests a
    // second time.
    const pid_t child = fork();
    if (child == 0) {
        // The user's own temporary folder.
        setenv("TEMP", shared.c_str(), 1);
        // The group has to be changed first, because after setuid the process no longer has the
        // right to change it.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(EXIT_FAILURE);
        // The converter is loaded from the library's home folder, which a build in root's own home keeps from others.
        if (access(HomePath().c_str(), X_OK) != 0) _exit(kHomeOutOfReach);
        const tagTAVERR result = TavConvert2Doc(model.c_str(), document.c_str());
        const std::string said = std::to_string(result) + " " + LastErrorText();
        _exit(write(answer[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : EXIT_FAILURE);
    }
    // Without this the parent would hold a writing end itself, and read would wait forever if the
    // child ended without an answer.
    close(answer[1]);
    char said[1024] = "";
    const ssize_t length = read(answer[0], said, sizeof said - 1);
    close(answer[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kHomeOutOfReach)
        GTEST_SKIP() << "another user cannot reach the library's home folder " << HomePath();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // read returns -1 on failure, which would become a huge length when converted to size_t; max
    // turns it into an empty answer.
    EXPECT_EQ(std::string(said, std::max<ssize_t>(length, 0)),
              std::to_string(TAV_ERR_TXT_REPLACE) + " " + document +
                  ": the file there belongs to another user, and its folder lets only the owner of a file replace it");
    EXPECT_EQ(ReadFileText(document), "earlier work");
}

TEST(Documents, ADocumentNamedByALinkIsWrittenWhereTheLinkLeads) {
    TextOutput output;
    AppendFullPage(output);
    const std::string elsewhere = output.folder.Path("elsewhere/");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    const std::string kept = elsewhere + "kept.txt", fresh = elsewhere + "fresh.txt";
    const std::string keptLink = output.folder.Path("kept"), freshLink = output.folder.Path("fresh");
    // The first link is relative, and so is resolved from the folder of the link; the second is
    // absolute and leads to a file that does not exist yet. Both must be followed.
    ASSERT_EQ(symlink("elsewhere/kept.txt", keptLink.c_str()), 0);
    ASSERT_EQ(symlink(fresh.c_str(), freshLink.c_str()), 0);
    const auto convertTo = [&](const std::string& path) {
        const TXTCONVERT job{output.model.c_str(), path.c_str(), 0};
        return TxtConvert(&job);
    };
    const auto isLink = [](const std::string& path) {
        struct stat status;
        return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    };
    for (const char* format : kFormats) {
        ASSERT_EQ(TxtSetTextformat(format), TAV_OK);
        WriteFileText(kept, "earlier work");
        {
            const FullMedium full(1000);
            EXPECT_NE(convertTo(keptLink), TAV_OK) << format;
        }
        // The failed conversion went through the link, so it is the file at its end that must
        // still have the earlier text.
        EXPECT_EQ(ReadFileText(kept), "earlier work") << format;
        EXPECT_EQ(convertTo(keptLink), TAV_OK) << format;
        EXPECT_EQ(convertTo(freshLink), TAV_OK) << format;
        EXPECT_TRUE(isLink(keptLink) && isLink(freshLink)) << format;
        EXPECT_GT(ReadFileText(kept).size(), 1000U) << format;
        EXPECT_EQ(ReadFileText(fresh), ReadFileText(kept)) << format;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(elsewhere)) {
            names.push_back(entry.path().filename());
        }
        std::ranges::sort(names);
        // Temporary files would be left here, beside the real document, and not beside the link.
        EXPECT_THAT(names, testing::ElementsAre("fresh.txt", "kept.txt")) << format;
        // Makes the second link lead to nothing again, as the next format needs it.
        std::remove(fresh.c_str());
    }
}

TEST(Documents, APageThatCannotBeAppendedLeavesTheTextModelAsItWas) {
    TextOutput output;
    AppendLine(output, u"first");
    const std::string before = ReadFileText(output.model);
    LetterPage page;
    const int zone = page.Zone({100, 100, 2500, 3200});
    for (int y = 100; y < 3100; y += 50) page.Line(zone, {100, y}, u"a line of words that fills some of the width");
    page.Sort();
    {
        // The limit leaves room for the present model and 3000 bytes more, so the failure comes
        // after part of the page may have been written, and that part has to be taken away again.
        const FullMedium full(before.size() + 3000);
        EXPECT_NE(AtmConvert(page.image->Handle(), output.model.c_str(), 0), TAV_OK);
    }
    EXPECT_EQ(ReadFileText(output.model), before);

    // The pages appended afterwards follow the earlier ones, not a cut page.
    AppendLine(output, u"last");
    // The form feed stands directly between the two lines of text, so nothing of the failed page
    // has come between them.
    EXPECT_EQ(output.Document("Text - Standard"), "first\n\n\flast\n");
}

TEST(Documents, AFullMediumIsNamedOnEitherRoute) {
    TextOutput output;
    AppendLine(output, u"text");
    for (const char* format : kFormats) {
        // Every write to /dev/full fails for lack of space. The temporary folder has room here, so
        // the intermediate document succeeds and both routes fail at the document itself, with the
        // same error and name.
        const TXTCONVERT job{output.model.c_str(), "/dev/full", 0};
        EXPECT_EQ(TxtSetTextformat(format), TAV_OK);
        EXPECT_EQ(TxtConvert(&job), TAV_ERR_DISK_FULL) << format;
        EXPECT_EQ(LastErrorText(), "/dev/full") << format;
    }
}

TEST(Documents, AnIntermediateCopyForInspectionStaysBesideTheOriginal) {
    if (!EnterTempHome()) return;
    const std::string temp = getenv("TEMP");
    const std::string elsewhere = temp + "/../elsewhere";
    // The folder is created so that a copy written there would succeed; its absence below then
    // shows that the path from the registry was not followed.
    mkdir(elsewhere.c_str(), 0700);
    // The setting must be in place before the conversion. Of the path "../elsewhere/kept.icf" just
    // the file name counts, and the copy goes to the temporary folder.
    WriteFileText(HomePath("registry.conf"), "[Software\\Tulvarine]\nICF file=string:../elsewhere/kept.icf\n");
    TextOutput output;
    AppendLine(output, u"text");
    ASSERT_EQ(output.Convert("Rich Text Format for Windows"), TAV_OK);
    EXPECT_NE(access((elsewhere + "/kept.icf").c_str(), F_OK), 0);
    EXPECT_FALSE(ReadFileText(temp + "/kept.icf").empty());
}

TEST(Documents, TheClientCanStopTheWriting) {
    TextOutput output([](tagPROGRESSMONITOR* progress) {
        return progress->process == TAV_PROCESS_WRITE_DOCUMENT ? TAV_ERR_CANCELLED : TAV_OK;
    });
    AppendLine(output, u"text");
    // A format that is written directly returns the cancellation itself, while one that goes
    // through the intermediate document reports it as a converter error, TAV_ERR_TXT_CONVERTER +
    // 1.
    EXPECT_EQ(output.Convert("Text - Standard"), TAV_ERR_CANCELLED);
    EXPECT_NE(access(output.document.c_str(), F_OK), 0);
    EXPECT_EQ(output.Convert("ASCII Standard for DOS"), TAV_ERR_TXT_CONVERTER + 1);
    EXPECT_NE(access(output.document.c_str(), F_OK), 0);

    // The same two routes again, now with a document to lose: it must keep its text, and no
    // sibling may remain beside it.
    output.folder.Write("document", "earlier work");
    const std::vector<std::string> before = output.folder.Names();
    EXPECT_EQ(output.Convert("Rich Text Format for Windows"), TAV_ERR_TXT_CONVERTER + 1);
    EXPECT_EQ(output.Convert("HTML 4.0"), TAV_ERR_CANCELLED);
    EXPECT_EQ(ReadFileText(output.document), "earlier work");
    EXPECT_EQ(output.folder.Names(), before);
}

}  // namespace
}  // namespace tav::test
