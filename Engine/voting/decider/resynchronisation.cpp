// The alignment of two changed results, pieced together from the old one: most of a page is as it was.
#include <tav/vote_decider.hpp>

#include "voting/alignment/object_range.h"

using namespace tav;

namespace {

struct Run {
    UINT start = 0;
    UINT length = 0;

    uint64_t End() const { return uint64_t{start} + length; }
};

/// A stretch whose links are taken over, in the old results, and the one after it that is aligned anew, in the new
/// ones. Index 0 is for the first result.
struct Step {
    std::array<Run, 2> copied;
    std::array<Run, 2> aligned;
};

bool IsEmpty(const std::array<Run, 2>& runs) { return runs[0].length == 0 && runs[1].length == 0; }

/// Whether an agent that made `own` of its first result ran on this alignment.
bool RanOn(const CVoteAgent* agent, const CVoteSync& sync, VoteSide own) {
    return !agent || agent->GetFirst() == sync.GetResult(own) || agent->GetSecond() == sync.GetResult(OtherSide(own));
}

}  // namespace

class CVSuperior::WorkList {
public:
    WorkList(const CVoteSync& old, std::array<const CVoteAgent*, 2> agents)
        : old_(old), view_(old.VoteWordView()), agents_(agents) {
        for (UINT part = 0; part < view_.GetDiffPartNum(); ++part) {
            if (IsRepaired(view_.Part(part))) AddStep(part);
        }
        const std::array<UINT, 2> ends = view_.Part(view_.GetDiffPartNum()).start;
        if (covered_[0] == ends[0]) return;
        Step& tail = steps_.emplace_back();
        for (int side : {0, 1}) tail.copied[side] = {covered_[side], ends[side] - covered_[side]};
    }

    /// False, with `sync` spoilt, when the changes reach beyond the parts in which the results differed.
    bool Build(CVoteSync& sync, const CVoteRes& first, const CVoteRes& second) const {
        if (!AddsUpTo(0, first) || !AddsUpTo(1, second) || !CopiesWholeLinks()) return false;
        sync.Initialize(&first, &second);
        for (const auto& [copied, aligned] : steps_) {
            if (!IsEmpty(copied))
                sync.Append(old_, copied[0].start, copied[0].length, copied[1].start, copied[1].length);
            if (!sync.SyncronizeFrom(aligned[0].start, aligned[0].length, aligned[1].start, aligned[1].length))
                return false;
        }
        sync.CloseSynchronize();
        for (const auto& [copied, aligned] : steps_) {
            if (!IsEmpty(aligned))
                sync.DifferFrom(aligned[0].start, aligned[0].End(), aligned[1].start, aligned[1].End());
        }
        sync.Prepare4Get();
        return true;
    }

private:
    bool IsRepaired(const VoteDiffPart& part) const {
        const auto repairs = [&](int side) {
            return agents_[side] && IsAgentRepaire(*agents_[side], part.start[side], part.end[side] - part.start[side]);
        };
        return part.start != part.end && (repairs(0) || repairs(1));
    }

    void AddStep(UINT index) {
        const VoteDiffPart& part = view_.Part(index);
        const bool hasStretchBefore = covered_[0] < part.start[0];
        const std::array<UINT, 2> context = hasStretchBefore ? ContextOf(index) : std::array<UINT, 2>{};
        Step& step = steps_.emplace_back();
        for (int side : {0, 1}) {
            Run moved = {part.start[side], part.end[side] - part.start[side]};
            UINT oldLength = moved.length;
            if (agents_[side]) oldLength = CalcAgentRepaireNewPlace(*agents_[side], moved.start, moved.length);
            if (hasStretchBefore)
                step.copied[side] = {covered_[side], part.start[side] - context[side] - covered_[side]};
            step.aligned[side] = {moved.start - context[side], moved.length + context[side]};
            covered_[side] = part.start[side] + oldLength;
        }
    }

