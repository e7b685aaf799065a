// CTransform: a flat page seen at an angle. It maps the object coordinates (x, y) of the corrected page to the image
// coordinates (u, v) of the picture, and back:
//
//     u = (p0 + p1 x + p2 y) / w,   v = (p3 + p4 x + p5 y) / w,   w = 1 + p6 x + p7 y
//
// Operations answer 1, or 0 on failure, after which the transform is partly rewritten and must not be used.
#pragma once

#include <tav/geometry.hpp>

#include <array>

class CTransform;

/// Applies `second`, and then `first`.
TAV_API CTransform operator*(const CTransform& first, const CTransform& second);
TAV_API CTransform Inverse(const CTransform& transform);

class TAV_API CTransform {
public:
    using Parameters = std::array<double, 8>;
    static constexpr int kMaxAnchors = 4;

    /// The identity.
    CTransform();
    CTransform(const CTransform&) = default;
    CTransform& operator=(const CTransform&) = default;
    virtual ~CTransform();

    void Init();
    /// Takes the mapping of `other`, and keeps its own anchors.
    int Attach(const CTransform& other);

    // ---- Mapping ----

    /// A point on a horizon gives infinite values.
    int XY2UV(double x, double y, double& u, double& v) const;
    int UV2XY(double u, double v, double& x, double& y) const;
    /// These take and give points at infinity too.
    int XY2UV(const CTPoint* in, CTPoint* out) const;
    int UV2XY(const CTPoint* in, CTPoint* out) const;
    /// The results are not normalised.
    int Line2UV(const CTLine* in, CTLine* out) const;
    int Line2XY(const CTLine* in, CTLine* out) const;
    /// In place; halves are rounded upwards.
    int Object2Image(POINT* point) const;
    int Image2Object(POINT* point) const;

    /// Whether the point lies on the visible side of its horizon.
    int CheckXY(CTPoint point) const;
    int CheckUV(CTPoint point) const;

    /// The mapping along one row of the object: u = a + b x and v = c + d x, both divided by x + e in a projective row.
    /// The row is visible from `xMin` to `xMax`.
    int LineTransform(double y, int& projectiveRow, double& a, double& b, double& c, double& d, double& e, int& xMin,
                      int& xMax) const;

    // ---- Affine mappings ----

    /// A rotation by its cosine and sine.
    int Rot2D(double cs, double sn, CTPoint centre);
    /// The horizontal shear u = x + k (y - y0).
    int Nyirx(double k, double y0);
    int Shift(double dx, double dy);
    int Stretch(double s, double cx, double cy);
    int Stretch(double sx, double sy, double cx, double cy);
    /// The largest uniform scale that fits `from` into `to`, centre on centre.
    int Stretch(const RECT* from, const RECT* to);

    // ---- Perspectives. `fixed` maps to itself, and a vanishing point may be a direction. ----

    /// Lines that run from `fixed` towards `vanish` meet there; those across them stay parallel.
    int Proj(CTPoint vanish, CTPoint fixed);
    /// The page whose horizontal lines meet at `vanish`.
    int Rot3D(CTPoint vanish, CTPoint fixed);
    /// The page whose horizontal lines meet at `vx`, and its vertical lines at `vy`.
    int Rot3D(CTPoint vx, CTPoint vy, CTPoint fixed);

    // ---- The model ----

    int32_t anchorCount = 0;  ///< The pairs of points that an exact fit rests on.
    std::array<CTPoint, kMaxAnchors> xyAnchor;
    std::array<CTPoint, kMaxAnchors> uvAnchor;
    std::array<int32_t, kMaxAnchors> anchorIndex{};  ///< Their places in the caller's list.
    Parameters par{};
    Parameters inv{};
    int32_t projective = 0;  ///< The fields below mean something only while this is 1.
    CTLine xyHorizon;        ///< The object points that map to infinity.
    CTVector xyHorizonDir;
    double xySide = 0;  ///< The sign of a visible point's distance from the horizon.
    CTLine uvHorizon;   ///< The page's vanishing line in the image.
    CTVector uvHorizonDir;
    double uvSide = 0;

protected:
    friend CTransform operator*(const CTransform& first, const CTransform& second);
    friend CTransform Inverse(const CTransform& transform);

    /// Derives `inv` and the horizons from `par`.
    int Inverse();
    /// How far the image point moves for a unit step of the object point in a direction.
    int Deriv(double x, double y, double dx, double dy, double& du, double& dv) const;

    /// The two equations, over the eight parameters, which say that `xy` maps to `uv`.
    static int SetEqu(CTPoint xy, CTPoint uv, double* rowU, double* rhsU, double* rowV, double* rhsV);
    /// Those which say that a step `dxy` from there maps to the step `duv`.
    static int SetEqu(CTPoint xy, CTPoint uv, CTVector dxy, CTVector duv, double* rowU, double* rhsU, double* rowV,
                      double* rhsV);

private:
    int SetParameters(const Parameters& parameters);
    /// The exact fit of the first three anchors, in which a step `dxy` from the third maps to the step `duv`.
    int FitThreeAnchorsAndStep(CTVector dxy, CTVector duv);
};
