/*
 * Estimates one slope from the tops and one from the bases of a line's letters, then reconciles
 * the two. Letters are first marked as small or overlapping. For each side, the steps between
 * neighbours then give classes, the classes spread to level neighbours, and a line is fitted
 * through the letters classed as on the line. Classes and steps are written into the components
 * that the chain points to, so they outlast the call.
 */
#include "layout/baselines/line_slope.h"

#include <algorithm>
#include <limits>

namespace tav {
namespace {

constexpr std::size_t kFewestLetters = 3;
constexpr double kAllowedOverlap = 3;
/// Slopes from letter to letter: one that leads to another level, and one that surely does not.
constexpr double kLevelChange = 0.2;
constexpr double kSameLevel = 0.1;
constexpr double kLeastOutlierDistance = 3;
constexpr double kSteepestLine = 0.1;

enum class Mark { Plain, Small, Overlapping };

double BodyHeight(const BLCOMP& letter) { return Midpoint(letter.lines[BL_BASE]).y - Midpoint(letter.lines[BL_TOP]).y; }

std::vector<Mark> MarkLetters(const LetterChain& letters) {
    double heights = 0;
    for (const BLCOMP* letter : letters) heights += BodyHeight(*letter);
    // A quarter of the mean body height: with a mean of 20, letters under 5 are small. The
    // division needs a chain that is not empty.
    const double smallHeight = heights / letters.size() / 4;

    std::vector<Mark> marks;
    double rightEdge = std::numeric_limits<double>::lowest();
    for (const BLCOMP* letter : letters) {
        if (letter->xMin < rightEdge - kAllowedOverlap) {
            // Both partners of an overlap are marked. The first letter never gets here, because
            // the right edge starts at the lowest double, so there is a previous mark to change.
            marks.back() = Mark::Overlapping;
            marks.push_back(Mark::Overlapping);
            rightEdge = std::max(rightEdge, letter->xMax);
        } else {
            marks.push_back(BodyHeight(*letter) < smallHeight ? Mark::Small : Mark::Plain);
            rightEdge = letter->xMax;
        }
    }
    return marks;
}

/// The tops, or the bases, of the letters of one line.
class Levels {
public:
    // The four steps depend on this order, since each reads what the one before it left in the
    // letters.
    Levels(const LetterChain& letters, const std::vector<Mark>& marks, BaselineSide side)
        : letters_(letters), marks_(marks), side_(side), count_(static_cast<int>(letters.size())) {
        MeasureSteps();
        ClassifyBySteps();
        SpreadClasses();
        FitLettersOnLine();
    }

    int FittedCount() const { return fit_.Count(); }

    std::optional<double> Slope() const {
        const std::optional<SlopedLine> line = fit_.Solve();
        if (!line || std::abs(line->slope) > kSteepestLine) return std::nullopt;
        return line->slope;
    }

private:
    CTPoint Point(int i) const { return Midpoint(letters_[i]->lines[side_]); }
    // Refers into the component itself, so even const methods can change it.
    double& Step(int i) const { return letters_[i]->steps[side_]; }
    BaselineClass& Class(int i) const { return letters_[i]->classes[side_]; }
    bool Is(int i, Mark mark) const { return i >= 0 && i < count_ && marks_[i] == mark; }

    void MeasureSteps() {
        for (int i = 0; i + 1 < count_; ++i) Step(i) = (Point(i + 1).y - Point(i).y) / (Point(i + 1).x - Point(i).x);
        // The last letter has no successor, and counts as followed by a level one.
        Step(count_ - 1) = 0;
    }

    /// A letter that a step leads down to, or up from, is on the lower of two levels.
    BaselineClass ClassBetween(double stepIn, double stepOut) const {
        const auto isLower = [](double in, double out) {
            return (in > kLevelChange && out <= kLevelChange) || (in >= -kLevelChange && out < -kLevelChange);
        };
        // Heights grow downwards. At the tops, a step in of 0.5 and a step out of 0.05 mean that
        // the letter lies lower than the one before it, so its top is on the line; at the bases
        // the same steps mean that it hangs below.
        if (isLower(stepIn, stepOut)) return side_ == BL_TOP ? BL_ON_LINE : BL_STICKS_OUT;
        // Negated steps turn the page upside down, so the same test finds the upper of two levels.
        if (isLower(-stepIn, -stepOut)) return side_ == BL_TOP ? BL_STICKS_OUT : BL_ON_LINE;
        // Also reached when both steps lead the same way, as on a staircase of 0.5 and 0.5.
        return BL_UNDECIDED;
    }

