// Small operations on the record of a colour cell.
#pragma once

#include <tav/color_binarise.hpp>

namespace tav {

/// A threshold is trusted only if it can move at least this far without changing the cell.
constexpr int kNarrowestStableRange = 5;

constexpr int Breadth(cinf3::Range range) { return range.high - range.low; }

inline void LeaveUndecided(cinf3& cell) {
    cell.threshold = 0;
    cell.state = cinf3::kUndecided;
}

/// The value of cinf3::backgroundClasses, given a bit for each of the four narrow classes from the darkest up.
constexpr BYTE BackgroundClasses(unsigned narrowClasses) {
    const bool dark = narrowClasses & 0b0011;
    const bool light = narrowClasses & 0b1100;
    return (narrowClasses & 0b1111) << cinf3::kDarkest | light << cinf3::kLight | dark << cinf3::kDark;
}

/// The levels round the cell's threshold at which its rows would have about the same number of black runs.
cinf3::Range StableRange(const cinf3& cell);

}  // namespace tav
