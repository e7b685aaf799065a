// CVoteSync: the alignment of two results of one page. It ties each object to the objects of the other result that
// cover the same place, and marks where the two differ. It does not own the results, which must outlive it.
//
// A whole alignment is Syncronize() and Differ(). After a change to a result, a new one can be pieced together from
// the old: Initialize(); in object order Append() for unchanged stretches and SyncronizeFrom() for changed ones;
// CloseSynchronize(); DifferFrom() for each changed stretch; Prepare4Get().
#pragma once

#include <tav/vote_arrays.hpp>
#include <tav/vote_links.hpp>
#include <tav/vote_result.hpp>
#include <tav/vote_views.hpp>

#include <array>
#include <memory>
#include <vector>

/// One of the two results of an alignment.
enum VoteSide : UINT { VOTE_SIDE_NONE = 0, VOTE_SIDE_FIRST = 1, VOTE_SIDE_SECOND = 2 };

inline constexpr VoteSide VOTE_SIDES[] = {VOTE_SIDE_FIRST, VOTE_SIDE_SECOND};
constexpr VoteSide OtherSide(VoteSide side) { return side == VOTE_SIDE_FIRST ? VOTE_SIDE_SECOND : VOTE_SIDE_FIRST; }

class TAV_API CVoteSync {
public:
    CVoteSync() = default;
    /// A copy has the results and their lines, but no tables and no views.
    CVoteSync(const CVoteSync& other) { *this = other; }
    CVoteSync& operator=(const CVoteSync& other);
    /// Forgets the results and all that was found.
    void Free();

    // ---- Linking ----

    /// Takes two results, finds their lines and makes two empty tables.
    void Initialize(const CVoteRes* first, const CVoteRes* second);
    /// Links the objects whose boxes overlap, and closes the tables.
    void Syncronize(const CVoteRes* first, const CVoteRes* second);
    /// The same for a PDF's text layer, whose lines are linked by their text where the boxes do not fit.
    void SynchronizePDF(const CVoteRes* pdf, const CVoteRes* recognised);
    /// Links the next stretch of each result. False, with the tables spoilt, when a partner lies outside the other.
    bool SyncronizeFrom(UINT start1, UINT count1, UINT start2, UINT count2);
    /// Takes the next stretch of each result, with its differences, from another alignment.
    void Append(const CVoteSync& source, UINT start1, UINT count1, UINT start2, UINT count2);
    void CloseSynchronize();

    /// Whether two boxes share at least half of the smaller one.
    static bool IsRectsOverlapped(const CVRect* a, const CVRect* b) {
        CVRect common;
        return common.Intersect(*a, *b) && common.GetArea() >= std::min(a->GetArea(), b->GetArea()) / 2;
    }

    // ---- Differences, once the tables are closed ----

    void Differ();
    /// Marks one stretch of each result, given by its start and its end.
    void DifferFrom(UINT start1, UINT end1, UINT start2, UINT end2);
    /// Widens the marks to linked groups and to words, as the views need them.
    void Prepare4Get();
    /// Syncronize() and Differ(), with the processor clock ticks of the first and of both.
    void MakeDifferences(const CVoteRes* first, const CVoteRes* second, LONG* syncTime, LONG* totalTime);

    // ---- Questions. Any result other than the first is taken for the second. ----

    /// Whether both results and both tables are there.
    bool IsAligned() const;
    VoteSide SideOf(const CVoteRes* result) const {
        return result == GetResult(VOTE_SIDE_FIRST) ? VOTE_SIDE_FIRST : VOTE_SIDE_SECOND;
    }
    const CVoteRes* GetResult(VoteSide side) const { return Side(side).result; }
    const CVoteRes& Result(VoteSide side) const { return *GetResult(side); }
    /// For whoever owns the results and changes marks, boxes or codes along the links.
    CVoteRes& EditResult(VoteSide side) const { return const_cast<CVoteRes&>(Result(side)); }
    const CVSyncArray& Links(VoteSide side) const { return *Side(side).links; }
    CVSyncArray& Links(VoteSide side) { return *Side(side).links; }
    /// The table of a result, and through `other`, unless that is null, the result that its partners are in.
    const CVSyncArray& GetArray(const CVoteRes* result, const CVoteRes** other = nullptr) const;

    /// The run of `result` that is linked to a run of the other result: its start, or VOTE_NO_INDEX, and its length.
    /// For a count of 0, the unlinked objects of `result` at that point. Throws VOTE_ARRAYINDEX_INVALID.
    UINT GetSyncPairs(UINT start, UINT count, const CVoteRes* result, UINT& length) const;

