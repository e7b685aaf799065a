// The exported forms of the rectangle routines.
#include <tav/raster.h>

#include "platform/rect.h"

using namespace tav;

// Without an overlap the result is all zeros, never a rectangle with crossed edges.
int RIntersectRect(RECT* common, const RECT* a, const RECT* b) {
    const bool overlap = Overlaps(*a, *b);
    *common = overlap ? Intersection(*a, *b) : RECT{};
    return overlap;
}

// An empty rectangle does not stretch the box, wherever it lies; two empty ones give all zeros.
int RUnionRect(RECT* box, const RECT* a, const RECT* b) {
    if (IsEmpty(*a)) {
        *box = IsEmpty(*b) ? RECT{} : *b;
    } else {
        *box = IsEmpty(*b) ? *a : Union(*a, *b);
    }
    return 1;
}

int RIsRectEmpty(const RECT* rect) { return IsEmpty(*rect); }

int RectsOverlap(const RECT* a, const RECT* b) { return Overlaps(*a, *b); }
