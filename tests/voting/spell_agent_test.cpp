#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <tav/vote_spell_agent.hpp>
#include <tav/vote_sync.hpp>

#include "voting/experts_fixture.h"
#include "voting/proposal_model.h"

namespace tav::test {
namespace {

class SpellAgent : public testing::Test {
protected:
    SpellAgent() {
        for (const char* word : {"recognition", "of", "the", "text", "here", "well", "known", "page", "Page", "New",
                                 "York", "reading", "machine", "was", "Then"}) {
            Learn({word, word + std::strlen(word)});
        }
    }

    void Learn(const std::u16string& word) {
        if (learnt.insert(word).second) page.Know({word.c_str()});
    }

    std::string Voted(const Letters& first, const Letters& second, const Letters& third = {}) {
        CVoteRes results[] = {page.Result(first), page.Result(second), page.Result(third)};
        for (CVoteRes& result : results) result.SetLanguage(language);
        CVSynchManager alignments;
        agent.Free();
        EXPECT_TRUE(agent.DoAgent(alignments, &results[0], &results[1], third.empty() ? nullptr : &results[2]));
        return ProposedText(agent);
    }

    /// Readings on a grid, and the text that should come of them.
    struct Case {
        const char* first;
        const char* second;
        const char* third;
        const char* voted;
    };
    void Check(std::initializer_list<Case> cases) {
        for (const auto& [first, second, third, voted] : cases) {
            EXPECT_EQ(Voted(GridLetters(first), GridLetters(second), GridLetters(third)), voted)
                << first << " / " << second << " / " << third;
        }
    }

