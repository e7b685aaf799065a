// Points, directions and lines of the plane, in pixels, and a straight-line fit that works at any angle.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CTVector;

/// A point, or a point at infinity, which stands for the direction (x, y).
class TAV_API CTPoint {
public:
    /// The origin.
    CTPoint();
    constexpr CTPoint(double px, double py) : x(px), y(py) {}

    void Init(double px, double py);
    void Infinite(double dx, double dy);
    CTPoint& operator=(const POINT& point);
    CTPoint& operator=(const CTVector& vector);

    int32_t infinite = 0;
    double x = 0;
    double y = 0;
};

class TAV_API CTVector {
public:
    /// One step down.
    CTVector();
    constexpr CTVector(double dx, double dy) : x(dx), y(dy) {}

    void Init(double dx, double dy);
    CTVector& operator=(const CTPoint& point);
    /// Returns the length that it had. A zero vector stays as it is.
    double Normalize();
    /// The tangent of its angle to the vertical; 0 when it is horizontal.
    double GetSkewTan() const;

    double x = 0;
    double y = 1;
};

/// The line a x + b y = c.
class TAV_API CTLine {
public:
    /// The line y = 0.
    CTLine();
    constexpr CTLine(double la, double lb, double lc) : a(la), b(lb), c(lc) {}

    void Init(double la, double lb, double lc);
    void Init(double slope, double intercept);
    /// Makes (a, b) a unit vector, unless it is zero, and returns the length that it had.
    double Normalize();

    double a = 0;
    double b = 1;
    double c = 0;
};

class TAV_API CTSection {
public:
    CTSection();
    constexpr CTSection(const CTPoint& first, const CTPoint& second) : p1(first), p2(second) {}

    void Init(CTPoint first, CTPoint second);

    CTPoint p1;
    CTPoint p2;
};

/// Not normalised. Either point may be a direction.
TAV_API CTLine Line(const CTPoint& p, const CTPoint& q);
/// Parallel lines meet at infinity, in the direction of the first.
TAV_API CTPoint Intersection(const CTLine& first, const CTLine& second);
/// The largest double when either point lies at infinity.
TAV_API double Distance(const CTPoint& p, const CTPoint& q);
TAV_API double Distance(double x1, double y1, double x2, double y2);

/// Fits the line that weighted points are closest to, measured at right angles to it. With a gate it takes only points
/// within a tolerance of an expected line.
class TAV_API CLMSX {
public:
    CLMSX();
    CLMSX(const CLMSX&);
    CLMSX& operator=(const CLMSX&);
    virtual ~CLMSX();

    /// Starts a new fit: without a gate, or with one.
    void Init();
    void Init(CTLine line, double halfWidth);
    void Init(double slope, double intercept, double halfWidth);

    /// 0 when the gate refuses the point.
    int Add(double x, double y, int w);
    int Add(int x, int y, int w);
    int Add(CTPoint point, int w);
    int Sub(double x, double y, int w);
    int Sub(int x, int y, int w);
    int Sub(CTPoint point, int w);

    /// The normalised line and its angle in radians. Points that do not spread give 0 and a horizontal line.
    int Calc(CTLine& line, double& angle) const;
    int Calc(CTLine& line) const;
    /// 0 only for a line that is exactly vertical.
    int Calc(double& slope, double& intercept) const;
    /// The mean squared distance of the points from the line.
    double Dispersion() const;

    double sxx = 0;
    double sx = 0;
    double sxy = 0;
    double sy = 0;
    double syy = 0;
    CTLine gate{1, 0, 0};  ///< The line x = 0 until a gate is set.
    double tolerance = 0;
    int32_t weight = 0;
    int32_t gated = 0;
};
