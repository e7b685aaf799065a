// Where turning and deskewing take a point, a rectangle or a zone, and where a point of the result came from.
#include <algorithm>
#include <cmath>
#include <span>
#include <tav/deskew.hpp>

#include "platform/float_mode.h"
#include "platform/rect.h"
#include "preprocess/deskew/interpolated_shear.h"
#include "preprocess/deskew/shears.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

/// A client's point may lie anywhere, and is brought into the image only at the end.
struct WidePoint {
    // Wide enough that doubling a line number or adding a shift to an extreme int does not
    // overflow.
    int64_t x, y;
};

POINT Clamped(WidePoint point, int lastX, int lastY) {
    // The lower bound is applied last, so an image without pixels, whose last index is -1, gives
    // 0.
    const auto within = [](int64_t value, int64_t last) {
        return static_cast<int>(std::max<int64_t>(std::min(value, last), 0));
    };
    return {within(point.x, lastX), within(point.y, lastY)};
}

/// `size` is that of the turned image.
WidePoint RotatePoint(IMG_ROTATE rotation, SIZE size, WidePoint point) {
    // Turning a page of 100 by 200 to the right gives a size of 200 by 100, and its corner (0, 0)
    // goes to (199, 0).
    switch (rotation) {
        case IMG_ROTATE_RIGHT:
            return {size.cx - point.y - 1, point.x};
        case IMG_ROTATE_DOWN:
            return {size.cx - point.x - 1, size.cy - point.y - 1};
        case IMG_ROTATE_LEFT:
            return {point.y, size.cy - point.x - 1};
        default:
            return point;
    }
}

/// ShearColumns() and ShearRows(), for one point.
class WholePixelShears {
public:
    WholePixelShears(const CImage& image, Slope slope)
        : slope_(slope),
          rowShear_(slope.RowShear()),
          middle_(image.BitsPerPixel() == 1 ? ShearMiddle(image.Width(), 1) : image.Width() / 2),
          height_(image.Height()) {}

    // The columns move first, and the row shift is looked up at the y that results. The other
    // order would give other points.
    WidePoint Apply(WidePoint point) const {
        point.y += ColumnShift(point.x);
        point.x += RowShift(point.y);
        return point;
    }

    // Exactly reverses Apply. The row shift left y alone, so it can be looked up again from y, and
    // that brings back the x which the column shift needs.
    WidePoint Undo(WidePoint point) const {
        point.x -= RowShift(point.y);
        point.y -= ColumnShift(point.x);
        return point;
    }

private:
    int64_t ColumnShift(int64_t x) const {
        // Without this test the left half of a level page would still move by the extra 1 below.
        if (slope_.drop == 0) return 0;
        // With a drop of 10 in 1000 and the middle at 500, columns 500 to 599 stay and 600 to 699
        // move by -1. Columns 400 to 499 move by 1, through the extra step on the left. Without
        // that step, the bands on both sides of the middle would stay and form one of double
        // width.
        if (x >= middle_) return -slope_.drop * (x - middle_) / slope_.run;
        return slope_.drop * (middle_ - x - 1) / slope_.run + (slope_.drop < 0 ? -1 : 1);
    }
    // Rows near half the height stay. With a row shear of 10 in 1000 and a height of 2000, row 0
    // moves by -10 and row 1000 by 0. Each quotient is cut by itself: row 150 gives 1 - 10 = -9,
    // where a single division would give -8.
    int64_t RowShift(int64_t y) const { return rowShear_ * y / slope_.run - rowShear_ * height_ / (2 * slope_.run); }

    Slope slope_;
    int64_t rowShear_;
    int middle_, height_;
};

/// InterpolatedShear(), for one point: a shear of the columns between two of the rows, of which the first may be none.
class InterpolatedShears {
public:
    InterpolatedShears(const CImage& image, Slope slope) : centre_{image.Width() / 2, image.Height() / 2} {
        // The drop counts thousandths here. The rates repeat those of Turn() in
        // interpolated_shear.cpp, where the sign is carried by the rise, and the two must change
        // together.
        const double tangent = slope.drop * 0.001;
        if (std::abs(tangent) < kThreeShearTangent) {
            columnRate_ = -tangent;
            lastRowRate_ = tangent / (tangent * tangent + 1);
        } else {
            // A tangent of 0.75 gives a cosine of 0.8 and a sine of 0.6, so the columns move by
            // -0.6 and the rows by 0.2 / 0.6, twice. Tangents near 0 take the other branch, so the
            // sine is not 0 here.
            const double cosine = 1 / std::sqrt(tangent * tangent + 1), sine = cosine * tangent;
            columnRate_ = -sine;
            firstRowRate_ = lastRowRate_ = (1 - cosine) / sine;
        }
    }

    WidePoint Apply(WidePoint point) const { return Sheared(point, firstRowRate_, columnRate_, lastRowRate_); }
    // The same shears backwards, each with its sign changed. As llround is symmetric about 0,
    // every step takes away just what Apply added, and the point returns exactly.
    WidePoint Undo(WidePoint point) const { return Sheared(point, -lastRowRate_, -columnRate_, -firstRowRate_); }

private:
    WidePoint Sheared(WidePoint point, double rowsBefore, double columns, double rowsAfter) const {
        // Each step reads the coordinate that the step before has just moved, so the three lines
        // cannot be merged or reordered.
        point.x += std::llround((point.y - centre_.y) * rowsBefore);
        point.y += std::llround((point.x - centre_.x) * columns);
        point.x += std::llround((point.y - centre_.y) * rowsAfter);
        return point;
    }

