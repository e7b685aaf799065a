// Merging the proposals of two agents that ran on the same result: the winner's cut theirs out of the loser's.
#include <tav/vote_agent.hpp>

namespace {

using Entries = CVArray<CVAgentObj>;

bool IsPointInside(const CVAgentObj& point, const CVAgentObj& range) {
    return point.count == 0 && range.position < point.position && point.position < range.End();
}

bool Overlap(const CVAgentObj& a, const CVAgentObj& b) {
    return std::max(a.position, b.position) < std::min(a.End(), b.End()) || IsPointInside(a, b) || IsPointInside(b, a);
}

/// What is left of an entry before `end`. It keeps the text and the kind.
CVAgentObj LeftPiece(CVAgentObj entry, UINT end) {
    entry.count = end - entry.position;
    if (!entry.IsTextual()) entry.sourceCount = std::min(entry.sourceCount, entry.count);
    return entry;
}

/// What is left of an entry from `start` on.
CVAgentObj RightPiece(const CVAgentObj& entry, UINT start) {
    CVAgentObj piece;
    piece.position = start;
    piece.count = entry.End() - start;
    piece.agentBits = entry.agentBits;
    piece.fromThird = entry.fromThird;
    if (entry.IsTextual()) return piece;  // a removal, since the text went with the left piece

    const UINT skipped = std::min(start - entry.position, entry.sourceCount);
    piece.sourceIndex = entry.sourceIndex + skipped;
    piece.sourceCount = entry.sourceCount - skipped;
    return piece;
}

/// Cuts the range of `winner` out of every entry, and returns where the first cut was made, or VOTE_NO_INDEX.
UINT CutOut(Entries& entries, const CVAgentObj& winner, DWORD agentBit) {
    UINT firstCut = VOTE_NO_INDEX;
    for (UINT index = 0; index < entries.GetSize();) {
        if (!Overlap(entries[index], winner)) {
            ++index;
            continue;
        }
        CVAgentObj loser = entries[index];
        loser.agentBits |= agentBit;
        entries.RemoveAt(index);
        if (loser.position < winner.position) entries.InsertAt(index++, LeftPiece(loser, winner.position));
        firstCut = std::min(firstCut, index);
        if (loser.End() > winner.End()) entries.InsertAt(index++, RightPiece(loser, winner.End()));
    }
    return firstCut;
}

/// Puts `winner` in place of the first entry that it overlaps, or at the end.
void SpliceIn(Entries& entries, CVAgentObj winner, DWORD agentBit) {
    winner.agentBits |= agentBit;
    const UINT place = CutOut(entries, winner, agentBit);
    entries.InsertAt(std::min(place, entries.GetSize()), winner);
}

}  // namespace

void CVoteAgent::LMerge(const CVoteAgent& a, const CVoteAgent& b) {
    if (this == &b) return LMerge(a, CVoteAgent(b));
    proposals_ = a.proposals_;
    undecided_ = a.undecided_;
    changed_ = a.changed_;
    for (CVAgentObj& proposal : proposals_) proposal.agentBits |= agentBit_;

    for (CVAgentObj proposal : b.proposals_) {
        if (proposal.HasText()) proposal.textStart = changed_.Append(b.CodesOf(proposal), proposal.textLength);
        SpliceIn(proposals_, proposal, agentBit_);
        CutOut(undecided_, proposal, agentBit_);
    }
    for (const CVAgentObj& entry : b.undecided_) SpliceIn(undecided_, entry, agentBit_);
}
