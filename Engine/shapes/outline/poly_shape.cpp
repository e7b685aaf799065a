// The outline region: keeping nodes and rectangles in step, and everything that works on the nodes.
#include <tav/polygon_shape.hpp>

#include "shapes/outline/corners.h"
#include "shapes/outline/vertical_edges.h"
#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

using Node = TOLV_PolyShape::Node;

/// Whether the rightmost vertical edge runs upward and the leftmost does not.
bool RunsCounterClockwise(const std::vector<Node>& nodes) {
    // Each edge is kept by its start node, and y grows downward. For (0, 0), (0, 10), (10, 10),
    // (10, 0) the right edge starts at (10, 10) and runs up while the left one runs down, so the
    // answer is true.
    const Node* rightmost = nullptr;
    const Node* leftmost = nullptr;
    const auto following = [&](const Node* node) { return node == &nodes.back() ? nodes.front() : node[1]; };
    for (const Node& node : nodes) {
        if (following(&node).x != node.x) continue;
        if (!rightmost || node.x > rightmost->x || (node.x == rightmost->x && node.y < rightmost->y)) rightmost = &node;
        if (!leftmost || node.x < leftmost->x || (node.x == leftmost->x && node.y > leftmost->y)) leftmost = &node;
    }
    // The first vertical edge sets both pointers, so one null test is enough; with no vertical
    // edge the answer is false.
    return rightmost && rightmost->y > following(rightmost).y && leftmost->y <= following(leftmost).y;
}

/// Whether some row crosses two edges that run the same way, and so the area twice.
bool IsCrossedTwice(const std::vector<Node>& nodes) {
    // In a U, each upright has an upward and a downward edge in the same rows, so two edges of the
    // same direction meet there.
    const std::list<VerticalEdge> edges = VerticalEdgesOf(nodes);
    for (auto a = edges.begin(); a != edges.end(); ++a)
        for (auto b = std::next(a); b != edges.end(); ++b)
            if (a->upward == b->upward && a->SharesRowsWith(*b)) return true;
    return false;
}

}  // namespace

TOLV_PolyShape::TOLV_PolyShape() { Flags = 0; }
TOLV_PolyShape::TOLV_PolyShape(const TOLV_PolyShape& source) : TOLV_PolyShape() { SetShape(source); }
TOLV_PolyShape::TOLV_PolyShape(const TOLV_PolygonShape& source) : TOLV_PolyShape() { SetShape(source); }
TOLV_PolyShape::TOLV_PolyShape(const TOLV_Shape& source) : TOLV_PolyShape() { SetShape(source); }
TOLV_PolyShape::~TOLV_PolyShape() = default;

void TOLV_PolyShape::SetShape(const TOLV_PolyShape& source) {
    if (&source == this) return;
    TempArrNodes.reset();
    TOLV_Shape::SetShape(source);
    // Tracing a pending outline writes to the source, hence the cast. Flags is copied afterwards,
    // because the trace rewrites it. A waiting FIsPolyChanged comes along, so the copy rebuilds
    // its rectangles from the nodes itself.
    const_cast<TOLV_PolyShape&>(source).Update(kOutline);
    Nodes = source.Nodes;
    Flags = source.Flags;
}

void TOLV_PolyShape::SetShape(const TOLV_PolygonShape& source) {
    // With no polygon change waiting, the rectangles are current and are taken; the cast picks
    // that overload. Otherwise the points are the newer form, and they are read backwards because
    // the polygon runs the other way round.
    if (!source.HasFlag(FIsPolygonChanged)) return SetShape(static_cast<const TOLV_Shape&>(source));
    TempArrNodes.reset();
    Nodes = source.NodesBackwards();
    Flags = source.Flags & kOutlineFlags;
}

void TOLV_PolyShape::SetShape(const TOLV_Shape& source) {
    if (&source == this) return;
    TempArrNodes.reset();
    TOLV_Shape::SetShape(source);
    ClearFlags(kOutlineFlags);
}

TOLV_PolyShape& TOLV_PolyShape::operator=(const TOLV_PolyShape& source) {
    SetShape(source);
    return *this;
}

TOLV_PolyShape& TOLV_PolyShape::operator=(const TOLV_PolygonShape& source) {
    SetShape(source);
    return *this;
}

TOLV_PolyShape& TOLV_PolyShape::operator=(const TOLV_Shape& source) {
    SetShape(source);
    return *this;
}

