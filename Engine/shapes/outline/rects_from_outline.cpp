// Cuts the area inside a clockwise outline into rectangles: from the left, each upward edge is paired with the nearest
// downward edge that faces it.
#include <tav/poly_shape.hpp>

#include <list>

#include "shapes/outline/corners.h"
#include "shapes/outline/vertical_edges.h"
#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

using EdgeList = std::list<VerticalEdge>;

/// Replaces the edge by what remains of it below and above the rectangle, in that order.
void TakeOffRows(EdgeList& edges, EdgeList::iterator edge, const RECT& rect) {
    if (rect.bottom < edge->bottom) edges.insert(edge, {edge->x, rect.bottom, edge->bottom, edge->upward});
    if (edge->top < rect.top) edges.insert(edge, {edge->x, edge->top, rect.top, edge->upward});
    edges.erase(edge);
}

/// Nothing when the edges cannot all be paired.
std::vector<RECT> PairEdges(EdgeList edges) {
    edges.sort([](const VerticalEdge& a, const VerticalEdge& b) { return a.x < b.x; });
    std::vector<RECT> rects;
    while (!edges.empty()) {
        const auto left = edges.begin();
        const auto right = std::ranges::find_if(edges, [&](const VerticalEdge& edge) {
            return edge.x > left->x && !edge.upward && edge.SharesRowsWith(*left);
        });
        if (!left->upward || right == edges.end()) return {};
        rects.push_back({left->x, std::max(left->top, right->top), right->x, std::min(left->bottom, right->bottom)});
        TakeOffRows(edges, left, rects.back());
        TakeOffRows(edges, right, rects.back());
    }
    std::ranges::sort(rects, std::less{});
    rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
    return rects;
}

}  // namespace

void TOLV_PolyShape::ComputeRectArray(const std::vector<Node>& nodes, TRectBaseShape& record, unsigned char& flags) {
    if (nodes.size() < kFewestCorners) return;
    const std::vector<RECT> rects = PairEdges(VerticalEdgesOf(nodes));
    RECT* const array = rects.empty() ? nullptr : ArrayForClient(rects).release();
    TavDiagFree(record.RectArray);
    record = {HullOf(rects), static_cast<int>(rects.size()), array};
    flags &= ~kRectFlags;
}
