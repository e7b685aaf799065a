/*
 * Solves for least-squares lines in closed form, in PointFit from sums over single points and in
 * FitPieces from integrals along whole pieces, so that a piece counts by its extent in x.
 */
#include "layout/baselines/segment_fit.h"

#include "preprocess/geometry/plane.h"

namespace tav {

std::optional<SlopedLine> PointFit::Solve() const {
    SlopedLine line;
    if (!sums_.Calc(line.slope, line.intercept)) return std::nullopt;
    return line;
}

std::optional<BLSEGMENT> FitPieces(std::span<const BLSEGMENT> pieces, double from, double to) {
    // The integrals of 1, x, x x, y and x y.
    double length = 0, sumX = 0, sumXX = 0, sumY = 0, sumXY = 0;
    for (const auto& [x1, y1, x2, y2] : pieces) {
        const double dx = std::abs(x2 - x1);
        length += dx;
        sumX += dx * (x1 + x2) / 2;
        sumXX += dx * (x1 * x1 + x1 * x2 + x2 * x2) / 3;
        sumY += dx * (y1 + y2) / 2;
        sumXY += dx * (2 * x1 * y1 + x1 * y2 + x2 * y1 + 2 * x2 * y2) / 6;
    }
    const double determinant = Det2(length, sumX, sumX, sumXX);
    // Vertical pieces have dx 0 and add nothing, so with only those, or none, there is no line.
    // The piece (0, 0) to (2, 2) gives 2 * 8/3 - 2 * 2 = 4/3, and then slope 1 and intercept 0.
    if (determinant == 0) return std::nullopt;
    const SlopedLine line = {Det2(length, sumX, sumY, sumXY) / determinant,
                             Det2(sumXX, sumX, sumXY, sumY) / determinant};
    return BLSEGMENT{from, line.At(from), to, line.At(to)};
}

}  // namespace tav
