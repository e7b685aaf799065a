// The model of CTransform, its mappings and its affine special cases.
#include <algorithm>
#include <cmath>
#include <tav/transform.hpp>

#include "platform/rect.h"
#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

using Parameters = CTransform::Parameters;

double Denominator(const Parameters& p, double x, double y) { return p[6] * x + p[7] * y + 1; }

// Takes w as non-zero, so the caller keeps the point off the line p[6] * x + p[7] * y + 1 = 0.
// With p = {10, 2, 0, 5, 0, 2, 0, 0}, w is 1 and (3, 4) goes to (16, 13).
void Map(const Parameters& p, double x, double y, double& u, double& v) {
    const double w = Denominator(p, x, y);
    u = (p[1] * x + p[2] * y + p[0]) / w;
    v = (p[4] * x + p[5] * y + p[3]) / w;
}

// Works in homogeneous coordinates, so it also takes and gives points at infinity. A zero z drops
// the offsets and leaves a pure direction. Under a projective mapping such a direction can land on
// a finite point: with p[1] = 1, p[4] = 0 and p[6] = 0.001, direction (1, 0) gives w = 0.001 and
// the point (1000, 0).
CTPoint Map(const Parameters& p, const CTPoint& point) {
    const double x = point.x, y = point.y, z = point.infinite ? 0 : 1;
    const double u = p[1] * x + p[2] * y + p[0] * z, v = p[4] * x + p[5] * y + p[3] * z;
    const double w = p[6] * x + p[7] * y + z;
    return w == 0 ? PointAtInfinity(u, v) : CTPoint(u / w, v / w);
}

/// The points that `p` maps onto the line.
CTLine MapBack(const Parameters& p, const CTLine& line) {
    // A line holds the points with a * x + b * y = c. Putting the formulas for u and v into that
    // equation and multiplying by the denominator gives the new coefficients, which are not
    // normalized. For a shift by 10 in x, the line {1, 0, 15} comes back as {1, 0, 5}.
    const auto [a, b, c] = line;
    return {p[1] * a + p[4] * b - p[6] * c, p[2] * a + p[5] * b - p[7] * c, c - p[0] * a - p[3] * b};
}

POINT Map(const Parameters& p, POINT point) {
    double u, v;
    Map(p, point.x, point.y, u, v);
    // Adding a half before floor sends halves upwards on both sides of zero: 2.5 becomes 3 and
    // -2.5 becomes -2. Truncation alone would pull negative values towards zero.
    return {TruncatedToInt(std::floor(u + 0.5)), TruncatedToInt(std::floor(v + 0.5))};
}

/// False when the point that is known to be visible lies on the horizon.
bool FindHorizon(const Parameters& p, const CTPoint& visible, CTLine& horizon, CTVector& direction, double& side) {
    direction = Normalized({-p[7], p[6]});
    // The horizon is where the denominator of `p` vanishes: p[6] * x + p[7] * y = -1.
    horizon = {p[6], p[7], -1};
    horizon.Normalize();
    const double distance = SignedDistance(visible, horizon);
    // Leaves before the division below would become 0 / 0. The horizon and its direction are
    // already written by then; `side` keeps its old value.
    if (distance == 0) return false;
    side = distance / std::abs(distance);
    return true;
}

}  // namespace

CTransform::CTransform() { Init(); }

CTransform::CTransform(const CTransform&) = default;
CTransform& CTransform::operator=(const CTransform&) = default;
CTransform::~CTransform() = default;

void CTransform::Init() { Shift(0, 0); }

// Takes over the mapping, its inverse and the horizons of `other`, but keeps this object's own
// anchors. The copy is completed first and assigned in one step, so attaching an object to itself
// changes nothing.
int CTransform::Attach(const CTransform& other) {
    CTransform merged = other;
    merged.anchorCount = anchorCount;
    merged.xyAnchor = xyAnchor;
    merged.uvAnchor = uvAnchor;
    merged.anchorIndex = anchorIndex;
    *this = merged;
    return 1;
}

