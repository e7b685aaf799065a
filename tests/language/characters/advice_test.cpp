/*
 * Checks the advice that the model gives: which languages fit a set of criteria, and which
 * language, code page or font suits the enabled languages or a given character. Each test starts
 * from the fixture's new model. Whatever EnableLanguages or ChrSetExport sets stays in that model
 * for the rest of the test, so the order of calls within a test matters. Most checks go through a
 * small lambda that gathers the output parameters into one comparable value.
 */
#include "character_fixture.h"

namespace tav::test {
namespace {

using Languages = CharacterModel;
using Advice = CharacterModel;

TEST_F(Languages, AreSelectedByAllCriteriaTogether) {
    // The flags start uninitialized, so equality with FlagsOf needs the call to write every entry,
    // the zeros included.
    const auto select = [](const WCHAR* letters, const WCHAR* money, int script, int regions, int identifier,
                           const char* name, const char* code) {
        LanguageFlags flags;
        ChrSelectLanguages(Codes(letters).c_str(), Codes(money).c_str(), script, regions, identifier, name, 0, code,
                           flags.data());
        return flags;
    };
    EXPECT_EQ(select(u"", u"", 0, LANG_REGION_ALL, 0x0407, nullptr, nullptr), FlagsOf({LANG_GERMAN}));
    EXPECT_EQ(select(u"", u"", 0, LANG_REGION_ALL, 0, "english", ""), FlagsOf({LANG_ENGLISH}));
    EXPECT_EQ(select(u"", u"", 0, LANG_REGION_ALL, 0, "", "ZUL"), FlagsOf({LANG_ZULU}));
    EXPECT_EQ(select(u"", u"DM", 0, LANG_REGION_ALL, 0, nullptr, nullptr), FlagsOf({LANG_GERMAN}));
    // Three criteria narrow one another here: the letters, the Cyrillic script and the Asian
    // region together leave two languages.
    EXPECT_EQ(select(u"Іі", u"", CHR_GROUP_CYRILLIC, LANG_REGION_ASIA, 0, nullptr, nullptr),
              FlagsOf({LANG_CHECHEN, LANG_KABARDIAN}));
    // No regions means no languages: the identifier that gave German above now selects nothing, so
    // a caller without a regional wish has to pass LANG_REGION_ALL.
    EXPECT_EQ(select(u"", u"", 0, 0, 0x0407, nullptr, nullptr), FlagsOf({}));

    LANGUAGEINFO info;
    ASSERT_EQ(ChrGetLanguageInfo(LANG_BRAZILIAN, &info), TAV_OK);
    EXPECT_EQ(Text(info.letters), u"ÁÂÀÃÇÉËÊÈÏÌÍÓÔÒÕÜÚªº¿¡áâàãçéëêèïìíóôòõüúªº¿¡");
    EXPECT_EQ(ChrGetLanguageInfo(-1, &info), TAV_ERR_CHR_ARGUMENT);
}

TEST_F(Languages, RewriteLookAlikesIntoTheirScript) {
    // Letters without a counterpart stay as they are, such as the Latin b and S in the Russian
    // row. The strict flag narrows the rewriting: the loose Greek row turns à into ά, the strict
    // one keeps à, and both turn ó into ό.
    const struct {
        int language;
        bool strict;
        const WCHAR *before, *after;
    } cases[] = {
        {LANG_RUSSIAN, false, u"PECTOPAH Ëb S", u"РЕСТОРАН Ёb S"},
        {LANG_GERMAN, false, u"РЕСТОРАН ΖΟ Ж", u"PECTOPAH ZO Ж"},
        {LANG_GREEK, false, u"KAI àó", u"ΚΑΙ άό"},
        {LANG_GREEK, true, u"KAI àó", u"ΚΑΙ àό"},
    };
    for (const auto& c : cases) {
        EnableLanguages({c.language});
        std::u16string codes = Codes(c.before);
        // The size is in bytes, two for each code, and does not count the terminator. The codes
        // are rewritten in place and keep their number.
        EXPECT_EQ(ChrModify2LanguageLoose(c.language, 2 * codes.size(), codes.data(), c.strict), TAV_OK);
        EXPECT_EQ(Text(codes), c.after);
    }
    WCHAR similar[16];
    EXPECT_EQ(ChrCollectSimilarAccents(LANG_FRENCH, U2I(u'é'), sizeof similar, similar), TAV_OK);
    // The letter asked for comes first and the bare e last. Text reads up to the zero, so the call
    // has to terminate the list.
    EXPECT_EQ(Text(similar), u"éèêëe");
}

TEST_F(Advice, NamesTheLanguageThatLacksLeast) {
    const auto recommend = [](std::initializer_list<int> enabled, int module) {
        EnableLanguages(enabled);
        tagLANGUAGES language = LANG_NONE;
        ChrRecommendLanguage(module, &language);
        return language;
    };
    EXPECT_EQ(recommend({LANG_ENGLISH}, 2), LANG_ENGLISH);
    // With both languages enabled German wins over English, as its letters include the English
    // ones.
    EXPECT_EQ(recommend({LANG_ENGLISH, LANG_GERMAN}, 2), LANG_GERMAN);
    EXPECT_EQ(recommend({LANG_FINNISH}, 2), LANG_FINNISH);  // Swedish comes first, with the same letters.
    // LANG_COUNT is the answer when no language can be recommended; an invalid language below gets
    // it too.
    EXPECT_EQ(recommend({LANG_RUSSIAN}, 1), LANG_COUNT);

    const LanguageFlags scores = FlagsOf({LANG_ENGLISH, LANG_SWEDISH, LANG_FINNISH});
    EXPECT_EQ(ChrRecommendLanguageKvx(LANG_GERMAN, scores.data()), LANG_SWEDISH);
    EXPECT_EQ(ChrRecommendLanguageKvx(-1, scores.data()), LANG_COUNT);
}

TEST_F(Advice, NamesThePageThatLacksLeastAndKeepsTheExportPage) {
    const auto recommend = [](int kind) {
        char name[CHR_PAGE_TEXT_SIZE] = "";
        BOOL currentIsBest = false;
        const tagTAVERR result = ChrRecommend8bitCodePage(kind, sizeof name, name, &currentIsBest);
        // The name is copied into a string because the buffer ends with the lambda.
        return std::tuple(result, std::string(name), currentIsBest);
    };
    EXPECT_EQ(recommend(CHR_KIND_ANY), std::tuple(TAV_OK, "Windows ANSI", true));
    EnableLanguages({LANG_POLISH});
    EXPECT_EQ(recommend(CHR_KIND_WINDOWS), std::tuple(TAV_OK, "Windows Eastern", false));
    EXPECT_EQ(recommend(CHR_KIND_DOS), std::tuple(TAV_OK, "Code Page 437", false));
    EXPECT_EQ(recommend(CHR_KIND_MULTILINGUAL), std::tuple(TAV_ERR_CHR_ARGUMENT, "", false));

    // Asking for advice must not change the export page: after the recommendation, é is still
    // exported with the prefix byte of the old WordPerfect page.
    ChrSetExport("WordPerfect Old");
    recommend(CHR_KIND_ANY);
    BYTE bytes[4];
    int length = 0;
    ChrConv2Export(U2I(u'é'), sizeof bytes, bytes, &length);
    EXPECT_EQ(bytes[0], CHR_VARIANT_WP_OLD);
}

TEST_F(Advice, FindsAByteOrASymbolFontForOneCharacter) {
    // The last two rows are replacements that still return TAV_OK: 0xE8 is č in the Windows page
    // for charset 238, standing in for ĉ, and ▪ becomes '^'.
    const std::tuple<WCHAR, int, BYTE> cases[] = {
        {u'é', 0, 0xE9}, {u'ő', 238, 0xF5}, {u'Ж', 204, 0xC6}, {u'ĉ', 238, 0xE8}, {u'▪', 0, '^'}};
    for (const auto& expected : cases) {
        auto [unicode, charset, byte] = std::tuple(std::get<0>(expected), -1, BYTE{0});
        EXPECT_EQ(ChrRecommendANSIForInternal(U2I(unicode), &charset, &byte), TAV_OK);
        EXPECT_EQ(std::tuple(unicode, charset, byte), expected);
    }
    const char* font = nullptr;
    EXPECT_EQ(ChrRecommendBulletFont(u'•', &font), 0xB7);
    EXPECT_STREQ(font, "Symbol");
    // The font still points to "Symbol" from the call before, so the null shows that a failed
    // search resets it.
    EXPECT_EQ(ChrRecommendSymbolFont(u'•', &font), 0);
    EXPECT_EQ(font, nullptr);
}

TEST_F(Advice, NamesInstalledFontsOnly) {
    const auto extend = [](const char* page, std::string family, int size = 40) {
        // The family is both input and output, so the string grows to 40 bytes before the call to
        // leave room for a suffix.
        family.resize(40);
        EXPECT_EQ(ChrRecommendFontExt(page, size, family.data()), TAV_OK);
        return std::string(family.c_str());
    };
    EXPECT_EQ(extend("Windows Eastern", "Liberation Sans"), "Liberation Sans CE");
    // "Liberation Sans CE" has 18 letters and needs 19 bytes with its zero. In 18 bytes the family
    // stays as it was, and the result is still TAV_OK.
    EXPECT_EQ(extend("Windows Eastern", "Liberation Sans", 18), "Liberation Sans");
    EXPECT_EQ(extend("Windows ANSI", "Liberation Sans"), "Liberation Sans");
    EXPECT_EQ(extend("Windows Eastern", "No Such Family"), "No Such Family");

    char fixed[32], serif[32], sans[32];
    EXPECT_EQ(ChrRecommendFont(1, "Windows Greek", 0, 0, 0, 0, 1, 0, 0, sizeof fixed, fixed), TAV_OK);
    EXPECT_EQ(ChrRecommendFont(1, "Windows Greek", 0, 0, 0, 0, 1, 1, 1, sizeof serif, serif), TAV_OK);
    EXPECT_EQ(ChrRecommendFont(1, "Windows Greek", 0, 0, 0, 0, 1, 0, 1, sizeof sans, sans), TAV_OK);
    // Four members are possible only if the three names differ from one another and none is empty.
    EXPECT_EQ((std::set<std::string>{fixed, serif, sans, ""}).size(), 4u);
    EXPECT_EQ(ChrRecommendFont(0, nullptr, 0, 0, 0, 0, 0, 0, 0, 2, sans), TAV_ERR_CHR_ARGUMENT);
    EXPECT_EQ(ChrRecommendFontExt("Code Page 437", sizeof sans, sans), TAV_ERR_CHR_ARGUMENT);
}

}  // namespace
}  // namespace tav::test
