// One box for "fi" against a box for each letter.
#include <optional>
#include <tav/vote_decider.hpp>
#include <tav/vote_helpers.hpp>

#include "voting/alignment/object_range.h"

using namespace tav;

namespace {

/// All that is linked to an object of the first result, on both sides; nothing when that leaves out an object between.
std::optional<std::array<ObjectRange, 2>> LinkedRuns(const CVoteSync& sync, UINT object) {
    // Starts from one object and follows the links back and forth between the sides until a pass
    // brings nothing new. A set with a hole is given up, because a proposal can only name an
    // unbroken run.
    std::array sets = {CVArray<UINT>(2), CVArray<UINT>(2)};
    sets[0].Add(object);
    for (int from = 0;; from = 1 - from) {
        const CVSyncArray& links = sync.Links(VOTE_SIDES[from]);
        CVArray<UINT>& reached = sets[1 - from];
        if (!collectLCindexes(sets[from], reached, links.GetHashArr(), links.GetItemArr())) break;
        if (RangeAround(reached).Count() != reached.GetSize()) return std::nullopt;
    }
    return std::array{RangeAround(sets[0]), RangeAround(sets[1])};
}

}  // namespace

void CSuperior::CPurgeSameLigas::purge(const CVoteSync* sync) {
    if (!sync) throw VOTE_POINTER_INVALID;
    const CVoteRes& first = sync->Result(VOTE_SIDE_FIRST);
    const CVoteRes& second = sync->Result(VOTE_SIDE_SECOND);
    const CGetVSync& view = sync->VoteView();
    for (UINT part = 0; part < view.GetDiffPartNum(); ++part) {
        const ObjectRange differing = DifferingObjects(view, part, first);
        for (UINT object = differing.first; object < differing.end; ++object) {
            // An object without links has no counterpart whose boxes could replace it.
            if (sync->Links(VOTE_SIDE_FIRST).GetSyncNum(object) == 0) continue;
            const auto runs = LinkedRuns(*sync, object);
            if (!runs) continue;
            const auto [own, other] = *runs;
            // Only the coarser side gives way: one object "fi" against "f" and "i" is replaced by
            // the two, but two objects against one stay.
            if (own.Count() < other.Count() &&
                first.Text(own.first, own.Count()) == second.Text(other.first, other.Count())) {
                AddObjFromRes(own.first, own.Count(), other.first, other.Count(), 0, false);
            }
            // Jumps to the end of the run so that it is not proposed twice: from 5 in a run of
            // three to 7, and the loop goes on at 8.
            object += own.Count() - 1;
        }
    }
}
