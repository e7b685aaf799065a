// Reads out of a transform how far the page is tilted, and about which line.
#include <algorithm>
#include <cmath>
#include <tav/transform.hpp>

#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

constexpr double kEdgeOn = 90;
// How far from the pivot, in the image and to either side, the scale is sampled.
constexpr double kProbeOffset = 300;
constexpr double kGridPitch = 200;
constexpr double kHalfSegment = 1000;

ParsSegment SegmentAround(const CTPoint& middle, const CTVector& step, ParsSegment::Kind kind) {
    const double dx = kHalfSegment * step.x, dy = kHalfSegment * step.y;
    return {TruncatedToInt(middle.x - dx),
            TruncatedToInt(middle.y - dy),
            TruncatedToInt(middle.x + dx),
            TruncatedToInt(middle.y + dy),
            0,
            kind};
}

}  // namespace

struct CTransform::Slant {
    // The defaults for angle and scale stay when ProjectiveSlant() returns before it can sample
    // the scale.
    double angle = kEdgeOn;
    double scale = 1;
    CTLine objectLines[2];
    CTLine imageLines[2];
};

/// The principal lines are those of the least and the greatest scale, whose ratio is the cosine of the tilt.
CTransform::Slant CTransform::AffineSlant(CTPoint centre) const {
    // The images of unit steps along x and y. An affine map gives the same ones at any point, so
    // the choice of the centre does not affect them.
    const auto [a, b] = ImageStep(centre, {1, 0});
    const auto [c, d] = ImageStep(centre, {0, 1});
    const double denominator = a * a + c * c - b * b - d * d;
    // The direction in the image of a principal axis of the ellipse that a circle on the page
    // becomes; the other axis is at right angles to it.
    const double turn = denominator == 0 ? 0 : std::atan(2 * (a * b + c * d) / denominator) / 2;
    const double sine = std::sin(turn), cosine = std::cos(turn);

    Slant slant;
    slant.imageLines[0] = {sine, -cosine, centre.x * sine - centre.y * cosine};
    slant.imageLines[1] = {cosine, sine, centre.x * cosine + centre.y * sine};
    double scales[2];
    for (int i = 0; i < 2; ++i) {
        CTLine& line = slant.objectLines[i];
        Line2XY(&slant.imageLines[i], &line);
        line.Normalize();
        // A unit step along the page line, whose length in the image is the scale in that
        // direction.
        scales[i] = Length(ImageStep(centre, {-line.b, line.a}));
    }
    slant.scale = std::ranges::min(scales);
    // Scales of 0.5 and 1 give acos(0.5), a tilt of 60 degrees.
    slant.angle = std::acos(slant.scale / std::ranges::max(scales)) / kRadiansPerDegree;
    return slant;
}

