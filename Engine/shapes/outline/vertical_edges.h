// The edges of an outline that change rows.
#pragma once

#include <tav/poly_shape.hpp>

#include <algorithm>
#include <list>

namespace tav::shapes {

constexpr size_t kFewestCorners = 4;  ///< Of a closed rectilinear outline.

struct VerticalEdge {
    int x;
    int top;
    int bottom;
    bool upward;

    // Strict on both sides: edges over rows 0 to 10 and 10 to 20 share none.
    bool SharesRowsWith(const VerticalEdge& other) const { return top < other.bottom && other.top < bottom; }
};

inline std::list<VerticalEdge> VerticalEdgesOf(const std::vector<TOLV_PolyShape::Node>& nodes) {
    std::list<VerticalEdge> edges;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int from = nodes[i].y;
        const int to = nodes[(i + 1) % nodes.size()].y;
        // The last node joins the first. Since y grows downward, going from 10 to 0 is upward;
        // horizontal edges have equal y and are left out.
        if (from != to) edges.push_back({nodes[i].x, std::min(from, to), std::max(from, to), from > to});
    }
    return edges;
}

}  // namespace tav::shapes
