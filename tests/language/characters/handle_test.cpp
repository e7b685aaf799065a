/*
 * Tests which characters a handle enables, how zone sets and modules narrow them, and how text
 * passes to and from the export pages. The first test applies a random Configuration to a handle
 * and compares a clone of it with the rule that Configuration states for itself; the others use
 * fixed settings and exact results. Many calls take no handle and share one current setting, so
 * within a test each statement builds on the pages and sets chosen before it.
 */
#include <random>

#include "character_fixture.h"

namespace tav::test {
namespace {

using Handles = CharacterModel;

bool Holds(std::u16string_view codes, WCHAR code) { return codes.find(code) != codes.npos; }

/// A random configuration, and the rule for what it enables.
struct Configuration {
    // The classes are drawn from 0 to 63, the range the setter takes: RefuseBadSettings shows that
    // 64 is refused.
    explicit Configuration(std::mt19937& random) : classes(random() % 64) {
        // Up to three draws, which may hit the same language twice. With none drawn, a character
        // can be enabled through the plus list alone.
        for (int count = random() % 4; count > 0; --count) languages[random() % LANG_COUNT] = 1;
        for (int index = 0; index < CHR_COUNT; ++index) {
            if (random() % 8 != 0) section += ChrConvFromIndex(index);
            if (random() % 8 == 0) plus += ChrConvFromIndex(index);
            if (random() % 8 == 0) languagesPlus += ChrConvFromIndex(index);
        }
    }

    void ApplyTo(HCHR* handle) const {
        HChrSetLanguages(handle, languages.data());
        HChrSetEnachrs(handle, classes);
        HChrSetSectionEnabled(handle, section.c_str());
        HChrSetEnabledplus(handle, plus.c_str());
        HChrSetLanguagesplus(handle, languagesPlus.c_str());
    }

    bool Enables(const CHRTABLE& character) const {
        bool inText = false;
        for (int language = 0; language < LANG_COUNT; ++language) {
            LANGUAGEINFO info;
            // A language without information adds nothing, not even the common and Latin groups,
            // so it counts as if it were not set.
            if (!languages[language] || ChrGetLanguageInfo(language, &info) != TAV_OK) continue;
            inText |= (character.group & (CHR_GROUP_COMMON | CHR_GROUP_LATIN | info.script)) ||
                      Holds(info.letters, character.code) || Holds(languagesPlus, character.code);
        }
        // The plus list needs neither a language nor a matching class, but it works only while
        // CHR_CLASS_PLUS is among the classes.
        const bool isPlus = (classes & CHR_CLASS_PLUS) && Holds(plus, character.code);
        // The section limits both ways in. With CHR_CLASS_PLUS as the sole class and no language,
        // a character in plus and section is enabled, and one in plus but not in section is not.
        return Holds(section, character.code) && (isPlus || (inText && (character.classBits & classes)));
    }