    /// How many objects before a part are aligned with it, since a proposal may have changed the break there: one,
    /// or the whole word where its last boxes do not match one to one.
    std::array<UINT, 2> ContextOf(UINT index) const {
        const std::array<UINT, 2> starts = view_.Part(index).start;
        const auto followsPlainLink = [&](int side) {
            return starts[side] > 0 && old_.Links(VOTE_SIDES[side]).GetSyncNum(starts[side] - 1) == 1;
        };
        if (followsPlainLink(0) && followsPlainLink(1)) return {1, 1};

        const auto wordBefore = [&](int side) {
            const CVoteRes& result = old_.Result(VOTE_SIDES[side]);
            UINT agreeing = 0;
            view_.GetSame(index, result, agreeing);
            return agreeing ? std::min(agreeing, starts[side] - WordAround(result, starts[side] - 1).first) : 0;
        };
        return {wordBefore(0), wordBefore(1)};
    }

    bool AddsUpTo(int side, const CVoteRes& result) const {
        uint64_t count = 0;
        for (const auto& [copied, aligned] : steps_) {
            count += copied[side].length;
            if (copied[side].End() > old_.Result(VOTE_SIDES[side]).GetObjNum()) return false;
            if (aligned[side].length != 0 && aligned[side].start != count) return false;
            count += aligned[side].length;
        }
        return count == result.GetObjNum();
    }

    /// A link that leaves its stretch would be moved by the wrong distance.
    bool CopiesWholeLinks() const {
        return std::ranges::all_of(steps_, [this](const Step& step) {
            const auto staysInside = [&](int side) {
                const Run own = step.copied[side], other = step.copied[1 - side];
                const ObjectRange partners = RangeAround(old_.Links(VOTE_SIDES[side]).Partners(own.start, own.length));
                return ObjectRange{other.start, other.start + other.length}.Contains(partners);
            };
            return staysInside(0) && staysInside(1);
        });
    }

    const CVoteSync& old_;
    const CGetVWSync& view_;
    const std::array<const CVoteAgent*, 2> agents_;
    std::array<UINT, 2> covered_{};  ///< how far the steps reach in the old results
    std::vector<Step> steps_;
};

bool CVSuperior::QSynchronize(CVoteSync& sync, const CVoteRes& first, const CVoteRes& second, const CVoteSync& old,
                              const CVoteAgent* firstAgent, const CVoteAgent* secondAgent) {
    if (!RanOn(firstAgent, old, VOTE_SIDE_FIRST) || !RanOn(secondAgent, old, VOTE_SIDE_SECOND)) return false;
    if (!WorkList(old, {firstAgent, secondAgent}).Build(sync, first, second)) {
        sync.Syncronize(&first, &second);
        sync.Differ();
    }
    return true;
}

bool CVSuperior::IsAgentRepaire(const CVoteAgent& agent, UINT start, UINT length) {
    return std::ranges::any_of(agent.GetAgentArray(), [&](const CVAgentObj& proposal) {
        const bool repairs = proposal.applied && (!proposal.IsMark() || proposal.kind != 0);
        return repairs && proposal.position >= start && proposal.End() - start <= length;
    });
}

UINT CVSuperior::CalcAgentRepaireNewPlace(const CVoteAgent& agent, UINT& start, UINT& length) {
    const ObjectRange old = {start, start + length};
    UINT oldLength = length;
    for (const CVAgentObj& proposal : agent.GetAgentArray()) {
        if (!proposal.applied || proposal.IsMark()) continue;
        const UINT low = std::max(proposal.position, old.first), high = std::min(proposal.End(), old.end);
        if (high >= low) {
            length += proposal.NewCount() - (high - low);
            oldLength += proposal.End() - high;
        } else if (proposal.position < old.first) {
            start += proposal.NewCount() - proposal.count;
        }
    }
    return oldLength;
}
