/*
 * Turns a chain of small steps into fewer, straighter ones. MergeSteps makes passes over the list
 * under a length scale that doubles, and in each pass a GrowingPiece absorbs its successors until
 * one is refused or held back. Merging adds the vectors up, so the chain still leads to the same
 * place. PlaceSteps gives the steps their positions, and PiecesToArray rounds the ends into
 * records for the caller.
 */
#include "preprocess/rules/line_pieces.h"

#include <cmath>
#include <tav/diagnostics.hpp>

namespace tav {
namespace {

constexpr double kFirstLengthScale = 50;
constexpr double kBendLimit = 4.0;
/// The squared sine of 30 degrees, the widest fan of directions inside one piece.
constexpr double kSpreadLimit = 0.25;

double Dot(Step a, Step b) { return a.dx * b.dx + a.dy * b.dy; }
double Cross(Step a, Step b) { return a.dx * b.dy - a.dy * b.dx; }
double SquaredLength(Step a) { return Dot(a, a); }

// Compares the squared sine without a division. (2, 0) and (2, 1) give 4 against 5 and fit; (1, 0)
// and (1, 1) give 1 against 0.5 and do not. A direction and its reverse look alike here, so Offer
// rules out turns beyond a right angle first.
bool StayWithinSpread(Step a, Step b) {
    const double cross = Cross(a, b);
    return cross * cross <= kSpreadLimit * SquaredLength(a) * SquaredLength(b);
}

/// A piece while it absorbs its successors. It remembers the two that point furthest to either side.
class GrowingPiece {
public:
    enum class Verdict { kAbsorbed, kHeldBack, kRefused };

    explicit GrowingPiece(Step first) : sum_(first), leftmost_(first), rightmost_(first) {}

    Step Sum() const { return sum_; }

    Verdict Offer(Step next, const Step* afterNext, double lengthScale) {
        if (Dot(next, leftmost_) < 0 || Dot(next, rightmost_) < 0) return Verdict::kRefused;
        const double bend = std::abs(Cross(sum_, next));
        // A piece longer than the scale takes only exactly straight steps. The others wait for a
        // larger scale, when their own neighbours have had the chance to join them.
        if (bend != 0 && SquaredLength(sum_) > lengthScale * lengthScale) return Verdict::kHeldBack;
        // For a sum of (10, 0) the bend is 10 with either step: (2, 1) passes with 1000 against
        // 2000, (1, 1) is refused with 1000 against 800.
        if (bend * bend * bend > kBendLimit * SquaredLength(sum_) * SquaredLength(next)) return Verdict::kRefused;
        // A step that lines up better with the one after it is left to begin the next piece.
        const bool fitsSuccessorBetter = afterNext && std::abs(Cross(next, *afterNext)) < bend;
        if (fitsSuccessorBetter || !WidenFan(next)) return Verdict::kRefused;
        sum_ = {sum_.dx + next.dx, sum_.dy + next.dy};
        return Verdict::kAbsorbed;
    }

private:
    // A step outside the fan is measured against the opposite side, so the whole fan stays within
    // the limit; one inside changes nothing.
    bool WidenFan(Step next) {
        if (Cross(rightmost_, next) < 0) {
            if (!StayWithinSpread(leftmost_, next)) return false;
            rightmost_ = next;
        } else if (Cross(leftmost_, next) > 0) {
            if (!StayWithinSpread(rightmost_, next)) return false;
            leftmost_ = next;
        }
        return true;
    }

    Step sum_, leftmost_, rightmost_;
};

/// One pass over the list. Tells whether a step was held back for a larger scale.
bool MergePass(std::vector<Step>& steps, double lengthScale) {
    bool heldBack = false;
    std::size_t kept = 0;
    for (std::size_t next = 0; next < steps.size();) {
        GrowingPiece piece(steps[next++]);
        for (; next < steps.size(); ++next) {
            const Step* const afterNext = next + 1 < steps.size() ? &steps[next + 1] : nullptr;
            const GrowingPiece::Verdict verdict = piece.Offer(steps[next], afterNext, lengthScale);
            heldBack |= verdict == GrowingPiece::Verdict::kHeldBack;
            if (verdict != GrowingPiece::Verdict::kAbsorbed) break;
        }
        steps[kept++] = piece.Sum();
    }
    steps.resize(kept);
    return heldBack;
}

}  // namespace

void MergeSteps(std::vector<Step>& steps) {
    bool heldBack = true;
    // Passes repeat until the list stops shrinking, as merged pieces may join again. The scale
    // doubles only while steps are held back, and ends up longer than any piece, so the loop ends.
    for (double lengthScale = kFirstLengthScale; heldBack; lengthScale *= 2) {
        heldBack = false;
        std::size_t before;
        do {
            before = steps.size();
            heldBack |= MergePass(steps, lengthScale);
        } while (steps.size() < before);
    }
}

void PlaceSteps(std::span<const Step> steps, double x, double y, std::vector<Piece>& pieces) {
    for (const Step& step : steps) {
        pieces.push_back({x, y, step.dx, step.dy});
        x += step.dx;
        y += step.dy;
    }
}

int RoundToPixel(double value) { return static_cast<int>(std::floor(value + 0.5)); }

tagTAVERR HandOutLines(std::span<const tagTAVLINE> lines, tagTAVLINE** array, int* count) {
    *array = lines.empty() ? nullptr : CopyArray(lines.data(), lines.size()).release();
    *count = *array ? static_cast<int>(lines.size()) : 0;
    return *array || lines.empty() ? TAV_OK : TAV_ERR_MEMORY;
}

tagTAVERR PiecesToArray(std::span<const Piece> pieces, tagTAVLINE** array, int* count) {
    std::vector<tagTAVLINE> lines;
    for (const Piece& piece : pieces) {
        lines.push_back({.x1 = RoundToPixel(piece.x),
                         .y1 = RoundToPixel(piece.y),
                         .x2 = RoundToPixel(piece.x + piece.dx),
                         .y2 = RoundToPixel(piece.y + piece.dy),
                         .kind = TAV_LINE_PIECE,
                         .reserved = {},
                         .thickness = 1,
                         .style = TAV_LINE_SOLID});
    }
    return HandOutLines(lines, array, count);
}

}  // namespace tav
