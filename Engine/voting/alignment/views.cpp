// Cutting an alignment into agreeing stretches and difference parts.
#include <tav/vote_sync.hpp>

namespace {

// The two grow sizes set the step in which a view's list of parts is enlarged; CutIntoParts gives
// back what is left over at the end.
constexpr UINT kVotePartsGrowBy = 32;
constexpr UINT kWordPartsGrowBy = 16;

/// One side's progress through its result: link by link where the results agree, then over the objects of a part.
class SideWalk {
public:
    SideWalk(const CVoteSync& sync, VoteSide side, differin_t mask)
        : result_(sync.Result(side)), links_(sync.Links(side)), mask_(mask) {}

    UINT Object() const { return object_; }
    bool AtEnd() const { return object_ >= result_.GetObjNum(); }
    // Past the last object a side neither agrees nor differs, so the loops that test either one
    // stop there without a bounds check of their own.
    bool Agrees() const { return !AtEnd() && !links_.HasAny(object_, mask_); }
    bool Differs() const { return !AtEnd() && links_.HasAny(object_, mask_); }

    void StartAtFirstLink() { place_ = 0; }
    /// Without a link to `partner` the walk starts before the first link.
    void StartAtLinkTo(UINT partner) { place_ = links_.IsItemInArr(object_, partner); }

    /// Tells whether it left the last object of a word.
    bool Advance() {
        // An object is left only after its last link. One with three links takes three calls,
        // while the three partners on the other side take one call each, so both sides leave the
        // group together. An object without links is left at once.
        if (++place_ < links_.GetSyncNum(object_)) return false;
        place_ = 0;
        return result_[object_++].EndsWord();
    }

    // The part is the objects from where it was opened up to the present one.
    void OpenPart() { partStart_ = object_; }
    void EmptyPart() { object_ = partStart_; }
    // A smaller index changes nothing, so a part never shrinks here. The object at the given index
    // is not yet taken: the walk now stands on it.
    void ExtendTo(UINT object) { object_ = std::max(object_, object); }
    void TakeDifferingObjects() {
        while (Differs()) ++object_;
    }
    // Stops behind the first word end or in front of the first object that does not differ,
    // whichever comes first, so it may take nothing at all.
    void TakeDifferingWord() {
        while (Differs()) {
            if (result_[object_++].EndsWord()) break;
        }
    }

    UINT PartStart() const { return partStart_; }
    differin_t PartType() const { return links_.GetDiff(partStart_, object_ - partStart_); }
    // An empty part does not count as unlinked, because it has no object that could lack a
    // partner.
    bool PartIsUnlinked() const { return object_ > partStart_ && PartLinks().empty(); }
    // The 0 for a part without links looks the same as a link to object 0, so GrowOverWords deals
    // with unlinked parts before it asks.
    UINT LargestPartner() const { return PartLinks().empty() ? 0 : std::ranges::max(PartLinks()); }

private:
    std::span<const UINT> PartLinks() const { return links_.Partners(partStart_, object_ - partStart_); }

    const CVoteRes& result_;
    const CVSyncArray& links_;
    differin_t mask_;
    UINT object_ = 0;
    UINT place_ = 0;
    UINT partStart_ = 0;
};

/// Both sides' progress.
struct PairWalk {
    using Place = std::array<UINT, 2>;

    PairWalk(const CVoteSync& sync, differin_t mask)
        : first(sync, VOTE_SIDE_FIRST, mask), second(sync, VOTE_SIDE_SECOND, mask) {}

    Place Objects() const { return {first.Object(), second.Object()}; }
    bool AtEnd() const { return first.AtEnd() && second.AtEnd(); }
    bool Agrees() const { return first.Agrees() && second.Agrees(); }

    void OpenPart() {
        first.OpenPart();
        second.OpenPart();
    }
    VoteDiffPart Part() const {
        return {{first.PartStart(), second.PartStart()}, Objects(), {first.PartType(), second.PartType()}};
    }
    VoteDiffPart EmptyPartHere() const { return {Objects(), Objects(), {}}; }

