// Spelling on the shipped engine and its English word graph.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tav/dmd.h>
#include <tav/recognition_spelling.h>
#include <tav/spell_settings.h>
#include <tav/userdict.h>
#include <tav/wordcheck.h>
#include <tav/zones.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <tav/dawg.hpp>
#include <tav/letter.hpp>

#include "language/characters/character_fixture.h"
#include "support/build_folders.h"
#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using testing::ElementsAre;
using Verdict = tagCHECKWORDRETURNCODE;

// A blank page with one zone, index 0, and an English spelling handle. Two roads are tested on it:
// IsGood asks the check that has no handle, while IsGoodInternally and InZone go through spell_.
// The handle remembers the last word checked, and Suggestions depends on that.
class Spelling : public testing::Test {
protected:
    void SetUp() override {
        page_ = BlankImage({2000, 200});
        AppendZone(*page_, {0, 0, 2000, 200});
        ASSERT_EQ(OcrSetUpSpell(page_->Handle(), nullptr), TAV_OK);
        ASSERT_EQ(SpellSetLang(LANG_ENGLISH), TAV_OK);
        ASSERT_EQ(SpellLangInit(LANG_ENGLISH, &spell_), TAV_OK);
    }

    static bool IsGood(const std::u16string& word) {
        BOOL good = -1;
        EXPECT_EQ(OcrSpCheckWord(word.c_str(), &good), TAV_OK);
        return good;
    }

    // The handle takes internal codes with a length and no terminator. The length is that of the
    // Unicode text, as Codes gives one code for each character.
    bool IsGoodInternally(const std::u16string& word) const {
        BOOL good = -1;
        EXPECT_EQ(SpellInternalWord(spell_, Codes(word).data(), word.size(), &good), TAV_OK);
        return good;
    }

    Verdict InZone(const std::u16string& word) const {
        Verdict verdict;
        EXPECT_EQ(SpellZoneWord(spell_, page_->Handle(), 0, Codes(word).data(), word.size(), &verdict), TAV_OK);
        return verdict;
    }

    // Lists the suggestions for the word last given to IsGoodInternally. A length of 0 ends the
    // list, and the codes are read by their length.
    std::vector<std::u16string> Suggestions() const {
        std::vector<std::u16string> words;
        WCHAR codes[100];
        int16_t length;
        for (SpellSuggInternalFirst(spell_, codes, &length); length > 0;
             SpellSuggInternalNext(spell_, codes, &length)) {
            words.push_back(Text({codes, codes + length}));
        }
        return words;
    }

    /// Letters 10 pixels apart. A blank ends a word, and a line feed a line within one.
    std::span<tagLETTER> Typeset(std::u16string_view text) {
        std::vector<tagLETTER> letters;
        // The added blank marks the last letter as the end of a word. Blanks and line feeds become
        // flags on the letter before them, so a text has to begin with a letter.
        for (const WCHAR character : std::u16string(text) + u' ') {
            if (character == u' ' || character == u'\n') {
                letters.back().layout |= character == u' ' ? TAV_LETTER_WORD_END : TAV_LETTER_LINE_END;
                continue;
            }
            tagLETTER& letter = letters.emplace_back();
            // Letter 6 starts at 60 and is 8 wide. The test of merged letters relies on these
            // numbers.
            const int left = 10 * static_cast<int>(letters.size() - 1);
            SetBox(letter, {left, 10, left + 8, 30});
            letter.code = U2I(character);
        }
        AttachLetters(*page_, letters);
        return page_->Letters();
    }

    /// With a star after each rejected word.
    std::u16string Spelt() const {
        // The check works on the letters of the page, so the text collected below already has the
        // corrections.
        EXPECT_EQ(SpellAll(page_->Handle()), TAV_OK);
        std::u16string text;
        for (const tagLETTER& letter : page_->Letters()) {
            text += I2U(letter.code);
            if (EndsWord(letter)) text += InSuspectWord(letter) ? u"* " : u" ";
        }
        return text;
    }

    // Declared first, so the library starts before the page exists and is still there when the
    // page is destroyed.
    const StartedLibrary library_;
    const TempFolder folder_;
    ImagePtr page_;
    HSPELL spell_ = SPELL_NO_HANDLE;
};

TEST_F(Spelling, TheEngineTakesWordsAsTheyStandOnAPage) {
    // Punctuation around a word does not count against it, and neither does a soft hyphen within
    // it. Capitals throughout are accepted, also for a name with a capital inside.
    for (const auto* word : {u"house", u"House,", u"(THE", u"McDonald’s", u"MCDONALD", u"well-known", u"1,234.56",
                             u"21st", u"e.g.", u"éclair", u"exam\u00ADple", u"—"}) {
        EXPECT_TRUE(IsGood(word)) << testing::PrintToString(word);
    }
    // Case matters where it cannot be explained: a name without its capital is refused, and so is
    // a small letter before capitals. A full stop without a blank does not separate two words.
    for (const auto* word : {u"hOUSE", u"london", u"hou5e", u"well-knwon", u"ho?se", u"house~", u"21xy", u"end.The"}) {
        EXPECT_FALSE(IsGood(word)) << testing::PrintToString(word);
    }
}