// Derives `inv`, `projective` and the horizon data from `par`. It returns 0 when the determinant
// is zero, before anything is written, or when the reference point lies on a horizon.
int CTransform::Inverse() {
    const Parameters& p = par;
    // This is the last element of the adjugate matrix. Dividing the others by it makes the
    // inverse's ninth term 1, the form that Denominator expects. For par = {10, 2, 0, 5, 0, 2, 0,
    // 0}, d is 4 and inv starts with -5 and 0.5, so u = 16 returns to x = 3.
    const double d = p[1] * p[5] - p[4] * p[2];
    if (d == 0) return 0;
    inv = {(p[3] * p[2] - p[5] * p[0]) / d, (p[5] - p[7] * p[3]) / d,       (p[7] * p[0] - p[2]) / d,
           (p[4] * p[0] - p[1] * p[3]) / d, (p[6] * p[3] - p[4]) / d,       (p[1] - p[6] * p[0]) / d,
           (p[4] * p[7] - p[6] * p[5]) / d, (p[6] * p[2] - p[7] * p[1]) / d};
    // With a non-zero determinant, these two terms are both zero exactly when par[6] and par[7]
    // are, so one flag serves both directions.
    projective = inv[6] != 0 || inv[7] != 0;
    // An affine mapping has no horizon. The horizon members keep their old values, which is why
    // CheckXY and CheckUV test `projective` first.
    if (!projective) return 1;

    // The first pair of finite anchors says which side is visible; the origin does when all four are used and none is.
    int slot = 0;
    while (slot < std::min(anchorCount, kMaxAnchors) && (xyAnchor[slot].infinite || uvAnchor[slot].infinite)) ++slot;
    const bool hasSlot = slot < kMaxAnchors;
    // The denominator of `inv` vanishes on a line in the uv plane and that of `par` on a line in
    // the xy plane, so each is paired with the anchor of its own plane.
    return FindHorizon(inv, hasSlot ? uvAnchor[slot] : CTPoint(), uvHorizon, uvHorizonDir, uvSide) &&
           FindHorizon(par, hasSlot ? xyAnchor[slot] : CTPoint(), xyHorizon, xyHorizonDir, xySide);
}

// Stores `par` and derives `inv` in one step, because UV2XY, Line2UV and Image2Object read `inv`
// without checking that it matches.
int CTransform::SetParameters(const Parameters& parameters) {
    par = parameters;
    Inverse();
    return 1;
}

int CTransform::XY2UV(double x, double y, double& u, double& v) const {
    Map(par, x, y, u, v);
    return 1;
}

int CTransform::UV2XY(double u, double v, double& x, double& y) const {
    Map(inv, u, v, x, y);
    return 1;
}

int CTransform::XY2UV(const CTPoint* in, CTPoint* out) const {
    *out = Map(par, *in);
    return 1;
}

int CTransform::UV2XY(const CTPoint* in, CTPoint* out) const {
    *out = Map(inv, *in);
    return 1;
}

// Lines need the opposite matrix to points: a uv point is on the result when its image under `inv`
// is on the given line. For a shift by 10 in x, {1, 0, 5} becomes {1, 0, 15}.
int CTransform::Line2UV(const CTLine* in, CTLine* out) const {
    *out = MapBack(inv, *in);
    return 1;
}

int CTransform::Line2XY(const CTLine* in, CTLine* out) const {
    *out = MapBack(par, *in);
    return 1;
}

// Rounds to whole pixels in place, so a round trip through Image2Object can miss the starting
// point: at scale 0.5, x = 3 becomes 2 and returns as 4.
int CTransform::Object2Image(POINT* point) const {
    *point = Map(par, *point);
    return 1;
}

int CTransform::Image2Object(POINT* point) const {
    *point = Map(inv, *point);
    return 1;
}

// Points on the horizon itself fail, because their distance is zero. Points at infinity pass.
int CTransform::CheckXY(CTPoint point) const {
    return !projective || point.infinite || SignedDistance(point, xyHorizon) * xySide > 0;
}

int CTransform::CheckUV(CTPoint point) const {
    return !projective || point.infinite || SignedDistance(point, uvHorizon) * uvSide > 0;
}

// Reduces the mapping along row y to a function of x alone. With `projectiveRow` set, u = (a + b *
// x) / (x + e) and v = (c + d * x) / (x + e); otherwise u = a + b * x and v = c + d * x. The
// limits stay wide open unless the row crosses the horizon.
int CTransform::LineTransform(double y, int& projectiveRow, double& a, double& b, double& c, double& d, double& e,
                              int& xMin, int& xMax) const {
    xMin = INT32_MIN;
    xMax = INT32_MAX;
    projectiveRow = par[6] != 0;
    const double w = y * par[7] + 1;
    // When par[6] is zero the denominator is the same along the whole row, though it may still
    // vary with y, so it is folded into the coefficients. Otherwise dividing by par[6] gives x the
    // factor 1 below the line: par[6] = 0.001 with w = 1 makes e = 1000 and puts the pole at x =
    // -1000.
    const double divisor = projectiveRow ? par[6] : w;
    a = (y * par[2] + par[0]) / divisor;
    b = par[1] / divisor;
    c = (y * par[5] + par[3]) / divisor;
    d = par[4] / divisor;
    e = projectiveRow ? w / divisor : 0;
    if (!projectiveRow) return 1;

    // The row has a pole at x = -e. A point well to the right of it tells which half is visible.
    constexpr double kProbeDistance = 1000;
    // Here x + e is exactly kProbeDistance, which therefore serves as the denominator of the
    // probe.
    const double x = kProbeDistance - e;
    const CTPoint probe((x * b + a) / kProbeDistance, (x * d + c) / kProbeDistance);
    (SignedDistance(probe, uvHorizon) * uvSide > 0 ? xMin : xMax) = TruncatedToInt(-e);
    return 1;
}

