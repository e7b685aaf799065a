// The search for boxes. From every long horizontal rule, taken as a top side, one walk goes round clockwise from corner
// to corner. When it does not close, a second one goes the other way, and the box is completed where the two meet.
#include <tav/image_ops.h>
#include <tav/rule_lines.h>

#include <array>
#include <cmath>
#include <optional>
#include <tav/diagnostics.hpp>

#include "preprocess/rules/search_support.h"

using namespace tav;

namespace {

/// In clockwise order.
enum Side { kTop, kRight, kBottom, kLeft, kSideCount };
using Sides = std::array<tagTAVLINE, kSideCount>;

/// Rules start at their left or upper end.
enum End { kStart, kEnd };

constexpr bool IsVertical(int side) { return side == kRight || side == kLeft; }
// This and Opposite rely on the clockwise numbering of Side, with kLeft wrapping round to kTop.
constexpr int After(int side) { return (side + 1) % kSideCount; }
constexpr int Opposite(int side) { return (side + 2) % kSideCount; }

/// The end of `side` at the corner that it shares with `neighbour`.
constexpr End EndTowards(int neighbour) { return neighbour == kTop || neighbour == kLeft ? kStart : kEnd; }

POINT PointOf(const tagTAVLINE& line, End end) {
    return end == kStart ? POINT{line.x1, line.y1} : POINT{line.x2, line.y2};
}

void SetPoint(tagTAVLINE& line, End end, POINT point) {
    (end == kStart ? line.x1 : line.x2) = point.x;
    (end == kStart ? line.y1 : line.y2) = point.y;
}

/// The line as if it were horizontal.
tagTAVLINE Levelled(tagTAVLINE line, bool vertical) {
    // The exchange is its own inverse, so a second call turns a levelled line back, as JoinOverlap
    // does.
    if (vertical) {
        std::swap(line.x1, line.y1);
        std::swap(line.x2, line.y2);
    }
    return line;
}

// Measured along the axis, not along the slant. A line whose ends are in the wrong order gets a
// negative length.
int LengthOf(const tagTAVLINE& line, bool vertical) { return vertical ? line.y2 - line.y1 : line.x2 - line.x1; }

/// Which way a corner may miss by half its tolerance; the other way it may miss by a quarter.
enum Lean { kBack, kOn };

// A tolerance of 40 allows -10 to 20 with kOn and -20 to 10 with kBack.
bool InWindow(int miss, int tolerance, Lean lean) {
    return miss >= -tolerance / (lean == kBack ? 2 : 4) && miss <= tolerance / (lean == kOn ? 2 : 4);
}

/// From the side reached so far round a corner to the next.
struct Turn {
    Side from, to;
    Lean x, y;
};
using Route = std::array<Turn, kSideCount>;

// The miss is the corner of the side left behind minus the end of the side found. The leans are
// set so that a side sticking out beyond the corner gets the wide half, and one stopping short of
// it the narrow quarter. At the top right, for instance, a positive x means that the top runs on
// past the right side.
constexpr Route kClockwise = {{{kTop, kRight, kOn, kOn},
                               {kRight, kBottom, kBack, kOn},
                               {kBottom, kLeft, kBack, kBack},
                               {kLeft, kTop, kOn, kBack}}};
// At the same corner the two sides swap roles, which turns the sign of the miss, so both leans are
// the reverse of those in the clockwise entry.
constexpr Route kCounterClockwise = {{{kTop, kLeft, kBack, kOn},
                                      {kLeft, kBottom, kOn, kOn},
                                      {kBottom, kRight, kOn, kBack},
                                      {kRight, kTop, kBack, kBack}}};

// Sides not reached stay null. The pointers lead into the rule lists, so comparing them tells
// whether two sides are the same rule.
struct Walk {
    std::array<const tagTAVLINE*, kSideCount> sides = {};  ///< After the fourth turn the top is the closing line.
    int turns = 0;
};

struct RuleList {
    std::span<const tagTAVLINE> lines;
    int minLength;
    int resolution;  ///< along the lines
};

// Holds the image by reference and the rules as spans, so both must outlive it. Rules, lengths and
// resolutions are in image coordinates; IsHalfInk alone converts to those of the black-and-white
// image.
class RectSearchContext {
public:
    RectSearchContext(CImage& bin, BinScale scale, RuleList horizontal, RuleList vertical)
        : bin_(bin), scale_(scale), horizontal_(horizontal), vertical_(vertical) {}

