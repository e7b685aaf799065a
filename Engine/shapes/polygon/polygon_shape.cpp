// The polygon region: keeping edge vectors and rectangles in step, and everything that works on the points.
#include <tav/polygon_shape.hpp>

#include "shapes/outline/corners.h"
#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

// A stack goes down one side and up the other. Begun halfway along a side, that reads down, up,
// down, which is two reversals; a U gives at least three.
constexpr int kMostReversalsOfStack = 2;

/// The same closed chain from the same start, in the other direction.
template <typename Corner>
std::vector<POINT> WalkedBackwards(const std::vector<Corner>& corners) {
    // A, B, C, D becomes A, D, C, B, and a second pass restores the first order. An empty chain
    // has no second element to start from, hence the test.
    std::vector<POINT> points(corners.begin(), corners.end());
    if (!points.empty()) std::reverse(points.begin() + 1, points.end());
    return points;
}

bool HasCornerAt(const RECT& rect, POINT point) {
    return (point.x == rect.left || point.x == rect.right) && (point.y == rect.top || point.y == rect.bottom);
}

}  // namespace

TOLV_PolygonShape::TOLV_PolygonShape() { Flags = 0; }
TOLV_PolygonShape::TOLV_PolygonShape(const TOLV_PolygonShape& source) : TOLV_PolygonShape() { SetShape(source); }
TOLV_PolygonShape::TOLV_PolygonShape(const TOLV_PolyShape& source) : TOLV_PolygonShape() { SetShape(source); }
TOLV_PolygonShape::TOLV_PolygonShape(const TOLV_Shape& source) : TOLV_PolygonShape() { SetShape(source); }
TOLV_PolygonShape::~TOLV_PolygonShape() = default;

void TOLV_PolygonShape::DropTempArrays() {
    TempArrPoints.reset();
    TempArrVects.reset();
}

void TOLV_PolygonShape::SetShape(const POINT* points, int count) {
    if (!points) count = 0;
    StartPoint = count > 0 ? points[0] : POINT{};
    Vects.clear();
    for (int i = 0; i < count; ++i) {
        // Vector i leads from point i to the next and the last one back to the start, so there are
        // as many vectors as points and they add up to zero.
        const POINT& next = points[(i + 1) % count];
        Vects.push_back({next.x - points[i].x, next.y - points[i].y});
    }
    DropTempArrays();  // only now: the points may be those that GetPointArray gave
    // Replaces all flags: the points lead now, and the rectangles wait for an Update with kRects.
    Flags = FIsPolygonChanged;
}

void TOLV_PolygonShape::SetShape(const std::vector<TOLV_PolyShape::Node>& nodes, unsigned char flags) {
    const std::vector<POINT> points = WalkedBackwards(nodes);
    SetShape(points.data(), static_cast<int>(points.size()));
    // Set after the other overload, which overwrites Flags. The points cannot show a hole or a
    // split, so these bits have to be carried over.
    SetFlags(flags & (FIsHoledShape | FIsSplittedShape));
}

void TOLV_PolygonShape::SetShape(const TOLV_PolygonShape& source) {
    if (&source == this) return;
    DropTempArrays();
    TOLV_Shape::SetShape(source);
    // Vects, StartPoint and Flags are copied after this, because a pending trace replaces all
    // three in the source.
    const_cast<TOLV_PolygonShape&>(source).Update(kOutline);
    Vects = source.Vects;
    StartPoint = source.StartPoint;
    Flags = source.Flags;
}

void TOLV_PolygonShape::SetShape(const TOLV_PolyShape& source) {
    // Edited nodes are newer than the rectangles beside them and are taken directly; otherwise the
    // rectangles are copied.
    if (source.HasFlag(FIsPolyChanged)) return SetShape(source.Nodes, source.Flags);
    SetShape(static_cast<const TOLV_Shape&>(source));
}

void TOLV_PolygonShape::SetShape(const TOLV_Shape& source) {
    if (&source == this) return;
    DropTempArrays();
    TOLV_Shape::SetShape(source);
}

TOLV_PolygonShape& TOLV_PolygonShape::operator=(const TOLV_PolygonShape& source) {
    SetShape(source);
    return *this;
}

