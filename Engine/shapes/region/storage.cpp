// How a region keeps its rectangles: life cycle, assignment, and the array with the set that points into it.
#include <tav/diagnostics.hpp>
#include <tav/shape.hpp>

#include <iterator>
#include <new>
#include <vector>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

// Does nothing here, yet the copying SetShape, CurrentRects and RemoveRects call it with kRects
// before they read the rectangles.
void TOLV_Shape::Update(unsigned char) {}

TOLV_Shape::TOLV_Shape() = default;
TOLV_Shape::TOLV_Shape(const RECT& rect) { *this = rect; }
TOLV_Shape::TOLV_Shape(const TOLV_Shape& source) { SetShape(source); }
TOLV_Shape::~TOLV_Shape() { ReleaseRects(); }

void TOLV_Shape::SetEmpty() {
    ReleaseRects();
    Flags = kRectFlags;
}

void TOLV_Shape::SetShape(const TRectBaseShape& source) {
    // The copy is taken before SetEmpty frees the array, so the source may be this region's own
    // Record.
    std::vector<RECT> rects(RectsOf(source).begin(), RectsOf(source).end());
    // A source with a bound but no rectangles becomes a region of one rectangle, the bound itself.
    if (rects.empty() && !tav::IsEmpty(source.BoundRect)) rects.push_back(source.BoundRect);
    SetEmpty();
    StoreRects(rects);
    Flags = FIsBaseChanged;
}

void TOLV_Shape::SetShape(const TOLV_Shape& source) {
    // On self-assignment the base SetShape would overwrite Flags before they are read back from
    // the source.
    if (&source == this) return;
    const_cast<TOLV_Shape&>(source).Update(kRects);
    SetShape(source.Record);
    // Must follow the call above, which replaces Flags as a whole.
    SetFlags(source.Flags);
}

TOLV_Shape& TOLV_Shape::operator=(const TOLV_Shape& source) {
    SetShape(source);
    return *this;
}

TOLV_Shape& TOLV_Shape::operator=(const TRectBaseShape& source) {
    SetShape(source);
    return *this;
}

TOLV_Shape& TOLV_Shape::operator=(const RECT& rect) {
    const RECT copy = rect;  // it may be this region's own bound
    SetEmpty();
    Unite(copy);
    return *this;
}

std::span<RECT> TOLV_Shape::CurrentRects() {
    Update(kRects);
    return StoredRects();
}

// The set holds pointers to const, so the entry's distance from the start of RectArray is used to
// reach the same rectangle as writable. The entry must point into that array, and a change made
// through the result must not alter the rectangle's place in the order, because the set does not
// sort itself again.
RECT& TOLV_Shape::RectAt(RectIterator position) { return Record.RectArray[*position - Record.RectArray]; }

void TOLV_Shape::MarkReshaped() {
    SetFlags(FIsBaseChanged);
    // Makes the next IsPizzaBox test the rectangles again instead of returning the stored answer.
    ClearFlags(FIsPizzaBoxComputed);
}

void TOLV_Shape::ReleaseRects() {
    // The set goes first, since its entries point into the array that is freed next.
    RectSet.clear();
    TavDiagFree(Record.RectArray);
    Record = {};
}

/// Copies the rectangles of the set, wherever they lie, into a new array and points the set at that.
void TOLV_Shape::PackRects() {
    tav::DiagPtr<RECT[]> array;
    if (!RectSet.empty() && !tav::ResizeArray(array, RectSet.size())) {
        // A failed allocation leaves an empty region behind, not a set and an array that disagree.
        SetEmpty();
        throw std::bad_alloc();
    }
    RECT* place = array.get();
    for (const RECT* const& entry : RectSet) {
        *place = *entry;
        const_cast<const RECT*&>(entry) = place++;  // an equal rectangle, so the order holds
    }
    // The old array has to last until here, because the loop above may read from it through the
    // set's entries.
    TavDiagFree(Record.RectArray);
    Record.RectArray = array.release();
    Record.RectCount = static_cast<int>(RectSet.size());
}

void TOLV_Shape::StoreRects(std::span<const RECT> rects) {
    RectPointers sorted;
    // The set points at the caller's rectangles until PackRects copies them. Of rectangles that
    // compare equal, one is kept.
    for (const RECT& rect : rects) sorted.insert(&rect);
    RectSet.swap(sorted);
    PackRects();
    Record.BoundRect = HullOf(StoredRects());
}

void TOLV_Shape::RefillRectSet() {
    RectSet.clear();
    for (const RECT& rect : StoredRects()) RectSet.insert(RectSet.end(), &rect);
}

TOLV_Shape::RectIterator TOLV_Shape::AddRectToShape(const RECT& rect) {
    // The entry points at the caller's rectangle only until PackRects gives it a copy. PackRects
    // rewrites entries in place, so the iterator stays good, while references into the old array
    // do not. BoundRect is left to the caller.
    const RectIterator position = RectSet.insert(&rect).first;
    PackRects();
    return position;
}

TOLV_Shape::RectIterator TOLV_Shape::AddRectToShapeComputeBRect(const RECT& rect) {
    // Keeps a bound left over from earlier out of the union.
    if (RectSet.empty()) ResetBound(Record.BoundRect);
    Record.BoundRect = tav::Union(Record.BoundRect, rect);
    return AddRectToShape(rect);
}

TOLV_Shape::RectIterator TOLV_Shape::RemoveRect(int index) {
    if (index < 0 || index >= Record.RectCount) return RectSet.end();
    return RemoveRect(std::next(RectSet.begin(), index));
}

TOLV_Shape::RectIterator TOLV_Shape::RemoveRect(RectIterator position) {
    if (position == RectSet.end()) return position;
    if (RectSet.size() == 1) {
        SetEmpty();
        return RectSet.end();
    }
    const RectIterator next = RectSet.erase(position);
    PackRects();
    return next;
}

void TOLV_Shape::RemoveRects(int (*isUnwanted)(const RECT*)) {
    Update(kRects);
    if (std::erase_if(RectSet, isUnwanted) == 0) return;
    // One repacking after the whole sweep; until then the array still holds the removed
    // rectangles.
    PackRects();
    Record.BoundRect = HullOf(StoredRects());
    MarkReshaped();
}

TOLV_Shape::RectIterator TOLV_Shape::FindFirstPossibleInterSection(const RECT*) { return RectSet.begin(); }

/// Joins rectangles of equal columns that lie directly above each other.
void TOLV_Shape::Reduce() {
    if (HasFlag(FIsReduced) || RectSet.size() <= 1) return;
    for (auto upper = RectSet.begin(); upper != RectSet.end(); ++upper) {
        RECT& rect = RectAt(upper);
        // The set runs from the top, so the search can stop at the first rectangle that starts
        // below this one. As rect.bottom grows with each join, whole runs collapse: rows 0-10,
        // 10-20 and 20-30 with equal columns end as 0-30.
        for (auto lower = std::next(upper); lower != RectSet.end() && (*lower)->top <= rect.bottom;) {
            const bool joins = HaveEqualColumns(**lower, rect) && (*lower)->top == rect.bottom;
            if (joins) rect.bottom = (*lower)->bottom;
            lower = joins ? RectSet.erase(lower) : std::next(lower);
        }
    }
    // Joining shrinks the set but not yet the array, so equal sizes mean that nothing was joined.
    if (RectSet.size() == StoredRects().size()) return;
    PackRects();
    SetFlags(FIsBaseChanged | FIsReduced);
}