void TOLV_PolyShape::Update(unsigned char what) {
    if ((what & kRects) && HasFlag(FIsPolyChanged)) {
        // Comes first, since ComputeRectArray expects clockwise nodes. It calls Update again
        // through GetNodeCount, but with kOutline alone, so this branch is not entered twice.
        SetCircuit();
        ComputeRectArray(Nodes, Record, Flags);
        RefillRectSet();
        ClearFlags(FIsPolyChanged);
    } else if ((what & kOutline) && HasFlag(FIsBaseChanged)) {
        TempArrNodes.reset();
        // Overwrites Flags, which also clears FIsBaseChanged.
        ComputeNodeArray(Record, Nodes, Flags);
    }
}

int TOLV_PolyShape::SetCircuit() {
    if (GetNodeCount() < 2 || !RunsCounterClockwise(Nodes)) return 0;
    std::ranges::reverse(Nodes);
    // Written in place, so that a pointer from GetNodeArray stays valid. The sizes agree, because
    // edits to the nodes drop the array.
    if (TempArrNodes) std::ranges::copy(Nodes, TempArrNodes.get());
    return 1;
}

void TOLV_PolyShape::UpdateTempArrNodes() {
    Update(kOutline);
    if (!TempArrNodes) TempArrNodes = ArrayForClient(Nodes);
}

int TOLV_PolyShape::GetNodeCount() {
    Update(kOutline);
    return static_cast<int>(Nodes.size());
}

// Asking for the count brings the outline up to date, so callers may use Nodes directly
// afterwards.
bool TOLV_PolyShape::IsNodeIndex(int index) { return index < GetNodeCount() && index >= 0; }

TOLV_PolyShape::Node TOLV_PolyShape::GetNode(int index) { return IsNodeIndex(index) ? Nodes[index] : Node{{}, -1}; }

// The array belongs to the region and is dropped at the next change, so a client must not keep the
// pointer beyond that.
const TOLV_PolyShape::Node* TOLV_PolyShape::GetNodeArray() {
    UpdateTempArrNodes();
    return TempArrNodes.get();
}

std::vector<POINT> TOLV_PolyShape::Corners() {
    Update(kOutline);
    return {Nodes.begin(), Nodes.end()};
}

// The editing methods have made the outline current before they come here. From now on the nodes
// lead, and the rectangles follow at the next Update with kRects.
void TOLV_PolyShape::MarkNodesChanged() {
    SetFlags(FIsPolyChanged);
    TempArrNodes.reset();
}

// The node is copied first in these, since it may lie in an array that the update drops.

void TOLV_PolyShape::AddNode(const Node& node) {
    const Node copy = node;
    InsertBeforeNode(GetNodeCount(), copy);
}

void TOLV_PolyShape::SetNode(int index, const Node& node) {
    const Node copy = node;
    if (!IsNodeIndex(index)) return;
    Nodes[index] = copy;
    MarkNodesChanged();
}

void TOLV_PolyShape::InsertBeforeNode(int index, const Node& node) {
    const Node copy = node;
    if (index < 0 || index > GetNodeCount()) return;
    Nodes.insert(Nodes.begin() + index, copy);
    MarkNodesChanged();
}

void TOLV_PolyShape::InsertAfterNode(int index, const Node& node) {
    // An index of -1 puts the node at the front; the guard keeps the addition from overflowing.
    if (index < INT32_MAX) InsertBeforeNode(index + 1, node);
}

void TOLV_PolyShape::RemoveNode(int index) {
    if (!IsNodeIndex(index)) return;
    Nodes.erase(Nodes.begin() + index);
    MarkNodesChanged();
}

// The answer points into Nodes, so it holds until these change. It is null when no node lies on
// the top or bottom row of the bound.
const POINT* TOLV_PolyShape::GetCornerPoint(CornerType corner) {
    Update(kRects | kOutline);
    const int index = FindOutermostCorner(Corners(), Record.BoundRect, corner);
    return index < 0 ? nullptr : &Nodes[index];
}

int TOLV_PolyShape::IsHoled() {
    Update(kOutline);
    return HasFlag(FIsHoledShape);
}

int TOLV_PolyShape::IsSplitted() {
    Update(kOutline);
    return HasFlag(FIsSplittedShape);
}

