// CVSyncArray: the link table of one side of an alignment. For each object of that side it holds the object's
// partners in the other result, ordered by their left edges, and the ways in which it differs from them.
#pragma once

#include <tav/vote_types.hpp>

#include <span>
#include <vector>

class CVoteRes;

/// How an object, or a part of a view, differs from the other result.
enum differin_t : UINT {
    DIFF_NONE = 0,
    DIFF_TEXT = 0x1,         ///< its text is not that of its partners
    DIFF_ORDER = 0x2,        ///< one of its links crosses others
    DIFF_ORDER_GROUP = 0x4,  ///< with DIFF_ORDER, where an object of the crossing link has several links
    DIFF_ORDER_SPAN = 0x8,   ///< it lies inside a reordered stretch
    DIFF_MISSING = 0x10,     ///< it has no partner
    DIFF_WORDEND = 0x20,     ///< only one of it and its partner ends a word
    DIFF_MERGE = 0x1000,     ///< it is linked, however indirectly, to an object that differs
    DIFF_WMERGE = 0x2000,    ///< it belongs to a word that differs
    DIFF_ANY_ORDER = DIFF_ORDER | DIFF_ORDER_GROUP | DIFF_ORDER_SPAN,
};

constexpr differin_t operator|(differin_t a, differin_t b) { return differin_t{UINT{a} | UINT{b}}; }
constexpr differin_t operator&(differin_t a, differin_t b) { return differin_t{UINT{a} & UINT{b}}; }
constexpr differin_t operator~(differin_t bits) { return differin_t{~UINT{bits}}; }
constexpr differin_t& operator|=(differin_t& bits, differin_t more) { return bits = bits | more; }
constexpr differin_t& operator&=(differin_t& bits, differin_t kept) { return bits = bits & kept; }

/// The record of one object. Its partners are the items up to the first item of the next record.
struct tagHASH {
    UINT firstItem = 0;
    differin_t diff = DIFF_NONE;
};

/// A closed table has a record without partners for the closing entry too, and behind its last item stands the other
/// result's number of objects as an end mark. Indexes are unchecked.
class TAV_API CVSyncArray {
public:
    std::span<const UINT> Partners(UINT object) const { return Partners(object, 1); }
    /// The partners of `count` objects, one object after the other.
    std::span<const UINT> Partners(UINT first, UINT count) const {
        return {GetFirstItem(first), GetFirstItem(first + count)};
    }
    UINT GetSyncNum(UINT object) const { return records_[object + 1].firstItem - records_[object].firstItem; }
    /// For an object without partners: the first partner of the next object that has one, or the end mark.
    const UINT* GetFirstItem(UINT object) const { return items_.data() + records_[object].firstItem; }
    /// The place in the other result that answers to an object. Without partners that is just past the last partner
    /// of the object before the gap, unless that one is out of order.
    UINT GetFirstItemI(UINT object) const;
    /// The position of `item` among the object's partners, or VOTE_NO_INDEX.
    UINT IsItemInArr(UINT object, UINT item) const;

    differin_t GetDiff(UINT object) const { return records_[object].diff; }
    /// The union of the bits of `count` objects.
    differin_t GetDiff(UINT first, UINT count) const;
    bool HasAny(UINT object, differin_t bits) const { return GetDiff(object) & bits; }
    bool HasAll(UINT object, differin_t bits) const { return (GetDiff(object) & bits) == bits; }
    void Mark(UINT object, differin_t bits) { records_[object].diff |= bits; }
    void Unmark(UINT object, differin_t bits) { records_[object].diff &= ~bits; }

    UINT GetRecordCount() const { return recordCount_; }
    tagHASH* GetHashArr() { return records_.data(); }
    const tagHASH* GetHashArr() const { return records_.data(); }
    const UINT* GetItemArr() const { return items_.data(); }

    // ---- Filling, object after object ----

    /// Opens the record of the next object.
    void NewHash();
    void AppendToCurr(UINT item);
    /// Adds a partner to the open record, after those whose left edge in `other` is at most `left`.
    void InsertInCurr(UINT item, UINT left, const CVoteRes* other);

protected:
    friend class CVoteSync;

    void Alloc(UINT objects);
    void Grow();
    /// Appends records of a closed table, with `shift` added to their partners.
    void Append(const CVSyncArray& source, UINT start, UINT count, int shift);
    /// Ends the open record, so that its partners can be read.
    void EndRange();
    void Close(UINT objects, UINT endMark);

private:
    std::vector<tagHASH> records_;
    std::vector<UINT> items_;  ///< as large as the capacity
    UINT objectCapacity_ = 0;
    UINT recordCount_ = 0;
    UINT itemCount_ = 0;
    UINT currentCount_ = 0;  ///< items in the open record
};
