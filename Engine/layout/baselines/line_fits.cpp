/*
 * Fits a straight top line and base line to a chain of letters. Starting from an estimated slope,
 * if there is one, runs of level letters are grown along the chain, and the line of the longest
 * run serves only as a guide. The final fit takes the pieces that start near the guide, whether or
 * not they were in that run. If the two sides then differ too much in slope, one of them is given
 * up.
 */
#include "layout/baselines/line_fits.h"

#include "layout/baselines/line_slope.h"

namespace tav {
namespace {

constexpr double kGrowthTolerance = 3;
constexpr double kFinalTolerance = 3;
/// Up to so many followers, a run trusts the estimated slope more than its own.
constexpr int kFollowersBeforeOwnSlope = 4;
constexpr int kRunningFitLength = 1000;
constexpr int kMissesBeforeCaution = 4;
constexpr int kMissesBeforeEnd = 10;
constexpr std::size_t kFewestFittedLetters = 3;

/// Letters whose tops, or bases, continue each other in a straight line.
class LevelRun {
public:
    LevelRun(const BLSEGMENT& first, std::optional<double> slope)
        : estimate_(slope), points_{Midpoint(first)}, reference_(first.x2, first.y2), smoothedY_(points_.front().y) {
        fit_.Add(points_.front());
    }

    int Followers() const { return static_cast<int>(points_.size()) - 1; }
    SlopedLine Line() const { return fit_.Line(); }

    bool Offer(const BLSEGMENT& piece, double tolerance) {
        const CTPoint point = Midpoint(piece);
        // Written as a negation so that a deviation that is not a number is refused too.
        if (!(std::abs(Deviation(point)) < tolerance)) return false;
        points_.push_back(point);
        fit_.Add(point);
        // At 1001 followers the point with index 0 leaves the fit, and each later follower pushes
        // out the next one. The points are all kept so that the one to remove can be looked up.
        if (Followers() > kRunningFitLength) fit_.Remove(points_[Followers() - kRunningFitLength - 1]);
        // The newest point counts double: 30 followed by 33 gives 32.
        smoothedY_ = (2 * point.y + smoothedY_) / 3;
        reference_.Init(piece.x2, (reference_.y + piece.y2) / 2);
        return true;
    }

private:
    double Deviation(const CTPoint& point) const {
        const bool hasOwnSlope = Followers() > kFollowersBeforeOwnSlope;
        // With neither slope to go by, the run is taken as horizontal.
        if (!hasOwnSlope && !estimate_) return point.y - smoothedY_;
        // From a reference at (200, 50) with slope 0.02, a point at (240, 52) is expected at 50.8
        // and deviates by 1.2.
        return point.y - reference_.y - (point.x - reference_.x) * (hasOwnSlope ? Line().slope : *estimate_);
    }

    std::optional<double> estimate_;
    std::vector<CTPoint> points_;
    PointFit fit_;
    CTPoint reference_;
    // Initialised from the first point, so it must stay declared after points_.
    double smoothedY_;
};

/// Most letters stand on the base line, so a base that is missed again and again has been lost. That is not so at the
/// top.
LevelRun GrowRun(std::span<BLCOMP* const> letters, BaselineSide side, std::optional<double> slope) {
    LevelRun run(letters.front()->lines[side], slope);
    int misses = 0;
    for (std::size_t i = 1; i < letters.size() && misses <= kMissesBeforeEnd; ++i) {
        if (letters[i]->xMin > letters[i - 1]->xMax + kLetterReach) break;
        // On the base side, the fifth miss in a row halves the tolerance to 1.5 and the eleventh
        // ends the run. Any letter that fits resets the count.
        const double tolerance = misses > kMissesBeforeCaution ? kGrowthTolerance / 2 : kGrowthTolerance;
        if (run.Offer(letters[i]->lines[side], tolerance)) {
            letters[i]->flags |= BL_IN_FIT;
            misses = 0;
        } else if (side == BL_BASE) {
            ++misses;
        }
    }
    return run;
}

std::optional<SlopedLine> LineOfLongestRun(const LetterChain& letters, BaselineSide side, std::optional<double> slope) {
    for (BLCOMP* letter : letters) letter->flags &= ~BL_IN_FIT;
    std::optional<SlopedLine> line;
    int mostFollowers = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // Letters that followed in an earlier run do not start one of their own, though a later
        // run may still pass through them.
        if (!(letters[i]->flags & LinkedFlag(side)) || (letters[i]->flags & BL_IN_FIT)) continue;
        const LevelRun run = GrowRun(std::span(letters).subspan(i), side, slope);
        // The earliest of equally long runs wins, and a start without followers gives no line.
        if (run.Followers() <= mostFollowers) continue;
        mostFollowers = run.Followers();
        line = run.Line();
    }
    return line;
}

struct SideFit {
    std::optional<BLSEGMENT> line;
    std::size_t letterCount = 0;
};

SideFit FitSide(const LetterChain& letters, BaselineSide side, std::optional<double> slope) {
    const std::optional<SlopedLine> guide = LineOfLongestRun(letters, side, slope);
    if (!guide) return {};
    std::vector<BLSEGMENT> pieces;
    for (const BLCOMP* letter : letters)
        if (guide->DistanceInY(LeftEnd(letter->lines[side])) < kFinalTolerance) pieces.push_back(letter->lines[side]);
    if (pieces.size() < kFewestFittedLetters) return {};
    return {FitPieces(pieces, pieces.front().x1, pieces.back().x2), pieces.size()};
}

}  // namespace

BLLINE FitTextLine(const LetterChain& letters) {
    const std::optional<double> slope = EstimateSlope(letters);
    SideFit top = FitSide(letters, BL_TOP, slope), base = FitSide(letters, BL_BASE, slope);
    if (top.line && base.line && std::abs(Slope(*top.line) - Slope(*base.line)) > kMostSlopeDifference) {
        // With an estimate of 0.02, a top at 0.01 is kept and a base at 0.05 dropped. Ties favour
        // the top.
        const bool trustsTop = slope ? std::abs(Slope(*top.line) - *slope) <= std::abs(Slope(*base.line) - *slope)
                                     : top.letterCount >= base.letterCount;
        (trustsTop ? base : top).line.reset();
    }
    return {top.line, base.line};
}

}  // namespace tav