// Applies the quotient rule at (x, y). The direction is scaled to unit length first, so the result
// is the change in uv per unit of length in xy, however long (dx, dy) is. At scale 2, direction
// (3, 4) gives (1.2, 1.6).
int CTransform::Deriv(double x, double y, double dx, double dy, double& du, double& dv) const {
    double u, v;
    XY2UV(x, y, u, v);
    const double w = Denominator(par, x, y);
    const CTVector step = Normalized({dx, dy});
    du = ((par[1] - u * par[6]) * step.x + (par[2] - u * par[7]) * step.y) / w;
    dv = ((par[4] - v * par[6]) * step.x + (par[5] - v * par[7]) * step.y) / w;
    return 1;
}

CTVector CTransform::ImageStep(CTPoint point, CTVector direction) const {
    CTVector step;
    Deriv(point.x, point.y, direction.x, direction.y, step.x, step.y);
    return step;
}

int CTransform::Rot2D(double cs, double sn, CTPoint centre) {
    anchorCount = 0;
    const double cx = centre.x, cy = centre.y;
    // The offsets keep the centre fixed. With cs = 0, sn = 1 and centre (10, 20), the point (11,
    // 20) goes to (10, 21). A pair with cs * cs + sn * sn other than 1 would scale as well.
    return SetParameters({cx - cs * cx + sn * cy, cs, -sn, cy - sn * cx - cs * cy, sn, cs});
}

// Moves each row sideways by k * (y - y0), so row y0 stays in place: with k = 0.5 and y0 = 100,
// row 120 moves by 10. The anchor count is left as it is.
int CTransform::Nyirx(double k, double y0) { return SetParameters({-k * y0, 1, k, 0, 0, 1}); }

int CTransform::Shift(double dx, double dy) {
    anchorCount = 0;
    return SetParameters({dx, 1, 0, dy, 0, 1});
}

int CTransform::Stretch(double s, double cx, double cy) { return Stretch(s, s, cx, cy); }

int CTransform::Stretch(double sx, double sy, double cx, double cy) {
    anchorCount = 0;
    // The offsets keep (cx, cy) fixed: with sx = 2 and cx = 10 the offset is -10, so 10 stays at
    // 10 and 11 goes to 12.
    return SetParameters({(1 - sx) * cx, sx, 0, (1 - sy) * cy, 0, sy});
}

int CTransform::Stretch(const RECT* from, const RECT* to) {
    // The smaller ratio makes the whole of `from` fit into `to` without distortion: ratios of 2
    // and 4 give 2. The offsets below then bring the two centres together. `from` needs a width
    // and height other than zero.
    const double s = std::min(1.0 * Width(*to) / Width(*from), 1.0 * Height(*to) / Height(*from));
    const double dx = (to->left + to->right) / 2.0 - s * (from->left + from->right) / 2.0;
    const double dy = (to->top + to->bottom) / 2.0 - s * (from->top + from->bottom) / 2.0;
    return SetParameters({dx, s, 0, dy, 0, s});
}

// The product applies `second` first and `first` to its result. Doubling about the origin times a
// shift by 10 takes x = 3 to 26, not 16. The product carries the anchors of neither factor.
CTransform operator*(const CTransform& first, const CTransform& second) {
    const Parameters &a = first.par, &b = second.par;
    // This is the ninth element of the matrix product; dividing by it brings the product back to
    // the form whose ninth term is 1.
    const double w = Denominator(a, b[0], b[3]);
    CTransform product;
    product.SetParameters({(a[1] * b[0] + a[2] * b[3] + a[0]) / w, (a[1] * b[1] + a[2] * b[4] + a[0] * b[6]) / w,
                           (a[1] * b[2] + a[2] * b[5] + a[0] * b[7]) / w, (a[4] * b[0] + a[5] * b[3] + a[3]) / w,
                           (a[4] * b[1] + a[5] * b[4] + a[3] * b[6]) / w, (a[4] * b[2] + a[5] * b[5] + a[3] * b[7]) / w,
                           (a[6] * b[1] + a[7] * b[4] + b[6]) / w, (a[6] * b[2] + a[7] * b[5] + b[7]) / w});
    return product;
}

// SetParameters works out the inverse's own `inv` afresh from the new `par`. The anchors of
// `transform` are not carried over.
CTransform Inverse(const CTransform& transform) {
    CTransform inverse;
    inverse.SetParameters(transform.inv);
    return inverse;
}
