/*
 * Checks that an index, an internal code and a Unicode value lead to one another through the
 * character table, and then the calls that rest on it: case, classes, comparison, tokens and
 * lists. Internal codes are written with _chr or U2I and go to the plain calls, while the ChrU
 * calls take Unicode text as it is. Several tests also fix what an output holds after an error,
 * since callers get a value there too.
 */
#include <locale.h>
#include <wctype.h>

#include "character_fixture.h"

namespace tav::test {
namespace {

using CharacterTable = CharacterModel;

TEST_F(CharacterTable, IndexesCodesAndUnicodeRoundTripInOrder) {
    int previousKey = 0;
    for (int index = 0; index < ChrGetNumberOfCharacters(); ++index) {
        const WCHAR code = ChrConvFromIndex(index);
        EXPECT_EQ(ChrConv2Index(code), index);
        EXPECT_EQ(U2I(I2U(code)), code);
        EXPECT_EQ(ChrConvUnicode2Index(ChrConvIndex2Unicode(index)), index);
        // Base and accent make one number, with the base in front: base 2 and accent 3 give 515.
        // Keys that rise strictly prove that the table is sorted and has no duplicates.
        const int key = BaseOf(code) * 256 + AccentOf(code);
        EXPECT_GT(key, std::exchange(previousKey, key));
    }
    EXPECT_EQ(ChrConvFromIndex(0), CHR_BULLET);
    // 554 is the last index. One beyond it, or a negative one, gives 0 or a null pointer.
    EXPECT_EQ(ChrConvIndex2Unicode(554), u'э');
    EXPECT_EQ(ChrConvFromIndex(555), 0);
    EXPECT_EQ(ChrConvIndex2Unicode(-1), 0);
    EXPECT_EQ(ChrGetChrInfo(555), nullptr);
    for (char ascii = 1; ascii <= '~'; ++ascii) EXPECT_EQ(AsciiCode(ascii), U2I(ascii)) << int{ascii};
}

TEST_F(CharacterTable, KnowsTheTableTheAliasesAndTheRejectedCode) {
    int known = 0;
    // The counter is an int because a 16-bit one would wrap after 0xFFFF and never end the loop.
    for (int code = 0; code <= 0xFFFF; ++code) known += ChrIsInternal(code);
    EXPECT_EQ(known, 555 + 11 + 1);

    // The eleven aliases counted above. Each reads as a character of the table, and two of them as
    // the same percent sign.
    EXPECT_EQ(Text(u"\x2081\x2021\x2080\x203F\x2025\x6F2F\x203D\x2748\x2777\x3B75\x7679"), u"¡!¿?%%=Ήώΰў");
    EXPECT_EQ(qI2U(0x2021), 0);
    EXPECT_EQ(qI2U(0x6F2F), u'%');
    EXPECT_EQ(I2U(CHR_REJECTED), 0xFFFD);
    EXPECT_EQ(I2U(0x1234), u'^');
    EXPECT_EQ(ChrConv2Index(CHR_REJECTED), ChrConv2Index('~'_chr));
    EXPECT_EQ(ChrConvUnicode2Index(0), -1);
}

TEST_F(CharacterTable, FindsNothingBetweenQuitAndInit) {
    ChrQuit();
    EXPECT_EQ(ChrConv2Index('A'_chr), -1);
    EXPECT_EQ(ChrConv2Index(CHR_REJECTED), -1);
    EXPECT_EQ(I2U('A'_chr), 0);
    ASSERT_EQ(ChrInit(), TAV_OK);
    ChrSetRejected('#'_chr);
    // A second start while the table is in use keeps the rejected character that was set after the
    // first.
    ASSERT_EQ(ChrInit(), TAV_OK);
    EXPECT_EQ(ChrConv2Index(CHR_REJECTED), ChrConv2Index('#'_chr));
}

TEST_F(CharacterTable, CaseFollowsUnicodeApartFromTheKnownExceptions) {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    ASSERT_TRUE(unicode);
    // These letters are left out of the comparison, as their case pairs are not those of the C
    // library.
    const std::u16string_view irregular = u"İı\uF6BF\uF6C0ς";
    for (int index = 0; index < CHR_COUNT; ++index) {
        const WCHAR letter = ChrConvIndex2Unicode(index);
        if (!ChrUIsAlpha(letter) || irregular.find(letter) != irregular.npos) continue;
        // The calls change their argument in place, so each gets a copy of its own.
        WCHAR upper = letter, lower = letter, upperCode = U2I(letter);
        ChrUConv2Upper(&upper);
        ChrUConv2Lower(&lower);
        ChrConv2Upper(&upperCode);
        EXPECT_EQ(upper, towupper_l(letter, unicode));
        EXPECT_EQ(lower, towlower_l(letter, unicode));
        EXPECT_EQ(upperCode, U2I(upper));
    }
    freelocale(unicode);

    std::u16string text = u"ı\uF6C0ςµa一b";
    // The conversion stops at the unknown character: the a before it is raised, and the b behind
    // it is not.
    EXPECT_EQ(ChrUConv2UpperString(text.data()), TAV_ERR_CHR_UNKNOWN);
    EXPECT_EQ(text, u"İ\uF6BFςµA一b");
}

TEST_F(CharacterTable, TellsClassesSizesAndModules) {
    EXPECT_TRUE(ChrIsPunct('-'_chr) && ChrIsMisc('+'_chr) && ChrIsLower(U2I(u'é')) && ChrUIsSpace(u'\n') &&
                ChrIsSpace(9));
    EXPECT_FALSE(ChrUIsDigit(u'¹') || ChrIsSpace(0x2009) || ChrIsAlNum(0x1234));
    int size = 0;
    EXPECT_EQ(ChrUSizeAttrib(u'Ä', &size), TAV_OK);
    EXPECT_EQ(size, 28);
    EXPECT_EQ(ChrSizeAttrib(0x1234, &size), TAV_ERR_CHR_UNKNOWN);
    // The size is set even for an unknown code, to the band of x-height.
    EXPECT_EQ(size, CHR_BAND_X_HEIGHT);
    EXPECT_EQ(ChrGetChrInfo(ChrConv2Index(CHR_EURO))->moduleMask, 0x7FFCu);
    EXPECT_EQ(ChrGetChrInfo(ChrConv2Index(U2I(u'Ω')))->moduleMask, 0xE74u);
    EXPECT_TRUE(ChrIsAvailable4Rm('A'_chr, 1));
    EXPECT_FALSE(ChrIsAvailable4Rm('A'_chr, 33));
}

TEST_F(CharacterTable, ComparesByBaseLetterThenAccent) {
    // The base letter decides before the accent: é comes after e but before f. The exact
    // comparison of ÉTÉ with été falls back on case, which the other one ignores.
    const struct {
        const WCHAR *first, *second;
        int exact, ignoringCase;
    } cases[] = {{u"abc", u"abd", -1, -1}, {u"é", u"f", -1, -1}, {u"e", u"é", -1, -1},
                 {u"ab", u"a", 1, 1},      {u"", u"a", -1, -1},  {u"ÉTÉ", u"été", -1, 0}};
    int order = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(ChrUCompString(c.first, c.second, &order), TAV_OK);
        EXPECT_EQ(std::clamp(order, -1, 1), c.exact);
        EXPECT_EQ(ChrUCompIString(c.first, c.second, &order), TAV_OK);
        EXPECT_EQ(std::clamp(order, -1, 1), c.ignoringCase);
    }
    EXPECT_EQ(ChrUCompString(u"一", u"a", &order), TAV_ERR_CHR_UNKNOWN);
    // For a character outside the table the order is the plain difference of the two Unicode
    // values.
    EXPECT_EQ(order, u'一' - u'a');
    // The exact comparison of bytes does not follow the table: é, here 0xE9, comes before a.
    Chr8CompString("\xE9", "a", &order);
    EXPECT_LT(order, 0);
    Chr8CompIString("\xC9T", "\xE9t", &order);
    EXPECT_EQ(order, 0);
    Chr8CompIString("a", "B", &order);
    EXPECT_EQ(order, -1);
    EXPECT_EQ(Chr8CompIString("a", "\x81", &order), TAV_ERR_CHR_UNKNOWN);
}

TEST_F(CharacterTable, TokenizerNeedsADelimiterAfterEachToken) {
    std::u16string text = u",,a,bc,d";
    EXPECT_EQ(std::u16string(ChrUstrtok(text.data(), u",")), u"a");
    // No delimiter is given, so no token can end. The call uses nothing up, and the next one still
    // finds bc. The final d has no delimiter behind it and is never returned.
    EXPECT_EQ(ChrUstrtok(nullptr, u""), nullptr);
    EXPECT_EQ(std::u16string(ChrUstrtok(nullptr, u",")), u"bc");
    EXPECT_EQ(ChrUstrtok(nullptr, u","), nullptr);
    EXPECT_EQ(ChrUstrtok(nullptr, u","), nullptr);
}

TEST_F(CharacterTable, ListsAClassWithinTheBuffer) {
    WCHAR list[12];
    std::ranges::fill(list, u'!');
    EXPECT_EQ(ChrGetFilteredGroup(CHR_CLASS_DIGIT, nullptr, 0, list), TAV_ERR_CHR_OUTPUT);
    EXPECT_EQ(list[0], u'!');
    // The size is in bytes: 21 hold ten units, which are nine digits and the terminator, and the
    // odd byte stays unused.
    EXPECT_EQ(ChrGetFilteredGroup(CHR_CLASS_DIGIT, "Unicode", 21, list), TAV_ERR_CHR_OUTPUT);
    EXPECT_EQ(std::u16string(list), u"012345678");
    EXPECT_EQ(list[10], u'!');
    // Here 22 bytes take the ten digits and the terminator, and the call reports
    // TAV_ERR_CHR_OUTPUT although the list is complete.
    EXPECT_EQ(ChrGetFilteredGroup(CHR_CLASS_DIGIT, nullptr, 22, list), TAV_ERR_CHR_OUTPUT);
    EXPECT_EQ(Text(list), u"0123456789");
    char bytes[12];
    EXPECT_EQ(ChrGetFilteredGroup(CHR_CLASS_DIGIT, "Macintosh", sizeof bytes, bytes), TAV_OK);
    EXPECT_STREQ(bytes, "0123456789");
}

}  // namespace
}  // namespace tav::test
