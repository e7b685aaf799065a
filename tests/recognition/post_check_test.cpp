// The post-check, on pages written down as text.
#include <gtest/gtest.h>
#include <tav/documents.h>
#include <tav/post_check.h>
#include <tav/userdict.h>

#include <algorithm>
#include <sstream>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>

#include "support/scripted_engines.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

using Letters = std::vector<tagLETTER>;

/// What stands in the texts for characters beyond ASCII.
constexpr std::pair<char, WCHAR> kStandIns[] = {{'<', CHR_LEFT_DOUBLE_QUOTE}, {'>', CHR_RIGHT_DOUBLE_QUOTE},
                                                {'_', CHR_LOW_DOUBLE_QUOTE},  {'~', CHR_EN_DASH},
                                                {'=', CHR_EM_DASH},           {'*', MakeCode(CHR_BASE_DEGREE)}};

/// Letters of 20 by 20 pixels. A hyphen is flat, and as wide as the next of `dashWidths`.
Letters Typeset(std::string_view text, std::vector<int> dashWidths = {}) {
    Letters letters;
    POINT at = {100, 100};
    bool afterBlank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            // Blanks and line ends make no letters of their own but mark the letter before them,
            // so a text must not begin with one: letters would still be empty. A line end sets
            // both flags, a blank only that of the word.
            letters.back().layout |= TAV_LETTER_WORD_END | (c == '\n' ? TAV_LETTER_LINE_END : 0);
            // Within a word the gap is 2 pixels, between words 22: the 2 after each letter and the
            // 20 added here. A new line starts at 100 again, 40 pixels lower.
            at = c == ' ' ? POINT{at.x + 20, at.y} : POINT{100, at.y + 40};
            afterBlank = c == ' ';
            continue;
        }
        SIZE size = {20, 20};
        // Once the widths are used up, or when none are given, a hyphen is a box of 20 by 20 like
        // any other letter.
        if (c == '-' && !dashWidths.empty()) {
            size = {dashWidths.front(), 3};
            dashWidths.erase(dashWidths.begin());
        }
        tagLETTER& letter = letters.emplace_back();
        SetBox(letter, {at.x, at.y, at.x + size.cx, at.y + size.cy});
        const auto* standIn = std::ranges::find(kStandIns, c, &std::pair<char, WCHAR>::first);
        letter.code = standIn != std::end(kStandIns) ? standIn->second : AsciiCode(c);
        // One for the first letter after a blank and zero for the others, also at the start of a
        // line. The exchange clears the flag for the next letter.
        letter.spaces = std::exchange(afterBlank, false);
        letter.pointSize = 10;
        letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
        at.x += size.cx + 2;
    }
    return letters;
}

// Turns letters back into the notation that Typeset takes, so that a test can compare plain
// strings.
std::string TextOf(const Letters& letters) {
    std::string text;
    for (const tagLETTER& letter : letters) {
        const auto* standIn = std::ranges::find(kStandIns, letter.code, &std::pair<char, WCHAR>::second);
        char c = standIn != std::end(kStandIns) ? standIn->first : ' ';
        while (standIn == std::end(kStandIns) && c < '~' && AsciiCode(c) != letter.code) ++c;
        text += c;
        if (EndsWord(letter)) text += EndsLine(letter) ? '\n' : ' ';
    }
    return text;
}

// Checks letters against a page whose one zone is a table, and without dictionaries as long as
// check is null. The library is declared first, so it is started before the page is made and
// stopped after the page is gone.
class PostChecking : public testing::Test {
protected:
    // Replaces the letters with the corrected ones, of which there may be more or fewer. PostCheck
    // returns them in an array of its own, which is copied and then freed through the page. After
    // a failure the letters are as they were.
    tagTAVERR Run(Letters& letters) {
        UINT count = 0;
        tagLETTER* corrected = nullptr;
        const tagTAVERR result = PostCheck(&count, &corrected, page->Handle(), check, letters.size(), letters.data());
        if (result != TAV_OK) return result;
        letters.assign(corrected, corrected + count);
        return TavFreeLetters(page->Handle(), corrected);
    }

    // Works on a copy, so a test can check the same letters again after changing one of them.
    std::string Corrected(Letters letters) {
        EXPECT_EQ(Run(letters), TAV_OK);
        return TextOf(letters);
    }
    std::string Corrected(std::string_view text) { return Corrected(Typeset(text)); }