    std::vector<tagTAVBOX> FindBoxes() const {
        std::vector<tagTAVBOX> boxes;
        for (const tagTAVLINE& top : horizontal_.lines) {
            ThrowIfStopped();
            if (LengthOf(top, false) < horizontal_.minLength) continue;
            if (const std::optional<Sides> sides = BoxUnder(top)) AddBox(boxes, *sides);
        }
        return boxes;
    }

private:
    const RuleList& RulesFor(int side) const { return IsVertical(side) ? vertical_ : horizontal_; }

    // The nearest rule of sufficient length whose given end lies closest to the point, or null.
    // `taken` is the opposite side of the box, which may not serve twice.
    const tagTAVLINE* NearestLine(Side side, End end, POINT point, const tagTAVLINE* taken) const {
        const RuleList& rules = RulesFor(side);
        const tagTAVLINE* nearest = nullptr;
        int nearestDistance = 0;
        for (const tagTAVLINE& line : rules.lines) {
            if (&line == taken || LengthOf(line, IsVertical(side)) < rules.minLength) continue;
            const int dx = std::abs(point.x - PointOf(line, end).x), dy = std::abs(point.y - PointOf(line, end).y);
            // Roughly twice the straight distance, without a square root: offsets of 3 and 4 give
            // 11 against 10. Of equally distant rules the first in the list wins.
            const int distance = dx + dy + std::max(dx, dy);
            if (nearest && distance >= nearestDistance) continue;
            nearest = &line;
            nearestDistance = distance;
        }
        return nearest;
    }

    const tagTAVLINE* TakeTurn(const Walk& walk, const Turn& turn) const {
        const tagTAVLINE& from = *walk.sides[turn.from];
        const POINT corner = PointOf(from, EndTowards(turn.to));
        // The opposite side may still be null here, and then no rule is excluded. At the fourth
        // turn it is the bottom, which leaves the starting top free to be found again.
        const tagTAVLINE* const next =
            NearestLine(turn.to, EndTowards(turn.from), corner, walk.sides[Opposite(turn.to)]);
        if (!next) return nullptr;

        const POINT found = PointOf(*next, EndTowards(turn.from));
        // The x tolerance is capped by the length of whichever of the two rules is horizontal, the
        // y tolerance by that of the vertical one, so short sides must meet more closely. At
        // resolution 300 a horizontal rule of 45 gives 45 and not 60.
        const int width = std::min(horizontal_.resolution / 5, LengthOf(IsVertical(turn.to) ? from : *next, false));
        const int height = std::min(vertical_.resolution / 5, LengthOf(IsVertical(turn.to) ? *next : from, true));
        const bool meets = InWindow(corner.x - found.x, width, turn.x) && InWindow(corner.y - found.y, height, turn.y);
        return meets ? next : nullptr;
    }

    Walk WalkBox(const tagTAVLINE& top, const Route& route) const {
        Walk walk;
        walk.sides[kTop] = &top;
        for (const Turn& turn : route) {
            const tagTAVLINE* const next = TakeTurn(walk, turn);
            // The sides found so far are kept, for BoxUnder to combine with the other walk.
            if (!next) break;
            walk.sides[turn.to] = next;
            ++walk.turns;
        }
        return walk;
    }

    std::optional<Sides> BoxUnder(const tagTAVLINE& top) const {
        const Walk clockwise = WalkBox(top, kClockwise);
        const bool isClosed = clockwise.turns == kSideCount;
        // The walk has closed on a different top. That rule has passed the same length test and
        // gets a walk of its own in FindBoxes, so the box is not reported from here.
        if (isClosed && clockwise.sides[kTop] != &top) return std::nullopt;
        const Walk counter = isClosed ? Walk{} : WalkBox(top, kCounterClockwise);

        Sides sides = {};
        for (int side = kTop; side < kSideCount; ++side) {
            // The clockwise walk takes precedence; the other one fills the sides that it did not
            // reach.
            const tagTAVLINE* const line = clockwise.sides[side] ? clockwise.sides[side] : counter.sides[side];
            if (line) sides[side] = *line;
        }
        if (isClosed) return sides;

        const int lastSide = clockwise.turns;
        // The top counts once, but a side reached by both walks counts twice. Two clockwise turns
        // (right, bottom) and two counterclockwise ones (left, bottom) give 5.
        const int sidesFound = 1 + clockwise.turns + counter.turns;
        if (sidesFound < kSideCount - 1) return std::nullopt;
        // Three sides leave one to rebuild, four leave one corner open, and more mean that the
        // walks overlap. The clockwise walk ends on side `turns`, and the other is on side 4 - k
        // after k turns, so with more than four both have reached lastSide and its pointer is not
        // null.
        const bool isComplete = sidesFound < kSideCount    ? RebuildSide(sides, After(lastSide))
                                : sidesFound == kSideCount ? JoinCorner(sides, lastSide)
                                                           : JoinOverlap(sides, lastSide, *counter.sides[lastSide]);
        return isComplete ? std::optional(sides) : std::nullopt;
    }

