/*
 * Groups components into text lines in stages that share the flags, links and next fields of the
 * components. Neighbours are linked along the tops and then along the bases, linked components are
 * collected into groups, groups that do not pass as a straight line of text are passed over, and
 * overlapping pieces of the rest are joined into letters. The flags first tell which components
 * lack a line; they are then cleared and mark what has been collected, so linking must be finished
 * before collecting starts. The chains point into the caller's components, which must outlive
 * them.
 */
#include "layout/baselines/letter_chains.h"

#include <algorithm>
#include <numeric>
#include <tav/sort.hpp>

#include "platform/stop.h"

namespace tav {
namespace {

constexpr double kLevelTolerance = 5;
constexpr double kResidualLimit = 4;
constexpr double kEndHeightLimit = 5;
constexpr int kCheckAttempts = 3;
constexpr int kFewestFollowers = 4;
constexpr double kLowestBody = 4;
constexpr double kNarrowestLetter = 4;

int Compare(double a, double b) { return (a > b) - (a < b); }

/// Of two components that claim one right neighbour, the one whose top ends further right keeps it.
void Link(std::span<BLCOMP> components, int left, int right, BaselineSide side) {
    const int rival = components[right].links[side].left;
    if (rival != kNoComponent) {
        // Tops are compared even when bases are being linked. On a tie the newcomer takes over.
        if (components[left].lines[BL_TOP].x2 < components[rival].lines[BL_TOP].x2) return;
        // Keeps the links mutual. The loser does not search for another neighbour on this side.
        components[rival].links[side].right = kNoComponent;
    }
    components[left].links[side].right = right;
    components[right].links[side].left = left;
}

void LinkLevelNeighbours(std::span<BLCOMP> components, BaselineSide side) {
    const auto lineOf = [&](int index) -> const BLSEGMENT& { return components[index].lines[side]; };
    const auto hasLine = [&](int index) { return !(components[index].flags & NoLineFlag(side)); };
    std::vector<int> order(components.size());
    std::iota(order.begin(), order.end(), 0);
    // The search below stops at the first start that is too low, which is only right in this order
    // by y1.
    QSortItems(order, [&](int a, int b) { return Compare(lineOf(a).y1, lineOf(b).y1); });

    std::size_t firstCandidate = 0;
    for (const int index : order) {
        if (!hasLine(index)) continue;
        const BLSEGMENT& line = lineOf(index);
        int nearest = kNoComponent;
        // For a component that ends at x 100 with its line at y 50, a neighbour must start before
        // x 130 and between y 45 and 55.
        double nearestX = components[index].xMax + kLetterReach;
        for (const int other : std::span(order).subspan(firstCandidate)) {
            if (!hasLine(other)) continue;
            const CTPoint start = LeftEnd(lineOf(other));
            if (start.y > line.y2 + kLevelTolerance) break;
            if (start.y < line.y2 - kLevelTolerance) {
                ++firstCandidate;
            } else if (other != index && start.x >= line.x2 && start.x < nearestX) {
                nearest = other;
                nearestX = start.x;
            }
        }
        if (nearest != kNoComponent) Link(components, index, nearest, side);
    }
}

/// All that can be reached from a component by links, ordered by left edge. Flags the kinds of link that each has.
LetterChain CollectGroup(std::span<BLCOMP> components, int first) {
    LetterChain group;
    for (std::vector<int> waiting = {first}; !waiting.empty();) {
        const int index = waiting.back();
        waiting.pop_back();
        // Flags other than 0 mean already collected, which ends the walk even though links lead
        // back to where it came from.
        if (index == kNoComponent || components[index].flags != 0) continue;
        BLCOMP& component = components[index];
        for (const BaselineSide side : kBaselineSides)
            if (component.links[side].left != kNoComponent || component.links[side].right != kNoComponent)
                component.flags |= LinkedFlag(side);
        // A component without links stays unflagged and joins no group, so a walk that starts at
        // one gives an empty group.
        if (component.flags == 0) continue;
        group.push_back(&component);
        const auto& [top, base] = component.links;
        waiting.insert(waiting.end(), {base.left, top.left, base.right, top.right});
    }
    QSortItems(group, [](const BLCOMP* a, const BLCOMP* b) { return Compare(a->xMin, b->xMin); });
    return group;
}

/// Follows a straight line through a group, letter by letter.
class LineFollower {
public:
    explicit LineFollower(const BLCOMP& start) { Take(start); }

    bool Offer(const BLCOMP& letter) {
        // One side that continues is enough, so a letter with an ascender can still follow by its
        // base. A refused letter leaves both the fits and the last letter as they were.
        if (letter.xMin <= last_->xMax || (Strays(letter, BL_TOP) && Strays(letter, BL_BASE))) return false;
        Take(letter);
        return true;
    }

private:
    void Take(const BLCOMP& letter) {
        for (const BaselineSide side : kBaselineSides) fits_[side].Add(Midpoint(letter.lines[side]));
        last_ = &letter;
    }

