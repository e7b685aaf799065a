// What a region has in common with a rectangle or another region: clipping, areas, containment, equality.
#include <tav/shape.hpp>

#include <cmath>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

constexpr double kTolerance = 0.000001;

// Shares are sums and quotients of floats, so rounding could make an exact comparison with 1 fail.
bool IsAll(float share) { return std::fabs(share - 1.0) < kTolerance; }

float Length(int from, int to) { return static_cast<float>(int64_t{to} - from); }

}  // namespace

int TOLV_Shape::InterSection(const RECT& rect, int test) {
    RECT only = rect;
    // The record points at the local copy, which lives until the call returns.
    return InterSection(TRectBaseShape{rect, 1, &only}, test);
}

int TOLV_Shape::InterSection(const TRectBaseShape& other, int test) {
    // GetBoundRectangle has to be evaluated first, in both modes, because it updates the region
    // before the loops read the stored rectangles.
    if (Outside(GetBoundRectangle(), other.BoundRect) && test) return 0;
    TOLV_Shape common;
    for (const RECT& foreign : RectsOf(other)) {
        for (const RECT& own : StoredRects()) {
            if (!tav::Overlaps(own, foreign)) continue;
            if (test) return 1;
            common.Unite(tav::Intersection(own, foreign));
        }
    }
    // Without a common area the region stays as it was and is not emptied, so callers that clip
    // must look at the result.
    if (common.IsShapeEmpty()) return 0;
    SetShape(common);
    return 1;
}

void TOLV_Shape::InterSection(RECT rect) { InterSection(rect, false); }
void TOLV_Shape::InterSection(const TRectBaseShape& other) { InterSection(other, false); }
void TOLV_Shape::InterSection(const TOLV_Shape& other) { InterSection(other.Record, false); }

// A null pointer counts as no intersection.
int TOLV_Shape::IsIntersect(const RECT* rect) { return rect && IsIntersect(*rect); }
int TOLV_Shape::IsIntersect(RECT rect) { return InterSection(rect, true); }
int TOLV_Shape::IsIntersect(TOLV_Shape& other) { return InterSection(other.Record, true); }

int TOLV_Shape::PtInShape(POINT point) {
    return std::ranges::any_of(CurrentRects(), [&](const RECT& rect) { return tav::Contains(rect, point); });
}

LONG TOLV_Shape::GetArea() {
    uint64_t area = 0;
    for (const RECT& rect : CurrentRects()) area += ExactArea(rect);
    return static_cast<LONG>(area);
}

LONG TOLV_Shape::GetInterSectArea(const RECT& rect) {
    uint64_t area = 0;
    for (const RECT& own : CurrentRects()) area += ExactArea(tav::Intersection(own, rect));
    return static_cast<LONG>(area);
}

LONG TOLV_Shape::GetInterSectArea(TOLV_Shape& other) {
    Update(kRects);
    uint32_t area = 0;
    for (const RECT& rect : other.CurrentRects()) area += static_cast<uint32_t>(GetInterSectArea(rect));
    return static_cast<LONG>(area);
}

/// The first rectangle that holds a stretch of the segment is counted, then what lies beyond it on either side.
float TOLV_Shape::CoveredShareOfSegment(const RECT& segment) {
    const bool horizontal = segment.top == segment.bottom;
    const auto lyingFlat = [horizontal](const RECT& rect) { return horizontal ? rect : tav::Transposed(rect); };
    const RECT line = lyingFlat(segment);
    const auto coveredLength = [&](int from, int to) {
        return from < to ? Length(from, to) * CoveredShareOfSegment(lyingFlat({from, line.top, to, line.top})) : 0.0f;
    };

    for (const RECT& rect : StoredRects()) {
        const RECT common = tav::Intersection(lyingFlat(rect), line);
        if (common.top != common.bottom || common.left > common.right) continue;
        // A segment of a single point has no length to divide by, so it is covered entirely or not
        // at all.
        if (line.left == line.right) return 1;
        if (common.left == common.right) continue;
        float covered = Length(common.left, common.right);
        // Counting only the remainders keeps stretches on a shared side from being counted twice,
        // and they are shorter each time, so the recursion ends. For a segment from 0 to 10, a
        // rectangle over 2 to 6 adds 4. If half of 6 to 10 is covered elsewhere and nothing of 0
        // to 2, the share is (4 + 2) / 10 = 0.6.
        covered += coveredLength(common.right, line.right);
        covered += coveredLength(line.left, common.left);
        return covered / Length(line.left, line.right);
    }
    return 0;
}

int TOLV_Shape::IsContain(RECT rect, float& ratio) {
    Update(kRects);
    ratio = 0;
    // Lines and points have no area and would divide by zero below, so they are measured by
    // length. A rectangle that is empty in another way keeps a ratio of 0.
    if (rect.top == rect.bottom || rect.left == rect.right) {
        ratio = CoveredShareOfSegment(rect);
    } else if (!tav::IsEmpty(rect)) {
        // Adding up the overlaps is right only while the stored rectangles do not overlap each
        // other. Common areas of 30 and 20 in a 10 by 10 rectangle give 0.5.
        for (const RECT& own : StoredRects()) ratio += static_cast<float>(ExactArea(tav::Intersection(own, rect)));
        ratio /= static_cast<float>(ExactArea(rect));
    }
    return IsAll(ratio);
}

int TOLV_Shape::IsContain(TOLV_Shape& other, float& ratio) {
    const int bottom = GetBoundRectangle().bottom;
    bool containsAll = true;
    float total = 0;
    ratio = 0;
    // An empty `other` passes through without a step: it counts as contained, with a ratio of 0.
    for (const RECT& rect : other.CurrentRects()) {
        const auto area = static_cast<float>(ExactArea(rect));
        float share = 0;
        const bool contained = rect.top <= bottom && IsContain(rect, share);
        containsAll &= contained;
        // The order by top allows the stop: whatever follows starts below this region too. The
        // result is already false here, and the ratio describes only the rectangles before this
        // one.
        if (rect.top > bottom) break;
        total += area;
        // Shares are weighted by area. One rectangle of 100 fully inside and another of 100 half
        // inside give 150 / 200 = 0.75.
        ratio += contained ? area : area * share;
    }
    if (total >= kTolerance) ratio /= total;
    return containsAll;
}

int TOLV_Shape::IsContain(RECT rect) {
    float ratio;
    return IsContain(rect, ratio);
}

int TOLV_Shape::IsContain(TOLV_Shape& other) {
    float ratio;
    return IsContain(other, ratio);
}

int TOLV_Shape::IsEqual(TOLV_Shape& other) {
    // Reading the bounds first updates both regions before their stored rectangles are compared.
    // The comparison goes rectangle by rectangle, so the same area divided differently is not
    // equal.
    return GetBoundRectangle() == other.GetBoundRectangle() && std::ranges::equal(StoredRects(), other.StoredRects());
}

int TOLV_Shape::operator==(TOLV_Shape& other) { return IsEqual(other); }
int TOLV_Shape::operator!=(TOLV_Shape& other) { return !IsEqual(other); }