    POINT centre_;
    double firstRowRate_ = 0, columnRate_, lastRowRate_;
};

template <class Shears>
void MapToProcessed(std::span<POINT> points, const CImage& image, bool linesDoubled) {
    const Shears shears(image, {image.GetSlope()});
    const IMG_ROTATE rotation = RotationByQuarterTurns(image.GetRotation());
    for (POINT& point : points) {
        const WidePoint square = {point.x, int64_t{point.y} * (linesDoubled ? 2 : 1)};
        point =
            Clamped(shears.Apply(RotatePoint(rotation, image.Size(), square)), image.Width() - 1, image.Height() - 1);
    }
}

template <class Shears>
void MapToLoaded(std::span<POINT> points, const CImage& image, bool linesDoubled) {
    const Shears shears(image, {image.GetSlope()});
    const IMG_ROTATE turnBack = RotationByQuarterTurns(-image.GetRotation());
    // RotatePoint wants the size after turning, which here is that of the page turned back.
    const SIZE size = IsQuarterTurn(turnBack) ? SIZE{image.Height(), image.Width()} : image.Size();
    for (POINT& point : points) {
        WidePoint loaded = RotatePoint(turnBack, size, shears.Undo({point.x, point.y}));
        if (linesDoubled) loaded.y /= 2;
        point = Clamped(loaded, size.cx - 1, size.cy - 1);
    }
}

template <class Shears>
void MapPoints(std::span<POINT> points, const CImage& image, bool backwards, bool linesDoubled) {
    (backwards ? MapToLoaded<Shears> : MapToProcessed<Shears>)(points, image, linesDoubled);
}

/// Parts two overlapping rectangles along the middle of what they share.
void Separate(RECT& earlier, RECT& later) {
    const RECT shared = Intersection(earlier, later);
    if (IsEmpty(shared)) return;
    // The cut goes across the shorter side of the overlap, which costs the rectangles less. If one
    // ends at x = 100 and the next begins at 90, on the same 50 rows, both get the edge 95.
    if (Width(shared) < Height(shared)) {
        const bool earlierLeads = earlier.left < later.left;
        (earlierLeads ? earlier : later).right = (earlierLeads ? later : earlier).left = CenterX(shared);
    } else {
        const bool earlierLeads = earlier.top < later.top;
        (earlierLeads ? earlier : later).bottom = (earlierLeads ? later : earlier).top = CenterY(shared);
    }
}

}  // namespace

// Expects a point of the page after its quarter turn, since only the slope is applied. A slope too
// small to remove leaves the point alone and still gives 1. The point may end at the full width or
// height, one past the last pixel, as the right and bottom edges of a rectangle do.
int DeskewPoint(POINT* point, const CImage* image, const POINT* vector, int minimumSlope) {
    ResetFpuControl();
    const Slope slope = VectorToOrientation(*vector).slope;
    if (!slope.CanBeSheared()) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (slope.IsWorthRemoving(MinimumSlopeOrDefault(minimumSlope, IsInterpolated(*image))))
        *point = Clamped(WholePixelShears(*image, slope).Apply({point->x, point->y}), image->Width(), image->Height());
    return 1;
}

int DeskewRect(RECT* rect, const CImage* image, const POINT* vector, int minimumSlope) {
    // The corners are copies, so a failure leaves the rectangle as it was.
    POINT topLeft = {rect->left, rect->top}, topRight = {rect->right, rect->top};
    POINT bottomLeft = {rect->left, rect->bottom}, bottomRight = {rect->right, rect->bottom};
    for (POINT* corner : {&topLeft, &topRight, &bottomLeft, &bottomRight})
        if (!DeskewPoint(corner, image, vector, minimumSlope)) return 0;
    *rect = {std::min(topLeft.x, bottomLeft.x), std::min(topLeft.y, topRight.y), std::max(topRight.x, bottomRight.x),
             std::max(bottomLeft.y, bottomRight.y)};
    return 1;
}

int CImage::DeskewZones(const POINT* vector, int minimumSlope) {
    // All rectangles are worked out before any zone changes. The upright box around a slanted zone
    // is taller: 1000 columns at 20 in 1000 add about 20 rows. Zones that only touched may then
    // overlap, and are parted pair by pair.
    std::vector<RECT> rects;
    for (const CZone& zone : zones_) DeskewRect(&rects.emplace_back(zone.rect), this, vector, minimumSlope);
    for (auto earlier = rects.begin(); earlier != rects.end(); ++earlier)
        for (auto later = earlier + 1; later != rects.end(); ++later) Separate(*earlier, *later);

    for (int i = 0; i < ZoneCount(); ++i) {
        // The cells of a table must go on filling their zone.
        if (zones_[i].Table()) RescaleZone(i, &rects[i]);
        // Set after RescaleZone, which is called while the zone still has its old rectangle.
        zones_[i].rect = rects[i];
    }
    return 1;
}

tagTAVERR ImgTransformPoints(POINT* points, int count, HIMG image, int direction) {
    return WithImage(image, [&](const CImage& page) {
        // Tested before the pointer, so that a null pointer with no points is accepted.
        if (count < 1) return TAV_OK;
        if (!points) return ImgSetErrorReturn(TAV_ERR_POINTER);
        ResetFpuControl();
        // The mapping has to follow the kind of shear that this image gets in ImageDeskew.
        if (IsInterpolated(page)) {
            MapPoints<InterpolatedShears>(std::span(points, count), page, direction != 0, false);
        } else {
            MapPoints<WholePixelShears>(std::span(points, count), page, direction != 0, page.GetFaxCorrection());
        }
        return TAV_OK;
    });
}
