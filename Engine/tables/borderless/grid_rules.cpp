// What the rule lines of the page add to a grid.
#include <algorithm>

#include "tables/borderless/grid_builder.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

/// A column line that no rule backs runs so far before its column.
constexpr int kColumnPadding = 3;
constexpr TAV_COLOR kShadedCell{TAV_COLOR_RGB, 0, 0, 0};

}  // namespace

// The rule may stop short of either side by less than two snap distances, and may stick out
// freely. For a rectangle from 100 to 500 and a snap of 5, a rule from 109 to 491 still runs
// across.
bool GridBuilder::RunsAcross(const Rule& rule, const RECT& rect) const {
    return rule.bounds.left < rect.left + 2 * snap_.cx && rule.bounds.right > rect.right - 2 * snap_.cx;
}

// Looks for a row line that exists already, then for a rule, and otherwise falls back on the
// preferred place: between 40 and 60 that is 40, 50 or 60. It can also widen `extent_`, so calls
// may affect later ones.
GridBuilder::RowLine GridBuilder::RowSplitPosition(int upper, int lower, Prefer prefer, BYTE marks) {
    const RECT& area = Rect();
    // At zero there is no line above with which to share the gap, so the middle gives way to the
    // lower end.
    const bool atPageTop = upper + area.top == 0;
    int y = prefer == Prefer::Upper ? upper : prefer == Prefer::Lower || atPageTop ? lower : (upper + lower) / 2;
    if (lower < upper) return {y, marks};

    const int slack = snap_.cy / 4;
    // Reusing a line up to a quarter of the snap distance outside the gap avoids a second one
    // right beside it.
    for (const RowLine& line : grid_.RowLines()) {
        if (line.y > area.top && line.y >= upper - slack && line.y <= lower + slack) {
            return {line.y, static_cast<BYTE>(line.marks | marks)};
        }
    }

    BYTE ruleMark = 0;
    for (const Rule& rule : page_.rules.horizontal) {
        const RECT& line = rule.bounds;
        // Stopping here relies on the rules being ordered from top to bottom.
        if (line.top > lower) break;
        if (!MeetsInX(line, extent_) || line.bottom < upper) continue;
        if (RunsAcross(rule, extent_)) {
            ruleMark = rule.Mark();
            y = rule.MiddleY();
            const RECT reach = Intersection(Inflated(extent_, page_.dpi.cx, 0), area);
            // The table grows to the ends of a full rule only if both lie within an inch of its
            // sides and inside the grid.
            if (line.left >= reach.left && line.right <= reach.right) {
                extent_.left = std::min(extent_.left, line.left);
                extent_.right = std::max(extent_.right, line.right);
            }
        } else if (ruleMark == 0 || prefer == Prefer::Lower) {
            ruleMark = rule.IsSecondary() ? kSecondaryRule : kPartlyRuled;
            y = rule.MiddleY();
        }
        if (ruleMark & kFullyRuled && prefer != Prefer::Lower) break;
    }
    return {std::max(std::min(y, area.bottom), area.top), static_cast<BYTE>(ruleMark | marks)};
}

bool GridBuilder::SplitColumnBetween(int left, int right) {
    // The last rule that meets the gap decides. Without one, a gap from 200 to 202 gives 199,
    // which is clamped to 200.
    int x = right - kColumnPadding;
    BYTE marks = 0;
    for (const Rule& rule : page_.rules.vertical) {
        if (!Meets(rule.bounds, RECT{left, extent_.top, right, extent_.bottom})) continue;
        x = rule.MiddleX();
        marks = rule.Mark();
    }
    return grid_.SplitColumn(std::min(std::max(x, left), right), marks);
}

/// Rules within the snap distance of each other make one column line. When measuring, only such lines are drawn.
int GridBuilder::VerticalRuleSplits(const RECT& rect, RuleUse use) {
    const bool apply = use == RuleUse::Apply;
    std::optional<int> pendingX;
    BYTE marks = 0;
    bool doubled = false;
    bool anySplit = false;
    // A line is held back until the next rule shows whether it is doubled, because only doubled
    // lines count when measuring.
    const auto splitPending = [&] {
        if (!pendingX || !(apply || doubled)) return;
        grid_.SplitColumn(*pendingX, marks);
        anySplit = true;
    };

    grid_.Table().EndSelection();
    int ruledLength = 0;
    for (const Rule& rule : page_.rules.vertical) {
        const RECT& line = rule.bounds;
        const int inside = OverlapY(line, rect);
        // The rule must cover a quarter of the height or lie half inside. At a height of 400, a
        // rule with 80 inside counts only if it is no longer than about 160.
        if (!MeetsInX(line, rect) || (inside < Height(rect) / 4 && inside < Height(line) / 2)) continue;

        const int middle = rule.MiddleX();
        // The second stroke of a double line would count the same length twice. Shorter strokes
        // are still added, as are the pieces of a broken line.
        const bool repeatsLine = pendingX && middle <= *pendingX + snap_.cx && 10 * inside > 7 * Height(rect);
        if (!repeatsLine && middle > rect.left + snap_.cy && middle < rect.right - snap_.cy) ruledLength += inside;

        const int x = std::clamp(middle, rect.left, rect.right);
        // The distance is taken from the first rule of a cluster. With a snap of 5, rules at 100
        // and 104 are one line, and 108 starts another.
        if (pendingX && x <= *pendingX + snap_.cx) {
            marks |= rule.Mark();
            doubled = true;
            if (apply) splitPending();
        } else {
            splitPending();
            pendingX = x;
            marks = rule.Mark();
            doubled = false;
        }
        if (apply) {
            // The selection must follow `splitPending`, so that it is still in force when this
            // rule's own line is drawn. It is cut back at both ends but keeps a height of at least
            // one.
            const int top = line.top + snap_.cy;
            grid_.Select({line.left, top, line.right + 1, std::max(line.bottom - snap_.cy, top + 1)});
        }
    }
    splitPending();
    return anySplit ? ruledLength : 0;
}

