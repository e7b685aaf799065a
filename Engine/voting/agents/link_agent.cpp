/*
 * Proposes how to rearrange the first result where the word alignment finds its order at odds with
 * the second's. DoAgent hands each such part to MendPart, which asks the link expert whose order
 * is good and then keeps the order, takes the expert's, or lets the spelling decide. Rebuilt
 * stretches go through changeOrderinRes, where RebuiltStretch may also swap in a word of the
 * second engine. The results themselves are not changed here, so proposals name positions in the
 * first result as it was.
 */
#include <algorithm>
#include <set>
#include <tav/vote_helpers.hpp>
#include <tav/vote_link_expert.hpp>

#include "platform/stop.h"
#include "voting/agents/borrowed_order.h"

using namespace tav;

namespace {

using Placed = CLinkAgent::Placed;

/// The text of a stretch in its new order. Where links cross inside a word, it has the second engine's word if only
/// that one is good.
class RebuiltStretch {
public:
    // The codes are a view that owns no text, so what they point to has to outlive the piece.
    struct Piece {
        CVoteObj object;
        std::u16string_view codes;
    };

    RebuiltStretch(const CVoteSync& sync, const CVoteRes& first, const CVoteRes& second)
        : first_(first), second_(second), firstLinks_(sync.GetArray(&first)), secondLinks_(sync.GetArray(&second)) {}

    // Splits the order into runs of consecutive indexes: 4 5 6 9 10 2 gives 4 to 6, 9 to 10, and
    // 2. Within a run, the difference of two indexes is thus also an offset into the run. The
    // pieces are moved out at the end, so an instance serves one call.
    std::vector<Piece> Build(std::span<const Placed> order) {
        while (!order.empty()) {
            size_t length = 1;
            while (length < order.size() && order[length].object == order[0].object + length) ++length;
            AddRun(order.first(length));
            order = order.subspan(length);
        }
        return std::move(pieces_);
    }

private:
    /// `run` holds objects that were neighbours before.
    void AddRun(std::span<const Placed> run) {
        while (!run.empty()) {
            const auto crossing = std::ranges::find_if(run, [this](const Placed& placed) {
                return firstLinks_.HasAll(placed.object, DIFF_ORDER | DIFF_ORDER_GROUP);
            });
            if (crossing == run.end()) return Copy(run);
            // The count returned reaches past the crossing object, so each pass shortens the run
            // and the loop ends.
            run = run.subspan(AddThroughCrossing(run, crossing->object));
        }
    }

    /// Returns how many objects of the run it has dealt with.
    UINT AddThroughCrossing(std::span<const Placed> run, UINT crossing) {
        const ObjectRange rest = {run.front().object, run.back().object + 1};
        const auto [own, other] = LinkedTo(crossing);
        // The second engine's word is considered only if the whole linked group lies in what is
        // left of the run; other.first below also needs a group that is not empty.
        if (!other.IsEmpty() && rest.Contains(own)) {
            const ObjectRange word = WordAround(first_, crossing), rival = WordAround(second_, other.first);
            if (word.Contains(own) && rival.Contains(other) && CoverEachOther(word, rival) && IsBetter(rival, word)) {
                if (word.first >= rest.first) {
                    Copy(run.first(word.first - rest.first));
                } else {
                    // The word began before this run, so its first objects may have been copied
                    // already. With the run at 12 and the word at 10, up to two pieces are taken
                    // back.
                    pieces_.resize(pieces_.size() - std::min<size_t>(pieces_.size(), rest.first - word.first));
                }
                for (UINT object : rival.Indexes()) pieces_.push_back({second_[object], second_.Text(object)});
                // For a run from 10 on and a word from 12 up to but not including 15, two objects
                // were copied and 5 is returned, so the run goes on at 15.
                return std::min(word.end, rest.end) - rest.first;
            }
        }
        // Without a swap the whole linked group is copied at once, so its other crossing objects
        // in the run are not examined again.
        const UINT count = std::min(own.end, rest.end) - rest.first;
        Copy(run.first(count));
        return count;
    }

    /// The extent, in both results, of all that is linked to an object.
    std::pair<ObjectRange, ObjectRange> LinkedTo(UINT object) const {
        // Follows the links back and forth until a pass reports false. The ranges returned span
        // the lowest to the highest index found, including what lies between.
        CVArray<UINT> own, other;
        own.Add(object);
        while (collectLCindexes(own, other, firstLinks_.GetHashArr(), firstLinks_.GetItemArr()) &&
               collectLCindexes(other, own, secondLinks_.GetHashArr(), secondLinks_.GetItemArr())) {
        }
        return {RangeAround(own), RangeAround(other)};
    }

