// Work on a closed chain of corners that outline regions and polygon regions have in common.
#pragma once

#include <tav/diagnostics.hpp>
#include <tav/shape.hpp>

#include <new>
#include <span>
#include <vector>

namespace tav::shapes {

/// For each edge, the rectangle that it spans with a margin around it.
std::vector<RECT> EdgeStrips(std::span<const POINT> corners, int dx, int dy);

/// The index of the first outermost corner on the bound's top or bottom row, or -1.
int FindOutermostCorner(std::span<const POINT> corners, const RECT& bound, CornerType type);

/// The first nearest candidate that is less than `snap` from the target in x and in y; else the target.
POINT SnapToCorner(POINT target, std::span<const POINT> candidates, int snap);

/// Drags a corner to the target: what each of its two edges sweeps is removed from the region if it meets the region,
/// else added. Answers the hull of both areas.
RECT SweepCorner(TOLV_Shape& region, std::span<const POINT> corners, size_t index, POINT target);

/// A copy to hand out to a client.
template <typename T>
DiagPtr<T[]> ArrayForClient(const std::vector<T>& items) {
    DiagPtr<T[]> copy = CopyArray(items.data(), items.size());
    if (!copy) throw std::bad_alloc();
    return copy;
}

}  // namespace tav::shapes
