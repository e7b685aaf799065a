/*
 * Checks how the proposals of two vote agents are combined, and how a run of objects is mapped to
 * its partners. Agents are built from plain tuples and turned back into tuples for comparison, so
 * the cases read as tables. A plain merge takes both agents to speak of the same positions,
 * whereas an ordered merge reads the later agent's positions in the result of the earlier one.
 */
#include <gtest/gtest.h>

#include <tav/vote_helpers.hpp>
#include <tav/vote_sync.hpp>

#include "support/started_library.h"
#include "voting/proposal_model.h"

namespace tav::test {
namespace {

// As source index with a source count of 0 it stands for a removal. A real index with a count of 0
// is only a mark and leaves the text as it is.
constexpr UINT kNone = VOTE_NO_INDEX;

/// Position, count, source index and source count.
using Shape = std::array<UINT, 4>;
using Shapes = std::vector<Shape>;

CVoteAgent AgentWith(const Shapes& shapes, DWORD bit = 0) {
    CVoteAgent agent;
    agent.SetAgentBit(bit);
    for (const auto& [position, count, source, sourceCount] : shapes) {
        agent.AddObjFromRes(position, count, source, sourceCount, 0, false);
    }
    return agent;
}

Shapes ShapesOf(const CVArray<CVAgentObj>& entries) {
    Shapes shapes;
    for (const CVAgentObj& entry : entries)
        shapes.push_back({entry.position, entry.count, entry.sourceIndex, entry.sourceCount});
    return shapes;
}

TEST(AgentMerge, TheSecondAgentWinsWhereTheyOverlap) {
    // In the first case the second agent takes positions 5 to 14, so the others are cut to 0-4 and
    // 15-19, and the source of the rear piece moves along from 50 to 55. In the fourth, six
    // objects share two sources: the front piece keeps both, and the rear one starts at 9 + 2 = 11
    // with none left.
    const struct {
        Shapes a, b, merged;
    } cases[] = {
        {{{0, 10, 30, 10}, {10, 10, 50, 10}}, {{5, 10, 70, 3}}, {{0, 5, 30, 5}, {5, 10, 70, 3}, {15, 5, 55, 5}}},
        {{{5, 5, 0, 0}}, {{7, 0, 3, 1}}, {{5, 2, 0, 0}, {7, 0, 3, 1}, {7, 3, 0, 0}}},
        {{{5, 5, 0, 0}}, {{5, 0, 3, 1}, {10, 0, 4, 1}}, {{5, 5, 0, 0}, {5, 0, 3, 1}, {10, 0, 4, 1}}},
        {{{0, 6, 9, 2}}, {{3, 1, kNone, 0}}, {{0, 3, 9, 2}, {3, 1, kNone, 0}, {4, 2, 11, 0}}},
        // What is left of a removal by text is a removal too.
        {{{0, 6, kNone, kNone}}, {{3, 1, kNone, 0}}, {{0, 3, kNone, kNone}, {3, 1, kNone, 0}, {4, 2, kNone, 0}}},
    };
    for (const auto& [a, b, merged] : cases) {
        CVoteAgent target;
        target.LMerge(AgentWith(a), AgentWith(b));
        EXPECT_EQ(ShapesOf(target.GetAgentArray()), merged);
    }
}

TEST(AgentMerge, CarriesTextsAgentBitsAndUndecidedRanges) {
    CVoteAgent a = AgentWith({}, 2), b = AgentWith({}, 8), target = AgentWith({}, 16);
    a.AddObj(0, 6, u"old", 3, {}, 0);
    a.AddDNObjFromRes(1, 4, 1, 4);
    b.AddObj(2, 2, u"new", 3, {}, 0);
    target.LMerge(a, b);

    // "new" covers 2 and 3 in the middle of "old". The front piece keeps the old text, while the
    // rear piece becomes a removal, so that the text does not appear twice. The undecided range 1
    // to 4 loses the same two positions.
    ASSERT_EQ(ShapesOf(target.GetAgentArray()), (Shapes{{0, 2, kNone, kNone}, {2, 2, kNone, kNone}, {4, 2, kNone, 0}}));
    EXPECT_EQ(target.TextOf(*target.GetObj(0)), u"old");
    EXPECT_EQ(target.TextOf(*target.GetObj(1)), u"new");
    EXPECT_EQ(target.GetString(2), nullptr);
    // The target adds its own bit to that of the agent an entry came from: 2 + 16 and 8 + 16.
    EXPECT_EQ(target.GetObj(0)->agentBits, 18u);
    EXPECT_EQ(target.GetObj(1)->agentBits, 24u);
    EXPECT_EQ(ShapesOf(target.GetDNArray()), (Shapes{{1, 1, 1, 1}, {4, 1, 4, 1}}));
}

// In the first case the removal of "cde" leaves "abfghijkl", where positions 7 and 8 are "kl";
// these give way to source object 1, "B".
TEST(AgentMerge, AnOrderedMergeDoesWhatBothAgentsDoInTurn) {
    const StartedLibrary library;
    CVoteRes page = GridResult("abcdefghijkl"), source = GridResult("ABCDEFGHIJKL");
    const struct {
        Shapes earlier, later;
        const char* text;
    } cases[] = {
        {{{2, 3, kNone, 0}}, {{7, 2, 1, 1}}, "abfghijB"},
        {{{2, 3, kNone, 0}}, {{0, 2, 0, 0}}, "abfghijkl"},
        {{{2, 0, 3, 2}}, {{6, 1, 9, 1}}, "abDEcdJfghijkl"},
        {{{1, 1, 3, 3}, {8, 2, kNone, 0}}, {{6, 0, 10, 1}}, "aDEFcdKefghkl"},
        {{{4, 2, 4, 2}}, {{3, 4, 1, 1}}, "abcBhijkl"},
        // A mark over the place of a removal leaves it removed.
        {{{2, 3, kNone, 0}}, {{1, 2, 0, 0}}, "abfghijkl"},
    };
    for (const auto& [earlier, later, text] : cases) {
        CVoteAgent merged;
        merged.SetResults(&page, &source, nullptr);
        merged.OrderedMerge(AgentWith(earlier), AgentWith(later));
        EXPECT_EQ(ProposedText(merged), text);
    }
}

TEST(PartnerRuns, EndAtTheLastObjectThatHasAPartner) {
    const StartedLibrary library;
    const CVoteRes first = GridResult("_abcde"), second = GridResult("xab_d");
    CVSynchManager alignments;
    const CVSyncArray* links = &alignments.getSynch(&first, &second).GetArray(&first);
    UINT start = 0, count = 0;
    // Blank cells are no objects, so "a" is object 0 and pairs with object 1. "c" has no partner
    // but lies inside the run up to "d", object 3; "e" after it adds nothing.
    ASSERT_TRUE(GetSyncObjs(links, 0, 5, start, count));
    EXPECT_EQ(std::pair(start, count), std::pair(1u, 3u));
    EXPECT_FALSE(GetSyncObjs(links, 2, 1, start, count)) << "no partner";
    EXPECT_FALSE(GetSyncObjs(links, 1, 0, start, count)) << "no objects";
    EXPECT_FALSE(GetSyncObjs(links, 4, 2, start, count)) << "past the end";
}

}  // namespace
}  // namespace tav::test
