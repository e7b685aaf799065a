// A rectangle of the recognition image, whose right and bottom edges lie just outside it.
#pragma once

#include <tav/types.h>

#include <algorithm>

namespace tav::engine {

struct Box : RECT {
    constexpr Box(int x0, int y0, int x1, int y1) : RECT{x0, y0, x1, y1} {}
    constexpr Box(const RECT& rect = {}) : RECT(rect) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Holds(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }

    Box Within(const Box& limit) const {
        return {std::max(left, limit.left), std::max(top, limit.top), std::min(right, limit.right),
                std::min(bottom, limit.bottom)};
    }
    Box Shifted(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Box Grown(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    /// The distance between two boxes along a row; negative when they share columns.
    int GapTo(const Box& other) const { return -Within(other).Width(); }

    /// Grows around `other`. An empty box becomes it.
    void Include(const Box& other) {
        *this = IsEmpty() ? other
                          : Box(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                                std::max(bottom, other.bottom));
    }
};

}  // namespace tav::engine
