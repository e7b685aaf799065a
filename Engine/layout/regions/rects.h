// Rectangle operations of the decomposition. Unlike their namesakes in platform/rect.h, they answer with the zero
// rectangle when there is nothing to intersect or to unite.
#pragma once

#include <tav/types.h>

#include <array>
#include <cstdint>

#include "platform/rect.h"

namespace tav {

constexpr bool DecompRectEmpty(const RECT& r) { return IsEmpty(r); }
constexpr int64_t DecompRectArea(const RECT& r) { return Area(r); }
/// Whether `inner` lies inside `outer`; their edges may coincide.
constexpr bool DecompRectInside(const RECT& outer, const RECT& inner) { return Contains(outer, inner); }

/// Whether the two share a pixel.
constexpr bool DecompIntersectRect(RECT& common, const RECT& a, const RECT& b) {
    const bool overlap = Overlaps(a, b);
    common = overlap ? Intersection(a, b) : RECT{};
    return overlap;
}

/// The box around both; the zero rectangle when either is empty.
constexpr RECT DecompUnionRects(const RECT& a, const RECT& b) {
    return IsEmpty(a) || IsEmpty(b) ? RECT{} : Union(a, b);
}

/// Grows `a` to hold `b`. When either is empty, `a` becomes the zero rectangle and the answer is false.
constexpr bool DecompUnionRect(RECT& a, const RECT& b) {
    a = DecompUnionRects(a, b);
    return !IsEmpty(a);
}

/// What is left of one rectangle outside another.
class RectParts {
public:
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    RECT& operator[](int i) { return parts_[i]; }
    const RECT& operator[](int i) const { return parts_[i]; }
    const RECT* begin() const { return parts_.data(); }
    const RECT* end() const { return parts_.data() + count_; }

    void Add(const RECT& part) { parts_[count_++] = part; }
    void Remove(int i);

private:
    std::array<RECT, 4> parts_{};
    int count_ = 0;
};

/// The parts of `a` outside `b`: the strip above, left, right and below, each only when it is not empty. The first and
/// the last are as wide as `a`. When the two do not overlap, `a` is the only part.
RectParts SubtractRect(const RECT& a, const RECT& b);

/// The same, but of two or three parts an upper or lower strip that is lower than `minHeight` is cut down to the
/// columns of the side part that it touches, and joined to it.
RectParts SubtractRectSorted(const RECT& a, const RECT& b, int minHeight);

}  // namespace tav