    /// A short side may have escaped the line search. It counts when the image shows it.
    bool RebuildSide(Sides& sides, int missing) const {
        const bool vertical = IsVertical(missing);
        const tagTAVLINE& atStart = sides[vertical ? kTop : kLeft];
        const tagTAVLINE& atEnd = sides[vertical ? kBottom : kRight];
        POINT start = PointOf(atStart, EndTowards(missing));
        POINT end = PointOf(atEnd, EndTowards(missing));
        sides[missing] = {start.x, start.y, end.x, end.y, TAV_LINE_RULE, {}, 1, TAV_LINE_SOLID};
        // Only short sides are rebuilt, up to 150 at a horizontal resolution of 300. The side has
        // already been written by now, but BoxUnder discards the whole set on false.
        if (LengthOf(sides[missing], vertical) > horizontal_.resolution / 2) return false;

        (vertical ? start.y : start.x) += atStart.thickness;
        (vertical ? end.y : end.x) -= atEnd.thickness;
        // Both ends have been moved inwards by the thickness of the adjoining rules, whose ink
        // would otherwise count for the missing side. Between rows 100 and 140 with rules 3 thick,
        // 103 to 137 is read.
        if (IsHalfInk(start, end)) return true;
        // The far end of a rule that the line search has found lies just outside its ink.
        const int dx = missing == kRight, dy = missing == kBottom;
        // The second attempt reads one pixel further left for a right side and one pixel higher
        // for a bottom.
        return missing != kLeft && IsHalfInk({start.x - dx, start.y - dy}, {end.x - dx, end.y - dy});
    }

    bool IsHalfInk(POINT from, POINT to) const {
        BYTE* pixels = nullptr;
        int count = 0;
        ImgReadLine(&bin_, scale_.ToBin(from.x), scale_.ToBin(from.y), scale_.ToBin(to.x), scale_.ToBin(to.y), &pixels,
                    &count);
        const DiagPtr<BYTE[]> owner(pixels);
        // Nonzero bytes count as ink, and exactly half is enough. A null buffer means no ink.
        return pixels && 2 * (count - std::count(pixels, pixels + count, 0)) >= count;
    }

    /// Two sides that miss their corner by less than a quarter of the box are drawn together.
    static bool JoinCorner(Sides& sides, int lastSide) {
        const int horizontalSide = IsVertical(lastSide) ? After(lastSide) : lastSide;
        const int verticalSide = IsVertical(lastSide) ? lastSide : After(lastSide);
        tagTAVLINE& horizontal = sides[horizontalSide];
        tagTAVLINE& vertical = sides[verticalSide];
        const POINT horizontalEnd = PointOf(horizontal, EndTowards(verticalSide));
        const POINT verticalEnd = PointOf(vertical, EndTowards(horizontalSide));

        // Takes x from the vertical side and y from the horizontal one, so each side is lengthened
        // or shortened along its own direction.
        const POINT corner = {verticalEnd.x, horizontalEnd.y};
        // The size is measured from the new corner to the far end. A top from 100 to 480 and a
        // right side at 500 give a width of 400, so the miss of 20 is below the limit of 100.
        const int width = verticalSide == kRight ? corner.x - horizontal.x1 : horizontal.x2 - corner.x;
        const int height = horizontalSide == kBottom ? corner.y - vertical.y1 : vertical.y2 - corner.y;
        if (std::abs(verticalEnd.x - horizontalEnd.x) >= width / 4) return false;
        if (std::abs(verticalEnd.y - horizontalEnd.y) >= height / 4) return false;
        SetPoint(horizontal, EndTowards(verticalSide), corner);
        SetPoint(vertical, EndTowards(horizontalSide), corner);
        return true;
    }

