/*
 * Stores the links of one side as a flat list of partner indexes, with a record per object that
 * tells where its partners begin; the next record tells where they end. Objects with 2, 0 and 1
 * partners thus begin at 0, 2 and 2, and the list ends at 3. Records are added in object order,
 * each followed by its partners, and EndRange() or Close() must bound the last one before it is
 * read.
 */
#include <tav/vote_links.hpp>
#include <tav/vote_result.hpp>

namespace {

/// The record of the closing entry, and the one that ends it.
constexpr UINT kClosingRecords = 2;
// Keeps Grow() effective when half the object count is zero.
constexpr UINT kLeastGrowth = 16;

}  // namespace

void CVSyncArray::Alloc(UINT objects) {
    *this = CVSyncArray();
    objectCapacity_ = objects;
    records_.resize(objects + kClosingRecords);
    items_.resize(objects + objects / 2);
}

void CVSyncArray::Grow() { items_.resize(items_.size() + std::max(objectCapacity_ / 2, kLeastGrowth)); }

void CVSyncArray::NewHash() {
    // Leaves a spare record behind the new one, which EndRange() writes without a check.
    if (records_.size() < recordCount_ + kClosingRecords) records_.resize(recordCount_ + kClosingRecords);
    records_[recordCount_++] = {itemCount_, DIFF_NONE};
    currentCount_ = 0;
}

void CVSyncArray::AppendToCurr(UINT item) {
    if (itemCount_ == items_.size()) Grow();
    items_[itemCount_++] = item;
    ++currentCount_;
}

void CVSyncArray::InsertInCurr(UINT item, UINT left, const CVoteRes* other) {
    AppendToCurr(item);
    const UINT first = itemCount_ - currentCount_;
    // Keeps partners in order of left edge: after 10 and 40, a 25 moves back one place. Equal
    // edges stay in order of arrival.
    for (UINT place = itemCount_ - 1; place > first && (*other)[items_[place - 1]].left > left; --place) {
        std::swap(items_[place - 1], items_[place]);
    }
}

void CVSyncArray::Append(const CVSyncArray& source, UINT start, UINT count, int shift) {
    if (uint64_t{start} + count > source.recordCount_) throw VOTE_ARRAYINDEX_INVALID;
    for (UINT object = start; object < start + count; ++object) {
        NewHash();
        Mark(recordCount_ - 1, source.GetDiff(object));
        for (UINT partner : source.Partners(object)) AppendToCurr(partner + shift);
    }
    EndRange();
}

void CVSyncArray::EndRange() {
    // The record is not counted, so the next NewHash() reuses it.
    records_[recordCount_].firstItem = itemCount_;
    currentCount_ = 0;
}

void CVSyncArray::Close(UINT objects, UINT endMark) {
    while (recordCount_ <= objects) NewHash();
    records_[objects + 1].firstItem = records_[objects].firstItem;
    if (itemCount_ == items_.size()) Grow();
    // Stored behind the last partner without being counted, so the closing entry has a first item
    // but no partners.
    items_[itemCount_] = endMark;
}

UINT CVSyncArray::IsItemInArr(UINT object, UINT item) const {
    const std::span<const UINT> partners = Partners(object);
    const auto found = std::ranges::find(partners, item);
    return found == partners.end() ? VOTE_NO_INDEX : static_cast<UINT>(found - partners.begin());
}

differin_t CVSyncArray::GetDiff(UINT first, UINT count) const {
    differin_t bits = DIFF_NONE;
    for (const tagHASH& record : std::span(records_).subspan(first, count)) bits |= record.diff;
    return bits;
}

UINT CVSyncArray::GetFirstItemI(UINT object) const {
    UINT before = object;
    while (before > 0 && HasAny(before, DIFF_MISSING)) --before;
    // If 5 and 6 are missing and 4 has last partner 9, object 6 is placed at 10.
    const bool followsPartner = before != object && GetSyncNum(before) > 0 && !HasAny(before, DIFF_ORDER);
    return followsPartner ? Partners(before).back() + 1 : *GetFirstItem(object);
}
