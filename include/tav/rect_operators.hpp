// Comparisons and measures of rectangles. A RECT covers the columns left to right - 1 and the rows top to bottom - 1.
// Truth values are 1 and 0.
#pragma once

#include <tav/types.h>

#include <cstdint>

TAV_API int operator==(const RECT& a, const RECT& b);
TAV_API int operator!=(const RECT& a, const RECT& b);

// Rectangles are ordered by top, then left, then bottom, then right.
TAV_API int operator<(const RECT& a, const RECT& b);
TAV_API int operator<=(const RECT& a, const RECT& b);
TAV_API int operator>(const RECT& a, const RECT& b);
TAV_API int operator>=(const RECT& a, const RECT& b);

/// The order of the rectangles of a region.
struct STL_PRECT_LESS {
    bool operator()(const RECT* a, const RECT* b) const { return *a < *b; }
};

/// 0 for an empty rectangle. The product wraps at 32 bits.
TAV_API int64_t GetArea(const RECT& r);

/// Whether `b` lies within `a`, edges included.
TAV_API int Inside(const RECT& a, const RECT& b);

/// Whether the two are strictly apart. Rectangles that touch are not.
TAV_API int Outside(const RECT& a, const RECT& b);

/// Whether the two share a pixel. `overlap` gets the common part, or zeros.
TAV_API int GetOverlapRect(const RECT& a, const RECT& b, RECT& overlap);

/// Whether `a` covers all of `b`. `ratio` gets the share of `b` that it covers.
TAV_API int IsContain(const RECT& a, const RECT& b, float& ratio);
