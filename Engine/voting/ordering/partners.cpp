/*
 * Reduces one subject that faces several candidates to a pair, or settles the component without
 * one. The search asks in turn whether the subject is noise, whether the smaller candidates span
 * it by themselves, and else whether the largest lies over the rest. Its outcome is left in the
 * fragments' states and in the candidates' `chosen` position, which counts when the search returns
 * true. The second entry point merges neighbouring candidates under a cover, which shortens the
 * side's list and renumbers the group's positions.
 */
#include "voting/ordering/partners.h"

#include "voting/ordering/characters.h"

namespace tav {
namespace {

constexpr Extent kNoiseReachInWidths = 4;
constexpr Extent kLeastNoiseReach = 80;
constexpr int kNoiseInLinePercent = 30;
constexpr int kSpannedPercent = 70;
constexpr int kOverlaidPercent = 80;
constexpr int kMergedPercent = 75;

bool IsOnlyMissing(const CFragment& fragment) { return fragment.diff == DIFF_MISSING; }

/// The nearest object before a fragment that has partners; else object 0.
UINT AnchorOf(const LinkSide& side, const CFragment& fragment) {
    // The fragment must not begin at object 0, where the unsigned subtraction would wrap;
    // FollowsSameObject rules that out before it calls.
    UINT anchor = fragment.first - 1;
    while (anchor > 0 && !side.HasPartners(anchor)) --anchor;
    return anchor;
}

/// One fragment, the subject, against the several of the other side that it is tied to.
class PartnerSearch {
public:
    PartnerSearch(FragmentGroup& single, FragmentGroup& candidates)
        : own_(single.side),
          other_(candidates.side),
          candidates_(candidates),
          subjectPosition_(single.chosen),
          subject_(single.Chosen()) {
        // Sorting comes first because the span is read from the first and last member. At least
        // one candidate is needed. The largest starts out as the chosen one, so a path that
        // returns true without choosing again hands that one over.
        candidates_.Sort();
        largest_ = candidates_.chosen = *LargestCandidate([](int) { return true; });
        span_ = {static_cast<int>(candidates_.members[0]), static_cast<int>(candidates_.members.Last())};
    }

    bool Run() {
        if (IsNoise()) {
            subject_.state = FRAG_IGNORED;
            candidates_.Settle(FRAG_KEPT);
            return false;
        }
        const bool othersSpanIt = !LaterCandidateStartsLine() && AreContiguous() && OthersSpanSubject();
        return othersSpanIt ? ChooseAmongSpanning() : ChooseAmongOverlaid();
    }

private:
    CFragment& Largest() const { return other_[largest_]; }

    /// The earliest of the largest.
    template <class Admits>
    std::optional<int> LargestCandidate(Admits admits) const {
        std::optional<int> best;
        for (int position : candidates_.members) {
            if (admits(position) && (!best || AreaOf(other_[position].box) > AreaOf(other_[*best].box)))
                best = position;
        }
        return best;
    }

    bool LaterCandidateStartsLine() const {
        return std::ranges::any_of(candidates_.Fragments() | std::views::drop(1), &CFragment::StartsLine);
    }

    /// Whether the subject and a candidate follow the same object of the page.
    bool FollowsSameObject(const CFragment& candidate) const {
        // Nothing precedes object 0, so there is no anchor to compare; the two match here when
        // both begin their results, not when just one does.
        if (subject_.first == 0 || candidate.first == 0) return subject_.first == candidate.first;
        const std::span<const UINT> partners = other_.links.Partners(AnchorOf(other_, candidate));
        return !partners.empty() && partners.back() == AnchorOf(own_, subject_);
    }

    // ---- A tall subject over scattered small candidates ----

    bool IsNoise() const {
        const bool towers = HeightOf(Largest().box) * 3 < HeightOf(subject_.box) * 2;
        if (!towers || (candidates_.IsOneRun() && !LaterCandidateStartsLine())) return false;
        const std::u16string_view head = own_.result.Text(subject_.first);
        if (IsLoneReject(head)) return true;
        const auto confirmsIt = [&](const CFragment& candidate) { return other_.result.Text(candidate.first) == head; };
        // A readable head counts as noise only if it is a single character that no candidate
        // begins with and the subject also juts into a line next to its own.
        if (head.size() != 1 || std::ranges::any_of(candidates_.Fragments(), confirmsIt)) return false;
        const int line = own_.getLineIndex(subjectPosition_);
        return ReachesInto(line, line - 1) || ReachesInto(line, line + 1);
    }

