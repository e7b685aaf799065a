// Traces the outer boundary of a set of rectangles on the grid of their edge coordinates.
#include <tav/poly_shape.hpp>

#include <optional>
#include <tuple>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

/// What lies at a grid point.
enum class Junction : uint8_t {
    kNone,  // also a point that the trace has left behind
    kPassage,
    kCorner,
    kContact,  // two rectangles touch here with their corners only; the trace may come by twice
    kContactSeenOnce,
};

enum Direction { kLeft, kUp, kRight, kDown };  // clockwise
// A turn is added to a Direction modulo 4, with y growing downward: kRight (2) plus kLeftTurn (3)
// gives 5 % 4 = 1, which is kUp.
enum Turn { kStraightOn = 0, kRightTurn = 1, kLeftTurn = 3 };
constexpr POINT kSteps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

Direction Turned(Direction direction, Turn turn) { return static_cast<Direction>((int{direction} + turn) % 4); }
POINT Step(POINT cell, Direction direction) { return {cell.x + kSteps[direction].x, cell.y + kSteps[direction].y}; }

template <typename Key>
int Compare(const Key& a, const Key& b) {
    return (a > b) - (a < b);
}

/// Like sharing a side, but a rectangle also reaches one that only touches its bottom or right end.
bool Reaches(const RECT& from, const RECT& to) {
    // The test is not symmetric. (0, 0, 10, 10) reaches (10, 10, 20, 20), as 10 >= 10 lets the
    // touching corner count; asked the other way round, 10 < 10 fails in both halves.
    return ((from.left == to.right || from.right == to.left) && from.top < to.bottom && from.bottom >= to.top) ||
           ((from.top == to.bottom || from.bottom == to.top) && from.left < to.right && from.right >= to.left);
}

// Flood fill: starts from the rectangles that the nodes name and adds what connects to one already
// found. Indexes out of range, such as the -1 of a node without a rectangle, are passed over. The
// rectangle already found is the first argument of `connects`, which matters because Reaches is
// not symmetric.
std::set<int> ConnectedRects(std::span<const RECT> rects, const std::vector<TOLV_PolyShape::Node>& nodes,
                             bool (*connects)(const RECT&, const RECT&)) {
    const int count = static_cast<int>(rects.size());
    std::set<int> found;
    for (const TOLV_PolyShape::Node& node : nodes)
        if (node.RectIndex >= 0 && node.RectIndex < count) found.insert(node.RectIndex);
    for (std::vector<int> waiting(found.begin(), found.end()); !waiting.empty();) {
        const RECT& from = rects[waiting.back()];
        waiting.pop_back();
        // An index is queued just when it is new to the set, so the search ends even where
        // rectangles connect in a ring.
        for (int index = 0; index < count; ++index)
            if (connects(from, rects[index]) && found.insert(index).second) waiting.push_back(index);
    }
    return found;
}

}  // namespace

/// A cell is a grid point, given as (column, row).
class TOLV_PolyShape::Tracer {
public:
    // The distinct y and x values of the edges become the rows and columns. (0, 0, 10, 10) and
    // (10, 0, 20, 5) give columns 0, 10, 20 and rows 0, 5, 10, so nine cells.
    explicit Tracer(std::span<const RECT> rects) : rects_(rects) {
        for (int i = 0; i < std::ssize(rects); ++i) {
            const auto [left, top, right, bottom] = rects[i];
            horizontal_.insert(horizontal_.end(), {{left, top, right, top, i}, {left, bottom, right, bottom, i}});
            vertical_.insert(vertical_.end(), {{left, top, left, bottom, i}, {right, top, right, bottom, i}});
        }
        // A GridLine points into the edge vector it was made from, so horizontal_ and vertical_
        // must not change from here on. Classify reads rows and columns, hence both are complete
        // before the first cell.
        rows_ = GroupIntoLines(horizontal_, SortHorzEdge, &Edge::y1);
        columns_ = GroupIntoLines(vertical_, SortVertEdge, &Edge::x1);
        for (int row = 0; row < std::ssize(rows_); ++row)
            for (int column = 0; column < std::ssize(columns_); ++column) cells_.push_back(Classify({column, row}));
    }

