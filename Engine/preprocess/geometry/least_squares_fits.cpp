// The transforms that come nearest to many anchors.
#include <algorithm>
#include <tav/transform.hpp>

#include "platform/trace.h"
#include "preprocess/geometry/anchor_spread.h"
#include "preprocess/geometry/plane.h"

using namespace tav;

namespace {

/// The normal equations of a linear system with more equations than unknowns.
template <int kUnknowns>
class NormalEquations {
public:
    using Row = std::array<double, kUnknowns>;

    // Sums the products of each equation, so the storage does not grow with the number of anchors.
    // For one unknown, x = 1 and x = 3 add up to 2 * x = 4, whose solution 2 lies nearest to both.
    void Add(const Row& row, double value) {
        for (int i = 0; i < kUnknowns; ++i) {
            for (int j = 0; j < kUnknowns; ++j) matrix_[i * kUnknowns + j] += row[i] * row[j];
            rhs_[i] += row[i] * value;
        }
    }

    bool Solve(double* unknowns) const { return SolveLinear(kUnknowns, matrix_, rhs_, unknowns); }

private:
    double matrix_[kUnknowns * kUnknowns] = {};
    double rhs_[kUnknowns] = {};
};

}  // namespace

int CTransform::SetAnchorCoordsM(const CTPoint* xy, const CTPoint* uv, int n, int mode) {
    // The mode caps the rank, so even anchors of rank 4 get the affine fit with mode 3. A negative
    // n counts as no points, and a rank or mode below 2 fails.
    switch (std::min(AnchorRank({xy, xy + std::max(n, 0)}), mode)) {
        case 4:
            return SetAnchorCoordsM4(xy, uv, n);
        case 3:
            return SetAnchorCoordsM3(xy, uv, n);
        case 2:
            return SetAnchorCoordsM2(xy, uv, n);
        default:
            return 0;
    }
}

int CTransform::SetAnchorCoordsM2(const CTPoint* xy, const CTPoint* uv, int n) {
    NormalEquations<4> equations;
    for (int i = 0; i < n; ++i) {
        equations.Add({1, xy[i].x, xy[i].y, 0}, uv[i].x);
        equations.Add({0, xy[i].y, -xy[i].x, 1}, uv[i].y);
    }
    if (!equations.Solve(par.data())) return 0;
    // The list is built from the old values before par is assigned, and the two parameters that it
    // leaves out become 0.
    par = {par[0], par[1], par[2], par[3], -par[2], par[1]};
    return FinishLeastSquares("SetAnchorCoordsM2");
}

int CTransform::SetAnchorCoordsM3(const CTPoint* xy, const CTPoint* uv, int n) {
    NormalEquations<6> equations;
    for (int i = 0; i < n; ++i) {
        equations.Add({1, xy[i].x, xy[i].y, 0, 0, 0}, uv[i].x);
        equations.Add({0, 0, 0, 1, xy[i].x, xy[i].y}, uv[i].y);
    }
    if (!equations.Solve(par.data())) return 0;
    par[6] = par[7] = 0;
    return FinishLeastSquares("SetAnchorCoordsM3");
}

int CTransform::SetAnchorCoordsM4(const CTPoint* xy, const CTPoint* uv, int n) {
    if (n < kMaxAnchors || !HasGoodQuadrilateral({xy, xy + n})) return 0;
    NormalEquations<8> equations;
    for (int i = 0; i < n; ++i) {
        Parameters rowU, rowV;
        double rhsU, rhsV;
        // For finite points these equations carry the image error times the denominator, so the
        // fit minimizes that product and not the distance itself.
        SetEqu(xy[i], uv[i], rowU.data(), &rhsU, rowV.data(), &rhsV);
        equations.Add(rowU, rhsU);
        equations.Add(rowV, rhsV);
    }
    return equations.Solve(par.data()) && FinishLeastSquares("SetAnchorCoordsM4");
}

int CTransform::FinishLeastSquares(const char* name) {
    if (!Inverse()) return 0;
    Trace("CTransform::%s: return TRUE\n", name);
    // The pairs were not stored in the anchor slots. With this count, a later SetAnchorCoords()
    // replaces the fit by Init().
    anchorCount = 0;
    return 1;
}
