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

/// A segment for drawing a transform.
struct ParsSegment {
    enum Kind : int16_t { kPlain = 1, kMiddle = 2 };

    int32_t x1, y1, x2, y2;
    int32_t reserved;
    Kind kind;
};

/// What CTransform::GetPars() reports: the slant, and a grid along the principal lines on both sides of the mapping.
struct TransformParsBlock {
    static constexpr int kSegmentCount = 9;

    double angle;
    double scale;
    int32_t count;
    /// One family of parallel segments in the object and in the image, and then the family across it.
    ParsSegment segments[4][kSegmentCount];
};

/// Applies `second`, and then `first`.
TAV_API CTransform operator*(const CTransform& first, const CTransform& second);
TAV_API CTransform Inverse(const CTransform& transform);

class TAV_API CTransform {
public:
    using Parameters = std::array<double, 8>;
    static constexpr int kMaxAnchors = 4;

    /// The identity.
    CTransform();
    CTransform(const CTransform&);
    CTransform& operator=(const CTransform&);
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
    /// The same, with each axis stretched for the foreshortening that a typical lens would give it.
    int Rot3DStretch(CTPoint vx, CTPoint vy, CTPoint fixed);
    /// The page whose horizontal lines meet at `vanish`, sheared so that the segment between the two image points gets
    /// the slope of the one between the two object points.
    int Rot3D(CTPoint vanish, CTPoint fixed, CTPoint xy0, CTPoint xy1, CTPoint uv0, CTPoint uv1);

    // ---- Fits to pairs of an object point and the image point that it must map to ----

    /// Fits the first 32 pairs by least squares, with the richest model that their spread allows: `mode` 4 admits a
    /// perspective, 3 an affine map, 2 a similarity. Where that fails, up to four pairs are chosen and fitted exactly;
    /// where nothing fits, the result is the identity. With `n` 0 the present anchors are fitted again.
    int SetAnchorCoords(int mode, int n, const CTPoint* xy, const CTPoint* uv);
    int SetAnchorCoords(int mode, int n, const POINT* xy, const POINT* uv);
    /// With mode 4.
    int SetAnchorCoords(int n, const CTPoint* xy, const CTPoint* uv);
    int SetAnchorCoords(int n, const POINT* xy, const POINT* uv);
    /// A shift and a scale for each axis. Of more than three pairs, the two that suit the majority best decide.
    int SetAnchorCoords2(int n, const POINT* xy, const POINT* uv);

    // ---- The slant of the page, in an image of the given size ----

    /// The angle is in degrees, from 0 to 90.
    int GetAngle(int width, int height, double& angle, double& scale) const;
    /// `block` receives the library's one TransformParsBlock, which the next call, of any thread, overwrites.
    int GetPars(int width, int height, void** block) const;

    // ---- The model ----

    int32_t anchorCount = 0;  ///< The pairs of points that an exact fit rests on.
    std::array<CTPoint, kMaxAnchors> xyAnchor;
    std::array<CTPoint, kMaxAnchors> uvAnchor;
    std::array<int32_t, kMaxAnchors> anchorIndex{};  ///< Their places in the caller's list.
    Parameters par{};
    Parameters inv{};
    int32_t projective = 0;  ///< The fields below mean something only while this is 1.
    CTLine xyHorizon{1, 0, 0};  ///< The object points that map to infinity.
    CTVector xyHorizonDir;
    double xySide = 0;  ///< The sign of a visible point's distance from the horizon.
    CTLine uvHorizon{1, 0, 0};  ///< The page's vanishing line in the image.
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

    /// The exact fit of the first `anchorCount` anchors: identity, shift, similarity, affine map or perspective.
    int SetAnchorCoords();
    int SetAnchorCoords0();
    int SetAnchorCoords1();
    int SetAnchorCoords2();
    int SetAnchorCoords3();
    int SetAnchorCoords4();
    /// The same when the first object anchor, or the first two, are directions.
    int SetAnchorCoords2v();
    int SetAnchorCoords3v1();
    int SetAnchorCoords3v2();
    /// Without rotation. 0 for equal object points.
    int SetAnchorCoords2s(POINT xy0, POINT uv0, POINT xy1, POINT uv1);

    /// Least squares: by the spread of the object points, or for a similarity, an affine map, a perspective.
    int SetAnchorCoordsM(const CTPoint* xy, const CTPoint* uv, int n, int mode);
    int SetAnchorCoordsM2(const CTPoint* xy, const CTPoint* uv, int n);
    int SetAnchorCoordsM3(const CTPoint* xy, const CTPoint* uv, int n);
    int SetAnchorCoordsM4(const CTPoint* xy, const CTPoint* uv, int n);

    /// Makes anchors of the best pairs, and gives their number.
    int Choose(int n, const CTPoint* xy, const CTPoint* uv);
    /// The same for up to three pairs.
    int Choose0(int n, const CTPoint* xy, const CTPoint* uv);
    /// Moves the usable ones of up to three indexes to the front, and gives their number.
    static int Choose1(int n, const CTPoint* xy, const CTPoint* uv, int* indexes);

    /// GetAngle() with the two principal lines of the mapping.
    int CalcPars(int width, int height, double& angle, double& scale, CTLine& objLine1, CTLine& imgLine1,
                 CTLine& objLine2, CTLine& imgLine2) const;

private:
    struct Slant;

    Slant AffineSlant(CTPoint centre) const;
    Slant ProjectiveSlant(CTPoint centre) const;
    CTVector ImageStep(CTPoint point, CTVector direction) const;
    void SwapAnchors(int first, int second);
    int FinishLeastSquares(const char* name);
    int FitPairs(int mode, int n, const CTPoint* xy, const CTPoint* uv);
    int SetParameters(const Parameters& parameters);
    /// The exact fit of the first three anchors, in which a step `dxy` from the third maps to the step `duv`.
    int FitThreeAnchorsAndStep(CTVector dxy, CTVector duv);
};