    // Compares only the ends, in both directions. For word 5 to 7 and rival 7 to 8, the first
    // partner of 5 must be 7 and the last partner of 7 must be 8, and likewise back. A link that
    // leads outside either word at its ends thus prevents the swap.
    bool CoverEachOther(ObjectRange word, ObjectRange rival) const {
        const auto spans = [](const CVSyncArray& links, ObjectRange from, ObjectRange to) {
            const std::span<const UINT> last = links.Partners(from.end - 1);
            return *links.GetFirstItem(from.first) == to.first && !last.empty() && last.back() == to.end - 1;
        };
        return spans(firstLinks_, word, rival) && spans(secondLinks_, rival, word);
    }

    bool IsBetter(ObjectRange rival, ObjectRange word) const {
        CVSpellExpert expert(first_);
        return expert.CheckHyphenWord(&second_, rival.first, nullptr, rival.Count()) &&
               !expert.CheckHyphenWord(&first_, word.first, nullptr, word.Count());
    }

    void Copy(std::span<const Placed> objects) {
        for (const Placed& placed : objects) {
            pieces_.push_back({first_[placed.object], first_.Text(placed.object)});
            // The marks come from the new order, as the object's own breaks belong to its old
            // neighbours.
            pieces_.back().object.marks = placed.marks;
            if (placed.box) pieces_.back().object.SetRect(*placed.box);
        }
    }

    const CVoteRes& first_;
    const CVoteRes& second_;
    const CVSyncArray& firstLinks_;
    const CVSyncArray& secondLinks_;
    // Kept across runs, since a later run may take pieces back.
    std::vector<Piece> pieces_;
};

/// How the link expert would have one side of a part.
struct ExpertsOrder {
    int Ask(const CVLinkExpert& expert) { return expert.WhichIndexOrderGood(order, marks, references, boxes); }

    void Fetch(const CVLinkExpert& expert, VoteSide side) {
        expert.GetIndex(side, order);
        expert.GetPrevFlag(side, marks);
        expert.GetChangedRects(side, references, boxes);
    }

    // The marks have one entry more than the order: entry 0 is for the object before the stretch,
    // and entry n + 1 for the object at n.
    BYTE ToggleBefore() const { return static_cast<BYTE>(marks[0]); }

    std::vector<Placed> Objects() const {
        std::vector<Placed> objects;
        for (UINT entry = 0; entry < order.GetSize(); ++entry) {
            // References count from 1, with 0 for an unchanged box: reference 3 means boxes[2].
            // The objects returned point into `boxes`, so this struct must outlive them with that
            // array unchanged.
            const CVRect* const box = references[entry] ? &boxes[references[entry] - 1] : nullptr;
            objects.push_back({order[entry], static_cast<BYTE>(marks[entry + 1]), box});
        }
        return objects;
    }

    CVArray<UINT> order, marks, references;
    CVArray<CVRect> boxes;
};

}  // namespace

bool CLinkAgent::DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes*) {
    // MendPart reads both results and sync_ from the members, so these are set before the loop.
    SetResults(first, second, nullptr);
    SetDecision(kDecided);
    sync_ = &alignments.getSynch(first, second);
    for (UINT part = 0; sync_->WordView().GetDiffOr(DIFF_ORDER | DIFF_ORDER_SPAN, part); ++part) MendPart(part);
    return true;
}

void CLinkAgent::Free() {
    sync_ = nullptr;
    CVoteAgent::Free();
}

// One marked object is enough to make the answer true; an empty range gives false.
bool CLinkAgent::isKeep(const CVoteObj* objects, UINT count) {
    return std::any_of(objects, objects + count,
                       [](const CVoteObj& one) { return one.outsideFilter || one.engineHint; });
}

void CLinkAgent::MendPart(UINT part) {
    ThrowIfStopped();
    const CGetWSync& view = sync_->WordView();
    const CVoteRes& first = *GetFirst();
    const ObjectRange range = DifferingObjects(view, part, first);
    if (range.IsEmpty() || DifferingObjects(view, part, *GetSecond()).IsEmpty()) return;

    const CVLinkExpert expert(view, part);
    const int goodSide = ExpertsOrder().Ask(expert);
    if (goodSide == VOTE_ORDER_BOTH_GOOD) return FollowBetterWords(expert);
    if (goodSide != static_cast<int>(sync_->SideOf(&first))) return ApplyExpertsOrder(expert, range.first, range.end);

    // The order stays, but the second engine may still have a better word.
    std::vector<Placed> order;
    // Even an unchanged order is proposed as a rebuild, because only RebuiltStretch looks for
    // crossings inside words.
    for (UINT object : range.Indexes()) order.push_back({object, first[object].marks});
    changeOrderinRes(range.first, range.Count(), order);
}