TOLV_PolygonShape& TOLV_PolygonShape::operator=(const TOLV_PolyShape& source) {
    SetShape(source);
    return *this;
}

TOLV_PolygonShape& TOLV_PolygonShape::operator=(const TOLV_Shape& source) {
    SetShape(source);
    return *this;
}

void TOLV_PolygonShape::Update(unsigned char what) {
    if ((what & kRects) && HasFlag(FIsPolygonChanged)) {
        UpdateShape();
    } else if ((what & kOutline) && HasFlag(FIsBaseChanged)) {
        UpdatePolygonShape();
    } else {
        return;
    }
    // UpdatePolygonShape sets FIsPolygonChanged by way of SetShape, though the rectangles were its
    // source. Left set, it would make the next Update with kRects rebuild them from the outer
    // outline alone, and holes and further pieces would be lost.
    ClearFlags(FIsBaseChanged | FIsPolygonChanged);
}

void TOLV_PolygonShape::UpdateShape() {
    // ComputeRectArray pairs the edges of a clockwise outline. The points run the other way, so
    // they are handed over backwards.
    TOLV_PolyShape::ComputeRectArray(NodesBackwards(), Record, Flags);
    RefillRectSet();
}

void TOLV_PolygonShape::UpdatePolygonShape() {
    std::vector<TOLV_PolyShape::Node> nodes;
    TOLV_PolyShape::ComputeNodeArray(Record, nodes, Flags);
    // Flags is passed by value, so the hole and split bits outlast the overwriting inside
    // SetShape.
    SetShape(nodes, Flags);
}

void TOLV_PolygonShape::UpdateTempArrPoints() {
    Update(kOutline);
    if (!TempArrPoints) TempArrPoints = ArrayForClient(StoredPoints());
}

void TOLV_PolygonShape::UpdateTempArrVects() {
    Update(kOutline);
    if (!TempArrVects) TempArrVects = ArrayForClient(Vects);
}

// From StartPoint (0, 0) the vectors (0, 10), (10, 0), (0, -10), (-10, 0) give (0, 0), (0, 10),
// (10, 10), (10, 0); the last one just closes the chain. No Update is made, since UpdateShape
// needs this in the middle of one.
std::vector<POINT> TOLV_PolygonShape::StoredPoints() const {
    std::vector<POINT> points;
    for (POINT point = StartPoint; const POINT& vector : Vects) {
        points.push_back(point);
        point = {point.x + vector.x, point.y + vector.y};
    }
    return points;
}

std::vector<POINT> TOLV_PolygonShape::Corners() {
    Update(kOutline);
    return StoredPoints();
}

std::vector<TOLV_PolyShape::Node> TOLV_PolygonShape::NodesBackwards() const {
    std::vector<TOLV_PolyShape::Node> nodes;
    for (const POINT& point : WalkedBackwards(StoredPoints())) nodes.push_back({point, -1});
    return nodes;
}

int TOLV_PolygonShape::GetPointCount() {
    Update(kOutline);
    return static_cast<int>(Vects.size());
}

POINT TOLV_PolygonShape::GetStartPoint() {
    Update(kOutline);
    return StartPoint;
}

// Answers the vector that leads from this point to the next, not a position; out of range it is a
// zero vector.
POINT TOLV_PolygonShape::GetPoint(int index) { return index < GetPointCount() && index >= 0 ? Vects[index] : POINT{}; }

POINT* TOLV_PolygonShape::GetPointArray() {
    UpdateTempArrPoints();
    return TempArrPoints.get();
}

POINT* TOLV_PolygonShape::GetVectArray() {
    UpdateTempArrVects();
    return TempArrVects.get();
}

POINT TOLV_PolygonShape::GetCornerPoint(CornerType corner) {
    Update(kRects | kOutline);
    const std::vector<POINT> points = Corners();
    const int index = FindOutermostCorner(points, Record.BoundRect, corner);
    return index < 0 ? StartPoint : points[index];
}

int TOLV_PolygonShape::IsHoled() {
    Update(kOutline);
    return HasFlag(FIsHoledShape);
}

