// The transforms that map up to four anchors exactly.
#include <algorithm>
#include <optional>
#include <tav/transform.hpp>
#include <vector>

#include "preprocess/geometry/anchor_spread.h"
#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

/// An axis along which two anchors lie this many times nearer than along the other takes the other's scale.
constexpr int kFlatSpread = 10;

bool IsZero(const CTVector& vector) { return vector.x == 0 && vector.y == 0; }

CTransform WithAnchors(std::initializer_list<CTPoint> xy, std::initializer_list<CTPoint> uv) {
    CTransform transform;
    std::ranges::copy(xy, transform.xyAnchor.begin());
    std::ranges::copy(uv, transform.uvAnchor.begin());
    return transform;
}

}  // namespace

void CTransform::SwapAnchors(int first, int second) {
    std::swap(xyAnchor[first], xyAnchor[second]);
    std::swap(uvAnchor[first], uvAnchor[second]);
}

int CTransform::SetAnchorCoords() {
    switch (anchorCount) {
        case 0:
            return SetAnchorCoords0();
        case 1:
            return SetAnchorCoords1();
        case 2:
            return SetAnchorCoords2();
        case 3:
            return SetAnchorCoords3();
        case 4:
            return SetAnchorCoords4();
        default:
            return 0;
    }
}

int CTransform::SetAnchorCoords0() {
    Init();
    return 1;
}

int CTransform::SetAnchorCoords1() {
    Shift(uvAnchor[0].x - xyAnchor[0].x, uvAnchor[0].y - xyAnchor[0].y);
    anchorCount = 1;
    return 1;
}

int CTransform::SetAnchorCoords2() {
    const auto &xy = xyAnchor, &uv = uvAnchor;
    // After this swap slot 1 holds a direction only if both slots do, and two directions without a
    // finite point fix no position.
    if (xy[1].infinite) SwapAnchors(0, 1);
    if (xy[1].infinite) return 0;
    if (xy[0].infinite) return SetAnchorCoords2v();
    // Coinciding points give neither a direction nor a scale, so only the first pair is met, by a
    // shift, and the count drops to 1.
    if (IsZero(PointDifference(xy[1], xy[0])) || IsZero(PointDifference(uv[1], uv[0]))) return SetAnchorCoords1();

    anchorCount = 2;
    // clang-format off
    const double matrix[] = {1, xy[0].x, xy[0].y,  0,
                             1, xy[1].x, xy[1].y,  0,
                             0, xy[0].y, -xy[0].x, 1,
                             0, xy[1].y, -xy[1].x, 1};
    // clang-format on
    const double rhs[] = {uv[0].x, uv[1].x, uv[0].y, uv[1].y};
    // The unknowns are those of u = p0 + p1 * x + p2 * y and v = p3 - p2 * x + p1 * y: a rotation
    // with one scale, and a shift. Sending (0, 0) to (1, 1) and (1, 0) to (1, 3) gives 1, 0, -2,
    // 1, a quarter turn at scale 2.
    double p[4];
    return SolveLinear(4, matrix, rhs, p) && SetParameters({p[0], p[1], p[2], p[3], -p[2], p[1]});
}

int CTransform::SetAnchorCoords2v() {
    const CTPoint &vanish = uvAnchor[0], &fixed = uvAnchor[1];
    const CTVector offset = PointDifference(fixed, xyAnchor[1]);
    CTransform shift, perspective;
    shift.Shift(offset.x, offset.y);
    double cosine, sine;
    RotationBetween({xyAnchor[0].x, xyAnchor[0].y}, PointDifference(vanish, fixed), &cosine, &sine);
    if (!perspective.Proj(vanish, fixed)) return 0;
    anchorCount = 2;
    // The rightmost factor acts first: the shift brings the finite point home, the rotation turns
    // the direction towards the vanishing point, and the perspective sends it there. The last two
    // keep the fixed point in place, so they do not undo the shift.
    return Attach(perspective * Rotation(cosine, sine, fixed) * shift);
}

