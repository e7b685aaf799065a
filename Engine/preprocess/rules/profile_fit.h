// A straight line through the profile of an edge, which is not led astray by letters and crossings that touch the edge.
// The profile is cut into straight pieces, and only those that agree with the majority enter the fit.
#pragma once

#include <climits>
#include <optional>
#include <span>
#include <vector>

#include "preprocess/rules/line_pieces.h"

namespace tav {

/// The row of an edge at each position from `start` on.
struct EdgeProfile {
    static constexpr int kUncovered = INT_MIN;

    int start = 0;
    std::vector<int> rows;

    int At(int position) const { return rows[position - start]; }
};

/// Positions from `start` up to, but without, `end`.
struct FitInterval {
    int start, end;
};

struct ProfileCoverage {
    std::vector<FitInterval> intervals;  ///< the covered stretches, without their ragged ends
    int coveredLength = 0;
    int longStretches = 0;
};

ProfileCoverage SplitProfile(const EdgeProfile& profile);

struct EdgeFit {
    double slope = 0;
    double intercept = 0;
    std::vector<Piece> pieces;  ///< those that were accepted, from left to right

    double RowAt(double position) const { return slope * position + intercept; }
    double AcceptedLength() const;
};

/// Nothing when no piece of the profile is usable.
std::optional<EdgeFit> FitProfileLine(const EdgeProfile& profile, std::span<const FitInterval> intervals);

}  // namespace tav
