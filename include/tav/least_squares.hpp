// Least-squares fits from running sums, so that points can be added and taken back. Too few points give 0.
#pragma once

#include <tav/export.h>

/// Fits y = m x + c to weighted points.
class TAV_API LINLSQ {
public:
    void clear() { *this = LINLSQ(); }
    void add(double x, double y, int weight = 1);
    void add(const LINLSQ& other);
    /// Takes back a point of weight 1.
    void remove(double x, double y) { add(x, y, -1); }

    int count() const { return count_; }
    double mean_x() const;
    /// The slope; 0 when all points have the same x.
    double m() const;
    /// The best intercept for a slope.
    double c(double m) const;
    /// The root mean square distance in y of the points from a line.
    double rms(double m, double c) const;
    /// The ordinary correlation coefficient, despite the name; 1 when x or y does not vary.
    double spearman() const;

private:
    int count_ = 0;
    double sumX_ = 0, sumY_ = 0;
    double sumXX_ = 0, sumXY_ = 0, sumYY_ = 0;
};

/// Fits z = a x + b y + c to weighted points.
class TAV_API PLANELSQ {
public:
    void clear() { *this = PLANELSQ(); }
    void add(double x, double y, double z, int weight = 1);
    /// Takes back a point of weight 1.
    void remove(double x, double y, double z) { add(x, y, z, -1); }

    /// The slopes; 0 when the points lie on one line in x and y.
    double a() const { return Solve().alongX; }
    double b() const { return Solve().alongY; }
    /// The best constant for the slopes.
    double c(double a, double b) const;
    /// The root mean square distance in z of the points from a plane.
    double rms(double a, double b, double c) const;

private:
    struct Slopes {
        double alongX = 0, alongY = 0;
    };
    Slopes Solve() const;

    int count_ = 0;
    double sumX_ = 0, sumY_ = 0, sumZ_ = 0;
    double sumXX_ = 0, sumXY_ = 0, sumYY_ = 0, sumXZ_ = 0, sumYZ_ = 0, sumZZ_ = 0;
};

/// Fits y = slope x + intercept, optionally through a gate that refuses points far from an expected line.
class TAV_API CLMS {
public:
    virtual ~CLMS();

    /// Forgets the points and switches the gate off.
    void Init();
    /// Forgets the points; from now on only those within `tolerance` in y of this line are taken.
    void Init(double slope, double intercept, double tolerance);
    double Tolerance() const { return tolerance_; }
    void SetTolerance(double tolerance) { tolerance_ = tolerance; }

    /// 1, or 0 when the gate refuses the point.
    int Add(double x, double y) { return Accumulate(x, y, 1); }
    int Sub(double x, double y) { return Accumulate(x, y, -1); }
    int Count() const { return count_; }

    /// 1, or 0 with both set to 0 when the points do not spread in x.
    int Calc(double& slope, double& intercept) const;

private:
    int Accumulate(double x, double y, int sign);

    double sumXX_ = 0, sumX_ = 0, sumXY_ = 0, sumY_ = 0;
    double gateSlope_ = 0, gateIntercept_ = 0, tolerance_ = 0;
    int count_ = 0;
    bool gated_ = false;
};