    bool ReachesInto(int ownLine, int neighbourLine) const {
        // There may be no such neighbour, and then the answer is no. The strip shared by the two
        // lines is widened sideways but keeps its height, so the last test measures how far the
        // subject reaches into that strip.
        const std::optional<CVRect> neighbour = own_.getLineRect(neighbourLine);
        CVRect shared;
        if (!neighbour || !shared.Intersect(*neighbour, own_.getLineRect(ownLine).value_or(CVRect()))) return false;
        const Extent reach = std::max(kNoiseReachInWidths * WidthOf(subject_.box), kLeastNoiseReach);
        shared.left = std::max<Extent>(shared.left - reach, 0);
        shared.right += reach;
        return ReachesPercent(HeightOf(CommonBox(shared, subject_.box)), HeightOf(*neighbour), kNoiseInLinePercent);
    }

    // ---- The smaller candidates make up the subject by themselves ----

    /// Whether only objects without partners lie between the candidates.
    bool AreContiguous() const {
        // `next` is the object at which the following candidate has to begin. Unpaired fragments
        // in between advance it as well: a candidate with objects 10 and 11, an unpaired 12 and a
        // candidate from 13 on are contiguous.
        UINT next = other_[span_.first].first;
        for (int position = span_.first; position <= span_.last; ++position) {
            const CFragment& fragment = other_[position];
            if (candidates_.Has(position) ? fragment.first != next : !IsOnlyMissing(fragment)) return false;
            next += fragment.count;
        }
        return true;
    }

    bool OthersSpanSubject() const {
        CVRect bounds = CVRect::Nothing();
        for (int position = span_.first; position <= span_.last; ++position) {
            if (position != largest_ && !IsOnlyMissing(other_[position])) Enclose(bounds, other_[position].box);
        }
        return ExceedsPercent(WidthOf(CommonBox(bounds, subject_.box)), WidthOf(subject_.box), kSpannedPercent);
    }

    bool ChooseAmongSpanning() {
        CFragment& largest = Largest();
        // Slanted or overhanging characters overlap their neighbours by nature, so lying over the
        // others does not make them superfluous.
        const bool mayOverlap =
            other_.FirstObject(largest).IsItalic() || IsOverhanging(other_.result.FirstCode(largest.first));
        const bool superfluous = !mayOverlap && !other_.IsGoodWord(other_.WordOf(largest));
        if (superfluous) largest.state = FRAG_DELETED;
        candidates_.chosen = candidates_.members[superfluous && largest_ == span_.first ? 1 : 0];
        // A row that follows the same object as the subject is in order already and gets settled
        // below; otherwise the caller receives its leading candidate to pair.
        if (!FollowsSameObject(candidates_.Chosen())) return true;

        subject_.state = FRAG_KEPT;
        for (int position = span_.first; position <= span_.last; ++position) other_[position].Settle(FRAG_KEPT);
        const bool followsCleanly = largest.first == 0 || other_.links.GetSyncNum(largest.first - 1) <= 1;
        if (superfluous && followsCleanly && own_.IsGoodWord(own_.WordOf(subject_))) {
            // The replacement is built before the list grows, and `largest` is not used
            // afterwards, since the insertion may relocate the fragments.
            other_.Insert(largest_, ReplacementFor(largest));
        }
        return false;
    }

    UINT FirstPartner(UINT object) const { return *other_.links.GetFirstItem(object); }

    /// The subject's objects that answer to a deleted candidate.
    ObjectRange SourceFor(const CFragment& deleted) const {
        // Starts with all objects of the subject's side and narrows both ends. Say the deleted
        // candidate is object 8 with first partner 20, and objects 7 and 6 have 20 and 18: the
        // source begins at 19. Object 8 is not the last one and its partner differs from 19, so
        // the source ends after the first partner of object 7, at 21, and holds 19 and 20.
        ObjectRange source{0, own_.result.GetObjNum()};
        for (UINT object = deleted.first; object-- > 1;) {
            if (FirstPartner(object) == FirstPartner(deleted.first)) continue;
            source.first = FirstPartner(object) + 1;
            break;
        }
        const UINT lastObject = other_.result.GetObjNum() - 1;
        UINT stop = deleted.End() - 1;
        while (stop < lastObject && FirstPartner(stop) == source.first) ++stop;
        if (stop < lastObject) source.end = stop > 0 ? std::min(FirstPartner(stop - 1) + 1, source.end) : 0;
        return source;
    }

