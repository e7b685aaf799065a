// Adding area to a region. Where the new rectangle shares rows with an old one and the two overlap or touch, those rows
// become one rectangle that spans both. The pieces are cut at the edges met and inserted again, recursively.
#include <tav/shape.hpp>

#include <vector>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

void TOLV_Shape::Insert(RECT rect, int mode, LONG leftLimit, LONG rightLimit) {
    if (mode == 0) return Unite(rect);
    if (tav::IsEmpty(rect)) return;
    ConvertToPizzaBox(kNoLeftLimit, kNoRightLimit);
    Stack(rect, leftLimit, rightLimit);
}

int TOLV_Shape::Union(RECT rect) {
    uint64_t covered = 0;
    for (const RECT& own : CurrentRects()) covered += ExactArea(tav::Intersection(own, rect));
    if (tav::IsEmpty(rect) ? IsContain(rect) : covered == ExactArea(rect)) return 0;
    Unite(rect);
    return 1;
}

int TOLV_Shape::Union(TOLV_Shape& other) {
    const std::span<const RECT> rects = other.CurrentRects();
    int grown = 0;
    for (const RECT& rect : std::vector(rects.begin(), rects.end())) grown |= Union(rect);
    return grown;
}

/// Widens the bound and deals with the trivial cases. True when the rectangle has yet to be fitted in.
bool TOLV_Shape::BeginInsertion(const RECT& rect) {
    if (tav::IsEmpty(rect)) return false;
    if (!IsShapeEmpty()) {
        Record.BoundRect = tav::Union(Record.BoundRect, rect);
        return true;
    }
    StoreRects({&rect, 1});
    SetFlags(kRectFlags);
    return false;
}

void TOLV_Shape::Unite(const RECT& rect) {
    if (BeginInsertion(rect)) MergeIntoRows(rect);
}

void TOLV_Shape::NoteEqualColumns(const RECT& a, const RECT& b) {
    if (HaveEqualColumns(a, b)) ClearFlags(FIsReduced);
}

void TOLV_Shape::MergeIntoRows(RECT piece) {
    for (auto position = FindFirstPossibleInterSection(&piece); position != RectSet.end(); ++position) {
        const RECT old = **position;
        if (piece.bottom < old.top) break;
        if (old.bottom < piece.top) continue;
        NoteEqualColumns(old, piece);
        if (old.top >= piece.top) return MergeWithRectWithin(position, piece);

        MergeWithRectFromAbove(position, piece);
        if (old.bottom >= piece.bottom) return;
        piece.top = old.bottom;
    }
    AddRectToShape(piece);
    MarkReshaped();
}

/// Inserts the rows that the piece shares with a rectangle that starts above it. That rectangle is cut off above the
/// piece meanwhile, so that the recursion passes it by.
void TOLV_Shape::MergeWithRectFromAbove(RectIterator position, const RECT& piece) {
    const RECT old = **position;
    const int sharedBottom = std::min(old.bottom, piece.bottom);
    RectAt(position).bottom = piece.top;
    if (ColumnsMeet(old, piece)) {
        Unite(InRows(tav::Union(old, piece), piece.top, sharedBottom));
        if (old.bottom > piece.bottom) AddRectToShape(InRows(old, piece.bottom, old.bottom));
    } else {
        Unite(InRows(piece, piece.top, sharedBottom));
        RectAt(position).bottom = old.bottom;
        ClearFlags(FIsPizzaBoxComputed | FIsReduced);
    }
    SetFlags(FIsBaseChanged);
}

/// Inserts the whole piece, given a rectangle that starts within its rows. That rectangle is taken out meanwhile.
void TOLV_Shape::MergeWithRectWithin(RectIterator position, const RECT& piece) {
    const RECT old = **position;
    RemoveRect(position);
    RECT rest = old;
    if (ColumnsMeet(old, piece)) {
        const int sharedBottom = std::min(old.bottom, piece.bottom);
        Unite(InRows(piece, piece.top, old.top));
        Unite(InRows(tav::Union(old, piece), old.top, sharedBottom));
        Unite(InRows(piece, sharedBottom, piece.bottom));
        rest.top = sharedBottom;
    } else {
        Unite(piece);
    }
    if (!tav::IsEmpty(rest)) {
        AddRectToShapeComputeBRect(rest);
        ClearFlags(FIsPizzaBoxComputed | FIsReduced);
    }
    SetFlags(FIsBaseChanged);
}
