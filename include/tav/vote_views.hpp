// The views of an alignment. Each cuts both results into difference parts, with a stretch on which they agree before
// every part. The list ends with an empty closing part, of index GetDiffPartNum(), at the end of both results.
// A view shows the alignment as it was when the view was built.
#pragma once

#include <tav/vote_arrays.hpp>
#include <tav/vote_links.hpp>

#include <array>
#include <span>

class CVoteRes;
class CVoteSync;

/// One difference part. Index 0 is for the alignment's first result and 1 for its second.
struct VoteDiffPart {
    std::array<UINT, 2> start{};
    std::array<UINT, 2> end{};
    std::array<differin_t, 2> type{};  ///< the union of the objects' bits
};

/// The vote view: a part is a run of objects that differ or are linked to such. Part indexes are unchecked, and any
/// result other than the alignment's second is taken for its first.
class TAV_API CGetVSync {
public:
    /// Every view throws VOTE_POINTER_INVALID without an alignment, and VOTE_FUNCTION_ERR when its links are one-sided.
    explicit CGetVSync(const CVoteSync& sync);

    const CVoteSync& GetVoteSync() const { return *sync_; }
    /// The number of parts before the closing one; 0 when the results agree.
    UINT GetDiffPartNum() const { return parts_.GetSize() - 1; }
    const VoteDiffPart& Part(UINT part) const { return parts_[part]; }

    /// The first object of a part in `result`, and in `length` the number of its objects.
    UINT GetDiff(UINT part, const CVoteRes& result, UINT& length) const;
    /// The same for the agreeing stretch before the part.
    UINT GetSame(UINT part, const CVoteRes& result, UINT& length) const;
    differin_t GetDiffType(UINT part) const { return parts_[part].type[0] | parts_[part].type[1]; }
    /// Move `part` on to the first part in which a side has any, or all, of the bits; past the closing part when none.
    bool GetDiffOr(differin_t bits, UINT& part) const;
    bool GetDiffAnd(differin_t bits, UINT& part) const;

    /// Gives DIFF_MERGE to every object that is connected through links to one that differs.
    static void mergeVRes(CVoteSync* sync);

protected:
    CGetVSync() = default;
    void Attach(const CVoteSync& sync, UINT partsGrowBy);
    void makemergearray(differin_t mask);

    const CVoteSync* sync_ = nullptr;
    CVArray<VoteDiffPart> parts_{128};
};

/// The word view: a part is made of whole words, and an empty part follows every word on which the results agree.
class TAV_API CGetWSync : public CGetVSync {
public:
    explicit CGetWSync(const CVoteSync& sync);

    /// Gives DIFF_WMERGE to every word that holds an object with DIFF_MERGE, and to the words linked to it.
    static void mergeWRes(CVoteSync* sync);

protected:
    CGetWSync() = default;
    void makemergeWarray();
    static void signWord(tagHASH* records, const CVoteRes& result, UINT object);
};

/// The vote-word view: a part is a run of words that differ.
class TAV_API CGetVWSync : public CGetWSync {
public:
    explicit CGetVWSync(const CVoteSync& sync);
};