/// The page is tilted about the line, parallel to the horizon, that keeps its length. The angle follows from how the
/// scale changes on either side of that line.
CTransform::Slant CTransform::ProjectiveSlant(CTPoint centre) const {
    const Parameters &p = par, &q = inv;
    const double squaredGradient = q[6] * q[6] + q[7] * q[7], gradient = std::sqrt(squaredGradient);
    const double determinant = p[1] * p[5] - p[4] * p[2];
    // The determinant is -(p6 * p6 + p7 * p7), which is not 0 because CalcPars() comes here only
    // when p6 or p7 is set. The first row describes a line parallel to the horizon and the second
    // one at right angles to it; the pivot is where they cross.
    const double matrix[] = {p[6], p[7], p[7], -p[6]};
    const double rhs[] = {gradient / Length({p[6], p[7]}) * determinant - 1,
                          ((q[2] * p[7] - q[5] * p[6]) * q[7] + (q[1] * p[7] - q[4] * p[6]) * q[6]) / squaredGradient};
    double pivot[2] = {};
    SolveLinear(2, matrix, rhs, pivot);

    Slant slant;
    slant.objectLines[0] = {p[7], -p[6], rhs[1]};
    slant.objectLines[1] = {p[6], p[7], p[6] * pivot[0] + p[7] * pivot[1]};
    for (int i = 0; i < 2; ++i) Line2UV(&slant.objectLines[i], &slant.imageLines[i]);
    if (squaredGradient == 0) return slant;

    const CTPoint pivotImage = ToImage(*this, {pivot[0], pivot[1]});
    const CTVector across(q[6] / gradient, q[7] / gradient);
    const CTPoint ahead = ToObject(*this, Moved(pivotImage, across, kProbeOffset));
    const CTPoint behind = ToObject(*this, Moved(pivotImage, across, -kProbeOffset));
    if (ahead.infinite || behind.infinite) return slant;

    const auto scaleAt = [&](const CTPoint& point) {
        const CTVector step = ImageStep(point, xyHorizonDir);
        // Dividing by a component that is not 0 lets an upright horizon be measured too.
        return uvHorizonDir.x != 0 ? step.x / uvHorizonDir.x : step.y / uvHorizonDir.y;
    };
    const double sine = std::sin(kLensHalfAngle), cosine = std::cos(kLensHalfAngle);
    const double scaleAhead = scaleAt(ahead), scaleBehind = scaleAt(behind);
    // The two scales are set off as distances along rays at the lens's half angle to either side,
    // and the slope of the line through their ends gives the tilt. Equal scales give 0 degrees;
    // 1.1 ahead and 0.9 behind give about 21.
    const CTLine profile = Line({scaleAhead * sine, scaleAhead * cosine}, {-scaleBehind * sine, scaleBehind * cosine});
    const double angle = std::atan(profile.a / profile.b) / kRadiansPerDegree;
    slant.angle = angle > 0 ? kEdgeOn : -angle;

    CTPoint middle;
    // ImageStep() starts from a page point, so the centre of the image is taken back to the page
    // first.
    UV2XY(centre.x, centre.y, middle.x, middle.y);
    slant.scale = Length(ImageStep(middle, xyHorizonDir));
    return slant;
}

int CTransform::CalcPars(int width, int height, double& angle, double& scale, CTLine& objLine1, CTLine& imgLine1,
                         CTLine& objLine2, CTLine& imgLine2) const {
    const CTPoint centre(width / 2, height / 2);
    // With p6 and p7 both 0 parallel lines stay parallel, and there is no horizon to measure from.
    const Slant slant = par[6] == 0 && par[7] == 0 ? AffineSlant(centre) : ProjectiveSlant(centre);
    angle = slant.angle;
    scale = slant.scale;
    objLine1 = slant.objectLines[0];
    imgLine1 = slant.imageLines[0];
    objLine2 = slant.objectLines[1];
    imgLine2 = slant.imageLines[1];
    return 1;
}

int CTransform::GetAngle(int width, int height, double& angle, double& scale) const {
    CTLine unused;
    // One line can serve as all four outputs because CalcPars() only writes to them.
    return CalcPars(width, height, angle, scale, unused, unused, unused, unused);
}

int CTransform::GetPars(int width, int height, void** block) const {
    constexpr int kCount = TransformParsBlock::kSegmentCount;
    // One block serves all calls and all objects. The next call overwrites what an earlier pointer
    // shows, so a caller has to copy what it wants to keep, and must not free the block.
    static TransformParsBlock pars;
    CTLine objectLines[2], imageLines[2];
    CalcPars(width, height, pars.angle, pars.scale, objectLines[0], imageLines[0], objectLines[1], imageLines[1]);
    pars.count = kCount;

    const CTPoint crossing = Intersection(imageLines[0], imageLines[1]);
    for (int family = 0; family < 2; ++family) {
        const CTVector across = Normalized({objectLines[family].a, objectLines[family].b});
        // The two page lines are at right angles, so the normal of one runs along the other.
        const CTVector along = Normalized({objectLines[1 - family].a, objectLines[1 - family].b});
        for (int i = 0; i < kCount; ++i) {
            // The middle segment has offset 0, and its neighbours lie 200 to either side.
            const CTPoint middle = Moved(crossing, across, kGridPitch * (i - kCount / 2));
            const ParsSegment::Kind kind = i == kCount / 2 ? ParsSegment::kMiddle : ParsSegment::kPlain;
            // Even slots hold the segments on the page and odd slots their images, so family 1
            // fills slots 2 and 3.
            pars.segments[2 * family][i] = SegmentAround(middle, along, kind);
            pars.segments[2 * family + 1][i] = SegmentAround(ToImage(*this, middle), ImageStep(middle, along), kind);
        }
    }
    *block = &pars;
    return 1;
}