    CFragment ReplacementFor(const CFragment& deleted) const {
        const ObjectRange source = SourceFor(deleted);
        CVRect box = CVRect::Nothing();
        for (UINT object : source.Indexes()) Enclose(box, own_.result[object]);
        return {.box = box,
                .first = deleted.first,
                .srcFirst = source.first,
                .srcCount = source.Count(),
                .flagsBefore = deleted.flagsBefore,
                .flagsLast = deleted.flagsLast,
                .state = FRAG_INSERTED};
    }

    // ---- The largest candidate lies over the others, or apart from them ----

    void DiscardUnderLargest() {
        const CFragment& largest = Largest();
        for (CFragment& candidate : candidates_.Fragments()) {
            if (&candidate == &largest || !CoversArea(largest.box, candidate.box, kOverlaidPercent)) continue;
            if (other_.IsGoodWord(other_.WordOf(candidate))) continue;
            candidate.state = largest.count == 1 && candidate.count == 1 ? FRAG_DELETED : FRAG_IGNORED;
        }
    }

    bool ChooseAmongOverlaid() {
        // A lone reject is no measure for the others, so it is set aside itself and they are not
        // tested against it.
        if (IsLoneReject(other_.Text(Largest()))) {
            Largest().state = FRAG_IGNORED;
        } else {
            DiscardUnderLargest();
        }
        const PositionRun run = candidates_.RunAround(largest_);
        // The constructor's choice stands unless the largest is discarded and its run follows the
        // same object as the subject. In that case a partner is sought outside the run, and if
        // there is none the component counts as in order.
        if (!Largest().IsDiscarded() || !FollowsSameObject(other_[run.first])) return true;

        const auto standsElsewhere = [&](int position) {
            return !run.Contains(position) && !other_[position].IsDiscarded();
        };
        if (const std::optional<int> substitute = LargestCandidate(standsElsewhere)) {
            candidates_.chosen = *substitute;
            return true;
        }
        subject_.Settle(FRAG_KEPT);
        candidates_.Settle(FRAG_KEPT);
        return false;
    }

    LinkSide& own_;
    LinkSide& other_;
    FragmentGroup& candidates_;
    const int subjectPosition_;
    CFragment& subject_;
    int largest_ = 0;
    PositionRun span_;  ///< from the first candidate to the last
};

/// Nothing unless the fragments are open and follow each other without a gap.
std::optional<CFragment> Merged(const LinkSide& side, PositionRun run) {
    // The first fragment is not tested for being open here; concentrateFragments has done so while
    // trimming the run.
    CFragment merged = side[run.first];
    for (int position = run.first + 1; position <= run.last; ++position) {
        const CFragment& fragment = side[position];
        if (!fragment.IsOpen() || fragment.first != merged.End()) return std::nullopt;
        Enclose(merged.box, fragment.box);
        merged.count += fragment.count;
        merged.flagsLast = fragment.flagsLast;
        merged.diff |= fragment.diff;
    }
    return merged;
}

}  // namespace

// On true no fragment has been inserted, so the positions in both groups still hold. On false a
// replacement may have gone into the candidates' list and shifted what follows.
bool searchPartnerFragment(FragmentGroup& single, FragmentGroup& candidates) {
    return PartnerSearch(single, candidates).Run();
}

void concentrateFragments(const CFragment& cover, FragmentGroup& candidates) {
    LinkSide& side = candidates.side;
    const auto liesUnderCover = [&](const CFragment& fragment) {
        return fragment.IsOpen() &&
               ExceedsPercent(OverlapX(cover.box, fragment.box), WidthOf(fragment.box), kMergedPercent);
    };
    candidates.Sort();
    // The run is trimmed from its ends. An inner fragment beyond the cover stays, though a closed
    // one or a gap makes Merged give up, and then list and choice remain as they are.
    PositionRun run = candidates.RunAround(candidates.chosen);
    while (run.Count() > 1 && !liesUnderCover(side[run.first])) ++run.first;
    while (run.Count() > 1 && !liesUnderCover(side[run.last])) --run.last;
    const std::optional<CFragment> merged = run.Count() > 1 ? Merged(side, run) : std::nullopt;
    if (!merged) return;

    side[run.first] = *merged;
    side.fragments.erase(side.fragments.begin() + run.first + 1, side.fragments.begin() + run.last + 1);
    candidates.chosen = run.first;
    for (UINT& member : candidates.members) {
        // The signed copy lets the difference fall below zero before it is raised to `run.first`.
        // With a run of 4 to 6, members 5 and 6 become 4, and 7 becomes 5; the repeated 4 is then
        // removed.
        const int position = member;
        if (position > run.first) member = std::max(position - (run.Count() - 1), run.first);
    }
    RemoveDuplicates(candidates.members);
}

}  // namespace tav