    /// Only links that one side lacks can bring the walk to a standstill.
    void RequireProgress(const Place& before) const {
        // Standing still is allowed only when both results are used up. Anywhere else the loops
        // that call this would repeat the same step for ever, hence the exception.
        if (Objects() == before && !AtEnd()) throw VOTE_FUNCTION_ERR;
    }

    SideWalk first;
    SideWalk second;
};

/// Takes differing words on both sides until neither has a partner beyond the other.
void GrowOverWords(PairWalk& walk) {
    std::array grow = {true, true};
    while (!walk.AtEnd()) {
        const PairWalk::Place before = walk.Objects();
        if (grow[0]) walk.first.TakeDifferingWord();
        if (grow[1]) walk.second.TakeDifferingWord();
        // An unlinked part has no partner that could tell how far the other side must go, so
        // growing ends here.
        if (walk.first.PartIsUnlinked() || walk.second.PartIsUnlinked()) break;

        const UINT neededOfFirst = walk.second.LargestPartner();
        const UINT neededOfSecond = walk.first.LargestPartner();
        // A side must go on while its walk has not passed the largest partner of the other. If the
        // first side stands at 6 and the second is linked to its object 8, it moves up to 8 and
        // takes the word from there in the next round; standing at 9, it is done.
        const std::array grew =
            std::exchange(grow, {walk.first.Object() <= neededOfFirst, walk.second.Object() <= neededOfSecond});
        if (!grow[0] && !grow[1]) break;
        walk.first.ExtendTo(neededOfFirst);
        walk.second.ExtendTo(neededOfSecond);
        // A round without movement is tolerated if the choice of growing sides has just changed,
        // since another side then gets its turn.
        if (grow == grew) walk.RequireProgress(before);
    }
    // Objects that only one engine read make a part of their own.
    if (walk.first.PartIsUnlinked()) {
        // The second side goes back to where its part began, so its objects are left for a later
        // part.
        walk.second.EmptyPart();
    } else if (walk.second.PartIsUnlinked()) {
        walk.first.EmptyPart();
    }
}

/// Calls `cutNext`, which moves the walk over an agreeing stretch and the part after it, until both results are done.
template <class CutNext>
void CutIntoParts(PairWalk& walk, CVArray<VoteDiffPart>& parts, const CutNext& cutNext) {
    // The body runs at least once, so even two empty results yield a part and Last() below has
    // something to return.
    do {
        const PairWalk::Place before = walk.Objects();
        cutNext();
        // Must come before the part is added, or a walk that is stuck would fill the list with
        // empty parts.
        walk.RequireProgress(before);
        parts.Add(walk.Part());
    } while (!walk.AtEnd());
    // The list ends with an empty part at the end of both results, which lets GetSame return the
    // agreeing tail. Two results of 10 objects that differ in 4 and 5 give the parts 4 to 6 and 10
    // to 10.
    if (parts.Last().start != parts.Last().end) parts.Add(walk.EmptyPartHere());
    parts.FreeExtra();
}

// Searches from the given part onwards and leaves `part` on the hit. To find the next one, the
// caller has to raise it first.
template <class Test>
bool FindPart(const CVArray<VoteDiffPart>& parts, UINT& part, const Test& test) {
    while (part < parts.GetSize() && std::ranges::none_of(parts[part].type, test)) ++part;
    return part < parts.GetSize();
}

// Compares addresses, not contents: whatever is not the second result itself counts as the first,
// even an equal copy of the second.
size_t SideIndex(const CVoteSync& sync, const CVoteRes& result) { return &result == sync.GetResult(VOTE_SIDE_SECOND); }

template <class View>
View& BuildOnce(std::unique_ptr<View>& view, const CVoteSync& sync) {
    // If the constructor throws because the results are not aligned, the pointer stays empty and a
    // later call tries again.
    if (!view) view = std::make_unique<View>(sync);
    return *view;
}

}  // namespace