    /// Each walk has found a piece of the same side.
    bool JoinOverlap(Sides& sides, int side, const tagTAVLINE& otherPiece) const {
        const bool vertical = IsVertical(side);
        tagTAVLINE first = Levelled(sides[side], vertical), second = Levelled(otherPiece, vertical);
        // Puts the left or upper piece first. The clockwise walk enters the bottom from the right
        // and the left side from below, so there its piece is the later one.
        if (side == kBottom || side == kLeft) std::swap(first, second);

        const int gap = second.x1 - first.x2;
        const int allowedGap = (second.x2 - first.x1) / 4;
        if (gap < 0 || second.y1 - first.y2 > gap / 10) return false;
        // A gap of more than a quarter of the joined length needs other rules to bridge it. Pieces
        // from 100 to 200 and 300 to 400 leave a gap of 100 with 75 allowed, so at least 25 must
        // be covered.
        if (gap > allowedGap && gap - LineCoverage(side, PointOf(first, kEnd), PointOf(second, kStart)) > allowedGap)
            return false;
        SetPoint(first, kEnd, PointOf(second, kEnd));
        sides[side] = Levelled(first, vertical);
        return true;
    }

    /// The length of the rules that lie on the way between two levelled points.
    int LineCoverage(int side, POINT from, POINT to) const {
        // Deviation is measured across the rules, hence the resolution of the other direction.
        const int tolerance = RulesFor(After(side)).resolution / 50;
        const auto liesOnTheWay = [&](POINT point) {
            // The last test also keeps the division below from dividing by zero.
            if (point.x < from.x || point.x > to.x || from.x == to.x) return false;
            // Widened to 64 bits, since the product of two distances may exceed an int.
            const int64_t rise = int64_t{point.x - from.x} * (to.y - from.y) / (to.x - from.x);
            return std::abs(point.y - from.y - rise) <= tolerance;
        };
        int covered = 0;
        for (const tagTAVLINE& rule : RulesFor(side).lines) {
            const tagTAVLINE line = Levelled(rule, IsVertical(side));
            // A rule counts only when both of its ends lie on the way; one that sticks out adds
            // nothing.
            if (liesOnTheWay(PointOf(line, kStart)) && liesOnTheWay(PointOf(line, kEnd))) covered += line.x2 - line.x1;
        }
        return covered;
    }

    static void AddBox(std::vector<tagTAVBOX>& boxes, const Sides& sides) {
        // Sides may slant, so the outermost coordinate of each is taken. A box that comes out
        // empty is dropped silently.
        const RECT rect = {std::min(sides[kLeft].x1, sides[kLeft].x2), std::min(sides[kTop].y1, sides[kTop].y2),
                           std::max(sides[kRight].x1, sides[kRight].x2),
                           std::max(sides[kBottom].y1, sides[kBottom].y2)};
        if (!IsEmpty(rect)) boxes.push_back({rect, sides[kLeft], sides[kTop], sides[kRight], sides[kBottom]});
    }

    CImage& bin_;
    BinScale scale_;
    RuleList horizontal_, vertical_;
};

// A null pointer or a negative count makes an empty list.
std::span<const tagTAVLINE> ListOf(const tagTAVLINE* lines, int count) {
    return {lines, static_cast<std::size_t>(lines ? std::max(count, 0) : 0)};
}

}  // namespace

tagTAVERR ImgSearchRect(CImage* image, const tagTAVLINE* horizontal, int horizontalCount, const tagTAVLINE* vertical,
                        int verticalCount, tagTAVBOX** boxes, int* boxCount, int minHorizontalLength,
                        int minVerticalLength) {
    *boxes = nullptr;
    *boxCount = 0;
    return RunSearch([&] {
        CImage* const bin = GetBinImg(image);
        if (!bin) return GetImgErrorCode();
        const BinScale scale(*image, *bin);
        // The resolution belongs to the black-and-white image, while the rules are in image
        // coordinates: 600 at a factor of 2 becomes 300.
        const SIZE dpi = scale.ResolutionToImage(bin->Resolution());
        const RectSearchContext context(*bin, scale, {ListOf(horizontal, horizontalCount), minHorizontalLength, dpi.cx},
                                        {ListOf(vertical, verticalCount), minVerticalLength, dpi.cy});
        const std::vector<tagTAVBOX> found = context.FindBoxes();
        // Finding no box is a success, with the null array and zero count set at the start.
        if (found.empty()) return TAV_OK;
        *boxes = CopyArray(found.data(), found.size()).release();
        // The count is set after this test, so a failed copy leaves it at 0.
        if (!*boxes) return TAV_ERR_MEMORY;
        *boxCount = static_cast<int>(found.size());
        return TAV_OK;
    });
}
