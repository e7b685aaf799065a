// A private copy of a part of the page, one byte a pixel, so that the page need not stay locked while it is read.
#pragma once

#include <cstddef>
#include <vector>

#include "support/box.h"

namespace tav {
class LockedBitmap;
}

namespace tav::engine {

/// The pixels of row `y` from `left` up to, but without, `right`.
struct Run {
    int y;
    int left;
    int right;

    int Length() const { return right - left; }
    Box Bounds() const { return {left, y, right, y + 1}; }
};

/// All coordinates are those of the page.
class Ink {
public:
    /// White.
    explicit Ink(const Box& area);
    /// The part of `area` that lies on a 1-bit page.
    Ink(const LockedBitmap& page, const Box& area);

    const Box& Area() const { return area_; }
    /// 1 for black and 0 for white. The rest of the row follows.
    BYTE* At(int x, int y) { return pixels_.data() + Offset(x, y); }
    const BYTE* At(int x, int y) const { return pixels_.data() + Offset(x, y); }

    /// These two clip the box to the area. The share of black in an empty box is 0.
    void Fill(const Box& box, bool black);
    double Share(const Box& box) const;

    void Invert();
    /// The black runs, row by row from the left.
    std::vector<Run> Runs() const;

private:
    std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(y - area_.top) * area_.Width() + (x - area_.left);
    }

    Box area_;
    std::vector<BYTE> pixels_;
};

}  // namespace tav::engine
