// Reading a region's bound and rectangles, and moving them.
#include <tav/shape.hpp>

#include "shapes/rects/rect_tools.h"

// The reference is to the region's own bound, so later moves and changes show through it. Callers
// that go on to change the region take a copy.
const RECT& TOLV_Shape::GetBoundRectangle() {
    Update(kRects);
    return Record.BoundRect;
}

// The result lives in a member that the next call overwrites.
const POINT& TOLV_Shape::GetTopLeft() {
    const RECT& bound = GetBoundRectangle();
    return topLeft_ = {bound.left, bound.top};
}

const POINT& TOLV_Shape::GetBottomRight() {
    const RECT& bound = GetBoundRectangle();
    return bottomRight_ = {bound.right, bound.bottom};
}

SIZE TOLV_Shape::GetSize() { return tav::SizeOf(GetBoundRectangle()); }
LONG TOLV_Shape::Width() { return tav::Width(GetBoundRectangle()); }
LONG TOLV_Shape::Height() { return tav::Height(GetBoundRectangle()); }
int TOLV_Shape::IsShapeEmpty() { return CurrentRects().empty() || tav::IsEmpty(Record.BoundRect); }
int TOLV_Shape::IsIrregular() { return CurrentRects().size() > 1; }

// Reducing can change the number of rectangles, so the count and the array are both read after the
// same two steps. An index below this count therefore fits the array that GetRectArray returns.
int TOLV_Shape::GetRectCount() {
    Update(kRects);
    Reduce();
    return Record.RectCount;
}

const RECT* TOLV_Shape::GetRectArray() {
    Update(kRects);
    Reduce();
    return Record.RectArray;
}

TOLV_Shape::operator const RECT*() { return GetRectArray(); }
// The order of the conditions matters: GetRectCount updates and reduces the region before the
// array is read. An index out of range gives zeros.
RECT TOLV_Shape::GetRect(int index) { return index >= 0 && index < GetRectCount() ? Record.RectArray[index] : RECT{}; }
RECT TOLV_Shape::operator[](int index) { return GetRect(index); }

// Moves the rectangles and the bound together but neither updates nor sets flags. Offset does both
// around it.
void TOLV_Shape::ShiftRects(int dx, int dy) {
    for (RECT& rect : StoredRects()) rect = tav::Shifted(rect, dx, dy);
    Record.BoundRect = tav::Shifted(Record.BoundRect, dx, dy);
}

void TOLV_Shape::Offset(int dx, int dy) {
    Update(kRects);
    ShiftRects(dx, dy);
    SetFlags(FIsBaseChanged);
}

void TOLV_Shape::Offset(POINT by) { Offset(by.x, by.y); }
void TOLV_Shape::MoveTo(POINT topLeft) { MoveTo(topLeft.x, topLeft.y); }

void TOLV_Shape::MoveTo(int x, int y) {
    // A copy is needed, because GetTopLeft returns a reference to a member. With the corner at (3,
    // 4), a move to (10, 10) becomes an offset of (7, 6).
    const POINT from = GetTopLeft();
    Offset(x - from.x, y - from.y);
}

// Each rectangle grows to the left, also those that do not reach the bound. A negative amount
// shrinks them. The top and bottom versions differ: they change only the first or last rectangle
// in the list.
void TOLV_Shape::IncLeftSide(LONG amount) {
    for (RECT& rect : CurrentRects()) rect.left -= amount;
    Record.BoundRect.left -= amount;
    MarkReshaped();
}

void TOLV_Shape::IncRightSide(LONG amount) {
    for (RECT& rect : CurrentRects()) rect.right += amount;
    Record.BoundRect.right += amount;
    MarkReshaped();
}

void TOLV_Shape::IncTopSide(LONG amount) {
    if (!CurrentRects().empty()) {
        StoredRects().front().top -= amount;
        RefillRectSet();  // a lowered top may belong further back
        PackRects();
    }
    Record.BoundRect.top -= amount;
    MarkReshaped();
}

void TOLV_Shape::IncBottomSide(LONG amount) {
    // The list may be empty, and then only the bound changes.
    if (!CurrentRects().empty()) StoredRects().back().bottom += amount;
    Record.BoundRect.bottom += amount;
    MarkReshaped();
}

void TOLV_Shape::ConvertRects(const TOLV_Shape& source, void (*convert)(POINT&, SIZE, unsigned), SIZE size,
                              unsigned argument) {
    // The callback sees one point at a time, so a rectangle is converted through its two opposite
    // corners with the same size and argument.
    const auto convertCorners = [&](RECT& rect) {
        POINT topLeft{rect.left, rect.top};
        POINT bottomRight{rect.right, rect.bottom};
        convert(topLeft, size, argument);
        convert(bottomRight, size, argument);
        rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    };
    Update(kRects);
    // When a region converts itself, its rectangles are already in place and are changed directly.
    if (&source != this) SetShape(source.Record);
    for (RECT& rect : StoredRects()) convertCorners(rect);
    // The bound is converted like a rectangle of its own, not rebuilt from the others.
    convertCorners(Record.BoundRect);
    MarkReshaped();
}