int TOLV_PolygonShape::IsSplitted() {
    Update(kOutline);
    return HasFlag(FIsSplittedShape);
}

int TOLV_PolygonShape::IsPizzaBox() {
    if (HasFlag(FIsBaseChanged)) return TOLV_Shape::IsPizzaBox();
    Update(kRects);
    if (IsHoled() || IsSplitted()) return 0;  // the polygon alone does not show that
    int reversals = 0;
    int lastDy = 0;
    for (const POINT& vector : Vects) {
        if (vector.y == 0) continue;
        // Horizontal vectors were skipped above, so lastDy is the last vertical direction, or 0
        // before the first.
        if (lastDy != 0 && (lastDy < 0) != (vector.y < 0)) ++reversals;
        lastDy = vector.y;
    }
    return reversals <= kMostReversalsOfStack;
}

void TOLV_PolygonShape::Offset(int dx, int dy) {
    Update(kOutline);
    // The vectors are relative, so moving the start carries the whole outline along.
    StartPoint = {StartPoint.x + dx, StartPoint.y + dy};
    ShiftRects(dx, dy);
    DropTempArrays();
}

void TOLV_PolygonShape::InflateShape(int dx, int dy) {
    std::vector<POINT> points = Corners();
    // An empty region grows too, as a chain of one corner gives one strip: around StartPoint (0,
    // 0), dx 3 and dy 2 give (-3, -2, 3, 2).
    if (points.empty()) points.push_back(StartPoint);
    for (const RECT& strip : EdgeStrips(points, dx, dy)) Union(strip);
}

void TOLV_PolygonShape::DeflateShape(int dx, int dy) {
    for (const RECT& strip : EdgeStrips(Corners(), dx, dy)) Remove(strip, false);
}

int TOLV_PolygonShape::MovePoint(int index, int dx, int dy, RECT* changed, int snap) {
    if (changed) *changed = {};
    if ((dx == 0 && dy == 0) || index < 0 || index >= GetPointCount()) return 0;
    const std::vector<POINT> points = Corners();
    // The index names a vector, and the point that moves is its end: with four points, index 3
    // moves point 0.
    const size_t moved = (index + 1) % points.size();
    // The other points: those before it, nearest first, then those after it.
    std::vector<POINT> others = points;
    others.erase(others.begin() + moved);
    // The order settles ties, as SnapToCorner keeps the first of equals. With five points and
    // point 2 moved, 0, 1, 3, 4 becomes 1, 0, 3, 4. With point 0 moved, the whole list is
    // reversed, since going back round the chain meets the last point first.
    std::reverse(others.begin(), moved == 0 ? others.end() : others.begin() + moved);
    const POINT target = SnapToCorner({points[moved].x + dx, points[moved].y + dy}, others, snap);

    // Kept to restore the region if the sweep leaves it with a hole or in pieces.
    const TOLV_PolygonShape before(*this);
    const RECT swept = SweepCorner(*this, points, moved, target);
    if (changed) *changed = swept;
    if (!IsHoled() && !IsSplitted()) return 1;
    SetShape(before);
    return 0;
}

int TOLV_PolygonShape::MovePointWithRect(int index, int dx, int dy, RECT* changed) {
    if (changed) *changed = {};
    if ((dx == 0 && dy == 0) || index < 0 || index >= GetPointCount()) return 0;
    const POINT corner = Corners()[(index + 1) % Vects.size()];
    const std::span<const RECT> rects = CurrentRects();
    // Points carry no rectangle index, so the first rectangle with a corner exactly here is taken;
    // if there is none, nothing moves.
    const auto rect = std::ranges::find_if(rects, [&](const RECT& each) { return HasCornerAt(each, corner); });
    if (rect == rects.end()) return 0;
    const RECT moved = DragCornerWithRect(static_cast<int>(rect - rects.begin()), corner, dx, dy);
    if (changed) *changed = moved;
    return 1;
}

int TOLV_PolygonShape::ExtractShapes2(STL_EXT_SHAPE_LIST<TOLV_Shape>& list) {
    // Works on a temporary outline region, whose nodes know their rectangles once traced.
    return TOLV_PolyShape(*this).ExtractShapes2(list);
}