    void ClassifyBySteps() {
        bool hasSteps = false;
        double stepIn = 0;
        for (int i = 0; i < count_; ++i) {
            const bool isClear = !Is(i, Mark::Small) && !Is(i - 1, Mark::Overlapping) && !Is(i + 1, Mark::Overlapping);
            // Steps to or from a small letter say nothing about level and count as 0.
            Class(i) = isClear ? ClassBetween(stepIn, Is(i + 1, Mark::Small) ? 0 : Step(i)) : BL_UNDECIDED;
            hasSteps |= Class(i) != BL_UNDECIDED;
            stepIn = isClear ? Step(i) : 0;
        }
        // Without any change of level there is nothing to tell the letters apart, so all are taken
        // to be on the line.
        for (int i = 0; i < count_ && !hasSteps; ++i) Class(i) = BL_ON_LINE;
    }

    /// A class passes to a level neighbour, but no further; level neighbours that disagree are both wrong.
    void SpreadClasses() {
        const auto isLevelWithNext = [&](int i) { return i >= 0 && i + 1 < count_ && std::abs(Step(i)) < kSameLevel; };
        bool inherited = false;
        for (int i = 0; i < count_; ++i) {
            const bool isPlain = Is(i, Mark::Plain);
            // A letter that has just inherited does not hand its class on: of three level letters,
            // the first on the line and two undecided, only the second takes the class.
            inherited = isPlain && !inherited && Class(i) == BL_UNDECIDED && isLevelWithNext(i - 1) &&
                        Class(i - 1) != BL_UNDECIDED;
            if (inherited) Class(i) = Class(i - 1);
            if (!isPlain || !isLevelWithNext(i) || Class(i + 1) == BL_UNDECIDED) continue;
            if (Class(i) == BL_UNDECIDED)
                Class(i) = Class(i + 1);
            else if (Class(i) != Class(i + 1))
                Class(i) = Class(i + 1) = BL_UNDECIDED;
        }
        // Has to wait until the classes have spread, because BL_EXCLUDED would count as decided
        // and pass to plain neighbours.
        for (int i = 0; i < count_; ++i)
            if (!Is(i, Mark::Plain)) Class(i) = BL_EXCLUDED;
    }

    void FitLettersOnLine() {
        std::vector<int> onLine;
        for (int i = 0; i < count_; ++i)
            if (Class(i) == BL_ON_LINE) onLine.push_back(i);
        if (onLine.empty()) return;
        for (const int i : onLine) fit_.Add(Point(i));

        const SlopedLine line = fit_.Line();
        double distances = 0;
        // From here on, the step of a letter on the line holds its distance from the fitted line,
        // no longer a slope.
        for (const int i : onLine) distances += Step(i) = line.DistanceInY(Point(i));
        // Distances of 1, 1, 1 and 9 have a mean of 3, so the last letter leaves the fit. It keeps
        // its class all the same.
        const double limit = std::max(distances / onLine.size(), kLeastOutlierDistance);
        for (const int i : onLine)
            if (Step(i) > limit) fit_.Remove(Point(i));
    }

    // Both references must outlive this object.
    const LetterChain& letters_;
    const std::vector<Mark>& marks_;
    const BaselineSide side_;
    const int count_;
    PointFit fit_;
};

}  // namespace

std::optional<double> EstimateSlope(const LetterChain& letters) {
    // Returns before any class or step is written.
    if (letters.size() < kFewestLetters) return std::nullopt;
    const std::vector<Mark> marks = MarkLetters(letters);
    const Levels tops(letters, marks, BL_TOP), bases(letters, marks, BL_BASE);
    const std::optional<double> top = tops.Slope(), base = bases.Slope();
    // One side alone is enough; if both are missing, so is the result.
    if (!top || !base) return top ? top : base;
    if (std::abs(*top - *base) < kMostSlopeDifference) return (*top + *base) / 2;
    // Fewer than a third, counted exactly.
    if (3 * bases.FittedCount() < tops.FittedCount()) return top;
    // With 4 tops, 13 bases decide for the base, but 12 do not.
    if (3 * tops.FittedCount() < bases.FittedCount()) return base;
    // Two slopes that disagree with similar support give no estimate, and the choice is left to
    // the letter counts of the final fits.
    return std::nullopt;
}

}  // namespace tav