    /// The line of an object: its first object, the object after its last, and its index. Each of the three may be
    /// null. Throws VOTE_ARRAYINDEX_INVALID.
    void GetLine(const CVoteRes* result, UINT object, UINT* first, UINT* end, UINT* line) const;
    UINT GetLineNum(const CVoteRes* result) const { return Side(SideOf(result)).LineCount(); }
    const CVArray<UINT>& GetLineStart(const CVoteRes* result) const { return Side(SideOf(result)).lineStarts; }
    const CVArray<CVRect>& GetLineRects(const CVoteRes* result) const { return Side(SideOf(result)).lineBoxes; }

    // ---- Views, each built on first use and kept until Free() ----

    CGetVSync& VoteView() const;
    CGetWSync& WordView() const;
    CGetVWSync& VoteWordView() const;
    operator CGetVSync&() const { return VoteView(); }
    operator CGetWSync&() const { return WordView(); }
    operator CGetVWSync&() const { return VoteWordView(); }

protected:
    struct SideData {
        UINT LineCount() const { return lineStarts.GetSize(); }
        /// The first object of a line; the number of objects for LineCount().
        UINT LineStart(UINT line) const { return line < LineCount() ? lineStarts[line] : result->GetObjNum(); }

        const CVoteRes* result = nullptr;
        std::unique_ptr<CVSyncArray> links;
        CVArray<UINT> lineStarts{512};
        CVArray<CVRect> lineBoxes{128};
    };

    SideData& Side(VoteSide side) { return sides_[side - VOTE_SIDE_FIRST]; }
    const SideData& Side(VoteSide side) const { return sides_[side - VOTE_SIDE_FIRST]; }

    // Linking by boxes. All but the first two work for the objects of `workingSide_`.
    void FindLines();
    void AllocArrs();
    /// Appends the records of `count` objects to the working side's table, which must hold `start` records.
    void OneWaySync(UINT start, UINT count);
    void FindSyncLines(const CVRect* lineBox);
    void FindMatchLineObjs(CVSyncArray* links, const CVoteObj* object);

    // Choosing the lines of a PDF's text layer that are linked by text.
    void NormSynchBorders(char* marks);
    void LineSynch(CVArray<UINT>* otherLines, const CVArray<UINT>& workingLines);
    UINT IntersectArea(UINT* workingArea, UINT* otherArea, UINT workingLine, UINT otherLine);

    // Marking differences.
    static bool OneWayDifferinStr(const CVoteRes* result, UINT object, const CVoteRes* other, const UINT* items,
                                  const tagHASH& record);
    void CombinateOneWayDiffer(differin_t bits, UINT start1, UINT count1, UINT start2, UINT count2);
    void SpreadDiffer(differin_t bits, UINT start1, UINT count1, UINT start2, UINT count2);
    void DifferinOrder(UINT start1, UINT end1, UINT start2, UINT end2);
    void CloseLink(UINT start1, UINT end1, UINT start2, UINT end2);
    /// Steps over at most `limit` links on which both sides agree, and returns their number.
    UINT while_nodifferent(UINT& object1, UINT& place1, UINT end1, UINT& object2, UINT& place2, UINT end2, UINT limit);

    VoteSide workingSide_ = VOTE_SIDE_NONE;

private:
    void MatchRange(VoteSide side, UINT start, UINT count);

    std::array<SideData, 2> sides_;
    std::vector<UINT> candidateLines_;  ///< the other side's lines that meet the line being matched
    UINT lowestPartner_ = VOTE_NO_INDEX;
    UINT highestPartner_ = 0;
    mutable std::unique_ptr<CGetVSync> voteView_;
    mutable std::unique_ptr<CGetWSync> wordView_;
    mutable std::unique_ptr<CGetVWSync> voteWordView_;
};

/// The alignments of one vote, so that everyone shares one for each pair of results. It owns them, and keeps the eight
/// that were used last. A pair is the same in either order; an alignment keeps the order it was made with.
class TAV_API CVSynchManager {
public:
    CVSynchManager() = default;
    CVSynchManager(const CVSynchManager&) = delete;
    CVSynchManager& operator=(const CVSynchManager&) = delete;
    void Free() { slots_.clear(); }

    /// The pair's alignment, which is made when it is not kept.
    const CVoteSync& getSynch(const CVoteRes* a, const CVoteRes* b);
    bool isSynch(const CVoteRes* a, const CVoteRes* b) const;
    /// Takes over an alignment made with `new`, in place of the one of the same pair.
    void linkSynch(const CVoteSync* sync);
    /// Gives an alignment back to the caller; null when it is not kept.
    const CVoteSync* unlinkSynch(const CVoteSync* sync);
    /// When the pair is kept, gives each object what its one partner reads differently, as its next free rival list.
    void associate(CVoteRes* a, CVoteRes* b);

private:
    static void assoc_letters(CVoteRes* result, const CVoteSync& sync);
    size_t SlotOf(const CVoteRes* a, const CVoteRes* b) const;

    std::vector<std::unique_ptr<const CVoteSync>> slots_;  ///< the one used last comes first
};