int CTransform::SetAnchorCoords3() {
    const auto &xy = xyAnchor, &uv = uvAnchor;
    anchorCount = 3;
    // Directions move to the front: finite, direction, direction becomes direction, direction,
    // finite. The branches below rely on this order, since they tell the cases apart by slot and
    // take slot 2 as finite.
    for (int slot = 0; slot < 2; ++slot)
        for (int later = slot + 1; later < 3; ++later)
            if (!xy[slot].infinite && xy[later].infinite) SwapAnchors(slot, later);
    if (xy[2].infinite) return 0;
    if (xy[1].infinite) return SetAnchorCoords3v2();
    if (xy[0].infinite) return SetAnchorCoords3v1();

    const double matrix[] = {1, xy[0].x, xy[0].y, 1, xy[1].x, xy[1].y, 1, xy[2].x, xy[2].y};
    const double u[] = {uv[0].x, uv[1].x, uv[2].x}, v[] = {uv[0].y, uv[1].y, uv[2].y};
    // SolveLinear() works on a copy, so one matrix serves both u and v.
    if (!SolveLinear(3, matrix, u, &par[0]) || !SolveLinear(3, matrix, v, &par[3])) return 0;
    par[6] = par[7] = 0;
    return Inverse();
}

int CTransform::SetAnchorCoords3v1() {
    const auto &xy = xyAnchor, &uv = uvAnchor;
    if (uv[0].infinite) {
        // A step along the direction stands in for it, at the scale of the two finite pairs.
        const double scale = Distance(uv[2], uv[1]) / Distance(xy[2], xy[1]);
        // With finite pairs 100 apart on the page and 50 in the image the scale is 0.5, so a unit
        // step on the page becomes half a unit. The page points are now all finite, so
        // SetAnchorCoords3() does not come back to this branch.
        CTransform affine = WithAnchors({Moved(xy[1], Normalized({xy[0].x, xy[0].y})), xy[1], xy[2]},
                                        {Moved(uv[1], Normalized({uv[0].x, uv[0].y}), scale), uv[1], uv[2]});
        return affine.SetAnchorCoords3() && Attach(affine);
    }

    // First the direction is sent to its vanishing point; then an affine map that keeps this brings the others home.
    const CTPoint middle((xy[1].x + xy[2].x) / 2, (xy[1].y + xy[2].y) / 2);
    CTransform perspective = WithAnchors({xy[0], middle}, {uv[0], middle});
    if (!perspective.SetAnchorCoords2v()) return 0;
    // The vanishing point is mapped to itself, so the first pair stays exact while the images of
    // the other two move to their places.
    CTransform affine =
        WithAnchors({uv[0], ToImage(perspective, xy[1]), ToImage(perspective, xy[2])}, {uv[0], uv[1], uv[2]});
    return affine.SetAnchorCoords3() && Attach(affine * perspective);
}

int CTransform::SetAnchorCoords3v2() {
    // Both directions keep their unit length at the finite anchor, and the page is not mirrored.
    const CTVector first = Normalized({xyAnchor[0].x, xyAnchor[0].y});
    const CTVector second = Normalized({xyAnchor[1].x, xyAnchor[1].y});
    const CTVector firstImage = Normalized(PointDifference(uvAnchor[0], uvAnchor[2]));
    CTVector secondImage = Normalized(PointDifference(uvAnchor[1], uvAnchor[2]));
    // A vanishing point stands for a direction and its opposite, so the sign is free to choose.
    // With page axes (1, 0), (0, 1) and images (1, 0), (0, -1) the cross products are 1 and -1,
    // and the second image becomes (0, 1).
    if (Cross(firstImage, secondImage) * Cross(first, second) < 0) secondImage.Init(-secondImage.x, -secondImage.y);

    CTVector diagonal(first.x + second.x, first.y + second.y);
    const double length = diagonal.Normalize();
    // The step contains both unit directions, so it sets the scale along each of them at once.
    // Both sides are divided by the length of the page's diagonal; normalizing the image side by
    // itself would change those scales.
    return FitThreeAnchorsAndStep(diagonal,
                                  {(firstImage.x + secondImage.x) / length, (firstImage.y + secondImage.y) / length});
}

