// From objects of one result to their partners in the other.
#include <tav/vote_helpers.hpp>

// first is written even when the result is false, count only after the links have been checked.
// With objects 4 and 5 linked to {7} and {8, 9}, first is 7 and the last partner 9, so count is 9
// + 1 - 7 = 3.
bool GetSyncObjs(const CVSyncArray* side, UINT start, UINT length, UINT& first, UINT& count) {
    // The last record is that of the closing entry.
    if (uint64_t{start} + length >= side->GetRecordCount()) {
        first = VOTE_NO_INDEX;
        return false;
    }
    first = *side->GetFirstItem(start);
    UINT previous = first;
    UINT lastPaired = start;
    for (UINT object = start; object < start + length; ++object) {
        if (side->HasAny(object, DIFF_ORDER)) return false;
        // An object without a partner leaves lastPaired alone, so the end of the run is read from
        // the last object that has one.
        if (!side->HasAny(object, DIFF_MISSING)) lastPaired = object;
        if (side->GetSyncNum(object) < 2) continue;
        for (UINT partner : side->Partners(object)) {
            if (partner != previous && partner != previous + 1) return false;
            previous = partner;
        }
    }
    if (length == 0) return false;

    const std::span<const UINT> last = side->Partners(lastPaired);
    count = last.empty() || last.back() < first ? 0 : last.back() + 1 - first;
    return count > 0;
}

bool GetSyncObjs(const CVSyncArray* side, UINT* first, UINT* count, UINT start, UINT length) {
    return GetSyncObjs(side, start, length, *first, *count);
}

// partners must come in sorted, because lower_bound finds both a duplicate and the place for a new
// entry. {3, 7} with the partners 5 and 7 becomes {3, 5, 7}, and the result is true because the
// array grew.
bool collectLCindexes(const CVArray<UINT>& objects, CVArray<UINT>& partners, const tagHASH* records,
                      const UINT* items) {
    const UINT sizeBefore = partners.GetSize();
    for (UINT object : objects) {
        for (UINT partner : std::span(items + records[object].firstItem, items + records[object + 1].firstItem)) {
            const UINT* place = std::ranges::lower_bound(partners, partner);
            if (place == partners.end() || *place != partner) partners.InsertAt(place - partners.begin(), partner);
        }
    }
    return partners.GetSize() > sizeBefore;
}
