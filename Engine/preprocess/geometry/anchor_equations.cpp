// The linear equations that anchors put on the parameters of a CTransform.
#include <algorithm>
#include <tav/transform.hpp>

#include "preprocess/geometry/plane.h"

namespace {

constexpr int kUnknowns = 8;

void SetRow(double* row, double* rhs, const CTransform::Parameters& coefficients, double value) {
    std::ranges::copy(coefficients, row);
    *rhs = value;
}

}  // namespace

// Multiplying out the denominator 1 + p6 * x + p7 * y makes both equations linear in the
// parameters. A page point at infinity sets z to 0, which drops the constant terms. For (2, 3)
// going to (4, 5) the first row is 1, 2, 3, 0, 0, 0, -8, -12 with 4 on the right.
int CTransform::SetEqu(CTPoint xy, CTPoint uv, double* rowU, double* rhsU, double* rowV, double* rhsV) {
    const double x = xy.x, y = xy.y, z = xy.infinite ? 0 : 1, u = uv.x, v = uv.y;
    if (uv.infinite) {
        // The image lies in the direction (u, v), and the denominator vanishes.
        SetRow(rowU, rhsU, {v * z, v * x, v * y, -u * z, -u * x, -u * y, 0, 0}, 0);
        SetRow(rowV, rhsV, {0, 0, 0, 0, 0, 0, x, y}, -z);
    } else {
        SetRow(rowU, rhsU, {z, x, y, 0, 0, 0, -u * x, -u * y}, u * z);
        SetRow(rowV, rhsV, {0, 0, 0, z, x, y, -v * x, -v * y}, v * z);
    }
    return 1;
}

int CTransform::SetEqu(CTPoint xy, CTPoint uv, CTVector dxy, CTVector duv, double* rowU, double* rhsU, double* rowV,
                       double* rhsV) {
    const double x = xy.x, y = xy.y, u = uv.x, v = uv.y;
    const auto [dx, dy] = dxy;
    const auto [du, dv] = duv;
    // The equations for finite points, differentiated along the step with the product rule on u *
    // x and u * y. The infinite flags are not read here, so both points must be finite.
    SetRow(rowU, rhsU, {0, dx, dy, 0, 0, 0, -(u * dx + du * x), -(u * dy + du * y)}, du);
    SetRow(rowV, rhsV, {0, 0, 0, 0, dx, dy, -(v * dx + dv * x), -(v * dy + dv * y)}, dv);
    return 1;
}

// Three pairs give six equations, and the step at anchor 2 gives the last two. The u equations
// take rows 0 to 3, the v equations rows 4 to 7.
int CTransform::FitThreeAnchorsAndStep(CTVector dxy, CTVector duv) {
    constexpr int kFirstV = kUnknowns / 2;
    double matrix[kUnknowns * kUnknowns], rhs[kUnknowns];
    const auto row = [&](int index) { return &matrix[index * kUnknowns]; };
    anchorCount = 3;
    for (int i = 0; i < 3; ++i) SetEqu(xyAnchor[i], uvAnchor[i], row(i), &rhs[i], row(kFirstV + i), &rhs[kFirstV + i]);
    SetEqu(xyAnchor[2], uvAnchor[2], dxy, duv, row(3), &rhs[3], row(kFirstV + 3), &rhs[kFirstV + 3]);
    return tav::SolveLinear(kUnknowns, matrix, rhs, par.data()) && Inverse();
}