int TOLV_PolyShape::IsPizzaBox() {
    // While the outline is out of date, the rectangles decide, which spares a trace.
    if (HasFlag(FIsBaseChanged)) return TOLV_Shape::IsPizzaBox();
    const bool stacked = !IsHoled() && !IsSplitted() && Nodes.size() >= kFewestCorners && !IsCrossedTwice(Nodes);
    SetFlags(FIsPizzaBoxComputed | FIsPizzaBox);
    if (!stacked) ClearFlags(FIsPizzaBox);
    return stacked;
}

void TOLV_PolyShape::Offset(int dx, int dy) {
    Update(kOutline);
    TOLV_Shape::Offset(dx, dy);
    // Nodes with edits still waiting are shifted too, so rectangles built from them later land in
    // the right place.
    for (Node& node : Nodes) {
        node.x += dx;
        node.y += dy;
    }
    TempArrNodes.reset();
}

void TOLV_PolyShape::InflateShape(int dx, int dy) {
    // The strips are all made before the first Union, so the growing region does not feed back
    // into them. With dx and dy of 2, (0, 0, 10, 10) becomes (-2, -2, 12, 12).
    for (const RECT& strip : EdgeStrips(Corners(), dx, dy)) Union(strip);
}

void TOLV_PolyShape::DeflateShape(int dx, int dy) {
    // The inner halves of the strips do the work here: with dx and dy of 2, (0, 0, 10, 10) shrinks
    // to (2, 2, 8, 8).
    for (const RECT& strip : EdgeStrips(Corners(), dx, dy)) Remove(strip, false);
}

int TOLV_PolyShape::MoveNode(int index, int dx, int dy, RECT* changed, int snap) {
    if (changed) *changed = {};
    if ((dx == 0 && dy == 0) || !IsNodeIndex(index)) return 0;
    const std::vector<POINT> corners = Corners();
    std::vector<POINT> others = corners;
    others.erase(others.begin() + index);
    const POINT target = SnapToCorner({corners[index].x + dx, corners[index].y + dy}, others, snap);

    // Whether the move opens a hole or splits the region shows only after the sweep, so the old
    // state is kept to go back to.
    const TOLV_PolyShape before(*this);
    const RECT swept = SweepCorner(*this, corners, index, target);
    if (changed) *changed = swept;
    if (!IsHoled() && !IsSplitted()) return 1;
    SetShape(before);
    return 0;
}

int TOLV_PolyShape::MoveNodeWithRect(int index, int dx, int dy, RECT* changed) {
    if (changed) *changed = {};
    if (dx == 0 && dy == 0) return 0;
    Update(kRects | kOutline);
    const Node node = GetNode(index);
    // A bad node index ends here too, since GetNode answers a RectIndex of -1 for it.
    if (node.RectIndex < 0 || node.RectIndex >= Record.RectCount) return 0;
    const RECT moved = DragCornerWithRect(node.RectIndex, node, dx, dy);
    if (changed) *changed = moved;
    return 1;
}

int TOLV_PolyShape::ExtractShapes2(STL_EXT_SHAPE_LIST<TOLV_Shape>& list) {
    Update(kRects | kOutline);
    list.clear();
    if (StoredRects().empty()) return 0;
    if (!IsSplitted()) {
        list.emplace_back(*this);
        return 1;
    }

    // The piece with the top-left corner is split off again and again.
    TOLV_PolyShape rest(static_cast<const TOLV_Shape&>(*this));
    // GetOverlappedRects reads Record and Nodes as they stand, so the outline must be traced
    // before each round.
    rest.Update(kOutline);
    for (std::set<int> piece; GetOverlappedRects(rest.Record, rest.Nodes, piece) > 0;) {
        if (std::ssize(piece) == rest.Record.RectCount) {
            list.emplace_back(rest);
            break;
        }
        // Pieces split off go to the front and the last one to the back: cut in the order A, B, C,
        // they are listed as B, A, C.
        TOLV_Shape& splitOff = list.emplace_front();
        std::vector<RECT> others;
        for (int index = 0; const RECT& rect : rest.StoredRects()) {
            if (piece.contains(index++)) {
                splitOff.Insert(rect, 0, kNoLeftLimit, kNoRightLimit);
            } else {
                others.push_back(rect);
            }
        }
        rest.StoreRects(others);
        // Makes the Update below trace again. That comes after Reduce, so that the nodes name
        // rectangles of the final array. Each round takes away at least one rectangle, so the loop
        // ends.
        rest.Flags = FIsBaseChanged;
        rest.Reduce();
        rest.Update(kOutline);
    }
    return static_cast<int>(list.size());
}