int CTransform::SetAnchorCoords4() {
    constexpr int kUnknowns = 2 * kMaxAnchors;
    anchorCount = kMaxAnchors;
    double matrix[kUnknowns * kUnknowns], rhs[kUnknowns];
    for (int u = 0, v = kMaxAnchors; u < kMaxAnchors; ++u, ++v)
        SetEqu(xyAnchor[u], uvAnchor[u], &matrix[u * kUnknowns], &rhs[u], &matrix[v * kUnknowns], &rhs[v]);
    if (!SolveLinear(kUnknowns, matrix, rhs, par.data()) || !Inverse()) return 0;

    // A fit that folds some anchors behind a vanishing line shows no real page.
    for (int i = 1; i < kMaxAnchors; ++i)
        if (!CheckUV(uvAnchor[i]) || !CheckXY(xyAnchor[i])) return 0;
    return 1;
}

int CTransform::SetAnchorCoords2s(POINT xy0, POINT uv0, POINT xy1, POINT uv1) {
    const auto [dx, dy] = PointDifference(CTPoint(xy0.x, xy0.y), CTPoint(xy1.x, xy1.y));
    const auto [du, dv] = PointDifference(CTPoint(uv0.x, uv0.y), CTPoint(uv1.x, uv1.y));
    // Past this check the divisor picked for either scale is not zero: when dx is 0, sx takes dv /
    // dy, and dy is then not 0.
    if (dx == 0 && dy == 0) return 0;
    // With dx = 5 and dy = 100, 50 is less than 100, so sx takes the scale of y; a small error in
    // so short a distance would distort a scale of its own.
    const double sx = kFlatSpread * std::abs(dx) >= std::abs(dy) ? du / dx : dv / dy;
    const double sy = kFlatSpread * std::abs(dy) >= std::abs(dx) ? dv / dy : du / dx;
    anchorCount = 2;
    // The offsets make the first pair exact. The second may miss on an axis that took the other's
    // scale.
    return SetParameters({uv0.x - sx * xy0.x, sx, 0, uv0.y - sy * xy0.y, 0, sy});
}

int CTransform::SetAnchorCoords2(int n, const POINT* xy, const POINT* uv) try {
    if (n < 2) return 0;
    if (n <= 3) {
        for (int i = 0; i < n; ++i) anchorIndex[i] = i;
        if (n == 2) return SetAnchorCoords2s(xy[0], uv[0], xy[1], uv[1]);

        // The corners of the box around the three.
        const std::span points(xy, n);
        // Each side takes its page and image coordinate from the same point. For (0, 5), (10, 0),
        // (4, 20) the page corners are (0, 0) and (10, 20), with the image's left side from the
        // first point and its top from the second.
        const auto left = std::ranges::min_element(points, {}, &POINT::x) - points.begin();
        const auto top = std::ranges::min_element(points, {}, &POINT::y) - points.begin();
        const auto right = std::ranges::max_element(points, {}, &POINT::x) - points.begin();
        const auto bottom = std::ranges::max_element(points, {}, &POINT::y) - points.begin();
        return SetAnchorCoords2s({xy[left].x, xy[top].y}, {uv[left].x, uv[top].y}, {xy[right].x, xy[bottom].y},
                                 {uv[right].x, uv[bottom].y});
    }

    std::vector<double> residuals(n);
    std::optional<double> bestScore;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            CTransform trial;
            if (!trial.SetAnchorCoords2s(xy[i], uv[i], xy[j], uv[j])) continue;
            for (int k = 0; k < n; ++k)
                residuals[k] = Distance(CTPoint(uv[k].x, uv[k].y), ToImage(trial, CTPoint(xy[k].x, xy[k].y)));
            // Just over half of the residuals count, so with 8 pairs the 3 worst cannot spoil a
            // good trial.
            const double score = SumOfSmallest(residuals, n / 2 + 1);
            if (bestScore && score >= *bestScore) continue;
            bestScore = score;
            anchorIndex[0] = i;
            anchorIndex[1] = j;
        }
    }
    const int first = anchorIndex[0], second = anchorIndex[1];
    // There is no score when all page points coincide, and anchorIndex then holds no result of
    // this search.
    return bestScore && SetAnchorCoords2s(xy[first], uv[first], xy[second], uv[second]);
} catch (const std::bad_alloc&) {
    return 0;
}
