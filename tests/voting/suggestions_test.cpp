/*
 * Lays out short texts as the results of three engines, runs collectSuggestions on them and
 * compares the outcome as one line of text. Stretches that the engines read differently become
 * list entries with each version, and words that engines share can be learnt as adaptive words.
 * Entries are also looked up by a point on the page.
 */
#include "voting/entry/suggestions.h"

#include <gtest/gtest.h>

#include "platform/stop.h"
#include "support/started_library.h"
#include "voting/vote_letters.h"

// The walk is compiled into the tests, which run on no worker.
bool tav::IsStopRequested() { return false; }

namespace tav::test {
namespace {

class VoteSuggestions : public testing::Test {
    StartedLibrary library_;
};

struct Found {
    Found(const Letters& a, const Letters& b, const Letters& c) {
        const CVoteRes results[] = {ResultOf(a), ResultOf(b), ResultOf(c)};
        CVSynchManager alignments;
        // The results end with this constructor, while Text() reads the list and the words later,
        // so neither may refer to the results.
        collectSuggestions(list, words, alignments, &results[0], &results[1], &results[2]);
    }

    /// Entries as "(text tag ...)", then the adaptive words with their kinds.
    std::string Text() const {
        std::string text;
        for (const VoteSuggestion& entry : list) {
            text += "(";
            for (const VoteSuggestedWord& word : entry.words) text += Plain(word.text) + std::to_string(word.tag);
            text += ")";
        }
        for (const ADWORD& word : words) text += " " + Plain(word.text) + std::to_string(word.kind);
        return text;
    }

    VoteSuggestionList list;
    CVArray<ADWORD> words;
};

// Tags 5, 4 and 3 stand for the first, second and third reading, and an adaptive word's kind is
// the number of readings that agree. A word that only one engine has, such as "new", is neither
// listed nor learnt.
TEST_F(VoteSuggestions, DisagreementsAreListedAndAgreementsLearnt) {
    const struct {
        const char *first, *second, *third, *found;
    } cases[] = {
        {"a cat", "a cot", "", "(cat5cot4) a2"},
        {"in|to it", "into it", "", "(in to5into4) it2"},
        {"a new", "a", "", " a2"},
        {"a cat", "a cot", "a cut", "(cat5cot4cut3) a3"},
        {"cat", "cat", "cut", "(cat5cut3) cat2"},
        {"cat", "cot", "cat", "(cat5cot4) cat2"},
        {"cat", "cot", "cot", "(cat5cot4) cot2"},
        {"a|bc", "ab|c", "a|b|c", "(a bc5ab c4a b c3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Found(GridLetters(c.first), GridLetters(c.second), GridLetters(c.third)).Text(), c.found);
    }
}

TEST_F(VoteSuggestions, KumboComesSecondAndKnownWordsAreNotLearnt) {
    Letters kumbo = GridLetters("a cat");
    SetEngine(kumbo[0], RM_KUMBO);
    Letters core = GridLetters("a cot");
    core[0].language = 0;
    const Found found(kumbo, core, {});
    EXPECT_EQ(found.Text(), "(cot5cat4)");

    const VoteSuggestedWord* words = nullptr;
    // The left edge itself is outside the entry: the c starts at 50, so x = 50 finds nothing and
    // 51 finds both words.
    EXPECT_EQ(getSuggWords(&words, &found.list, {core[1].left, 20}), 0u);
    ASSERT_EQ(getSuggWords(&words, &found.list, {core[1].left + 1, 20}), 2u);
    EXPECT_EQ(Plain(words[1].text), "cat");
}

}  // namespace
}  // namespace tav::test
