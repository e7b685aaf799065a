// The link expert looks at a difference part in which two engines read the same characters in another order. It cuts
// both sides into fragments, moves those that are out of place, and tells how a side must change to follow.
//
// Side 1 is the alignment's first result; any other number names the second.
#pragma once

#include <tav/vote_spell_expert.hpp>
#include <tav/vote_sync.hpp>

#include <memory>
#include <string>

namespace tav {
class LinkPart;
}

class CVLinkExpert;

/// The answers of WhichIndexOrderGood().
enum : int {
    VOTE_ORDER_NEITHER_GOOD = -1,
    VOTE_ORDER_BOTH_GOOD = 0,
    VOTE_ORDER_FIRST_GOOD = VOTE_SIDE_FIRST,
    VOTE_ORDER_SECOND_GOOD = VOTE_SIDE_SECOND,
};

/// The ordered fragments of one part. Its queries are those of CVLinkExpert.
class TAV_API CLinkExp {
public:
    CLinkExp();
    ~CLinkExp();
    /// Drops the fragments and the word statistics.
    void Free();
    static CLinkExp& ElementData(const CVLinkExpert& handle);

    int WhichIndexOrderGood() const;
    void GetIndex(int side, CVArray<UINT>& order) const;
    void GetPrevFlag(int side, CVArray<UINT>& marks) const;
    void GetChangedRects(int side, CVArray<UINT>& references, CVArray<CVRect>& boxes) const;
    UINT GetInsertNum(int side) const;
    UINT GetDeleteNum(int side) const;
    bool GetInsert(int side, UINT number, UINT& position, UINT& count, UINT& sourceFirst, UINT& sourceCount,
                   UINT& markChange) const;
    bool GetDelete(int side, UINT number, UINT& first, UINT& count, UINT& sourceFirst, UINT& sourceCount) const;
    UINT CheckWordOn();
    bool BetterWords(UINT number, const CVoteRes*& result, UINT& first, UINT& count, UINT& otherFirst,
                     UINT& otherCount) const;

private:
    friend class CVLinkExpert;
    friend class CLinkExpArray;

    /// What tells one part from another. It may outlive what it points to.
    struct Key {
        const CGetVSync* view = nullptr;
        UINT part = 0;
        const CVoteRes* first = nullptr;
        const CVoteRes* second = nullptr;
        std::string engine;
    };
    /// A run of words of the part, in both results.
    struct WordCheck {
        VoteDiffPart words;
        std::array<CVSpellExpert::CVChrStat, 2> statistics;
    };

    /// Only a key, until the fragments are collected.
    CLinkExp(const CGetVSync& view, UINT part);
    void CollectFragments();
    void OrderFragments();

    Key key_;
    std::unique_ptr<tav::LinkPart> part_;  ///< null when freed
    CVArray<WordCheck> wordChecks_{20};
};

/// The parts that have been looked at since the last FreeExperts().
class TAV_API CLinkExpArray : public CVSortArray<CLinkExp*, const CLinkExp*, CVPtrArray<CLinkExp*>> {
public:
    CLinkExpArray() : CVSortArray(2) {}
    void Free() { DeleteAll(); }

    int Compare(const CLinkExp* key, const CLinkExp* value) const override;
    const CLinkExp* GetCompare(CLinkExp* const* element) const override { return *element; }
};

/// A handle to the link expert of one part. It is good until FreeExperts().
class TAV_API CVLinkExpert {
public:
    /// Cuts and orders the part, unless that has been done. Throws a voteerr when the ordering gets stuck.
    CVLinkExpert(const CGetVSync& view, UINT part);
    void Free() { Expert().Free(); }

    /// One of the VOTE_ORDER_ values. When just one side is good, the arrays are filled for the other, as by the next
    /// three calls. Otherwise `order` is emptied and the others are left alone.
    int WhichIndexOrderGood(CVArray<UINT>& order, CVArray<UINT>& marks, CVArray<UINT>& references,
                            CVArray<CVRect>& boxes) const;

    /// The side's objects in their new order, without those to be deleted.
    void GetIndex(int side, CVArray<UINT>& order) const { Expert().GetIndex(side, order); }
    /// First the mark bits to flip on the object before the part, then the new marks for each entry of the order.
    void GetPrevFlag(int side, CVArray<UINT>& marks) const { Expert().GetPrevFlag(side, marks); }
    /// For each entry of the order 0, or the number, counted from 1, of the box that the object takes.
    void GetChangedRects(int side, CVArray<UINT>& references, CVArray<CVRect>& boxes) const {
        Expert().GetChangedRects(side, references, boxes);
    }

    UINT GetInsertNum(int side) const { return Expert().GetInsertNum(side); }
    /// Objects of the other side to be copied in at `position`, and the mark bits to flip on the last of them. `count`
    /// is 0. Insertion 0 is the last in reading order. False when there is no such insertion.
    bool GetInsert(int side, UINT number, UINT& position, UINT& count, UINT& sourceFirst, UINT& sourceCount,
                   UINT& markChange) const {
        return Expert().GetInsert(side, number, position, count, sourceFirst, sourceCount, markChange);
    }
    UINT GetDeleteNum(int side) const { return Expert().GetDeleteNum(side); }
    /// Objects to be deleted, in ascending order. The source is VOTE_NO_INDEX and 0.
    bool GetDelete(int side, UINT number, UINT& first, UINT& count, UINT& sourceFirst, UINT& sourceCount) const {
        return Expert().GetDelete(side, number, first, count, sourceFirst, sourceCount);
    }

    /// Checks the spelling of the part's runs of reordered words, and returns their number.
    UINT CheckWordOn() const { return Expert().CheckWordOn(); }
    /// Whether one side's words of a run are clearly better. `result`, `first` and `count` are of that side, or else of
    /// side 1. Throws VOTE_EMPTY_ARRAY when CheckWordOn() has found no runs.
    bool BetterWords(UINT number, const CVoteRes*& result, UINT& first, UINT& count, UINT& otherFirst,
                     UINT& otherCount) const {
        return Expert().BetterWords(number, result, first, count, otherFirst, otherCount);
    }

private:
    friend class CLinkExp;
    CLinkExp& Expert() const { return CLinkExp::ElementData(*this); }

    UINT index_ = 0;  ///< in the experts object
};
