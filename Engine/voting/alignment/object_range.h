// Runs of a result's objects, and the runs that they are linked to.
#pragma once

#include <ranges>
#include <span>
#include <tav/vote_result.hpp>
#include <tav/vote_views.hpp>

namespace tav {

/// The objects from `first` up to, not including, `end`.
struct ObjectRange {
    UINT first = 0;
    UINT end = 0;

    bool IsEmpty() const { return first >= end; }
    UINT Count() const { return IsEmpty() ? 0 : end - first; }
    auto Indexes() const { return std::views::iota(first, first + Count()); }
    bool Contains(UINT object) const { return object >= first && object < end; }
    bool Contains(const ObjectRange& other) const {
        return other.IsEmpty() || (other.first >= first && other.end <= end);
    }

    /// Grows to hold another range.
    void Include(const ObjectRange& other) {
        if (other.IsEmpty()) return;
        *this = IsEmpty() ? other : ObjectRange{std::min(first, other.first), std::max(end, other.end)};
    }
};

/// From the smallest of the indexes through the largest; empty when there are none.
inline ObjectRange RangeAround(std::span<const UINT> indexes) {
    if (indexes.empty()) return {};
    const auto [lowest, highest] = std::ranges::minmax(indexes);
    return {lowest, highest + 1};
}

/// The word that holds an object.
inline ObjectRange WordAround(const CVoteRes& result, UINT object) {
    const UINT first = result.GetWord(&object);
    return {first, object};
}

/// The objects of one result in a part of a view.
inline ObjectRange DifferingObjects(const CGetVSync& view, UINT part, const CVoteRes& result) {
    UINT count = 0;
    const UINT first = view.GetDiff(part, result, count);
    return {first, first + count};
}

}  // namespace tav