/// Where the boxes allow either order, the one that spells better words wins.
void CLinkAgent::FollowBetterWords(const CVLinkExpert& expert) {
    for (UINT check = expert.CheckWordOn(); check-- > 0;) {
        const CVoteRes* favoured = nullptr;
        UINT start = 0, count = 0, otherStart = 0, otherCount = 0;
        // `start` and `count` refer to the favoured result, the other two to its rival. The
        // branches below therefore swap them, so that the position proposed is one in the first
        // result.
        const bool isClear = expert.BetterWords(check, favoured, start, count, otherStart, otherCount);
        if (favoured == GetFirst()) {
            isClear ? AddObjFromRes(start, count, 0, 0, 0, false)
                    : AddDNObjFromRes(start, count, otherStart, otherCount);
        } else if (isClear) {
            const BorrowedOrder order =
                orderObjsIndexes(*sync_, *favoured, {start, start + count}, {otherStart, otherStart + otherCount});
            ToggleBefore(otherStart, order.toggleBefore);
            changeOrderinRes(otherStart, otherCount, order.objects);
        } else {
            AddDNObjFromRes(otherStart, otherCount, start, count);
        }
    }
}

void CLinkAgent::ApplyExpertsOrder(const CVLinkExpert& expert, UINT start, UINT end) {
    const VoteSide side = sync_->SideOf(GetFirst());
    ExpertsOrder advice;
    advice.Fetch(expert, side);
    // The mark before the stretch belongs to an object outside it, which the rebuild does not
    // touch, so it needs a proposal of its own.
    ToggleBefore(start, advice.ToggleBefore());

    std::set<UINT> insertionPoints;
    UINT position = 0, count = 0, source = 0, sourceCount = 0, kind = 0;
    for (UINT insertion = expert.GetInsertNum(side); insertion-- > 0;) {
        if (!expert.GetInsert(side, insertion, position, count, source, sourceCount, kind) || sourceCount == 0)
            continue;
        // A copy of an initial goes after the partner of what precedes the initial in the other engine's reading, and
        // that partner may lie in the stretch of another part. That part rebuilds its stretch, so the copy would land
        // where nothing answers to its place, or beyond the result's end: it goes to the nearer end of its own part.
        position = std::clamp(position, start, end);
        AddObjFromRes(position, count, source, sourceCount, 0, false);
        if (kind != 0) AddObjFromRes(position + count, 0, 0, 0, kind, false);  // for the last inserted object
        insertionPoints.insert(position);
    }

    // No range that is rebuilt may reach across an insertion, or its removal would hit the inserted objects.
    const std::vector<Placed> objects = advice.Objects();
    std::span<const Placed> rest = objects;
    // Takes the next `length` entries of the new order and moves `start` along with them. From 10
    // with length 6 and an insertion at 13, it rebuilds 10 to 12 and 13 to 15 separately.
    // upper_bound skips a point at `start` itself, which would give an empty piece and an endless
    // loop.
    const auto rebuildNext = [&](size_t length) {
        const UINT end = start + std::min(length, rest.size());
        while (start < end) {
            const auto point = insertionPoints.upper_bound(start);
            const UINT piece = std::min(end, point == insertionPoints.end() ? end : *point) - start;
            changeOrderinRes(start, piece, rest.first(piece));
            rest = rest.subspan(piece);
            start += piece;
        }
    };
    // Relies on deletions coming in ascending order. From 10, with a deletion of 2 objects at 14,
    // it rebuilds 10 to 13 and goes on at 16. Deleted objects use up no entries of `rest`, so the
    // expert's order must not list them.
    for (UINT deletion = 0; deletion < expert.GetDeleteNum(side); ++deletion) {
        if (!expert.GetDelete(side, deletion, position, count, source, sourceCount)) continue;
        if (start < position) rebuildNext(position - start);
        AddObjFromRes(position, count, source, sourceCount, 0, false);
        start = position + count;
    }
    rebuildNext(rest.size());
}

void CLinkAgent::ToggleBefore(UINT position, DWORD kind) {
    // At position 0 there is no object before whose mark could be flipped.
    if (kind != 0 && position != 0) AddObjFromRes(position, 0, 0, 0, kind, false);
}

void CLinkAgent::changeOrderinRes(UINT start, UINT count, std::span<const Placed> order) {
    // One removal of the whole stretch, then insertions that all name `start`: only their sequence
    // among the proposals tells their order.
    AddObjFromRes(start, count, VOTE_NO_INDEX, 0, 0, false);
    for (const auto& [object, codes] : RebuiltStretch(*sync_, *GetFirst(), *GetSecond()).Build(order)) {
        AddObj(start, 0, codes.data(), codes.size(), object, 0);
    }
}

// Gives null when memory runs out instead of throwing; otherwise the caller owns the agent.
CVoteAgent* CreateLinkAgent() { return new (std::nothrow) CLinkAgent; }