    int classes;
    LanguageFlags languages{};
    std::u16string section, plus, languagesPlus;
};

TEST_F(Handles, EnableWhatTheRuleSaysAndClonesKeepIt) {
    std::mt19937 random(1);
    const Handle source(HChrCreate());
    for (int round = 0; round < 100; ++round) {
        const Configuration configuration(random);
        configuration.ApplyTo(source.get());
        const Handle clone(HChrClone(source.get()));
        // The source gets other settings after the clone is taken. A clone that shared its lists
        // with the source would now follow the new ones and fail below.
        Configuration(random).ApplyTo(source.get());

        WORD expected = 0, count = 0;
        for (int index = 0; index < CHR_COUNT; ++index) {
            const bool enabled = configuration.Enables(*ChrGetChrInfo(index));
            ASSERT_EQ(HChrIsEnabled(clone.get(), ChrConvFromIndex(index)), enabled) << round << ' ' << index;
            expected += enabled;
        }
        HChrGetNumberOfEnabled(clone.get(), &count);
        EXPECT_EQ(count, expected);
    }
}

TEST_F(Handles, RefuseBadSettings) {
    // Four known letters, out of order, and a code that the table does not have.
    const std::u16string partlyUnknown = Codes(u"dcba") + u'\x1234';
    EXPECT_EQ(ChrSetSectionEnabled(partlyUnknown.c_str()), TAV_ERR_CHR_ARGUMENT);
    // The refused section has not replaced the old one: z is not among its letters and is still
    // enabled.
    EXPECT_TRUE(ChrIsEnabled('z'_chr));
    EXPECT_EQ(ChrSetEnabledplus(partlyUnknown.c_str()), TAV_ERR_CHR_ARGUMENT);
    // Eight bytes, room for three letters and the terminator. The plus list took its known letters
    // in spite of the error and gives them back in table order, so abc fits, and d is left out
    // although the call returns TAV_OK.
    WCHAR list[4] = u"!";
    EXPECT_EQ(ChrGetEnabledplus(1, list), TAV_ERR_CHR_OUTPUT);
    EXPECT_EQ(list[0], u'!');
    EXPECT_EQ(ChrGetEnabledplus(sizeof list, list), TAV_OK);
    EXPECT_EQ(Text(list), u"abc");

    EXPECT_EQ(ChrSetEnachrs(64), TAV_ERR_CHR_ARGUMENT);
    // 3 would be two sets at once. The next test uses 1 and 4, each a single bit.
    EXPECT_EQ(ChrSetZoneCharset(3), TAV_ERR_CHR_ARGUMENT);
    const Handle handle(HChrCreate());
    EXPECT_EQ(HChrSetExportI(handle.get(), -1), TAV_ERR_CHR_ARGUMENT);
    EXPECT_EQ(HChrGetInfo(handle.get(), 0, nullptr, 0, nullptr, nullptr), TAV_ERR_CHR_ARGUMENT);
    EXPECT_EQ(ChrModify2Language(LANG_COUNT, sizeof list, list), TAV_ERR_CHR_ARGUMENT);
}

TEST_F(Handles, RememberZoneCharsetsAndModules) {
    ChrSetZoneCharset(1);
    ChrSetZoneCharset(4);
    ChrSetEnachrs(CHR_CLASS_DIGIT);
    // Recording set 4 again replaces its first record, made while letters were enabled. So the
    // letter is left in set 1 alone, and the digit is in both: 1 + 4 = 5.
    ChrSetZoneCharset(4);
    uint32_t digit = 0, letter = 0;
    ChrIsChrenabledInSet('7'_chr, &digit);
    ChrIsChrenabledInSet('a'_chr, &letter);
    EXPECT_EQ(std::pair(digit, letter), std::pair(5u, 1u));

    // Both languages are enabled at once, so the differences below come from the module number:
    // module 1 has ß but not ł.
    EnableLanguages({LANG_GERMAN, LANG_POLISH});
    EXPECT_TRUE(ChrIsEnabled4Rm(U2I(u'ß'), 1) && ChrIsEnabled4Rm(U2I(u'ł'), 2));
    EXPECT_FALSE(ChrIsEnabled4Rm(U2I(u'ł'), 1) || ChrIsEnabled4Rm(CHR_EURO, 1));
}

TEST_F(Handles, ExportTextRoundTripsInEveryForm) {
    // Each form gives the bytes expected for the first two characters, A and é. The rest of the
    // text is covered by the way back.
    const std::pair<const char*, std::vector<BYTE>> forms[] = {
        {"Windows ANSI", {'A', 0xE9}},
        {"Unicode", {'A', 0, 0xE9, 0}},
        {"WordPerfect", {'A', 240, 0x29, 0x01, 240}},
        {"WordPerfect Old", {'A', 192, 0x29, 0x01, 192}},
        {"WordPerfect No", {'A', 0, 0x29, 0x01}},
    };
    // In WordPerfect the bullet has the low byte 0, and the middle dot the low byte 1.
    const std::u16string text = u"Aé • ·z";
    for (const auto& [page, start] : forms) {
        ASSERT_EQ(ChrSetExport(page), TAV_OK);
        std::vector<BYTE> bytes(40);
        int size = 40;
        EXPECT_EQ(ChrConvExportFromUnicodeString(text.c_str(), &size, bytes.data()), TAV_OK);
        EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + start.size()), start) << page;
        // Exactly enough: seven characters and the terminator.
        WCHAR back[8];
        EXPECT_EQ(ChrConvExport2UnicodeString(bytes.data(), sizeof back, back), TAV_OK);
        EXPECT_EQ(back, text) << page;

