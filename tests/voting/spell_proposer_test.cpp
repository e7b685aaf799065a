// The spell agent's builder of proposals: what it refuses, and what it records where other proposals hold objects.
#include <gtest/gtest.h>
#include <tav/vote_sync.hpp>

#include "voting/experts_fixture.h"
#include "voting/spell/proposer.h"

namespace tav::test {
namespace {

using spell::Proposer;
using spell::SpellPage;

/// Position, count, source index and source count.
using Shape = std::array<UINT, 4>;

std::vector<Shape> Shapes(const CVoteAgent& agent) {
    std::vector<Shape> shapes;
    const CVArray<CVAgentObj>& proposals = agent.GetAgentArray();
    for (UINT i = 0; i < proposals.GetSize(); ++i) {
        const CVAgentObj& proposal = proposals[i];
        shapes.push_back({proposal.position, proposal.count, proposal.sourceIndex, proposal.sourceCount});
    }
    return shapes;
}

class SpellProposer : public testing::Test {
protected:
    /// Two lines in both readings. The second reading's first line has no line end.
    SpellProposer()
        : first(page.Result(GridLetters("abc\ndef"))),
          second(page.Result(WithoutFirstLineEnd(GridLetters("xyz\ndef")))) {}

    static Letters WithoutFirstLineEnd(Letters letters) {
        letters[2].layout &= ~TAV_LETTER_LINE_END;
        return letters;
    }

    ExpertsPage page;
    CVoteRes first;
    CVoteRes second;
    CVSynchManager alignments;
    CVoteAgent agent;
    const SpellPage spellPage{alignments, first, second, nullptr};
    Proposer propose{agent, spellPage};
};

constexpr UINT kNone = VOTE_NO_INDEX;

TEST_F(SpellProposer, GivesTheWholeReplacementToTheFirstFreeObjectAndDeletesTheOtherFreeOnes) {
    propose.Delete({1, 2});
    const spell::Outcome outcome = propose.Replace({0, 3}, {0, 2});
    EXPECT_TRUE(outcome.recorded);
    // The text after it starts a line, but the source's last object ends none: a line end follows.
    EXPECT_FALSE(outcome.plain);
    const std::vector<Shape> expected = {{1, 1, kNone, 0}, {0, 1, 0, 2}, {2, 1, kNone, 0}, {3, 0, 0, 0}};
    EXPECT_EQ(Shapes(agent), expected);
}

TEST_F(SpellProposer, RefusesWhatReachesOutsideTheResultsOrUsesASourceTwice) {
    EXPECT_FALSE(propose.Replace({4, 9}, {4, 5}).recorded);
    EXPECT_FALSE(propose.Replace({4, 5}, {4, 9}).recorded);
    EXPECT_TRUE(propose.Replace({4, 5}, {4, 5}).recorded);
    EXPECT_FALSE(propose.Replace({5, 6}, {4, 5}).recorded) << "the same source again";
    EXPECT_EQ(agent.GetAgentArray().GetSize(), 1u);
}

TEST_F(SpellProposer, AddsNoLineEndForAReplacementOfWhichNothingIsRecorded) {
    propose.Delete({0, 1});
    propose.Delete({1, 3});
    const UINT before = agent.GetAgentArray().GetSize();
    const spell::Outcome outcome = propose.Replace({0, 3}, {0, 3});
    EXPECT_FALSE(outcome.recorded);
    EXPECT_TRUE(outcome.plain);
    EXPECT_EQ(agent.GetAgentArray().GetSize(), before);
}

TEST_F(SpellProposer, RefusesASourceWhoseBoxesFitItsCharactersWorse) {
    CVoteRes wide = page.Result(GridLetters("xyz\ndef"));
    wide[2].width *= 4;
    const SpellPage widePage{alignments, first, wide, nullptr};
    Proposer proposeWide{agent, widePage};
    EXPECT_FALSE(proposeWide.Replace({0, 3}, {0, 3}).recorded);
    EXPECT_TRUE(agent.GetAgentArray().IsEmpty());
}

}  // namespace
}  // namespace tav::test
