// Taking area away from a region. What survives is collected in a fresh region and assigned back.
#include <tav/shape.hpp>

#include <vector>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

// What is left of a rectangle is at most four pieces. Taking {3, 3, 6, 6} from {0, 0, 10, 10}
// leaves full-width pieces in rows 0 to 3 and 6 to 10, and columns 6 to 10 and 0 to 3 between
// them. Pieces without area are dropped by Unite.
int TOLV_Shape::Remove(const RECT& rect, int keepStacked) {
    TOLV_Shape survivors;
    bool met = false;
    for (const RECT& own : CurrentRects()) {
        if (own.right <= rect.left || rect.right <= own.left || own.bottom <= rect.top || rect.bottom <= own.top) {
            survivors.Unite(own);
            continue;
        }
        met = true;
        const bool cutsInTwo = own.left < rect.left && rect.right < own.right;
        // The region has not been touched yet, so refusing here needs no undoing.
        if (keepStacked && cutsInTwo) return 0;
        const RECT common = tav::Intersection(own, rect);
        survivors.Unite(InRows(own, own.top, rect.top));
        survivors.Unite({rect.right, common.top, own.right, common.bottom});
        survivors.Unite({own.left, common.top, rect.left, common.bottom});
        survivors.Unite(InRows(own, rect.bottom, own.bottom));
    }
    const int stacked = survivors.IsPizzaBox();
    // A cut that meets nothing leaves the stored rectangles alone, but the result still tells
    // whether they form a stack.
    if (met && (stacked || !keepStacked)) SetShape(survivors);
    return stacked;
}

int TOLV_Shape::Remove(TOLV_Shape& other, int keepStacked) {
    Update(kRects);
    const TOLV_Shape cuts(other);  // the other may be this region
    TOLV_Shape before;
    // Each cut is applied at once, so a later refusal can be undone only from this copy.
    if (keepStacked) before = *this;
    int alwaysStacked = 1;
    for (const RECT& cut : cuts.StoredRects()) {
        alwaysStacked &= Remove(cut, keepStacked);
        if (keepStacked && !alwaysStacked) {
            SetShape(before);
            break;
        }
    }
    return alwaysStacked;
}

// Row `y` itself stays, because the bottom of the removed strip is exclusive. RemoveBelow takes
// row `y` away as well.
void TOLV_Shape::RemoveAbove(const LONG& y) {
    const RECT bound = GetBoundRectangle();
    if (y >= bound.bottom) return SetEmpty();
    if (y > bound.top) Remove(InRows(bound, bound.top, y), false);
}

void TOLV_Shape::RemoveBelow(const LONG& y) {
    const RECT bound = GetBoundRectangle();
    if (y <= bound.top) return SetEmpty();
    if (y < bound.bottom) Remove(InRows(bound, y, bound.bottom), false);
}

void TOLV_Shape::RemoveWithInflated(TOLV_Shape& other, LONG dx, LONG dy) {
    Update(kRects);
    const std::span<const RECT> rects = other.CurrentRects();
    if (rects.empty()) return;
    // The cuts are copied because Remove replaces this region's rectangles, and `other` may be
    // this region.
    std::vector cuts(rects.begin(), rects.end());
    // Only the first and last cuts grow vertically, by `dy`, while each one is widened by `dx` on
    // both sides.
    cuts.front().top -= dy;
    cuts.back().bottom += dy;
    for (const RECT& cut : cuts) Remove(tav::Inflated(cut, dx, 0), false);
}

void TOLV_Shape::CreateSimmetricDifference(TOLV_Shape& other) {
    TOLV_Shape onlyOther(other);
    // This must come before the next line, while the region is still whole. With columns 0 to 6
    // here and 4 to 10 in the other, 6 to 10 is saved first, 0 to 4 remains, and the two are
    // united.
    onlyOther.Remove(*this, false);
    Remove(other, false);
    Union(onlyOther);
}
