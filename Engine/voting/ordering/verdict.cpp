#include "voting/ordering/verdict.h"

#include "voting/ordering/characters.h"

namespace tav {
namespace {

constexpr int kFarInHeights = 6;
constexpr int kRowReachInHeights = 10;
constexpr int kSameRowPercent = 80;
constexpr int kSameHeightPercent = 5;
constexpr int kInLinePercent = 20;

struct Verdict {
    bool IsTie() const { return first == second; }

    bool first = false;  ///< out of place
    bool second = false;
};

// ---- How a fragment sits in its line ----

/// Whether the fragment touches the text of a neighbouring line, where that and its own line overlap.
bool TouchesLine(const LinkSide& side, const CVRect& box, const CVRect& ownLine, int line) {
    CVRect shared;
    if (!shared.Intersect(*side.getLineRect(line), ownLine)) return false;
    shared.left = std::max(shared.left, box.left);
    shared.right = std::min(shared.right, box.right);
    return side.getLineSubRect(shared, line).Meets(box);
}

bool CrossesIntoNextLine(const LinkSide& side, const CVRect& box, const CVRect& ownLine, int line) {
    const std::optional<CVRect> above = side.getLineRect(line - 1);
    const std::optional<CVRect> below = side.getLineRect(line + 1);
    const Extent quarter = HeightOf(box) / 4;
    return (above && above->bottom > box.top + quarter && TouchesLine(side, box, ownLine, line - 1)) ||
           (below && box.bottom - quarter > below->top && TouchesLine(side, box, ownLine, line + 1));
}

bool AreCrowded(const line_average& upper, const line_average& lower) {
    return lower.top < upper.bottom + (HeightOf(upper.Band()) + HeightOf(lower.Band())) / 4;
}

/// Whether the fragment fits another line better than its own, or its own lies close to the next.
bool IsLineInDoubt(const LinkSide& side, const CVRect& box, int line) {
    const std::vector<line_average>& lines = side.LineAverages();
    const int count = static_cast<int>(lines.size());
    if (count == 0) return true;
    const auto overlapWith = [&](int entry) { return OverlapY(box, lines[entry].Band()); };
    int best = 0;
    for (int entry = count - 1; entry > 0; --entry) {
        if (overlapWith(entry) > overlapWith(best)) best = entry;
    }
    if (overlapWith(best) <= HeightOf(box) / 4 || best + side.firstLine != line + 1) return true;
    return (best > 1 && AreCrowded(lines[best - 1], lines[best])) ||
           (best + 2 < count && AreCrowded(lines[best], lines[best + 1]));
}

bool IsSteady(const LinkSide& side, UINT object) {
    return !side.links.HasAny(object, DIFF_ORDER | DIFF_MISSING) && !isPunctuationOnly(side.result.Text(object));
}

// The first and the last object of a page are nobody's neighbours: the search ends at them.

std::optional<CVRect> LeftNeighbour(const LinkSide& side, const CFragment& fragment) {
    for (UINT object = fragment.first; object-- > 1 && !side.result[object].EndsLine();) {
        if (IsSteady(side, object)) return side.result[object].Rect();
    }
    return std::nullopt;
}

std::optional<CVRect> RightNeighbour(const LinkSide& side, const CFragment& fragment) {
    const UINT last = side.result.GetObjNum() - 1;
    for (UINT object = fragment.End(); object < last && !side.result[object - 1].EndsLine(); ++object) {
        if (IsSteady(side, object)) return side.result[object].Rect();
    }
    return std::nullopt;
}

Extent CentreOf(const CVRect& box) { return (Extent{box.left} + box.right) / 2; }

/// The chosen fragment of a group among its neighbours: the nearest objects of its line that are surely in order.
struct Seat {
    explicit Seat(const FragmentGroup& group) : box(group.Chosen().box) {
        const LinkSide& side = group.side;
        const int line = side.getLineIndex(group.chosen);
        lineBox = side.getLineRect(line).value_or(CVRect());
        crosses = CrossesIntoNextLine(side, box, lineBox, line);
        lineInDoubt = IsLineInDoubt(side, box, line);

        const std::optional<CVRect> left = LeftNeighbour(side, group.Chosen());
        const std::optional<CVRect> right = RightNeighbour(side, group.Chosen());
        hasNeighbours = left || right;
        for (const std::optional<CVRect>& neighbour : {left, right}) {
            if (!neighbour) continue;
            Enclose(neighbours, *neighbour);
            distance = std::min(distance, std::abs(CentreOf(box) - CentreOf(*neighbour)));
        }
        if ((left && GapAfter(*left, box) < 0) || (right && GapAfter(box, *right) < 0)) distance = 0;
    }

