/*
 * These tests drive the character, word-list and spelling experts with small made-up pages and
 * compare exact results. The spelling tests mostly reach one shared speller through the holder, so
 * its check handle and loaded word lists are state that outlives a single call. A test therefore
 * has to set the handle, write its files and add its words before the lookups that depend on them.
 * Two of the tests work in a temporary home and return early, with nothing checked, when that home
 * can't be entered.
 */
#include <fstream>
#include <tav/vote_helpers.hpp>

#include "support/temp_home.h"
#include "voting/experts_fixture.h"

using namespace std::string_literals;

namespace tav::test {
namespace {

using Words = std::vector<std::u16string>;

CSpellExp& Speller() { return CVExpertsHolder::GetExperts().spell; }

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// reader may open it at once. Text is written by its length, so a NUL inside it reaches the file.
void WriteHomeFile(const char* name, const std::string& text) {
    RemoveFromHome(name);
    std::ofstream(HomePath(name)) << text;
}

// The language found is dropped, since callers need only yes or no. The temporary from Codes lives
// until the call returns, which is long enough for the pointer taken from it.
bool IsOwnWord(const std::u16string& text) {
    tagLANGUAGES found;
    return Speller().CheckInOurDict(&found, Codes(text).data(), text.size());
}

VoteCurtGrade GradeOf(const std::u16string& text) {
    tagLANGUAGES found;
    return Speller().mayGoodCurtWord(&found, Codes(text).data(), text.size());
}

TEST(ChrExpert, CountsEachCodeOnceAndKnowsAccents) {
    const ExpertsPage page;
    CVChrExpert expert;
    const wc expected = {.letters = 4,
                         .digits = 2,
                         .ones = 1,
                         .rejects = 1,
                         .periods = 1,
                         .commas = 1,
                         .brackets = 3,
                         .hyphens = 1,
                         .underscores = 1,
                         .currencies = 2,
                         .euros = 1,
                         .cyrillics = 1,
                         .greeks = 1,
                         .slashes = 1,
                         .percents = 1,
                         .capitals = 2,
                         .bullets = 1,
                         .romanCapitals = 1};
    // One character can raise several counts: X is a letter, a capital and a Roman capital, and
    // the digit 1 is also one of the ones. The euro sign counts apart from the two currencies $
    // and £.
    EXPECT_EQ(expert.MapWord(Codes(u"Xx\u0416\u03B112\uFFFD.,(]{-_$£€/%•:;=")), expected);
    EXPECT_EQ(CVChrExpert::toUpper('i'_chr), 'I'_chr);
    EXPECT_EQ(CVChrExpert::toLower(0x1234), 0x1234);

    const std::u16string word = Codes(u"für");
    EXPECT_TRUE(expert.containAccentedLetter(word.data(), 3, LANG_GERMAN));
    // A length of 1 covers only the f, so the ü behind it must not be seen.
    EXPECT_FALSE(expert.containAccentedLetter(word.data(), 1, LANG_GERMAN));
    EXPECT_FALSE(expert.containAccentedLetter(word.data(), 3, LANG_ENGLISH));
    EXPECT_FALSE(expert.containAccentedLetter(word.data(), 3, LANG_NONE));
    EXPECT_THROW(CVExpertsHolder::GetExperts().characters.Accents().getTable(LANG_NONE), tagTAVERR);
}

TEST(VoteHelpers, MeanHeightLeavesOutTheExtremesOfManyObjects) {
    // Five heights are averaged whole: 80 / 5 = 16. With six, the lowest and highest values drop
    // out: 10 and 90 go, leaving 80 / 4 = 20. In the last case all five 10s equal the lowest and
    // 90 is the highest, so nothing is left and the mean is 0.
    const std::pair<std::vector<WORD>, UINT> cases[] = {
        {{}, 0}, {{10, 10, 10, 10, 40}, 16}, {{10, 20, 20, 20, 20, 90}, 20}, {{10, 10, 10, 10, 10, 90}, 0}};
    for (const auto& [heights, mean] : cases) {
        std::vector<CVoteObj> objects;
        for (WORD height : heights) objects.emplace_back().height = height;
        UINT lowest, highest;
        EXPECT_EQ(averageHeighinLine(lowest, highest, objects.data(), objects.size()), mean);
    }
}

TEST(WordLists, ShippedListsGradeShortWordsAndHoldFormulae) {
    const ExpertsPage page;
    EXPECT_EQ(GradeOf(u"the"), VOTE_CURT_UNKNOWN) << "without a check handle";
    EXPECT_FALSE(IsOwnWord(u"H2O"));
    EXPECT_TRUE(IsOwnWord(u"U.S.") && IsOwnWord(u"U.S.A."));
    EXPECT_FALSE(IsOwnWord(u"U.s.") || IsOwnWord(u"U.S.A"));

    // The handle must not be set any earlier, because the checks above show what works without it:
    // U.S. is accepted, while H2O is not.
    Speller().check = page.check;
    EXPECT_TRUE(IsOwnWord(u"(~H2O_),"));
    // Surrounding marks such as brackets and commas are ignored, but a percent sign is not. H20
    // ends in a zero instead of the letter O, and the dots alone leave no word.
    EXPECT_FALSE(IsOwnWord(u"H2O%") || IsOwnWord(u"H20") || IsOwnWord(u"..."));
    for (auto word : {u"the", u"The,", u"of", u"same"}) EXPECT_EQ(GradeOf(word), VOTE_CURT_COMMON);
    for (auto word : {u"go", u"know"}) EXPECT_EQ(GradeOf(word), VOTE_CURT_LISTED);
    for (auto word : {u"tbe", u"a.", u"(the"}) EXPECT_EQ(GradeOf(word), VOTE_CURT_UNKNOWN);
}

TEST(WordLists, FilesGiveFormsAndRanks) {
    if (!EnterTempHome()) return;
    // A line of 127 characters is whole; a longer one is passed over, and its rest is no line of its own. A line that
    // holds a NUL is no text, and is passed over too.
    WriteHomeFile("OurDict.dat", "// note\r\n\r\n3 colour\r\n3 ze\0ro\r\n12 New York\n25 analyse\n16 x\n24 y\n1"s +
                                     std::string(122, ' ') + "abcd\r\n1" + std::string(127, ' ') + "efgh\ncaf\xE9");
    // The repeats of "of" only use up ranks, so that "in" lands on 55 and "at" on 56, on either
    // side of the limit for a common word. Rank alone doesn't decide: "the" comes after "at" and
    // is still common.
    std::string shortWords = "// no rank\n\nof\n" + std::string(125, 'x') + "\n" + std::string(300, 'x') + "\n";
    for (int rank = 3; rank < 55; ++rank) shortWords += "of\n";
    WriteHomeFile("CurtWord.dat", shortWords + "in\nat\nthe\nthree\n");
    const ExpertsPage page;

    CVOurDictArray list;
    ASSERT_TRUE(list.BuildOurDict(HomePath("OurDict.dat").c_str()));
    // The number before a word selects its forms: 12 gives York, York's and Yorks, and 24 turns y
    // into y, s and ys. An empty stem is not stored as a form. The size check below makes this
    // list complete, so a surplus form fails as well as a missing one.
    const Words forms = {u"colour", u"COLOUR",  u"York",    u"York's",   u"Yorks",    u"analyse", u"ANALYSE", u"analys",
                         u"ANALYS", u"analyss", u"ANALYSS", u"analyses", u"ANALYSES", u"x",       u"y",
                         u"s",      u"ys",      u"abcd",    u"ABCD",     u"café"};
    EXPECT_EQ(list.GetSize(), forms.size());
    for (const std::u16string& form : forms) EXPECT_TRUE(list.Lookup(Codes(form))) << Plain(Codes(form));

    Speller().check = page.check;
    for (auto word : {u"of", u"in", u"the"}) EXPECT_EQ(GradeOf(word), VOTE_CURT_COMMON);
    for (auto word : {u"at", u"three"}) EXPECT_EQ(GradeOf(word), VOTE_CURT_LISTED);

    // FreeExperts keeps the words already loaded, so colour is still found with its file gone.
    // FreeExpertsAll drops them, and the next lookup has to go back to the disk. The check handle
    // is set again after it.
    RemoveFromHome("OurDict.dat");
    FreeExperts();
    EXPECT_TRUE(IsOwnWord(u"colour"));
    FreeExpertsAll();
    Speller().check = page.check;
    EXPECT_FALSE(IsOwnWord(u"colour"));
    EXPECT_EQ(GradeOf(u"of"), VOTE_CURT_UNKNOWN) << "the second file is not read without the first";

    WriteHomeFile("OurDict.dat", "3 colour\n");
    RemoveFromHome("CurtWord.dat");
    FreeExpertsAll();
    Speller().check = page.check;
    EXPECT_EQ(GradeOf(u"of"), VOTE_CURT_UNKNOWN);
    WriteHomeFile("CurtWord.dat", "of\n");
    EXPECT_TRUE(Speller().loadOurDictionary()) << "only the short words are missing";
    EXPECT_EQ(GradeOf(u"of"), VOTE_CURT_COMMON);
    EXPECT_TRUE(IsOwnWord(u"colour"));
    // Drops the lists read from the temporary home, so that later tests don't look words up in
    // them.
    FreeExpertsAll();
}

TEST(SpellExpert, ChecksWordsAndCompounds) {
    ExpertsPage page;
    // Words are known exactly as spelled here: "etc" without its period is refused, and "e-mail"
    // counts as one word, hyphen included.
    page.Know({u"word", u"etc.", u"example.", u"international", u"e-mail", u"well", u"known"});
    const struct {
        const char* text;
        bool word, compound;
    } cases[] = {
        {"(word),", true, true},
        {"wrod", false, false},
        {"---", false, false},
        {"etc.", true, true},
        {"etc", false, false},
        {"example.", false, true},
        {"\"inter-\nnational\"", true, true},
        {"inter-national", false, false},
        {"word(s)", false, true},
        {"word(s.)", false, false},
        {"well/e-mail", false, true},
        {"1-2", false, true},
        {"\"[well=known]!", false, true},
        {"foo-word", false, false},
        {"well-inter-\nnational", false, true},
        {"(well)known", false, true},
    };
    // A hyphen joins two halves only at a line end, so "inter-national" on one line fails both
    // checks. In "well-inter-\nnational" the first hyphen separates two parts and the second is
    // removed, which leaves well and international, both known.
    for (const auto& [text, word, compound] : cases) {
        const CVoteRes result = page.Result(GridLetters(text));
        CVSpellExpert expert(result);
        EXPECT_EQ(expert.CheckWord(&result, 0, nullptr, result.GetObjNum()), word) << text;
        EXPECT_EQ(expert.CheckHyphenWord(&result, 0, nullptr, result.GetObjNum()), compound) << text;
    }

    CVoteRes stray = page.Word(u"word");
    // Only the first letter moves to zone 1, and the check then throws instead of answering false.
    stray[0].zone = 1;
    EXPECT_THROW(CVSpellExpert(stray).CheckWord(&stray, 0, nullptr, 4), voteerr);
}

TEST(SpellExpert, ZoneLanguagesChooseTheDictionaries) {
    if (!EnterTempHome()) return;
    RemoveFromHome("QvDsDawg.dll");
    InstallDouble("QVDSFAKE.DLL", "QvDsDawg.dll");
    ExpertsPage page;
    page.Know({u"mine"});
    for (int language : {LANG_ENGLISH, LANG_GERMAN}) ASSERT_EQ(ChkAddLangDicts(page.check, language), TAV_OK);
    // A page word needs enough weight to be found: "all" has 3 at once and "twice" gets 1 + 2,
    // while "once" stays at 2 and is refused later. The comma after "all" is not part of the
    // stored word.
    const std::pair<std::u16string, UINT> pageWords[] = {{u"all,", 3}, {u"once", 2}, {u"twice", 1}, {u"twice", 2}};
    for (const auto& [word, grade] : pageWords) Speller().add2AdaptiveDict(word.size(), Codes(word).data(), grade);
    // An empty result means the word was refused. LANG_NONE is a real answer, given for words
    // learned from the page, so the two must be kept apart.
    const auto foundIn = [&](const std::u16string& text) -> std::optional<int> {
        const CVoteRes result = page.Word(text);
        CVSpellExpert expert(result);
        if (!expert.CheckWord(&result, 0, nullptr, text.size())) return std::nullopt;
        return expert.language;
    };

    EXPECT_EQ(foundIn(u"house"), LANG_ENGLISH);
    EXPECT_EQ(foundIn(u"Bär"), LANG_GERMAN);
    EXPECT_FALSE(foundIn(u"all") || foundIn(u"H2O"));

    // With German as the only zone language, English "house" is no longer found, yet H2O from the
    // own list still is, and it reports English.
    page.image->SetZoneLang(0, LANG_GERMAN, LANG_NONE);
    EXPECT_EQ(foundIn(u"Bär"), LANG_GERMAN);
    EXPECT_EQ(foundIn(u"H2O"), LANG_ENGLISH);
    EXPECT_EQ(foundIn(u"mine"), LANG_INDEPENDENT);
    EXPECT_EQ(foundIn(u"all"), LANG_NONE);
    EXPECT_EQ(foundIn(u"twice"), LANG_NONE);
    EXPECT_FALSE(foundIn(u"house") || foundIn(u"once"));
    page.image->SetZoneLang(0, LANG_GERMAN, LANG_ENGLISH);
    EXPECT_EQ(foundIn(u"house"), LANG_ENGLISH);
}

TEST(SpellExpert, CountsGoodWords) {
    ExpertsPage page;
    page.Know({u"The", u"1999", u"cat", u"dog"});
    const CVoteRes result = page.Result(GridLetters("The 1999 cat-dog xq"));
    CVSpellExpert::CVChrStat statistics;
    statistics.DoChrStat(result, 1, result.GetObjNum() - 1);
    // The first two numbers can be checked by hand: 3 + 4 + 7 + 2 = 16 characters without the
    // spaces, and 3 + 6 + 2 = 11 letters.
    EXPECT_EQ(statistics, (CVSpellExpert::CVChrStat{16, 11, 4, 4, 1, 2, 2, 1, 1, 1}));
}

TEST(SpellExpert, FindsTheAccentsOfAnotherLanguage) {
    ExpertsPage page;
    page.Know({u"élan", u"côté", u"côte"});
    const CVoteRes plain = page.Word(u"elan", LANG_FRENCH);
    const CVoteRes accented = page.Word(u"élan", LANG_FRENCH);
    CVSpellExpert expert(plain);
    // The comparison runs one way, from the plain reading to the accented one. Swapping the two
    // fails, and so do unequal lengths.
    EXPECT_TRUE(expert.possibleSameWord(&plain, 0, 4, &accented, 0, 4));
    EXPECT_FALSE(expert.possibleSameWord(&accented, 0, 4, &plain, 0, 4));
    EXPECT_FALSE(expert.possibleSameWord(&plain, 0, 3, &accented, 0, 4));

    CVoteString found;
    const std::u16string foreign = Codes(u"cõté");
    // Only õ has to change to reach a known word; é stays, so côté is the single result although
    // côte is known too.
    EXPECT_EQ(expert.searchCorrectAccentedWord(found, &plain, 0, false, foreign.data(), 4, LANG_PORTUGUESE, 0), 1u);
    EXPECT_EQ(found.View(), Codes(u"côté"));

    CVoteRes own = page.Word(u"côtě", LANG_CZECH);
    const CVoteRes partner = page.Word(u"coté", LANG_FRENCH);
    CVSynchManager alignments;
    // Neither reading is a known word. Own ô with the partner's é gives côté, and ě reduced to e
    // gives côte. Both are stored end to end, replacing what found held before, and the return
    // value counts words, not letters.
    EXPECT_EQ(expert.searchCorrectAccentedWord(found, true, alignments.getSynch(&partner, &own), &own, 0, 4), 2u);
    EXPECT_EQ(found.View(), Codes(u"côtécôte")) << "the partner's letter comes first";
}

}  // namespace
}  // namespace tav::test