CGetVSync& CVoteSync::VoteView() const { return BuildOnce(voteView_, *this); }
CGetWSync& CVoteSync::WordView() const { return BuildOnce(wordView_, *this); }
CGetVWSync& CVoteSync::VoteWordView() const { return BuildOnce(voteWordView_, *this); }

CGetVSync::CGetVSync(const CVoteSync& sync) {
    Attach(sync, kVotePartsGrowBy);
    makemergearray(DIFF_MERGE);
}

CGetWSync::CGetWSync(const CVoteSync& sync) {
    Attach(sync, kWordPartsGrowBy);
    makemergeWarray();
}

CGetVWSync::CGetVWSync(const CVoteSync& sync) {
    Attach(sync, kWordPartsGrowBy);
    makemergearray(DIFF_WMERGE);
}

// Has to run before the parts are cut, as the cutting reads `sync_`. Only the address is kept, so
// the alignment must outlive the view.
void CGetVSync::Attach(const CVoteSync& sync, UINT partsGrowBy) {
    if (!sync.IsAligned()) throw VOTE_POINTER_INVALID;
    sync_ = &sync;
    parts_.SetGrowBy(partsGrowBy);
}

void CGetVSync::makemergearray(differin_t mask) {
    PairWalk walk(*sync_, mask);
    CutIntoParts(walk, parts_, [&] {
        // Both sides have to start at the link that joins their present objects. If first object 5
        // is linked to 7 and 8 and the second side stands at 8, the first starts at its second
        // link; from the first link it would still be at 5 when the second side moves on to 9.
        walk.first.StartAtLinkTo(walk.second.Object());
        walk.second.StartAtLinkTo(walk.first.Object());
        while (walk.Agrees()) {
            walk.first.Advance();
            walk.second.Advance();
        }
        walk.OpenPart();
        walk.first.TakeDifferingObjects();
        walk.second.TakeDifferingObjects();
    });
}

void CGetWSync::makemergeWarray() {
    PairWalk walk(*sync_, DIFF_WMERGE);
    CutIntoParts(walk, parts_, [&] {
        walk.first.StartAtFirstLink();
        walk.second.StartAtFirstLink();
        while (walk.Agrees()) {
            walk.first.Advance();
            // Each word end of the second result inside an agreeing stretch leaves an empty part,
            // so the stretch is cut word by word as well.
            if (walk.second.Advance()) parts_.Add(walk.EmptyPartHere());
        }
        walk.OpenPart();
        GrowOverWords(walk);
    });
}

UINT CGetVSync::GetDiff(UINT part, const CVoteRes& result, UINT& length) const {
    const size_t side = SideIndex(*sync_, result);
    length = parts_[part].end[side] - parts_[part].start[side];
    return parts_[part].start[side];
}

// Gives the agreeing stretch in front of a part. With the parts 4 to 6 and 10 to 10, part 0 yields
// start 0 and length 4, part 1 start 6 and length 4.
UINT CGetVSync::GetSame(UINT part, const CVoteRes& result, UINT& length) const {
    const size_t side = SideIndex(*sync_, result);
    const UINT start = part == 0 ? 0 : parts_[part - 1].end[side];
    length = parts_[part].start[side] - start;
    return start;
}

bool CGetVSync::GetDiffOr(differin_t bits, UINT& part) const {
    return FindPart(parts_, part, [bits](differin_t type) { return (type & bits) != DIFF_NONE; });
}

// All bits must be set on the same side: a part with one bit in the first result and the other in
// the second is passed over.
bool CGetVSync::GetDiffAnd(differin_t bits, UINT& part) const {
    return FindPart(parts_, part, [bits](differin_t type) { return (type & bits) == bits; });
}
