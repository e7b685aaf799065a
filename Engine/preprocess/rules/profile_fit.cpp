/*
 * Fits a straight line to an edge profile by discarding what disagrees with the majority.
 * SplitProfile yields the covered intervals; FitProfileLine cuts them into pieces, estimates a
 * slope, drops pieces that deviate from it, estimates an intercept, drops again, and ends with
 * least squares over the rest. The order matters, since intercepts can be compared only when
 * measured with one common slope. The intervals must be non-empty, covered and inside the profile,
 * as SplitProfile makes them, because they are used unchecked.
 */
#include "preprocess/rules/profile_fit.h"

#include <algorithm>
#include <cmath>

namespace tav {
namespace {

constexpr int kProfileTrim = 1;
constexpr int kLongStretch = 4;  // exclusive
constexpr int kSmoothingWindow = 4;

constexpr double kSteepestPiece = 0.5;
constexpr double kShortestPiece = 4;
constexpr double kTrimmedShare = 0.2;
constexpr double kSlopeOutlier = 0.1;
constexpr double kInterceptOutlier = 5.0;
constexpr double kSmallestDeterminant = 0.01;

/// The unit steps of the moving mean of four rows. The first and the last row are kept as they are.
std::vector<Step> ProfileSteps(std::span<const int> rows) {
    const int count = static_cast<int>(rows.size());
    std::vector<Step> steps;
    steps.reserve(count);
    if (count <= kSmoothingWindow) {
        for (int i = 1; i < count; ++i) steps.push_back({1, static_cast<double>(rows[i] - rows[i - 1])});
        return steps;
    }
    const auto addStep = [&](int rise) { steps.push_back({1, static_cast<double>(rise) / kSmoothingWindow}); };
    // The first row stands in for the missing one before it, so the first mean is (2 * rows[0] +
    // rows[1] + rows[2]) / 4.
    addStep(rows[1] + rows[2] - 2 * rows[0]);
    // Moving the window by one changes the mean by a quarter of the entering row minus the leaving
    // one. Rows 8, 8, 8, 8, 12 give the steps 0, 0, 1 and, from the closing call, 3, which add up
    // to the full rise of 4.
    for (int entering = 3; entering < count; ++entering)
        addStep(rows[entering] - rows[std::max(entering - kSmoothingWindow, 0)]);
    addStep(3 * rows[count - 1] - rows[count - 4] - rows[count - 3] - rows[count - 2]);
    return steps;
}

std::vector<Piece> LevelPieces(const EdgeProfile& profile, std::span<const FitInterval> intervals) {
    std::vector<Piece> pieces;
    for (const FitInterval& interval : intervals) {
        const auto rows =
            std::span(profile.rows).subspan(interval.start - profile.start, interval.end - interval.start);
        std::vector<Step> steps = ProfileSteps(rows);
        MergeSteps(steps);
        PlaceSteps(steps, interval.start, rows.front(), pieces);
    }
    // A piece 10 long may rise by 5 but not by 6, and a length of exactly 4 is kept.
    std::erase_if(pieces,
                  [](const Piece& p) { return std::abs(p.dy) > kSteepestPiece * p.dx || p.dx < kShortestPiece; });
    return pieces;
}

double SummedLength(std::span<const Piece> pieces) {
    double length = 0;
    for (const Piece& piece : pieces) length += piece.dx;
    return length;
}

/// The mean slope without the steepest fifth at either end. Nothing when one piece reaches from fifth to fifth.
std::optional<double> TrimmedSlope(std::vector<Piece> pieces) {
    std::ranges::stable_sort(pieces, {}, &Piece::Slope);
    const double trimmed = kTrimmedShare * SummedLength(pieces);
    std::size_t low = 0;
    // Needs at least one piece. The scan cannot run off the end, as the lengths are positive and
    // add up to more than a fifth of themselves. Lengths 4, 10, 10, 4 have a fifth of 5.6, so low
    // stops at 1 and high at 2.
    for (double sum = pieces[low].dx; sum <= trimmed; sum += pieces[low].dx) ++low;
    std::size_t high = pieces.size() - 1;
    for (double sum = pieces[high].dx; sum <= trimmed; sum += pieces[high].dx) --high;
    if (low >= high) return std::nullopt;

    double run = 0, rise = 0;
    for (std::size_t i = low; i < high; ++i) {
        run += pieces[i].dx;
        rise += pieces[i].dy;
    }
    // Dividing the sums weights by length: rises of 1 over 10 and 0 over 30 give 0.025, not 0.05.
    return rise / run;
}

// The row at position 0 of a line with this slope through the middle of the piece. For {100, 20,
// 10, 1} and slope 0.1 it is 20.5 - 10.5 = 10.
double InterceptOf(const Piece& piece, double slope) {
    return piece.y + piece.dy / 2 - slope * (piece.x + piece.dx / 2);
}

double MedianIntercept(std::vector<Piece> pieces, double slope) {
    std::ranges::stable_sort(pieces, {}, [slope](const Piece& piece) { return InterceptOf(piece, slope); });
    const double half = SummedLength(pieces) / 2;
    std::size_t median = 0;
    // The median goes by length, not by number of pieces: with lengths 4, 30, 6 half is 20, and
    // the second piece is taken.
    for (double sum = pieces[median].dx; sum < half; sum += pieces[median].dx) ++median;
    return InterceptOf(pieces[median], slope);
}

/// Least squares over the pieces taken as continuous segments.
void FitPieces(EdgeFit& fit) {
    double length = 0, sumX = 0, sumXX = 0, sumY = 0, sumXY = 0;
    for (const Piece& piece : fit.pieces) {
        const double middleX = piece.x + piece.dx / 2;
        const double middleY = piece.y + piece.dy / 2;
        length += piece.dx;
        sumX += piece.dx * middleX;
        sumY += piece.dx * middleY;
        // The twelfth is the spread within the segment, so a single piece already determines a
        // slope. A level one from 0 to 12 gives 12 * (36 + 12) = 576, the integral of x squared.
        sumXX += piece.dx * (middleX * middleX + piece.dx * piece.dx / 12);
        sumXY += piece.dx * (middleX * middleY + piece.dx * piece.dy / 12);
    }
    const double determinant = length * sumXX - sumX * sumX;
    // Too little spread to divide by; the earlier slope and intercept stay.
    if (std::abs(determinant) < kSmallestDeterminant) return;
    fit.slope = (length * sumXY - sumX * sumY) / determinant;
    // Not by Cramer's rule, whose rounding errors would tip the middle of a level rule of odd thickness either way.
    fit.intercept = (sumY - fit.slope * sumX) / length;
}

}  // namespace

ProfileCoverage SplitProfile(const EdgeProfile& profile) {
    ProfileCoverage coverage;
    const auto begin = profile.rows.begin(), end = profile.rows.end();
    for (auto stretchEnd = begin; stretchEnd != end;) {
        const auto stretch = std::find_if(stretchEnd, end, [](int row) { return row != EdgeProfile::kUncovered; });
        stretchEnd = std::find(stretch, end, EdgeProfile::kUncovered);
        const int length = static_cast<int>(stretchEnd - stretch);
        // Trimming would leave nothing of such a stretch. It is missing from the counts as well.
        if (length <= 2 * kProfileTrim) continue;
        const int start = profile.start + static_cast<int>(stretch - begin);
        // Ten covered rows from position 105 give the interval 106 to 114, while coveredLength
        // grows by the untrimmed 10.
        coverage.intervals.push_back({start + kProfileTrim, start + length - kProfileTrim});
        coverage.coveredLength += length;
        coverage.longStretches += length > kLongStretch;
    }
    return coverage;
}

double EdgeFit::AcceptedLength() const { return SummedLength(pieces); }

std::optional<EdgeFit> FitProfileLine(const EdgeProfile& profile, std::span<const FitInterval> intervals) {
    EdgeFit fit;
    fit.pieces = LevelPieces(profile, intervals);
    // TrimmedSlope and MedianIntercept read the first piece unconditionally, so an empty list must
    // not reach them.
    if (fit.pieces.empty()) return std::nullopt;

    // Without a trimmed slope both filters are skipped, and all the pieces enter the fit.
    if (const std::optional<double> slope = TrimmedSlope(fit.pieces)) {
        fit.slope = *slope;
        std::erase_if(fit.pieces, [&](const Piece& p) { return std::abs(p.Slope() - fit.slope) >= kSlopeOutlier; });
        // A mean can lie near none of the pieces, as 0 does between -0.3 and 0.3. The intercept
        // filter needs no such test, because the piece that supplied the median deviates by 0 and
        // stays.
        if (fit.pieces.empty()) return std::nullopt;
        fit.intercept = MedianIntercept(fit.pieces, fit.slope);
        std::erase_if(fit.pieces, [&](const Piece& p) {
            return std::abs(InterceptOf(p, fit.slope) - fit.intercept) >= kInterceptOutlier;
        });
    }
    FitPieces(fit);
    return fit;
}

}  // namespace tav