    bool Strays(const BLCOMP& letter, BaselineSide side) const {
        const CTPoint start = LeftEnd(letter.lines[side]);
        // Both must fail: a jump of more than 5 from the end of the last letter, and a distance of
        // 4 or more from the line fitted so far. A slow drift or a single uneven letter is thus
        // tolerated.
        return std::abs(start.y - last_->lines[side].y2) > kEndHeightLimit &&
               fits_[side].Line().DistanceInY(start) >= kResidualLimit;
    }

    PointFit fits_[2];
    const BLCOMP* last_ = nullptr;
};

/// How many letters follow the start on a straight line. A start that few follow may be dirt, so later ones are tried.
int CountFollowers(const LetterChain& group) {
    int followers = 0;
    std::size_t start = 0;
    // With 12 letters, 4 followers or fewer call for another attempt. The result is that of the
    // last attempt, not the best one.
    for (int attempt = 0; attempt < kCheckAttempts && followers <= std::ssize(group) / 3; ++attempt) {
        LineFollower line(*group[start]);
        followers = 0;
        std::size_t nextStart = start;
        for (std::size_t i = start + 1; i < group.size(); ++i) {
            if (line.Offer(*group[i]))
                ++followers;
            else if (i == start + 1)
                nextStart = i;
        }
        start = nextStart;
    }
    return followers;
}

bool IsTextLine(const LetterChain& group) {
    // The test for an empty group must come first, because counting reads the first letter. Four
    // followers mean that a line has at least five components.
    if (group.empty() || CountFollowers(group) < kFewestFollowers) return false;
    double endHeights = 0;
    for (const BLCOMP* letter : group) {
        const auto& [top, base] = letter->lines;
        endHeights += (base.y1 - top.y1) + (base.y2 - top.y2);
    }
    // Each letter adds its height at both ends, hence the factor 2: ends 3 and 5 high add 8, which
    // just meets the limit.
    return endHeights / group.size() >= 2 * kLowestBody;
}

void Absorb(BLCOMP& letter, const BLCOMP& piece) {
    // The old extent decides whose line is kept, so both comparisons must come before yMin and
    // yMax are updated. xMin needs no update, as pieces arrive ordered by left edge.
    if (piece.yMin < letter.yMin) letter.lines[BL_TOP] = piece.lines[BL_TOP];
    if (piece.yMax > letter.yMax) letter.lines[BL_BASE] = piece.lines[BL_BASE];
    letter.xMax = std::max(letter.xMax, piece.xMax);
    letter.yMin = std::min(letter.yMin, piece.yMin);
    letter.yMax = std::max(letter.yMax, piece.yMax);
}

LetterChain JoinPieces(const LetterChain& group) {
    LetterChain letters;
    double allowedOverlap = 0;
    for (BLCOMP* piece : group) {
        // If the first piece spans x 10 to 30, half its width may overlap: a piece that starts at
        // 19 is absorbed, one at 20 begins a new letter. Absorbing can move the right edge, but
        // the allowance stays that of the first piece.
        if (!letters.empty() && piece->xMin < letters.back()->xMax - allowedOverlap) {
            Absorb(*letters.back(), *piece);
        } else {
            letters.push_back(piece);
            allowedOverlap = std::max(kNarrowestLetter, piece->xMax - piece->xMin) / 2;
        }
    }
    return letters;
}

}  // namespace

std::vector<LetterChain> ChainLetters(std::span<BLCOMP> components) {
    for (BLCOMP& component : components) {
        component.links[BL_TOP] = component.links[BL_BASE] = {kNoComponent, kNoComponent};
        component.next = kNoComponent;
    }
    for (const BaselineSide side : kBaselineSides) LinkLevelNeighbours(components, side);
    // From here on the flags mark collected components. Clearing them earlier would lose the
    // record of missing lines that the linking reads.
    for (BLCOMP& component : components) component.flags = 0;

    std::vector<LetterChain> lines;
    for (int i = 0; i < std::ssize(components); ++i) {
        ThrowIfStopped();
        const LetterChain group = CollectGroup(components, i);
        // Also skips the empty groups of components that were collected before. Members of a
        // rejected group keep their flags, so they are not tried again from another start.
        if (!IsTextLine(group)) continue;
        const LetterChain& line = lines.emplace_back(JoinPieces(group));
        line.front()->flags |= BL_STARTS_LINE;
        for (std::size_t k = 1; k < line.size(); ++k) line[k - 1]->next = static_cast<int>(line[k] - components.data());
    }
    // Groups are found by whichever member comes first in the table, while a chain begins with its
    // leftmost one, so the order has to be restored. Comparing addresses gives table order, since
    // all point into one span.
    std::ranges::sort(lines, {}, [](const LetterChain& line) { return line.front(); });
    return lines;
}

}  // namespace tav