TEST_F(Spelling, EveryListedWordIsGoodAndNoMutatedOne) {
    std::ifstream list("/usr/share/dict/american-english");
    int words = 0, good = 0, goodMutations = 0;
    for (std::string word; std::getline(list, word);) {
        // Bytes above 127 are negative where char is signed. Such words are skipped, because
        // copying byte by byte into 16-bit units is right for ASCII alone.
        if (std::ranges::any_of(word, [](char byte) { return byte < 0; })) continue;
        std::u16string wide(word.begin(), word.end());
        ++words;
        good += IsGood(wide);
        // insert changes wide itself, so the unchanged word has to be checked first. For house the
        // result is hoqxzuse.
        goodMutations += IsGood(wide.insert(wide.size() / 2, u"qxz"));
    }
    // If the list could not be opened, the loop would not run and the two checks below would pass
    // with nothing tested.
    EXPECT_GT(words, 100'000);
    EXPECT_EQ(good, words);
    EXPECT_EQ(goodMutations, 0);
}

TEST_F(Spelling, SuggestionsAreRankedAndKeepPunctuationAndCase) {
    // The word is looked up without its brackets, comma and capital, and each suggestion gets them
    // back.
    EXPECT_FALSE(IsGoodInternally(u"(Recieve),"));
    EXPECT_THAT(Suggestions(), ElementsAre(u"(Relieve),", u"(Receive),"));
    EXPECT_TRUE(IsGoodInternally(u"example"));
    EXPECT_THAT(Suggestions(), ElementsAre(u"example", testing::_, testing::_));
    // The first suggestion for a good word is the word itself, and it comes only once. Of two words one edit away,
    // that with more letters in place comes first.
    EXPECT_TRUE(IsGoodInternally(u"cot"));
    const std::vector<std::u16string> forCot = Suggestions();
    ASSERT_FALSE(forCot.empty());
    EXPECT_EQ(forCot.front(), u"cot");
    EXPECT_EQ(std::ranges::count(forCot, u"cot"), 1);
    // The position in the list, or its size if the word is absent. As coat is known to be present,
    // a smaller place for cat proves that cat is there too.
    const auto place = [&](const char16_t* word) { return std::ranges::find(forCot, word) - forCot.begin(); };
    ASSERT_LT(place(u"coat"), std::ssize(forCot));
    EXPECT_LT(place(u"cat"), place(u"coat"));
    EXPECT_FALSE(IsGoodInternally(u"aaaaaa"));
    EXPECT_THAT(Suggestions(), ElementsAre());

    // A word that the personal list has settled must not get the suggestions of the one before.
    SpellAddWordToPD(spell_, Codes(u"wierd").data(), 5);
    EXPECT_TRUE(IsGoodInternally(u"wierd"));
    EXPECT_THAT(Suggestions(), testing::Contains(u"weird"));
}

TEST_F(Spelling, AGraphWithCyclesEndsEverySearch) {
    // Each node leads to node 1, so a walk over A and a never runs out of graph. The search must
    // end by a limit of its own.
    const DAWG_NODE graph[] = {{0, 1, true, false}, {u'A', 1, false, false}, {u'a', 1, true, false}};
    _tagMDMD_Index container;
    DMD_InitMDMD(&container);
    DMD_AddSectionToMDMD(&container, DMDSECT_MAIN_WORDS, sizeof graph, 0, "Loop", graph);
    ASSERT_EQ(DMD_SaveMDMD(&container, folder_.Path("loop.dmd").c_str()), TAV_OK);
    DMD_ReleaseMDMD(&container);

    char description[32];
    ASSERT_EQ(TavGetVerticalDictionaryInfo(folder_.Path("loop.dmd").c_str(), nullptr, description, 32), TAV_OK);
    EXPECT_STREQ(description, "DMD Loop");
    TavSetVerticalDictionary(folder_.Path("loop.dmd").c_str());
    // The check is set up again after the dictionary is chosen, so that it includes the new file.
    OcrSpellSetupHCHK(nullptr);
    WCHAR suggestion[68];
    // Sixty letters leave the loop much room: a search that tried both cases at each place would
    // have 2 to the power of 60 paths.
    EXPECT_FALSE(IsGood(std::u16string(60, u'A')));
    EXPECT_EQ(OcrGetSpFirstSuggWord(std::u16string(60, u'A').c_str(), suggestion, 68), TAV_ERR_SPELL_NO_MORE);
}

TEST_F(Spelling, ZoneVerdictsCombineSectionCallbackAndEngine) {
    SpellAddWordUD(spell_, nullptr, u"Vardelin", 0, nullptr);
    // Static, because a lambda that becomes a plain function pointer cannot capture. The loop
    // changes the answer before each check.
    static Verdict answer;
    page_->Zone(0).chk_fn = [](int, const WCHAR*, Verdict* verdict) { return DWORD(*verdict = answer); };
    const struct {
        DWORD control;
        const WCHAR* word;
        // One digit for each answer, the digit being the resulting verdict. For house, 03334 means
        // that the callback's 0 rejects the word, its 1, 2 and 3 all end as 3, and its 4 stands.
        const char* byCallback;  ///< from CW_REJECTED to CW_FOUND_EXACTLY
    } cases[] = {{0, u"vardelin,", "01334"},
                 {0, u"house", "03334"},
                 {0, u"xqz", "00113"},
                 {0, u"...", "33333"},
                 {CHK_SECTION_FLAG, u"vardelin", "00113"},
                 {CHK_KEEP_PUNCTUATION, u"Vardelin,", "00113"},
                 {CHK_DROP_BLANKS, u"ho use", "03334"},
                 {CHK_NO_CALLBACK, u"xqz", "11111"},
                 {CHK_NO_LANGUAGE_DICT, u"Vardelin", "03444"},
                 {CHK_NO_LANGUAGE_DICT, u"house", "00000"},
                 {CHK_NO_LANGUAGE_DICT | CHK_NO_USER_DICT, u"house", "01234"}};
    // The zone names another language than the handle. English words are still found, and the
    // check must leave the zone's language as it was.
    page_->Zone(0).language = LANG_FRENCH;
    for (const auto& [control, word, expected] : cases) {
        page_->Zone(0).chk_control = control;
        std::string verdicts;
        for (int value = CW_REJECTED; value <= CW_FOUND_EXACTLY; ++value) {
            answer = Verdict(value);
            verdicts += char('0' + InZone(word));
        }
        EXPECT_EQ(verdicts, expected) << "control " << control;
    }
    // The high half of the control word reports back that the callback was asked, while the low
    // half holds the options set by the caller.
    EXPECT_EQ(page_->Zone(0).chk_control >> 16, DWORD{CHK_CALLBACK_USED} >> 16);
    EXPECT_EQ(page_->Zone(0).language, LANG_FRENCH);
    // The loop has left the callback's answer at CW_FOUND_EXACTLY and both dictionaries switched
    // off, so the callback alone decides on this text of 10,000 characters.
    EXPECT_EQ(InZone(std::u16string(5000, u'!') + std::u16string(5000, u'x')), CW_FOUND_EXACTLY);
    EXPECT_EQ(SpellZoneWord(spell_, page_->Handle(), 1, u"", 0, nullptr), TAV_ERR_ZONE);
}

TEST_F(Spelling, APageIsCorrectedInThreeWays) {
    // Letter 2 is the x, which is corrected from its alternative. The next word needs rn read as
    // m, and the one after it a letter for the rejected character. No way helps xqzzk.
    Typeset(u"a hxuse rnodern wor\uFFFDd xqzzk exam-\nple")[2].alternatives[0] = 'o'_chr;
    EXPECT_EQ(Spelt(), u"a house modern world xqzzk* exam-ple ");
    // The r at 60 and the n at 70 have become one m. Its box runs from 60 to 78, where the n
    // ended, so it is 18 wide.
    const tagLETTER& merged = page_->Letters()[6];
    EXPECT_EQ(merged.left, 60);
    EXPECT_EQ(merged.width, 18);
    EXPECT_EQ(std::ranges::count_if(page_->Letters(), [](auto& l) { return l.info & TAV_INFO_CHANGED_BY_SPELLING; }),
              3);
    int counts[4], rejected;
    SpellGetCorrWordNum(counts, counts + 1, counts + 2, counts + 3);
    // The total comes first, then one word for each of the three ways.
    EXPECT_THAT(counts, ElementsAre(3, 1, 1, 1));
    SpellGetRejectWordNum(page_->Handle(), &rejected);
    EXPECT_EQ(rejected, 1);
}

TEST_F(Spelling, CorrectionsKeepWordEndsNamesAndForeignCharacters) {
    // Corrections may shorten a word, as rn to m, or lengthen it, as m to rn. Hcuse stays rejected
    // within a sentence, where its capital suggests a name, but becomes House after the full stop.
    // One unknown letter is filled in even before a line break, while two out of three are too
    // many.
    Typeset(u"forrn pattem flnd Hcuse end. Hcuse wor\uFFFD-\nd, \uFFFD\uFFFDt wor\uFFFDdЖ");
    EXPECT_EQ(Spelt(), u"form pattern find Hcuse* end. House worl-d, \uFFFD\uFFFDt* worldЖ ");
}

TEST_F(Spelling, AlternativesComeFewestFirstAndFromTheLeft) {
    const std::span<tagLETTER> letters = Typeset(u"abcde");
    letters[1].alternatives[0] = 'x'_chr, letters[1].alternatives[1] = 'y'_chr;
    letters[2].alternatives[1] = 'q'_chr;  // does not count without a first one
    letters[3].alternatives[0] = 'z'_chr;
    letters[4].alternatives[0] = 'w'_chr;
    // The callback accepts whatever it is asked, so no candidate is lost for not being a word and
    // the bare order can be seen.
    page_->Zone(0).chk_fn = [](int, const WCHAR*, Verdict* verdict) { return DWORD(*verdict = CW_FOUND_EXACTLY); };
    // The walk below is given neither page nor zone, so the word is checked in its zone first.
    InZone(u"abcde");
    std::string all;
    char bytes[6];
    BOOL found;
    for (SpellGetFirstCorrWord(spell_, letters.data(), 5, bytes, &found); found;
         SpellGetNextCorrWord(spell_, letters.data(), bytes, &found)) {
        all += bytes + std::string(" ");
    }
    // Five letters allow two changes. The four single ones come first, from the left, then the
    // pairs. The two alternatives of b are never used together.
    EXPECT_EQ(all, "axcde aycde abcze abcdw axcze axcdw aycze aycdw abczw ");
}

// Every choice of letters to replace, fewest first, each set in the order of its leftmost choices (the first
// alternative before the second, both before the letter itself), up to one in four letters and at most three.
TEST_F(Spelling, AlternativesEqualAnEnumerationOfAllChoices) {
    std::mt19937 random(6);
    page_->Zone(0).chk_fn = [](int, const WCHAR*, Verdict* verdict) { return DWORD(*verdict = CW_FOUND_EXACTLY); };
    for (int round = 0; round < 150; ++round) {
        // One to thirteen letters, which covers one, two and three changes and fits the 16 bytes
        // with a terminator.
        std::u16string word(1 + random() % 13, 0);
        for (char16_t& character : word) character = u'a' + random() % 26;
        const std::span<tagLETTER> letters = Typeset(word);
        // An alternative may happen to equal its letter or the other alternative. Such repeats
        // stay in the expected list, so the walk has to give them too.
        std::vector<std::u16string> choices(word.size());  // the alternatives that count, in their order
        for (size_t i = 0; i < word.size(); ++i) {
            const int kind = random() % 4;  // none, a first, both, a second alone (which does not count)
            const char16_t first = u'a' + random() % 26, second = u'a' + random() % 26;
            if (kind == 1 || kind == 2) letters[i].alternatives[0] = U2I(first), choices[i] += first;
            if (kind >= 2) letters[i].alternatives[1] = U2I(second);
            if (kind == 2) choices[i] += second;
        }
        std::vector<std::string> expected;
        std::string candidate(word.begin(), word.end());
        // Fills in the remaining changes from this position on. Trying a change here before
        // leaving the letter alone is what puts the leftmost choices first.
        const std::function<void(size_t, size_t)> choose = [&](size_t position, size_t left) {
            if (left == 0) return expected.push_back(candidate);
            // Too few letters remain for the changes still to be made.
            if (word.size() - position < left) return;
            for (const char16_t alternative : choices[position]) {
                candidate[position] = static_cast<char>(alternative);
                choose(position + 1, left - 1);
            }
            // The letter is put back before the walk moves on. Otherwise the last alternative
            // would stay in candidates that should not have it, and in those of the next number of
            // changes.
            candidate[position] = static_cast<char>(word[position]);
            choose(position + 1, left);
        };
        // Up to three letters allow one change, four to seven allow two, and longer words three.
        for (size_t changes = 1; changes <= std::min<size_t>(word.size() / 4 + 1, 3); ++changes) choose(0, changes);

        InZone(word);
        std::vector<std::string> walked;
        char bytes[16];
        BOOL found = false;
        for (SpellGetFirstCorrWord(spell_, letters.data(), word.size(), bytes, &found); found;
             SpellGetNextCorrWord(spell_, letters.data(), bytes, &found)) {
            walked.emplace_back(bytes);
        }
        ASSERT_EQ(walked, expected) << "round " << round;
    }
}

TEST_F(Spelling, TheConfusionTableKeepsAPairToTheModuleOfItsSection) {
    if (!EnterTempHome()) return;
    const auto useTable = [&](std::u16string text) {
        RemoveFromHome("tev.szo");
        std::string bytes;
        // Each unit is written low byte first, whatever the machine. The mark U+FEFF at the start
        // thus fits the bytes, and U+FFFE stands for the opposite order.
        for (const char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        std::ofstream(HomePath("tev.szo"), std::ios::binary) << bytes;
        // The table is read when spelling starts, so the start and the setup of page and language
        // are repeated for each new file.
        ASSERT_EQ(SpellInit(), TAV_OK);
        ASSERT_EQ(OcrSetUpSpell(page_->Handle(), nullptr), TAV_OK);
        ASSERT_EQ(SpellSetLang(LANG_ENGLISH), TAV_OK);
    };
    const auto spelt = [&](tagRECOGNITIONMODULE module) {
        // The letters are set anew for each module, since the check before may have corrected
        // them.
        Typeset(u"hqme hzme");
        page_->Zone(0).rm = module;
        return Spelt();
    };
    // A section name with anything after it is a comment, so the first pair stays with the automatic module.
    useTable(u"\uFEFFpairs for all modules\r\nRM_DOT \r\nq o\r\n  rm_dot\r\nz o\r\n");
    EXPECT_EQ(spelt(RM_AUTO), u"home hzme* ");
    EXPECT_EQ(spelt(RM_DOT_MATRIX), u"hqme* home ");
    useTable(u"\uFFFEq o\r\n");  // the other byte order
    EXPECT_EQ(spelt(RM_AUTO), u"hqme* hzme* ");
    // A line of 59 characters is read; the rest of a longer one is no line of its own.
    useTable(u"\uFEFFq" + std::u16string(57, u' ') + u"o\r\n" + std::u16string(59, u'-') + u" z o\r\n");
    EXPECT_EQ(spelt(RM_AUTO), u"home hzme* ");
}

TEST_F(Spelling, TheLevelDecidesWhichLettersStaySuspicious) {
    // Marked in a good word; marked and uncertain in a good word in doubt; marked and uncertain in a rejected word.
    const char* expected[] = {"------", "----SS", "---SSS", "--SSSS", "S-SSSS"};
    page_->Zone(0).reserved = ZONE_SPELL_CHECK;
    for (int level = SUSPECT_NONE; level <= SUSPECT_ALL; ++level) {
        // Typeset for each level, because the check settles the marks on the letters themselves.
        const std::span<tagLETTER> letters = Typeset(u"is it qx");
        for (const int i : {0, 2, 4}) letters[i].doubt = TAV_DOUBT_SUSPICIOUS_LETTER;
        for (const int i : {3, 5}) letters[i].info = TAV_INFO_UNCERTAIN;
        TavSetSuspectLevel(SUSPECTLEVEL(level));
        // At the lower levels the rejected word itself gets no star, and only its letters can be
        // suspicious.
        EXPECT_EQ(Spelt(), level <= SUSPECT_IN_REJECTED_WORDS ? u"is it qx " : u"is it qx* ");
        std::string marks;
        for (const tagLETTER& letter : page_->Letters()) marks += IsSuspicious(letter) ? 'S' : '-';
        EXPECT_EQ(marks, expected[level]);
    }
}

TEST_F(Spelling, WithoutSpellingOnlyTheMarksAreSettled) {
    SpellEnable(false);
    TavSetSuspectLevel(SUSPECT_IN_REJECTED_WORDS);
    const std::span<tagLETTER> letters = Typeset(u"hxuse ab");
    // The five letters of hxuse are marked as a suspect word. The first three have a further
    // reason each and stay suspicious, while the other two lose the mark. The suspicious a of the
    // second word is cleared too, because at this level a letter counts only in a rejected word.
    for (tagLETTER& letter : letters.first(5)) letter.doubt = TAV_DOUBT_SUSPECT_WORD;
    letters[0].info = TAV_INFO_UNCERTAIN;
    letters[1].marks = TAV_MARK_OUTSIDE_FILTER;
    letters[2].doubt |= TAV_DOUBT_SUSPICIOUS_LETTER;
    letters[5].doubt = TAV_DOUBT_SUSPICIOUS_LETTER;
    EXPECT_EQ(Spelt(), u"hxuse ab ");
    std::string marks;
    for (const tagLETTER& letter : page_->Letters()) marks += IsSuspicious(letter) ? 'S' : '-';
    EXPECT_EQ(marks, "SSS----");
    // The start value shows that the count is written even with spelling off. The counts that are
    // not wanted may be null.
    int corrected = -1;
    SpellGetCorrWordNum(&corrected, nullptr, nullptr, nullptr);
    EXPECT_EQ(corrected, 0);
}

TEST_F(Spelling, AZoneOfSuspectsHasOnlyItsMarkedWordsChecked) {
    page_->Zone(0).reserved = ZONE_SPELL_CHECK | ZONE_SPELL_SUSPECTS_ONLY;
    const std::span<tagLETTER> letters = Typeset(u"qx qz");
    // Neither word exists, but qz has no mark and is passed over, so it gets no star.
    letters[0].doubt = TAV_DOUBT_SUSPECT_WORD;
    EXPECT_EQ(Spelt(), u"qx* qz ");
}

TEST_F(Spelling, ProgressIsReportedFivePointsApartAndAtTheEnd) {
    // Static, so that the callback can reach it without a capture, and therefore emptied before
    // use.
    static std::vector<int> reported;
    reported.clear();
    SpellSetCallback([](tagPROGRESSMONITOR* progress) {
        reported.push_back(progress->percent);
        return TAV_OK;
    });
    std::u16string text;
    // Sixty words are less than two percent each, so a report after each word would break the
    // distance of five checked below.
    for (int word = 0; word < 60; ++word) text += u"ab ";
    Typeset(text);
    Spelt();
    SpellSetCallback(nullptr);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 100);
    for (size_t i = 1; i < reported.size(); ++i) EXPECT_GE(reported[i] - reported[i - 1], 5) << i;
    // The distance alone would also hold for a single report at the end.
    EXPECT_GT(reported.size(), 10u);
}

TEST_F(Spelling, ACancelStopsTheWalkWithSuccess) {
    Typeset(u"a rnodern");
    SpellSetCallback([](tagPROGRESSMONITOR*) { return TAV_ERR_CANCELLED; });
    // Cancelled at the first report, so rnodern is not corrected. Spelt still expects TAV_OK from
    // SpellAll: a cancel is not an error for the caller.
    EXPECT_EQ(Spelt(), u"a rnodern ");
}

TEST_F(Spelling, APersonalWordListSurvivesItsFile) {
    // The length counts codes, and there is no terminator.
    const auto add = [&](std::u16string word) { return SpellAddWordToPD(spell_, Codes(word).data(), word.size()); };
    // Stored without the full stop and the capital, which is why zork counts as a duplicate below.
    // Three full stops leave no word at all.
    EXPECT_EQ(add(u"Zork."), TAV_OK);
    EXPECT_EQ(add(u"blé"), TAV_OK);
    EXPECT_EQ(add(u"zork"), TAV_ERR_SPELL_DUPLICATE);
    EXPECT_EQ(add(u"..."), TAV_ERR_SPELL_WORD);
    const std::string path = folder_.Path("words");
    ASSERT_EQ(SpellSavePD(spell_, path.c_str()), TAV_OK);
    // The list is sorted, and each code takes two characters, the letter and its accent, with a
    // blank for none.
    EXPECT_EQ(ReadFileText(path), "b l e'\r\nz o r k \r\n");

    EXPECT_EQ(SpellLoadPD(spell_, folder_.Write("bad", "\1\1\r\n").c_str()), TAV_ERR_SPELL_CONTENT);
    // A line of 100 codes is no word, nor are its pieces.
    std::string longWord;
    // 100 codes make 200 characters, which is over the limit of 198 named in the message.
    for (int code = 0; code < 100; ++code) longWord += "a ";
    const std::string longLines = folder_.Write("long", "z o r k \r\n" + longWord + "\r\nb l e'\r\n");
    EXPECT_EQ(SpellLoadPD(spell_, longLines.c_str()), TAV_ERR_SPELL_CONTENT);
    char text[512] = "";
    TavGetLastError(nullptr, text, sizeof text - 1);
    EXPECT_EQ(text, longLines + ", line 2 is longer than 198 characters");
    EXPECT_EQ(SpellSetPDName(longLines.c_str()), TAV_ERR_SPELL_CONTENT);
    TavGetLastError(nullptr, text, sizeof text - 1);
    EXPECT_EQ(text, longLines + ", line 2 is longer than 198 characters");
    EXPECT_EQ(SpellSetPDName(folder_.Path("bad").c_str()), TAV_ERR_SPELL_CONTENT);
    // zork was in the list before and also stands in the first line of the long file. The failed
    // loads have emptied the list and kept nothing of what they read.
    EXPECT_FALSE(IsGoodInternally(u"zork"));
    EXPECT_EQ(SpellSetPDName(path.c_str()), TAV_OK);
    ASSERT_EQ(SpellLoadPD(spell_, path.c_str()), TAV_OK);
    EXPECT_TRUE(IsGoodInternally(u"ZORK!"));
    WCHAR codes[3] = {};
    UINT length;
    // The size of 4 bytes has room for two codes, and the zeros of the array end the text. The
    // length is still that of the whole word, so a caller can see that it was cut.
    EXPECT_EQ(SpellGetFirstFromPD(spell_, codes, &length, 4), TAV_OK);
    EXPECT_EQ(Text(codes), u"bl");
    EXPECT_EQ(length, 3u);
}

TEST_F(Spelling, AWordListIsNamedByItsFirstTwoLinesAlone) {
    const struct {
        const char* text;
        tagTAVERR result;
    } files[] = {
        {"z o r k \r\n\1\1\r\n", TAV_ERR_SPELL_CONTENT},
        {"z o r k \r\nb l e'\r\n\1\1\r\n", TAV_OK},
    };
    for (const auto& [text, result] : files) EXPECT_EQ(SpellSetPDName(folder_.Write("words", text).c_str()), result);

    // A file larger than the file layer can measure is read no further than those lines.
    const std::string huge = folder_.Write("huge", "z o r k \r\nb l e'\r\n");
    // This lengthens the file to 5 GiB without writing the new part, so it needs a file system
    // that can leave holes.
    if (truncate(huge.c_str(), off_t{5} << 30) != 0) GTEST_SKIP() << "no sparse files here";
    EXPECT_EQ(SpellSetPDName(huge.c_str()), TAV_OK);
}

TEST_F(Spelling, APersonalWordListLoadsEachWordOnceAndKeepsTheRestWhenOneGoes) {
    // A word twice, and a last line without its line end.
    ASSERT_EQ(SpellLoadPD(spell_, folder_.Write("words", "z o r k \r\nb l e'\r\nz o r k ").c_str()), TAV_OK);
    const auto words = [&] {
        std::vector<std::u16string> all;
        WCHAR codes[64];
        UINT length;
        // An error code other than 0 ends the walk. The size is in bytes, while the length counts
        // codes.
        for (int end = SpellGetFirstFromPD(spell_, codes, &length, sizeof codes); !end;
             end = SpellGetNextFromPD(spell_, codes, &length, sizeof codes)) {
            all.push_back(Text({codes, codes + length}));
        }
        return all;
    };
    EXPECT_THAT(words(), ElementsAre(u"blé", u"zork"));
    // Starts as true, so the call has to write the false. A list that has just been loaded counts
    // as unchanged.
    BOOL changed = true;
    EXPECT_EQ(SpellGetPDState(spell_, &changed), TAV_OK);
    EXPECT_FALSE(changed);

    // Words are deleted by their stored form, so capitals find zork. The second attempt shows that
    // it was there once, although the file has it twice.
    EXPECT_EQ(SpellDeleteWordFromPD(spell_, Codes(u"ZORK").data(), 4), TAV_OK);
    EXPECT_EQ(SpellDeleteWordFromPD(spell_, Codes(u"zork").data(), 4), TAV_ERR_SPELL_WORD);
    EXPECT_EQ(SpellAddWordToPD(spell_, Codes(u"(Abc)").data(), 5), TAV_OK);
    EXPECT_THAT(words(), ElementsAre(u"abc", u"blé"));
    EXPECT_TRUE(IsGoodInternally(u"Blé"));
    EXPECT_EQ(SpellGetPDState(spell_, &changed), TAV_OK);
    EXPECT_TRUE(changed);
}

TEST_F(Spelling, TheMaintenanceDictionaryServesRecognitionAndZoneChecks) {
    const std::string path = folder_.Path("user.ud");
    // Words can be added only while the maintenance dictionary is open, and opening it twice is an
    // error.
    EXPECT_EQ(TavAddItemUD("names", u"Vardelin", 0), TAV_ERR_SPELL_NOT_READY);
    ASSERT_EQ(TavOpenMaintenanceUD(), TAV_OK);
    EXPECT_EQ(TavOpenMaintenanceUD(), TAV_ERR_GENERAL);
    EXPECT_EQ(TavAddItemUD("names", u"Vardelin", 0), TAV_OK);
    ASSERT_EQ(TavSaveUD(path.c_str()), TAV_OK);
    ASSERT_EQ(TavSetUserDictionary(path.c_str(), "names"), TAV_OK);

    Verdict verdict;
    // The zone has no section yet, and this call needs one. Once it is set, both calls must agree
    // on a listed and on an unlisted word.
    EXPECT_EQ(TavCheckZoneString(page_->Handle(), 0, u"Vardelin", &verdict), TAV_ERR_ARGUMENT);
    page_->SetZoneChkSect(0, "names");
    for (const auto& [word, expected] : {std::pair{u"Vardelin", CW_FOUND}, {u"Kitvane", CW_NOT_FOUND}}) {
        EXPECT_EQ(TavSpellZoneWord(page_->Handle(), 0, word, 0, &verdict), TAV_OK);
        EXPECT_EQ(verdict, expected);
        EXPECT_EQ(TavCheckZoneString(page_->Handle(), 0, word, &verdict), TAV_OK);
        EXPECT_EQ(verdict, expected);
    }
    TavSetSpellLanguage(LANG_ENGLISH);
    // The check used by IsGood takes up the dictionary when it is set up, so this has to follow
    // the choice of file and language.
    OcrSpellSetupHCHK(nullptr);
    EXPECT_TRUE(IsGood(u"Vardelin"));
    // Another language gives a new check handle, which keeps the dictionary that has not changed.
    TavSetSpellLanguage(LANG_ANY);
    OcrSpellSetupHCHK(nullptr);
    EXPECT_TRUE(IsGood(u"Vardelin"));
}

TEST_F(Spelling, AUserDictionarySavesItsReplacementsInTheOldForm) {
    const std::string path = folder_.Write("user.ud", std::string(500, 'x'));
    // The failed load leaves an empty dictionary, as the search for a first word then shows.
    EXPECT_EQ(SpellLoadUD(spell_, path.c_str()), TAV_ERR_SPELL_CONTENT);
    EXPECT_EQ(SpellGetFirstWordUD(spell_, "a", nullptr, 0, nullptr, nullptr, 0), TAV_ERR_SPELL_NO_MORE);
    EXPECT_EQ(SpellSaveUD(spell_, nullptr), TAV_ERR_SPELL_OPEN);
    SpellAddWordUD(spell_, "a", u"teh", 0, u"the");
    ASSERT_EQ(SpellSaveUD(spell_, path.c_str()), TAV_OK);
    EXPECT_TRUE(ReadFileText(path).starts_with("Tulvarine"));
    ASSERT_EQ(SpellLoadUD(spell_, path.c_str()), TAV_OK);
    WCHAR replacement[8];
    // The word is found in spite of its capital, and the replacement comes back as it was stored,
    // in small letters.
    EXPECT_EQ(SpellReplaceWord(spell_, "a", u"Teh", replacement, 8, nullptr, nullptr), TAV_OK);
    EXPECT_EQ(std::u16string(replacement), u"the");
    EXPECT_EQ(SpellSectionWord(spell_, "b", Codes(u"teh").data(), 3, nullptr), TAV_ERR_SPELL_SECTION);

    int sections = -1;
    // The first 36 bytes of the saved file load as a dictionary without sections. The -1 above
    // shows that the count of 0 is really written.
    ASSERT_EQ(SpellLoadUD(spell_, folder_.Write("header.ud", ReadFileText(path).substr(0, 36)).c_str()), TAV_OK);
    EXPECT_EQ(SpellGetSectNum(spell_, &sections), TAV_OK);
    EXPECT_EQ(sections, 0);

    // The word checker's own binary form, as TavSaveUD writes it, serves spelling too.
    HCHKDICT words;
    ASSERT_EQ(ChkLoadUserDict(nullptr, &words, nullptr), TAV_OK);
    ChkCreateUDSection(words, "names");
    ChkAddUDWord(words, "names", u"Vardelin", 0);
    const std::string checkers = folder_.Path("checker.ud");
    ASSERT_EQ(ChkSaveUD(words, checkers.c_str(), CHK_SAVE_BINARY, nullptr), TAV_OK);
    // The dictionary is released once it is saved, so what follows comes from the file alone.
    ChkReleaseDict(words);
    EXPECT_FALSE(ReadFileText(checkers).starts_with("Tulvarine"));
    ASSERT_EQ(SpellLoadUD(spell_, checkers.c_str()), TAV_OK);
    Verdict verdict = CW_NOT_CHECKED;
    EXPECT_EQ(SpellSectionWord(spell_, "names", Codes(u"Vardelin").data(), 8, &verdict), TAV_OK);
    EXPECT_EQ(verdict, CW_FOUND);
}

TEST_F(Spelling, HandlesAreSlotsAndLanguagesNameTheirFiles) {
    HSPELL second, last;
    EXPECT_EQ(SpellLangInit(LANG_MALTESE, &second), TAV_ERR_SPELL_LANGUAGE);
    ASSERT_EQ(SpellLangInit(LANG_NONE, &second), TAV_OK);
    EXPECT_EQ(SpellLangClose(spell_), TAV_OK);
    // A closed slot is refused until it is given out again. The next start takes it, so last gets
    // the number that spell_ had, and an old copy of a handle can come to mean a new one.
    EXPECT_EQ(SpellLangClose(spell_), TAV_ERR_SPELL_HANDLE);
    SpellLangInit(LANG_NONE, &last);
    EXPECT_EQ(last, spell_);
    EXPECT_EQ(SpellCloseUD(-1), TAV_ERR_SPELL_HANDLE);
    // A bad handle is recorded with its index; a count that cannot be a word is refused before the handle is looked at.
    for (const HSPELL bad : {HSPELL{-1}, HSPELL{-0x8000}, HSPELL{99}}) {
        EXPECT_EQ(SpellGetSectNum(bad, nullptr), TAV_ERR_SPELL_HANDLE);
        int value = 0;
        EXPECT_EQ(TavGetLastError(&value, nullptr, 0), TAV_ERR_SPELL_HANDLE);
        EXPECT_EQ(value, bad);
    }
    // Both arguments are bad here, and the error names the word.
    EXPECT_EQ(SpellAddWordToPD(-1, Codes(std::u16string(65, u'a')).data(), 65), TAV_ERR_SPELL_WORD);
    EXPECT_EQ(SpellSetLang(LANG_NONE), TAV_OK);
    EXPECT_EQ(SpellSetLang(LANG_MALTESE), TAV_ERR_SPELL_LANGUAGE);
    HSPELL handle = SPELL_NO_HANDLE;
    EXPECT_EQ(SpellGetHandle(&handle), TAV_OK);
    EXPECT_EQ(handle, last);
    SpellLangClose(second);
    EXPECT_EQ(SpellGetHandle(&handle), TAV_OK);
    // The call succeeds even when there is no current handle, so a caller has to look at the
    // value.
    EXPECT_EQ(handle, SPELL_NO_HANDLE);

    char name[32];
    std::string names;
    // The walk over file names has a position of its own: asking for the next one fails before a
    // first and again after the last.
    EXPECT_EQ(SpellGetNextFileName(name, 32), TAV_ERR_SPELL_LANGUAGE);
    for (int end = SpellGetFirstFileName(LANG_ENGLISH, name, 32); !end; end = SpellGetNextFileName(name, 32)) {
        names += name + std::string(" ");
    }
    EXPECT_EQ(names, "QvDsDawg.dll eng.dmd ");
    EXPECT_EQ(SpellGetNextFileName(name, 32), TAV_ERR_SPELL_LANGUAGE);
}

TEST(SpellingEngines, AUnicodeEngineIsGiven16BitTextAndLanguagesAreListedOnce) {
    if (!EnterTempHome()) return;
    InstallDouble("QVDSFAKE.DLL");
    // With the shipped engine gone, the double is the one that is found.
    RemoveFromHome("QvDsDawg.dll");
    const StartedLibrary library;
    std::vector<int> languages;
    tagLANGUAGES language;
    for (int end = TavGetFirstSpellLanguage(&language); !end; end = TavGetNextSpellLanguage(&language)) {
        languages.push_back(language);
    }
    // Sorted, because the order of the listing is not what is tested. A language listed twice
    // would still show as an extra element.
    std::ranges::sort(languages);
    EXPECT_THAT(languages, ElementsAre(LANG_ENGLISH, LANG_GERMAN, LANG_FRENCH, LANG_ITALIAN, LANG_RUSSIAN));

    HSPELL spell;
    // Being listed does not mean that a language can be started: French and Italian both fail
    // here, each with its own error.
    EXPECT_EQ(SpellLangInit(LANG_FRENCH, &spell), TAV_ERR_SPELL_ENGINE);
    EXPECT_EQ(SpellLangInit(LANG_ITALIAN, &spell), TAV_ERR_SPELL_UNSUPPORTED);
    ASSERT_EQ(SpellLangInit(LANG_RUSSIAN, &spell), TAV_OK);
    BOOL good;
    // The text is passed as bytes, so the engine must get each byte widened to a character of its
    // own rather than pairs taken as one.
    SpellCheckWord(spell, "\x34\x04\x3E\x04\x3C\x04\0", &good);  // a word of the engine, if read as 16-bit text
    EXPECT_FALSE(good);
}

TEST(SpellDataTool, SaysThatItsInputIsMissing) {
    const TempFolder folder;
    // The command runs inside the folder, so the message has the bare file name and any file left
    // behind shows up in the listing. The shell itself creates errors, and no words.dmd may stand
    // beside it.
    const std::string command = "cd '" + folder.Path() + "' && '" + BuiltProgramsFolder() +
                                "/make_spell_data' nosuch.txt words.dmd eng 2>errors";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    EXPECT_EQ(ReadFileText(folder.Path("errors")), "make_spell_data: nosuch.txt: No such file or directory\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"errors"});
}

TEST(SpellDataTool, ATableThatCannotBeWrittenWholeLeavesTheOldOne) {
    const TempFolder folder;
    std::string pairs;
    // A hundred pairs make a table too large for the limit set below.
    for (int line = 0; line < 100; ++line) pairs += "rn m " + std::to_string(line) + "\n";
    folder.Write("pairs.txt", pairs);
    const std::string table = folder.Write("table.szo", "old table");
    // Files may grow to 512 bytes, and a write beyond fails rather than ending the program.
    const std::string command = "cd '" + folder.Path() + "' && trap '' XFSZ && ulimit -f 1 && '" +
                                BuiltProgramsFolder() + "/make_spell_data' pairs.txt table.szo 2>errors";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    EXPECT_EQ(ReadFileText(folder.Path("errors")), "make_spell_data: cannot make table.szo from pairs.txt: " +
                                                       std::string(std::strerror(EFBIG)) + "\n");
    // The old table is whole, and the listing shows no partial file beside it, so a failed run
    // leaves the folder as it was apart from errors.
    EXPECT_EQ(ReadFileText(table), "old table");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"errors", "pairs.txt", "table.szo"}));
}

}  // namespace
}  // namespace tav::test