    StartedLibrary library;
    ImagePtr page = PageWithZones({{.type = ZONE_TYPE_TABLE}});
    HCHK check = nullptr;
};

TEST_F(PostChecking, CorrectsCharactersByTheirNeighbours) {
    std::istringstream pairs(
        "C02 CO2 C05 CO5 c02 cO2 C03 CO3 U02 UO2 N02 NO2 n02 nO2 N03 NO3 S02 SO2 S04 SO4 (0H (OH I02 IO2 i04 iO4 "
        "i03 iO3 M02 MO2 V04 VO4 P04 PO4 U03 UO3 C0, CO3 S0, SO4 H50 HSO i,0 i3O i,O i3O B,0 B4O B,O B4O H,O H2O "
        "CI2 Cl2 A12 Al2 pZe ple kZe kle uZa ula eZi eli oZa ola iZi ili iZa ila aZs als oZe ole uZg ulg oZu olu "
        "bZe ble o1t olt a!. al. a!c alc CI/ Cl/ AZZ All aZZ all yZZ yll uZZ ull ZZi lli ZZu llu ZZa lla aNo allo "
        "ahd and aRd and nlt nit tlv tiv tlc tic vln vin clc cic rln rin pln pin Slc Sic iua iva pcr per POX PDX "
        ").I ),I ,s) ,$) .s) .$) S6 $6 iq( ig( 0F- 0E- eBt eSt 9b7 967 9b8 968 rv ry av. ay. Nve Nye svs sys avs ays "
        "ozt ort uzt urt Gzo Gro ezs ers lp 1p .ll .11 #l #1 -l -1 -l, -1, l1 11 Fl' F1' .l/ .1/ (I9 (19 -I7 -17 "
        "!5 15 lOl 101 Oll 011 ooo 000 OO0 000 OO3 003 OO% 00% oo% 00% OC0 000 OC5 005 ,oo ,00 .oo .00 .OO .00 "
        "4oo 400 8oo 800 6oo 600 0CO 000 .OC .00 */0o */oo 0C0 000 0C5 005 0C6 006 0C7 007 0C8 008 1C5 105 1C6 106 "
        "9o6 906 2o8 208 9o 90 1o 10 Ao A0 1CE 10E -C5 -05 -C0 -00 1o- 10- 5o- 50- .C .0 .U .0 .u .0 .O) .0) "
        "-O1 -01 0OE 00E 8o. 80. .C0 .00 (O) (0) IvI IvI "
        // Near misses, and two changes of which the first moves the second.
        "0o 0o ab1C5 ab1C5 rve rve xlp xlp aNoC02 alloCO2");
    // White space separates the pairs in the stream. The x keeps the word's last letter from being
    // the last of the page, where it would have no right neighbour: "1o x" becomes "10 x", while
    // "1o" alone stays.
    for (std::string read, meant; pairs >> read >> meant;) EXPECT_EQ(Corrected(read + " x\n"), meant + " x\n");
    EXPECT_EQ(Corrected("1o\n"), "1o\n") << "the last letter is no middle";
    EXPECT_EQ(Corrected(""), "");
}

TEST_F(PostChecking, MindsLanguageFillingMethodAndZone) {
    // The letters are numbered without the blanks: 1 is the v, 3 the zero of C02, 5 the first
    // comma. Unmarked, the first two words would become "ry" and "CO2"; the quotation marks are
    // still paired.
    Letters letters = Typeset("rv C02 ,,ab\" x\n");
    letters[1].language = LANG_GERMAN;
    SetFillingMethod(letters[3], FM_BARCODE);
    EXPECT_EQ(Corrected(letters), "rv C02 _ab> x\n");
    SetFillingMethod(letters[5], FM_DOT_MATRIX_9);
    EXPECT_EQ(Run(letters), TAV_ERR_MEMORY);
    // The dot-matrix letter is still there, so a zone that the page lacks is reported ahead of it.
    letters[0].zone = 1;
    EXPECT_EQ(Run(letters), TAV_ERR_ARGUMENT);
}

