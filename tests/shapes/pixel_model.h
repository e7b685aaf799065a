// A region as a plain set of pixels, to hold the rectangle algorithms against.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <tav/polygon_shape.hpp>
#include <utility>
#include <vector>

#include "support/rect_printing.h"

inline void PrintTo(const POINT& p, std::ostream* out) { *out << '(' << p.x << ',' << p.y << ')'; }

namespace tav::test {

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;
using Rects = std::vector<RECT>;

constexpr int kField = 14;  ///< Random rectangles lie within a square of this size.

// Asks for the count before the array and returns a copy, which stays valid when the shape
// changes.
inline Rects RectsOf(TOLV_Shape& shape) {
    const int count = shape.GetRectCount();
    return {shape.GetRectArray(), shape.GetRectArray() + count};
}

// Right and bottom are exclusive, so {0,0,2,1} gives (0,0) and (1,0). Overlaps collapse in the
// set, and an empty or inverted rectangle adds nothing.
inline Pixels PixelsOf(const Rects& rects) {
    Pixels pixels;
    for (const RECT& rect : rects)
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) pixels.emplace(x, y);
    return pixels;
}

inline Pixels PixelsOf(TOLV_Shape shape) { return PixelsOf(RectsOf(shape)); }

/// Exactly these rectangles, without merging.
inline TOLV_Shape ShapeOf(Rects rects) {
    TOLV_Shape shape;
    shape.SetShape(TRectBaseShape{{}, static_cast<int>(rects.size()), rects.data()});
    return shape;
}

// Each rectangle must start where the one before it ends and share some width with it; meeting at
// a corner is not enough. No rectangle or a single one counts as a stack.
inline bool IsStack(const Rects& rects) {
    for (size_t i = 1; i < rects.size(); ++i)
        if (rects[i].top != rects[i - 1].bottom || OverlapX(rects[i], rects[i - 1]) <= 0) return false;
    return true;
}

/// The pieces whose pixels are joined by sides.
inline std::set<Pixels> PiecesOf(Pixels pixels) {
    std::set<Pixels> pieces;
    while (!pixels.empty()) {
        Pixels piece;
        for (std::vector<Pixel> waiting{*pixels.begin()}; !waiting.empty();) {
            const auto [x, y] = waiting.back();
            waiting.pop_back();
            // A pixel can be waiting several times or lie outside the region; a failed erase drops
            // both cases and lets the loop end.
            if (!pixels.erase({x, y})) continue;
            piece.emplace(x, y);
            waiting.insert(waiting.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
        }
        pieces.insert(piece);
    }
    return pieces;
}

class RandomShapes {
public:
    int Below(int limit) { return static_cast<int>(engine_() % limit); }

    RECT Rect() {
        const int left = Below(kField), top = Below(kField);
        // Sides are at least 1 long and end at kField at most: left = 13 leaves only right = 14.
        // The braces fix the order of the random draws.
        return {left, top, left + 1 + Below(kField - left), top + 1 + Below(kField - top)};
    }

    TOLV_Shape Shape() {
        TOLV_Shape shape;
        // One to seven rectangles are joined, then up to three shrunk ones are cut out, which can
        // leave nothing.
        for (int i = 1 + Below(7); i > 0; --i) shape.Union(Rect());
        for (int i = Below(4); i > 0; --i) shape.Remove(Inflated(Rect(), -1, -1), false);
        return shape;
    }

private:
    // The fixed seed repeats the same shapes in every run, so a failure can be reproduced.
    std::mt19937 engine_{7};
};

}  // namespace tav::test