    Extent Overlap() const { return OverlapY(box, neighbours); }
    Extent Gap() const { return -OverlapX(box, neighbours); }

    CVRect box;
    CVRect lineBox;
    bool crosses = false;
    bool lineInDoubt = false;
    bool hasNeighbours = false;
    CVRect neighbours = CVRect::Nothing();
    Extent distance = INT64_MAX;  ///< between the centres, to the nearer neighbour
};

// ---- Comparing the two ----

/// `unit` is two thirds of the usual height.
bool SitsWorse(const Seat& seat, const Seat& rival, Extent unit) {
    const bool rivalLevel = rival.Overlap() > unit;
    const bool rivalInLine = rival.Overlap() > 0 && !rival.crosses;
    const bool offLine = seat.Overlap() <= 0;
    const bool far = seat.distance > kFarInHeights * HeightOf(seat.box);
    const bool apart = seat.distance > (2 * HeightOf(seat.neighbours) + HeightOf(seat.box)) / 3;
    return (offLine && (rivalLevel || rivalInLine)) || (far && rivalInLine) || (apart && rivalLevel && !rival.crosses);
}

Verdict CompareSeats(const Seat& a, const Seat& b) {
    if (!a.hasNeighbours || !b.hasNeighbours) {
        return {!a.hasNeighbours && a.lineInDoubt, !b.hasNeighbours && b.lineInDoubt};
    }
    const Extent unit = (HeightOf(a.box) + HeightOf(b.box) + HeightOf(a.neighbours) + HeightOf(b.neighbours)) / 6;
    if (std::max(a.Gap(), b.Gap()) > 3 * unit) return {a.crosses && !b.crosses, b.crosses && !a.crosses};
    return {SitsWorse(a, b, unit), SitsWorse(b, a, unit)};
}

/// The positions of the fragments that stand level with the chosen one, not too far off.
std::vector<int> RowAround(const FragmentGroup& group) {
    std::vector<int> row;
    const CVRect& box = group.Chosen().box;
    for (int position = 0; position < group.side.Count(); ++position) {
        const CVRect& other = group.side[position].box;
        const bool near = -OverlapX(box, other) < kRowReachInHeights * TallerHeight(box, other);
        if (position != group.chosen && OverlapY(box, other) > 0 && near) row.push_back(position);
    }
    return row;
}

/// Whether the chosen fragment's place in the list belies its place in the row.
bool IsOutOfRow(const FragmentGroup& group, const std::vector<int>& row) {
    const int chosen = group.chosen;
    const auto standsBefore = [&](int a, int b) { return GapAfter(group.side[a].box, group.side[b].box) >= 0; };
    if (standsBefore(chosen, row.front())) return row.front() < chosen;
    if (standsBefore(row.back(), chosen)) return chosen < row.back();
    for (size_t i = row.size() - 1; i > 0; --i) {
        if (standsBefore(row[i - 1], chosen) && standsBefore(chosen, row[i]))
            return chosen < row[i - 1] || chosen > row[i];
    }
    return true;
}

Verdict JudgeBySeats(const FragmentGroup& first, const FragmentGroup& second) {
    const Seat a(first);
    const Seat b(second);
    const Verdict verdict = CompareSeats(a, b);
    if (!verdict.first && !verdict.second && first.Size() == 1 && second.Size() == 1 && !a.crosses && !b.crosses) {
        const bool firstFillsLess = HeightOf(a.box) * HeightOf(b.lineBox) < HeightOf(a.lineBox) * HeightOf(b.box);
        return {firstFillsLess, !firstFillsLess};
    }
    // Where just one side has neighbours, that side is never blamed.
    if (verdict.first && verdict.second && !a.hasNeighbours && !b.hasNeighbours) {
        const std::vector<int> firstRow = RowAround(first);
        const std::vector<int> secondRow = RowAround(second);
        if (!firstRow.empty() && !secondRow.empty())
            return {IsOutOfRow(first, firstRow), IsOutOfRow(second, secondRow)};
    }
    return verdict;
}

// ---- Breaking a tie ----

/// Whether both fragments stand next to the same object of the page, within their lines.
bool ShareAnchor(const FragmentGroup& first, const FragmentGroup& second) {
    const auto arePartners = [&](UINT a, UINT b) {
        return first.side.links.IsItemInArr(a, b) != VOTE_NO_INDEX &&
               second.side.links.IsItemInArr(b, a) != VOTE_NO_INDEX;
    };
    const auto lineGoesOn = [](const FragmentGroup& group) {
        return group.Chosen().End() < group.side.result.GetObjNum() &&
               !group.side.LastObject(group.Chosen()).EndsLine();
    };
    const auto lineHasBegun = [](const FragmentGroup& group) {
        return group.Chosen().first > 0 && !group.side.result[group.Chosen().first - 1].EndsLine();
    };
    if (lineGoesOn(first) && lineGoesOn(second)) return arePartners(first.Chosen().End(), second.Chosen().End());
    return lineHasBegun(first) && lineHasBegun(second) &&
           arePartners(first.Chosen().first - 1, second.Chosen().first - 1);
}

/// The lines that one side read where the other side has the line of its fragment.
struct LinesAcross {
    LinesAcross(const FragmentGroup& group, const FragmentGroup& other) {
        const LinkSide& side = group.side;
        const int ownLine = side.InnerReadLineOf(group.Chosen().first);
        const CVRect ownBox = *side.ReadLineBox(ownLine);
        const CVRect otherBox = *other.side.ReadLineBox(other.side.InnerReadLineOf(other.Chosen().first));
        for (int line = side.firstLine; line <= side.lastLine; ++line) {
            const CVRect box = *side.ReadLineBox(line);
            if (!box.Meets(otherBox)) continue;
            ++count;
            holdingFragment += CoversHeight(box, other.Chosen().box, kInLinePercent);
            const Extent lowerHeight = std::min(HeightOf(box), HeightOf(ownBox));
            sideBySide |= line != ownLine && ExceedsPercent(OverlapY(box, ownBox), lowerHeight, kSameRowPercent);
        }
    }

    int count = 0;
    int holdingFragment = 0;
    bool sideBySide = false;  ///< one of them is level with the side's own line
};

/// Blames the side that has run two lines of the other into one.
void BlameMergedLines(const FragmentGroup& first, const FragmentGroup& second, Verdict& verdict) {
    const LinesAcross a(first, second);
    const LinesAcross b(second, first);
    const Extent heightA = HeightOf(first.Chosen().box);
    const Extent heightB = HeightOf(second.Chosen().box);
    if (a.sideBySide || b.sideBySide || a.holdingFragment != 1 || b.holdingFragment != 1) return;
    if (ReachesPercent(std::abs(heightA - heightB), heightA + heightB, kSameHeightPercent)) return;
    verdict.first |= b.count > 1 && a.count == 1;
    verdict.second |= a.count > 1 && b.count == 1;
}

}  // namespace

FragmentGroup* FindMisplaced(FragmentGroup& first, FragmentGroup& second) {
    Verdict verdict = JudgeBySeats(first, second);
    if (verdict.IsTie() && !ShareAnchor(first, second)) BlameMergedLines(first, second, verdict);
    if (verdict.IsTie()) return nullptr;
    return verdict.first ? &first : &second;
}

}  // namespace tav
