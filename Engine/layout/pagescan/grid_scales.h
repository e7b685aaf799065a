// Lengths in the reduced bitmaps, as fractions of the page's unit.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

class GridScales {
public:
    explicit GridScales(const CDecomp& decomp) : unit_(decomp.unit), reduction_(decomp.reduction) {}

    /// An inch divided by `divisor`, in columns and in rows.
    int InchX(int divisor = 1) const { return unit_ / (divisor * reduction_.cx); }
    int InchY(int divisor = 1) const { return unit_ / (divisor * reduction_.cy); }
    /// So many inches.
    int InchesX(int count) const { return count * unit_ / reduction_.cx; }
    int InchesY(int count) const { return count * unit_ / reduction_.cy; }

    /// Whether, on the page, something of this size is more than `ratio` times as wide as high.
    bool IsFlatterThan(int ratio, int width, int height) const {
        return int64_t{height} * ratio * reduction_.cy < int64_t{width} * reduction_.cx;
    }
    bool IsSteeperThan(int ratio, int width, int height) const {
        return int64_t{width} * ratio * reduction_.cx < int64_t{height} * reduction_.cy;
    }

    /// Whether a box has the proportions of a rule line. The thinner a horizontal one is, the shorter it may be.
    bool IsLineShaped(int width, int height) const {
        if (width <= 0 || height <= 0) return false;
        return (height <= InchY(12) && IsFlatterThan(60, width, height)) ||
               (height <= InchY(25) && IsFlatterThan(30, width, height)) ||
               (width <= InchX(6) && height > InchY() && IsSteeperThan(25, width, height));
    }

private:
    int unit_;
    SIZE reduction_;
};

}  // namespace tav