        EXPECT_EQ(ChrConvExport2UnicodeString(bytes.data(), 6, back), TAV_ERR_CHR_OUTPUT);
        // The first export has changed size from 40, and the value it left is too little room to
        // export the same text again.
        EXPECT_EQ(ChrConvExportFromUnicodeString(text.c_str(), &size, bytes.data()), TAV_ERR_CHR_OUTPUT);
    }
}

TEST_F(Handles, ExportRejectedAndMissingCharacters) {
    const auto exported = [](WCHAR code, int size) {
        // The fill values show what a call leaves alone: with no room the character stays as it
        // was, while the length is set to 0.
        WCHAR output = u'!';
        int length = -1;
        const tagTAVERR result = ChrConv2Export(code, size, &output, &length);
        return std::tuple(result, output, length);
    };
    EXPECT_EQ(exported('a'_chr, 0), std::tuple(TAV_ERR_CHR_OUTPUT, u'!', 0));
    EXPECT_EQ(exported(CHR_REJECTED, 2), std::tuple(TAV_OK, u'~', 1));
    EXPECT_EQ(exported(0x1234, 2), std::tuple(TAV_ERR_CHR_UNKNOWN, u'^', 0));

    ChrSetMissing('?'_chr);
    EXPECT_EQ(exported(U2I(u'Ж'), 2), std::tuple(TAV_ERR_CHR_SUBSTITUTED, u'?', 1));
    WCHAR actual = 0;
    // The current page lacks Ж, so a caret stands in for it. The wish is kept, though, and takes
    // effect once the Unicode page is chosen.
    ChrSetRejected(U2I(u'Ж'));
    ChrGetActRejected(&actual);
    EXPECT_EQ(actual, u'^');
    ChrSetExport("Unicode");
    ChrGetActRejected(&actual);
    EXPECT_EQ(actual, u'Ж');
    EXPECT_EQ(exported(CHR_REJECTED, 2), std::tuple(TAV_OK, u'\uFFFD', 2));
    WCHAR text[3] = {};
    // Six bytes hold the two characters and a terminator of two bytes, with nothing to spare.
    int size = sizeof text;
    EXPECT_EQ(ChrConvExportFromUnicodeString(u"a\uFFFD", &size, text), TAV_OK);
    EXPECT_EQ(std::u16string(text), u"a\uFFFD");
    // The form of the page decides how many bytes the rejected character takes.
    ChrSetExport("WordPerfect No");
    ChrGetActRejected(&actual);
    EXPECT_EQ(actual, 0x0A0E);

    const Handle other(HChrCreate());
    HChrSetExportI(other.get(), CHR_PAGE_437);
    EXPECT_EQ(I2U(0x1234), u'^');
}

TEST_F(Handles, TellWhatTheExportPageLacks) {
    EnableLanguages({LANG_GERMAN});
    ChrSetExport("windows greek");
    // Sixteen bytes are too few for the seventeen characters that the larger buffer receives.
    WCHAR list[8];
    EXPECT_EQ(ChrCheckSetFiltered(CHR_CLASS_ALPHA, sizeof list, list), TAV_ERR_CHR_OUTPUT);
    WCHAR all[32];
    EXPECT_EQ(ChrCheckSetFiltered(CHR_CLASS_ALPHA, sizeof all, all), TAV_OK);
    // The ligatures count as basic Latin letters.
    EXPECT_EQ(Text(all), u"ÄĲ\uF6BFÖÜäﬀﬁﬂﬅĳ\uF6C0ößüﬄﬃ");

    ChrSetExport("Code Page 437");
    char text[] = "a\x82\x83z";  // The page has É but no Â.
    // The call reports the letter it could not raise and still goes on: the z behind it becomes Z.
    EXPECT_EQ(Chr8Conv2Upper(text), TAV_ERR_CHR_SUBSTITUTED);
    EXPECT_STREQ(text, "A\x90\x83Z");
}

}  // namespace
}  // namespace tav::test