// The count is of rules used, not of new lines, so two rules at one height count twice.
int GridBuilder::SplitRowsAtRuleLines(int top, int bottom, RuleLengths lengths) {
    int count = 0;
    for (const Rule& rule : page_.rules.horizontal) {
        if (rule.bounds.top > bottom) break;
        if (rule.bounds.top < top || !MeetsInX(rule.bounds, Rect())) continue;
        const bool isFull = RunsAcross(rule, Rect());
        if (lengths == (isFull ? RuleLengths::Partial : RuleLengths::Full)) continue;
        if (isFull) {
            grid_.SplitWholeRow(rule.MiddleY(), rule.Mark());
        } else {
            SplitAtPartialRule(rule);
        }
        ++count;
    }
    return count;
}

void GridBuilder::SplitAtPartialRule(const Rule& rule) {
    const int slack = snap_.cy / 2;
    // Taking over a row line within half the snap distance keeps the rows of neighbouring columns
    // level.
    const int y = grid_.RowLineNear({rule.MiddleX(), rule.MiddleY()}, slack).value_or(rule.MiddleY());
    // Narrowed so that cells the rule merely touches with its ends stay out, and heightened
    // because a rule is thin.
    grid_.Select(Inflated(rule.bounds, -snap_.cx, slack));
    grid_.SplitRow(y, kRuled);
}

/// In a header that has rules, they alone part the rows.
void GridBuilder::DeleteUnruledRowLines() {
    for (const RowLine& line : grid_.RowLines()) {
        // The line on top of the data stays even if no rule backs it. With `firstLineY_` at 300
        // and a snap of 8, lines from 298 on are left alone.
        if (line.y >= firstLineY_ - snap_.cy / 4) break;
        if (line.y > Rect().top && !(line.marks & kFullyRuled)) grid_.RemoveRowLine(line.y);
    }
}

void GridBuilder::TrimColumnLinesToRules() {
    const RECT& table = Rect();
    for (const PageGrid::ColumnPiece& piece : grid_.ColumnPieces()) {
        const auto rule = std::ranges::find_if(page_.rules.vertical, [&](const Rule& other) {
            return MeetsInY(other.bounds, table) && other.MiddleX() >= piece.x;
        });
        // Only an exact match shows that the column line was drawn along this rule. Other column
        // lines keep their full height.
        if (rule == page_.rules.vertical.end() || rule->MiddleX() != piece.x) continue;
        const RECT& line = rule->bounds;
        if (line.top > table.top + snap_.cy) grid_.RemoveColumnLine({piece.x, piece.top, line.top});
        if (line.bottom < table.bottom - snap_.cy) grid_.RemoveColumnLine({piece.x, line.bottom, piece.bottom});
    }
}

void GridBuilder::ColourShadedBands() {
    const RECT reach = Inflated(Rect(), snap_.cy, snap_.cy);
    const RECT* upperEdge = nullptr;
    for (const Rule& rule : page_.rules.horizontal) {
        const RECT& line = rule.bounds;
        if (!Meets(line, reach)) continue;
        // A band needs two edges with the same left and right ends. Closing is tested before
        // opening, so one rule can end a band and begin the next.
        const bool closesBand = rule.line.style & TAV_LINE_SHADE_BOTTOM && upperEdge && upperEdge->left == line.left &&
                                upperEdge->right == line.right;
        if (closesBand) {
            // Drawn in by the snap distance so that cells next to the band are not coloured.
            grid_.Select(Inflated({line.left, upperEdge->bottom, line.right, line.top}, -snap_.cx, -snap_.cy));
            grid_.Table().SetSelectedCellColor(kShadedCell);
            upperEdge = nullptr;
        }
        if (rule.line.style & TAV_LINE_SHADE_TOP) upperEdge = &line;
    }
}

}  // namespace tav::borderless