    ExpertsPage page;
    std::set<std::u16string> learnt;
    CVAgentSpell agent;
    const char* language = "English";
};

TEST_F(SpellAgent, TheDictionaryChoosesAndMixesReadings) {
    Check({
        {"the recognitlon of", "the recognition of", "", "the recognition of"},
        {"the recognition of", "the recognitlon of", "", "the recognition of"},
        {"the recog|nitlon of", "the recoqnition of", "", "the recognition of"},
        {"the recog-\nnit|lon of", "the recoq-\nnition of", "", "the recog-\nnition of"},
        {"the weil-known-xyz of", "the well-knovn-xyz of", "", "the well-known-xyz of"},
        {"the reaclng of", "the reacing of", "the reading of", "the reading of"},
    });
}

TEST_F(SpellAgent, TakesAnAccentedWordBoxByBox) {
    page.Know({u"général"});
    CVoteRes first = page.Word(u"gcneral", LANG_FRENCH), second = page.Word(u"général", LANG_FRENCH);
    CVSynchManager alignments;
    agent.DoAgent(alignments, &first, &second, nullptr);
    EXPECT_EQ(agent.GetObjNum(), 7u);
    EXPECT_EQ(agent.GetChangedString().View(), page.Word(u"général").Text(0, 7));
}

TEST_F(SpellAgent, AnAccentedWordOnlyPartlyInALanguageIsLeft) {
    page.Know({u"général"});
    // The first engine's "g" has no language, and is so wide that its first partner is the "f" before it: "cneral" is
    // examined by itself, and the whole of "général" takes the "g" in.
    Letters first = GridLetters("of g|cneral"), second = GridLetters("of général");
    for (tagLETTER& letter : second) letter.language = LANG_FRENCH;
    for (size_t i = 3; i < first.size(); ++i) first[i].language = LANG_FRENCH;
    const std::u16string accented = u"général";
    for (size_t i = 0; i < accented.size(); ++i) second[2 + i].code = U2I(accented[i]);
    first[2].left -= 2 * kCellWidth;
    first[2].width += 2 * kCellWidth;
    EXPECT_EQ(Voted(first, second), "of g cneral");
}

TEST_F(SpellAgent, RepairsWrongLettersOnATypesetPage) {
    TestPage sheet;
    sheet.Paragraph({300, 300, 2180, 3200}, Prose(600));
    for (TrueRun word : sheet.Words()) {
        std::erase_if(word.text, [](WCHAR code) { return code == u'.' || code == u','; });
        Learn(word.text);
    }
    const Letters truth = TrueLetters(sheet);
    Letters misread = truth;
    int errors = 0;
    for (size_t i = 0, start = 0; i < misread.size(); ++i) {
        if (i > 0 && sheet.Letters()[i - 1].endsWord) start = i;
        if (i != start + 6) continue;
        misread[i - 3].code = misread[i - 3].code == 'c'_chr ? 'e'_chr : 'c'_chr;
        ++errors;
    }
    ASSERT_GE(errors, 10);
    const std::string right = Voted(truth, truth);
    EXPECT_EQ(Voted(misread, truth), right);
    EXPECT_EQ(Voted(truth, misread), right);
}

TEST_F(SpellAgent, NotesOnlyWhatItCannotDecide) {
    Check({{"the text here", "the text here", "", "the text here"}});
    EXPECT_TRUE(agent.IsEmpty());
    Check({{"the Brownlee here", "the Brownlce here", "", "the Brownlee here"}});
    ASSERT_EQ(agent.GetDNObjNum(), 1u);
    EXPECT_EQ(agent.GetDNArray()[0].position, 3u);
    EXPECT_EQ(agent.GetDNArray()[0].count, 8u);
}

TEST_F(SpellAgent, SettlesDisputedBlanks) {
    Check({
        {"text of_the page", "text of the page", "", "text of the page"},
        {"text of the page", "text of_the page", "", "text of the page"},
        {"the recog|nition of", "the recognition of", "", "the recognition of"},
        {"the recognition of", "the recog|nition of", "", "the recognition of"},
        {"the page_text here", "the paqe texl here", "", "the page text here"},
        {"the recognitlon of", "the recog|nition of", "", "the recognition of"},
        {"the paqe texl here", "the page_text here", "", "the page text here"},
        {"the re|cog|nition of", "the recognition of", "", "the recognition of"},
        {"the recognition of", "the re|cog|nition of", "", "the recognition of"},
        {"of page_text_here was", "of page text here was", "", "of page text here was"},
        {"of www.|abc.com was", "of www.abc.com was", "", "of www.abc.com was"},
        {"the text|, here", "the text, here", "", "the text, here"},
        {"of Xan_Ybo was", "of Xan Ybo was", "of Xan Ybo was", "of Xan Ybo was"},
    });
}

TEST_F(SpellAgent, TakesALetterSpacedWordThatTheThirdEngineReadsWhole) {
    // The letters stand wide apart. The third engine reads them as a known word where the first has blanks between
    // most of them; the third's letters are taken one by one and keep the blanks.
    Learn(u"TEXT");
    Check({
        {"of T E_X Q was", "of T_E X_Q was", "of T_E_X_T was", "of T E X T was"},
        {"of T E X_Q was", "of T E X Q was", "of T_E_X_T was", "of T E X T was"},
        {"of T E X_T was", "of T_E X_T was", "of T_E_X_T was", "of T E X T was"},
    });
}

// The three engines split a word in different places. Whatever the rules take, each letter stands once: none of the
// first engine's letters is lost, and none comes twice.
TEST_F(SpellAgent, EachLetterStandsOnceWhereTheEnginesSplitAWordApart) {
    Learn(u"TEXT");
    Learn(u"WORDS");
    Check({
        // The word that replaces the first one letter by letter is shorter than it, from the second or the third.
        {"of t e_x_q was", "of T E X_T was", "of T_E X_T was", "of t EX T was"},
        {"of t e_x_q was", "of T E_x q was", "of T_E_X T was", "of T E XT was"},
        {"of t_e x q was", "of t e_x_q was", "of T E_X_T was", "of TE X T was"},
        // The second word starts inside the first engine's word, and its partners run on past that word.
        {"of t_e x q was", "of T E_X_T was", "of T E_X_T was", "of TE X T was"},
        // Taken as wide as the third's word, the first and second words no longer answer to each other.
        {"of W|O R_D|S was", "of WO R_DS was", "of W|O_R DS was", "of W OR D S was"},
        // The second and third engines read the text alike, and the second's word begins before it.
        {"of WO|RDS was", "of W|OR|DS was", "of WO|R|DS was", "of WO R DS was"},
        // The third word replaces what the second has replaced already, in full or in part.
        {"of T_E X_T was", "of T E_X T was", "of T_E_X_T was", "of T EX T was"},
        {"of W|OR|DS was", "of W|O|RD|S was", "of WORDS was", "of W O RD S was"},
        // The first engine runs two words together, and a word rebuilt from the second's reading begins before the
        // first engine's next word.
        {"of_TE|XT was", "of zEXT was", "of TEXT was", "of TEXT was"},
        // The second and third engines agree on a word that begins inside the first engine's word before.
        {"of|WO RDSt was", "ofW|O_RDSt was", "of|W|O_RDSt was", "of WORDSt was"},
        // The third word reaches back over a word that a text rebuilt from both readings has replaced.
        {"of|QEXT wa_s WOR_D|S", "o|fTEXT wa s_WOR_DS", "of|TEXT_wa_s WOR_DS", "of TEXT was WORD S"},
        // The third's letters would go in letter by letter where a word split off by the second is settled.
        {"the lf T_EX T was", "the o|f T eX_T was", "the o|F_T EX_T was", "the of TEX T was"},
    });
}

TEST_F(SpellAgent, JudgesCaseAndPunctuationByTheSentence) {
    Check({
        {"of text. page here", "of text. Page here", "", "of text. Page here"},
        {"of the Page here", "of the page here", "", "of the page here"},
        {"of New page York was", "of New Page York was", "", "of New Page York was"},
        {"of text. the page", "of text, the page", "", "of text, the page"},
        {"of text, Then was", "of text. Then was", "", "of text. Then was"},
        {"of text. Then was", "of text, Then was", "", "of text. Then was"},
    });
    language = "French";
    Check({{"fin. II va", "fin. Il va", "", "fin. Il va"}, {"Henri II va", "Henri Il va", "", "Henri II va"}});
}

TEST_F(SpellAgent, TwoEnginesOutvoteTheFirstUnlessItIsSure) {
    Check({
        {"of Brownlce was", "of Brownlee was", "of Brownlee was", "of Brownlee was"},
        {"of Brownlce was", "of Brownlee was", "of Brownlce was", "of Brownlce was"},
        {"of machine was", "of machlne was", "of machlne was", "of machine was"},
    });
    Letters sure = GridLetters("of Brownlce was");
    for (tagLETTER& letter : sure) letter.marks |= TAV_MARK_ENGINE_HINT;
    const Letters others = GridLetters("of Brownlee was");
    EXPECT_EQ(Voted(sure, others, others), "of Brownlce was");
}

TEST_F(SpellAgent, AWordMixedFromAJoinedReadingLetsTheWalkGoOn) {
    // The second engine reads "a" before "of", and "hcre" comes later.
    Letters second = GridLetters("the recoqnition of text a here");
    std::rotate(second.begin() + 14, second.begin() + 20, second.begin() + 21);
    EXPECT_EQ(Voted(GridLetters("the recog|nitlon of text a hcre"), second), "the recognition of text a here");
}

TEST_F(SpellAgent, RefusesAReadingThatFitsItsBoxesWorse) {
    Letters second = GridLetters("the machine of");
    second[8].width = 70;
    EXPECT_EQ(Voted(GridLetters("the machlne of"), second), "the machlne of");

    // The first engine read the "h" after the last word, and three letters of the second are too tall. The second
    // reading is refused, and none of the first engine's letters go with it.
    Letters first = GridLetters("the machlne of text");
    std::rotate(first.begin() + 6, first.begin() + 7, first.end());
    second = GridLetters("the machine of text");
    for (int tall : {5, 7, 8}) second[tall].height = 40;
    EXPECT_EQ(Voted(first, second), "the maclne of text\nh");
}

TEST_F(SpellAgent, ARepairTakesNoOtherWordsAlong) {
    Check({
        {"of reading__ne was", "of reading one was", "of reading one was", "of readingne was"},
        {"the recog|nitlon of text here", "the recoqnition ________here", "", "the recognition of text here"},
    });

    // The first two engines have the last word's "g" at the start of the line, the third in its place.
    const Letters third = GridLetters("the text of a page\nwas here");
    Letters first = third;
    std::rotate(first.begin(), first.begin() + 12, first.begin() + 13);
    Letters second = first;
    second[2].code = 'b'_chr;
    EXPECT_EQ(Voted(first, second, third), "gthe text of a pae\nwas here");
}

TEST_F(SpellAgent, AReplacementKeepsTheLineEnd) {
    Letters second = GridLetters("the machine\nwas here");
    second[9].layout &= ~TAV_LETTER_LINE_END;
    second[10].spaces = 1;
    EXPECT_EQ(Voted(GridLetters("the machlne\nwas here"), second), "the machine\nwas here");
}

TEST_F(SpellAgent, LeavesAWordWhosePlaceLiesPastTheSecondReading) {
    // The "x" above the line has no partner, and the "y" is a second partner of the second engine's wide last letter,
    // so the place in the second reading that answers to the word lies past its end.
    Letters first = GridLetters("the text xy"), second = GridLetters("the text");
    first[7].top -= 40;
    first[7].height = 5;
    second.back().width = 4 * kCellWidth;
    EXPECT_EQ(Voted(first, second), "the text xy");
}

TEST_F(SpellAgent, CopesWithEmptyResultsAndNeedsAnImage) {
    EXPECT_EQ(Voted({}, GridLetters("the text")), "the text");
    EXPECT_EQ(Voted(GridLetters("the text"), {}), "the text");
    CVoteRes first = GridResult("a"), second = GridResult("b");
    CVSynchManager alignments;
    EXPECT_THROW(agent.DoAgent(alignments, &first, &second, nullptr), voteerr);
}

Letters Damaged(Letters letters, std::mt19937& random) {
    constexpr std::string_view kStrays = "ol1.,-_'($eI";
    for (int damage = random() % 12; damage > 0; --damage) {
        const size_t index = random() % (letters.size() - 1);
        tagLETTER& letter = letters[index];
        switch (random() % 8) {
            case 0:
                letters.erase(letters.begin() + index);
                break;
            case 1:
                letters.insert(letters.begin() + index, tagLETTER(letter));
                break;
            case 2:
                std::swap(letter, letters[index + 1]);
                break;
            case 3:
                letter.width = random() % 3 * kCellWidth;
                break;
            case 4:
            case 5:
                letter.spaces = !letter.spaces;
                break;
            default:
                letter.code = AsciiCode(kStrays[random() % kStrays.size()]);
        }
    }
    return letters;
}

TEST_F(SpellAgent, ProposalsOnDamagedPagesStayInsideTheResults) {
    const Letters truth =
        GridLetters("the well-known recog-\nnition of text. Then 12.50 $\npage ....... 1-2-99, New York");
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const Letters first = Damaged(truth, random), second = Damaged(truth, random);
        const Letters third = round % 2 ? Damaged(truth, random) : Letters();
        EXPECT_NO_THROW(Voted(first, second, third)) << Plain(first) << Plain(second) << Plain(third);
    }
}

}  // namespace
}  // namespace tav::test