TEST_F(PostChecking, JoinsABrokenMWhenThatMakesAWord) {
    HCHKDICT dictionary = nullptr;
    ASSERT_EQ(ChkLoadUserDict(nullptr, &dictionary, nullptr), TAV_OK);
    ChkCreateUDSection(dictionary, "names");
    ASSERT_EQ(ChkAddUDWord(dictionary, "names", u"ROM", 0), TAV_OK);
    ASSERT_EQ(ChkAttachDicts(&dictionary, 1, &check), TAV_OK);
    // ROM is the only word in the dictionary, so IvI is joined in ROIvI but not in IvIxyz, as Mxyz
    // is no word. The M covers all three boxes and the gaps between them: 20 + 2 + 20 + 2 + 20 =
    // 64.
    Letters letters = Typeset("ROIvI IvIxyz x\n");
    ASSERT_EQ(Run(letters), TAV_OK);
    EXPECT_EQ(TextOf(letters), "ROM IvIxyz x\n");
    EXPECT_EQ(letters[2].width, 64);
    ChkFreeCheckHandle(check);
}

TEST_F(PostChecking, NumbersOfAColumnFollowAClearMajority) {
    // Puts count usual numbers above the rest and returns only the rest. Cutting at the column's
    // length relies on the usual numbers coming back unchanged.
    const auto corrected = [this](int count, const std::string& usual, const std::string& rest) {
        std::string column;
        while (count-- > 0) column += usual;
        return Corrected(column + rest).substr(column.size());
    };
    // Forty numbers with a full stop decide the separator, and with it 1S.5 is read as 15.5. The
    // 5,6 stays, as it has one digit after its separator where the usual number has three.
    EXPECT_EQ(corrected(40, "1.234\n", "5,678\n1S.5\n5,6\n12345,678\n"), "5.678\n15.5\n5,6\n12345.678\n");
    // In these columns 30 usual numbers change nothing, while the 31 of the next one are enough.
    EXPECT_EQ(corrected(30, "1.234\n", "5,678\n1S.5\n"), "5,678\n1S.5\n");
    EXPECT_EQ(corrected(31, "1,23\n", "5.67\n5.678\nx 1S,5\n12345S,5\n"), "5,67\n5.678\nx 1S,5\n12345S,5\n");
    page->Zone(0).type = ZONE_TYPE_TEXT;
    EXPECT_EQ(corrected(40, "1.234\n", "5,678\n"), "5,678\n");
}

TEST_F(PostChecking, ANumberEndingInItsSeparatorChangesOnlyAloneAndShapedLikeTheOther) {
    std::string column;
    for (int count = 0; count < 31; ++count) column += "11,23\n";
    Letters letters = Typeset(column + "12.\nx 12.\n12.\n");
    // The three full stops are now 20, 20 and 8 high, 16 on average, and the commas all 20. The
    // first "12." is therefore shaped like a comma and changes, the last is not, and the one after
    // the x is not alone on its line.
    letters.back().height = 8;  // nearer to the mean full stop than to the mean comma
    EXPECT_EQ(Corrected(letters).substr(column.size()), "12,\nx 12.\n12.\n");
}

// A mark whose side is known settles its plain partner; two plain marks around a phrase stay as
// they are. Two commas become a low mark only if a closing mark follows.
TEST_F(PostChecking, PairsQuotationMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"ab>\n", "<ab>\n"},
        {"<ab\".\n", "<ab>.\n"},
        {"\"a b\"\n", "\"a b\"\n"},
        {"\"a b>,\n", "<a b>,\n"},
        {",,a b c\"\n", "_a b c>\n"},
        {"_a \"b\" c\"\n", "_a \"b\" c>\n"},
        {",,never closed\n", ",,never closed\n"},
    };
    for (const auto& [read, meant] : cases) EXPECT_EQ(Corrected(read), meant);
}

TEST_F(PostChecking, TellsDashesByTheGapsBetweenTheirWidths) {
    // Widths of 10, 24 and 45 fall into three groups: hyphen, en dash and em dash. The last dash
    // is 45 wide as well, but stays a hyphen as the sign of a number.
    EXPECT_EQ(Corrected(Typeset("a-b a-b a-b a -5\n", {10, 24, 45, 45})), "a-b a~b a=b a -5\n");
    EXPECT_EQ(Corrected(Typeset("aa-b a--b\n", {30, 30, 30})), "aa=b a--b\n");
    // Widths of 21 and 22 lie too close together to be told apart, so both stay hyphens.
    EXPECT_EQ(Corrected(Typeset("a-b a-b\n", {21, 22})), "a-b a-b\n");

    Letters letters = Typeset("abc abc-abc abc\n", {30});
    letters[6].pointSize = 11;
    EXPECT_EQ(Corrected(letters), "abc abc=abc abc\n") << "a size that is off by one is that of the line";
}

}  // namespace
}  // namespace tav::test