    /// Walks clockwise from the leftmost point of the top row, keeping to the outside.
    std::vector<Node> Trace() {
        std::vector<Node> nodes;
        const auto first = std::ranges::find_if(cells_, [](Junction cell) { return cell != Junction::kNone; });
        if (first == cells_.end()) return nodes;
        const POINT start = CellAt(first - cells_.begin());

        POINT cell = start;
        Direction direction = kRight;
        do {
            Junction& junction = At(cell);
            const bool contact = junction == Junction::kContact || junction == Junction::kContactSeenOnce;
            if (contact || junction == Junction::kCorner)
                nodes.push_back({PointOf(cell), RectEndingAt(cell, contact, direction)});
            // A point left behind is closed, so that the trace cannot enter it again; a contact
            // takes two visits to close. The start stays open, because the loop ends by stepping
            // onto it.
            if (cell != start) junction = junction == Junction::kContact ? Junction::kContactSeenOnce : Junction::kNone;

            const std::optional<Direction> next = NextDirection(cell, direction, contact);
            if (!next) break;
            direction = *next;
            cell = Step(cell, direction);
        } while (cell != start);
        // Closed only now; left open, HasHole would take it for a corner that the outline missed.
        At(start) = Junction::kNone;
        return nodes;
    }

    /// After the trace: whether the piece has a corner that the outline did not come by.
    bool HasHole(const std::set<int>& piece) {
        // Four rectangles that frame an opening leave the opening's four corners as kCorner.
        // Passages can also remain from sides shared inside the piece, so they prove nothing and
        // are skipped.
        for (size_t index = 0; index < cells_.size(); ++index) {
            if (cells_[index] != Junction::kCorner) continue;
            const POINT cell = CellAt(index);
            const int x = PointOf(cell).x;
            for (const Edge& edge : EdgesOf(rows_[cell.y]))
                if (edge.x1 <= x && x <= edge.x2 && piece.contains(edge.rectIndex)) return true;
        }
        return false;
    }

private:
    static std::span<const Edge> EdgesOf(const GridLine& line) { return {line.first, line.first + line.count}; }

    static std::vector<GridLine> GroupIntoLines(std::vector<Edge>& edges, int (*compare)(const void*, const void*),
                                                int Edge::*coordinate) {
        // Edges with the same coordinate must be neighbours for the grouping below.
        std::ranges::stable_sort(edges, [compare](const Edge& a, const Edge& b) { return compare(&a, &b) < 0; });
        std::vector<GridLine> lines;
        for (const Edge& edge : edges) {
            if (lines.empty() || lines.back().first->*coordinate != edge.*coordinate) lines.push_back({&edge, 0});
            ++lines.back().count;
        }
        return lines;
    }

    POINT CellAt(size_t index) const {
        return {static_cast<int>(index % columns_.size()), static_cast<int>(index / columns_.size())};
    }
    POINT PointOf(POINT cell) const { return {columns_[cell.x].first->x1, rows_[cell.y].first->y1}; }
    Junction& At(POINT cell) { return cells_[cell.y * columns_.size() + cell.x]; }

    /// The outline turns where an odd number of horizontal edges end.
    Junction Classify(POINT cell) const {
        const auto [x, y] = PointOf(cell);
        // The point is asked as a segment of length zero; x1 == x2 then selects the test against
        // vertical edges.
        bool onEdge = IsGridLineIntersect(&columns_[cell.x], x, y, x, y);
        int ends = 0;
        int endsOnFallingDiagonal = 0;  // of rectangles to the upper left or the lower right
        for (const Edge& edge : EdgesOf(rows_[cell.y])) {
            onEdge |= edge.x1 <= x && x <= edge.x2;
            if (edge.x1 != x && edge.x2 != x) continue;
            ++ends;
            // Counts a rectangle that has its top left or bottom right corner here. Two diagonal
            // neighbours give 2 or 0. Two that lie side by side or one above the other give 1, and
            // there the outline runs straight on.
            endsOnFallingDiagonal += (edge.x1 == x) == (rects_[edge.rectIndex].top == y);
        }
        if (ends == 1 || ends == 3) return Junction::kCorner;
        if (ends == 2 && endsOnFallingDiagonal != 1) return Junction::kContact;
        return onEdge ? Junction::kPassage : Junction::kNone;
    }

