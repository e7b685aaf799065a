// What an agent's proposals mean, worked out on a plain list of boxes.
#pragma once

#include <stdexcept>
#include <tav/vote_agent.hpp>

#include "voting/vote_letters.h"

namespace tav::test {

/// The text of the agent's first result after its proposals, with blanks and line feeds. Throws when one lies outside.
inline std::string ProposedText(const CVoteAgent& agent) {
    struct Box {
        std::string text;
        DWORD marks;
    };
    const auto boxesOf = [](const CVoteRes& result, UINT first, UINT count) {
        // An empty range passes whatever its start, so a proposal that only removes boxes may
        // carry any source index.
        if (count > 0 && first + count > result.GetObjNum()) throw std::out_of_range("source");
        std::vector<Box> boxes;
        for (UINT i = 0; i < count; ++i) boxes.push_back({Plain(result.Text(first + i)), result[first + i].marks});
        return boxes;
    };
    std::vector<Box> boxes = boxesOf(*agent.GetFirst(), 0, agent.GetFirst()->GetObjNum());
    const CVArray<CVAgentObj>& proposals = agent.GetAgentArray();
    // Positions count the boxes of the first result as it was, while boxes changes with each step;
    // shifts[i] holds what earlier proposals added or took away before proposal i.
    std::vector<int> shifts(proposals.GetSize());
    for (UINT i = 0; i < proposals.GetSize(); ++i) {
        const CVAgentObj& proposal = proposals[i];
        const int start = proposal.position + shifts[i];
        if (start < 0 || start + proposal.count > boxes.size()) throw std::out_of_range("target");
        // The kind is toggled, so two proposals of the same kind behind one box cancel out. At the
        // very start there is no box before, and the kind has no effect.
        if (start > 0) boxes[start - 1].marks ^= proposal.kind;
        if (proposal.IsMark()) continue;

        std::vector<Box> fresh;
        if (proposal.HasText()) fresh = {{Plain(agent.TextOf(proposal)), proposal.object.marks}};
        if (!proposal.IsTextual()) {
            const CVoteRes& source = proposal.fromThird ? *agent.GetThird() : *agent.GetSecond();
            fresh = boxesOf(source, proposal.sourceIndex, proposal.sourceCount);
        }
        const auto gap = boxes.erase(boxes.begin() + start, boxes.begin() + start + proposal.count);
        boxes.insert(gap, fresh.begin(), fresh.end());
        for (UINT later = i + 1; later < proposals.GetSize(); ++later) {
            // When a proposal at 2 swaps 3 boxes for 1, those from position 5 on move by -2.
            // Positions inside the replaced boxes keep their shift.
            if (proposals[later].position >= proposal.End()) shifts[later] += fresh.size() - proposal.count;
        }
    }

    std::string text;
    for (const Box& box : boxes) {
        text += box.text;
        if (&box == &boxes.back()) break;
        // A line end wins over a word end, so a box with both marks adds only the line feed.
        text += box.marks & VOTE_MARK_LINE_END ? "\n" : box.marks & VOTE_MARK_WORD_END ? " " : "";
    }
    return text;
}

}  // namespace tav::test
