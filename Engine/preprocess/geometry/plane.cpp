/*
 * Gives the arithmetic on points, vectors and lines that the transform fits build on, under two
 * conventions: a line holds a, b, c with a * x + b * y = c, and a point at infinity holds its
 * direction in x and y. Taking the difference of two points deals with infinity, so code that
 * needs a direction can treat both kinds alike. The linear solver stands apart and works on plain
 * arrays. No state is kept between calls.
 */
#include "preprocess/geometry/plane.h"

#include <algorithm>
#include <cmath>
#include <tav/diagnostics.hpp>

using namespace tav;

CTPoint::CTPoint() = default;
CTVector::CTVector() = default;
CTLine::CTLine() = default;
CTSection::CTSection() = default;

void CTPoint::Init(double px, double py) { *this = CTPoint(px, py); }
void CTPoint::Infinite(double dx, double dy) { *this = PointAtInfinity(dx, dy); }
void CTVector::Init(double dx, double dy) { *this = CTVector(dx, dy); }
void CTLine::Init(double la, double lb, double lc) { *this = CTLine(la, lb, lc); }
void CTLine::Init(double slope, double intercept) { Init(-slope, 1, intercept); }
void CTSection::Init(CTPoint first, CTPoint second) { *this = Section(first, second); }

CTPoint& CTPoint::operator=(const POINT& point) { return *this = CTPoint(point.x, point.y); }

CTPoint& CTPoint::operator=(const CTVector& vector) { return *this = CTPoint(vector.x, vector.y); }

CTVector& CTVector::operator=(const CTPoint& point) { return *this = CTVector(point.x, point.y); }

double CTVector::Normalize() {
    const double length = Length(*this);
    // A zero vector stays as it is, and the returned 0 tells the caller. (3, 4) becomes (0.6, 0.8)
    // and returns 5.
    if (length != 0) Init(x / length, y / length);
    return length;
}

double CTVector::GetSkewTan() const { return y == 0 ? 0 : x / y; }

double CTLine::Normalize() {
    const double length = Length({a, b});
    if (length != 0) Init(a / length, b / length, c / length);
    return length;
}

CTLine Line(const CTPoint& p, const CTPoint& q) {
    const CTVector direction = p.infinite ? CTVector(p.x, p.y) : PointDifference(q, p);
    const CTPoint& base = p.infinite ? q : p;
    return DirectionLine(direction, {base.x, base.y});
}

CTPoint Intersection(const CTLine& first, const CTLine& second) {
    const double determinant = Det2(first.a, first.b, second.a, second.b);
    // Parallel lines meet at infinity, along the direction (-b, a) of the first.
    if (determinant == 0) return PointAtInfinity(-first.b, first.a);
    return {Det2(first.c, first.b, second.c, second.b) / determinant,
            Det2(first.a, first.c, second.a, second.c) / determinant};
}

double Distance(const CTPoint& p, const CTPoint& q) {
    return p.infinite || q.infinite ? kLargestDouble : Distance(p.x, p.y, q.x, q.y);
}

double Distance(double x1, double y1, double x2, double y2) { return Length({x2 - x1, y2 - y1}); }

namespace tav {

double Length(const CTVector& vector) { return std::sqrt(vector.x * vector.x + vector.y * vector.y); }

CTVector Normalized(CTVector vector) {
    vector.Normalize();
    return vector;
}

CTLine SectionLine(const CTSection& section) { return Line(section.p1, section.p2); }

CTLine DirectionLine(const CTVector& direction, const CTPoint& point) {
    if (point.infinite) return {-point.y, point.x, 0};
    // c is chosen so that the point satisfies the equation: direction (1, 0) through (5, 2) gives
    // y = 2.
    return {-direction.y, direction.x, Cross(direction, {point.x, point.y})};
}

CTVector PointDifference(const CTPoint& p, const CTPoint& q) {
    if (p.infinite) return {p.x, p.y};
    if (q.infinite) return {q.x, q.y};
    return {p.x - q.x, p.y - q.y};
}

double SignedDistance(const CTPoint& point, const CTLine& line) {
    const double length = Length({line.a, line.b});
    return length == 0 ? 0 : (line.a * point.x + line.b * point.y - line.c) / length;
}

// Cosine and sine are the dot and cross product of the unit vectors. A zero vector makes both 0,
// which is no rotation.
void RotationBetween(CTVector from, CTVector to, double* cosine, double* sine) {
    from.Normalize();
    to.Normalize();
    *cosine = from.x * to.x + from.y * to.y;
    *sine = Cross(from, to);
}

// Gauss-Jordan elimination with partial pivoting.
int SolveLinear(int n, const double* matrix, const double* rhs, double* x) {
    const DiagPtr<double[]> work = CopyArray(matrix, static_cast<std::size_t>(n) * n);
    if (!work) return 0;
    const auto row = [&](int index) { return &work[index * n]; };
    // x is reduced along with the matrix, so after a zero pivot it holds partial results.
    std::copy_n(rhs, n, x);

    for (int i = 0; i < n; ++i) {
        int pivotRow = i;
        for (int j = i + 1; j < n; ++j)
            if (std::abs(row(j)[i]) > std::abs(row(pivotRow)[i])) pivotRow = j;
        if (pivotRow != i) {
            // The columns before i are already 0 in both rows, so the swap can start at i.
            std::swap_ranges(row(i) + i, row(i) + n, row(pivotRow) + i);
            std::swap(x[i], x[pivotRow]);
        }
        const double pivot = row(i)[i];
        // Only an exact 0 counts as singular; a nearly singular matrix passes and can give large
        // rounding errors.
        if (pivot == 0) return 0;
        for (int k = i; k < n; ++k) row(i)[k] /= pivot;
        x[i] /= pivot;

        // The rows above i are cleared too, so no back substitution is needed.
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const double factor = row(j)[i];
            for (int k = i; k < n; ++k) row(j)[k] -= factor * row(i)[k];
            x[j] -= factor * x[i];
        }
    }
    return 1;
}

}  // namespace tav