    /// At a contact it is the rectangle that the trace has been following, not the one across the point.
    int RectEndingAt(POINT cell, bool contact, Direction arrival) const {
        const int x = PointOf(cell).x;
        // On a clockwise walk the followed rectangle is on the right hand. Arriving rightward
        // along its top or downward along its right side, it therefore ends at this x; otherwise
        // it begins here.
        const bool followedLiesLeft = arrival == kRight || arrival == kDown;
        for (const Edge& edge : EdgesOf(rows_[cell.y])) {
            const bool fits = contact ? (followedLiesLeft ? edge.x2 : edge.x1) == x : edge.x1 == x || edge.x2 == x;
            if (fits) return edge.rectIndex;
        }
        return -1;
    }

    std::optional<Direction> NextDirection(POINT cell, Direction direction, bool contact) {
        // The outside is on the left hand, so the left turn is tried first, and turning back is
        // not among the choices. At a contact just the right turn stays with the same rectangle:
        // coming down the right side of (0, 0, 10, 10) to (10, 10), the trace goes on left along
        // its bottom, not into a rectangle that starts at (10, 10).
        for (Turn turn : {kLeftTurn, kStraightOn, kRightTurn}) {
            if (contact && turn != kRightTurn) continue;
            if (CanStep(cell, Turned(direction, turn))) return Turned(direction, turn);
        }
        return std::nullopt;
    }

    bool CanStep(POINT cell, Direction direction) {
        const POINT next = Step(cell, direction);
        const RECT grid{0, 0, static_cast<int>(columns_.size()), static_cast<int>(rows_.size())};
        // The bounds are tested first, as At does not test them. Two neighbouring points can both
        // lie on edges with none between them, so an edge must cover the step as well.
        if (!tav::Contains(grid, next) || At(next) == Junction::kNone) return false;
        const RECT step = RectBetween(PointOf(cell), PointOf(next));
        const GridLine& line = next.y == cell.y ? rows_[cell.y] : columns_[cell.x];
        return IsGridLineIntersect(&line, step.left, step.top, step.right, step.bottom);
    }

    std::span<const RECT> rects_;
    std::vector<Edge> horizontal_;
    std::vector<Edge> vertical_;
    std::vector<GridLine> rows_;
    std::vector<GridLine> columns_;
    std::vector<Junction> cells_;
};

int TOLV_PolyShape::SortHorzEdge(const void* first, const void* second) {
    const auto *a = static_cast<const Edge*>(first), *b = static_cast<const Edge*>(second);
    return Compare(std::tie(a->y1, a->x1), std::tie(b->y1, b->x1));
}

int TOLV_PolyShape::SortVertEdge(const void* first, const void* second) {
    const auto *a = static_cast<const Edge*>(first), *b = static_cast<const Edge*>(second);
    return Compare(std::tie(a->x1, a->y1), std::tie(b->x1, b->y1));
}

// A single edge has to cover the whole segment, whose ends are expected in ascending order. For a
// step between grid neighbours that is enough, since no edge ends between two adjacent rows or
// columns.
int TOLV_PolyShape::IsGridLineIntersect(const GridLine* line, int x1, int y1, int x2, int y2) {
    return std::any_of(line->first, line->first + line->count, [&](const Edge& edge) {
        return x1 == x2 ? edge.y1 <= y1 && edge.y2 >= y2 : edge.x1 <= x1 && edge.x2 >= x2;
    });
}

// The nodes must have been traced from this same record, or their indexes name other rectangles.
// Through Reaches a touching corner can join rectangles here, while ComputeNodeArray goes by
// ShareSide.
int TOLV_PolyShape::GetOverlappedRects(const TRectBaseShape& record, const std::vector<Node>& nodes,
                                       std::set<int>& result) {
    result = ConnectedRects(RectsOf(record), nodes, Reaches);
    return static_cast<int>(result.size());
}

void TOLV_PolyShape::ComputeNodeArray(const TRectBaseShape& record, std::vector<Node>& nodes, unsigned char& flags) {
    const std::span<const RECT> rects = RectsOf(record);
    Tracer tracer(rects);
    // Trace has to run before HasHole, which reads the cells that the trace left open. `flags` is
    // then overwritten, not merged, so pending and cached bits are gone. For two rectangles that
    // lie apart, the nodes name one, the piece has 1 of 2, and the region counts as split.
    nodes = tracer.Trace();
    const std::set<int> piece = ConnectedRects(rects, nodes, ShareSide);
    flags = (tracer.HasHole(piece) ? FIsHoledShape : 0) | (piece.size() < rects.size() ? FIsSplittedShape : 0);
}
