/*
 * Walks along the marked rules cell by cell, first the horizontal and then the vertical ones, and
 * turns them into cell borders and cell splits. One walker serves both directions, because the
 * rule family tells it which coordinates run along the rule and which across it. The walks share a
 * tally that decides whether another round follows and whether the result counts as a grid. Rules
 * have to be snapped and marked for the same region beforehand, since unmarked ones are passed
 * over. Nearly equal lines are merged after the last round, and the outer frame gets its borders
 * in a separate pass that ignores the marks.
 */
#include "tables/ruled/rule_grid.h"

#include <cstdlib>
#include <optional>

#include "platform/stop.h"
#include "tables/ruled/region_table.h"
#include "tables/ruled/rule_family.h"

namespace tav {
namespace {

// The tests use "more than", so three doubtful meetings are tolerated and the fourth makes the
// grid count as none.
constexpr int kMostDoubtfulRules = 3;
constexpr int kThickestThinRule = 3;

struct Range {
    int from, to;
};

/// The first marked rule that lies at one of the `positions` and covers all of `span`.
const DECOMPRULE* FindRuleLine(const CDecomp& decomp, const RuleFamily& family, Range positions, Range span) {
    for (const DECOMPRULE& rule : decomp.*family.rules) {
        const bool liesThere = positions.from <= rule.*family.position && rule.*family.position <= positions.to;
        if (IsMarked(rule) && liesThere && rule.*family.start <= span.from && family.End(rule) >= span.to) return &rule;
    }
    return nullptr;
}

/// The page row at which a horizontal rule can part the rows without cutting words; nothing when it runs through them.
std::optional<int> FitSplitToText(const CDecomp& decomp, const DECOMPREGION& region, const DECOMPRULE& rule) {
    // Without text lines there is nothing to fit to, so a horizontal rule never splits a cell of
    // such a region.
    if (region.lineCount == 0) return std::nullopt;
    const int y = rule.y, slack = decomp.dpi.cy / 30;
    int above = y - slack, below = y + slack;  // where the words above end, and those below begin
    for (const DECOMPBOX& box : decomp.BoxesOf(region)) {
        const RECT& word = box.rect;
        // Only words that the rule cuts matter, and they are looked for along the whole rule, not
        // just in the cell at hand.
        if (y < word.top || y >= word.bottom || rule.x >= word.right || rule.Right() < word.left) continue;
        if (word.bottom <= y + slack) {
            above = std::max(above, word.bottom);
        } else if (word.top > y - slack) {
            below = std::min(below, word.top);
        } else {
            return std::nullopt;
        }
    }
    // At 300 dpi with y = 500, a word ending at 504 moves the split to 504. If another word starts
    // at 499, the two overlap by 5, which is under the limit of 6, and the split goes to 501. Had
    // that word started at 498, no split would be given.
    if (above < y && y < below) return y;
    if (above >= below + decomp.dpi.cy / 50) return std::nullopt;
    if (above >= below) return (above + below) / 2;
    return y < above ? above : below;
}

/// What the walks along the rules have come to.
struct Tally {
    bool split = false;
    int doubtful = 0;
};

/// Follows one rule from cell to cell. Coordinates are the table's unless they say otherwise.
class RuleWalk {
public:
    RuleWalk(const CDecomp& decomp, const DECOMPREGION& region, CTable& table, const RuleFamily& family,
             const DECOMPRULE& rule, Tally& tally)
        : decomp_(decomp),
          region_(region),
          table_(table),
          family_(family),
          along_(family.along),
          across_(family.across),
          rule_(rule),
          tally_(tally),
          inchAlong_(decomp.dpi.*along_.extent),
          inchAcross_(decomp.dpi.*across_.extent),
          origin_(region.rect.*along_.start),
          position_(rule.*family.position - region.rect.*across_.start),
          end_(family.End(rule) - origin_),
          at_(std::max(0, rule.*family.start - origin_)) {}

    void Run() {
        // Each step that returns true has set `at_` to the far edge of the current cell or one
        // past it, which is what carries the loop forward.
        while (at_ < table_.Size().*along_.extent && at_ <= end_) {
            if (!EnterCell() || !CrossCell()) return;
        }
    }

private:
    bool LookUpCell() {
        const POINT point = family_.IsHorizontal() ? POINT{at_, position_} : POINT{position_, at_};
        if (table_.GetPointInfo(point, decomp_.dpi.cx / 10, decomp_.dpi.cy / 10, &index_, &side_) != TAV_OK)
            return false;
        // This is a copy, so after SplitCells() the walk can still move on from the far edge that
        // the cell had before it was split.
        cell_ = table_.Cells()[index_];
        return true;
    }

    /// A rule that begins just before the far side of a cell belongs to the next one.
    bool EnterCell() {
        if (!LookUpCell()) return false;
        if (side_ != along_.endSide) return true;
        at_ += inchAlong_ / 10;
        return LookUpCell();
    }

    /// False ends the walk.
    bool CrossCell() {
        const int toStart = std::abs(position_ - across_.Start(cell_)),
                  toEnd = std::abs(across_.End(cell_) - position_);
        // A horizontal rule near a side is taken for the border there. A vertical one is passed
        // over only when it lies exactly on a side, where a split would gain nothing.
        if (family_.IsHorizontal()) {
            if (toStart < SnapDistance(inchAcross_)) return BecomeBorder(across_.startSide, cell_.*across_.startBorder);
            if (toEnd < SnapDistance(inchAcross_)) return BecomeBorder(across_.endSide, cell_.*across_.endBorder);
        } else if (toStart == 0 || toEnd == 0) {
            return MoveTo(along_.End(cell_));
        }
        // At 300 dpi, a rule 250 pixels long that runs 20 pixels beside a cell side is doubtful,
        // while one of 400 pixels goes on to the tests below.
        if (std::min(toStart, toEnd) < inchAcross_ / 10 && rule_.length < inchAlong_) {
            ++tally_.doubtful;
            return false;
        }
        // The slack is how much of the cell a rule may leave uncrossed at either end. In a cell
        // 600 pixels long at 300 dpi it is 120 for a thin rule and 60 for a thick one, and it
        // never falls below 30.
        const int slack = std::max(CellLength() / (rule_.thickness > kThickestThinRule ? 10 : 5), inchAlong_ / 10);
        // A rule that starts too far into this cell may still cross the next one, so only the cell
        // is skipped. One that ends too early has nothing left beyond it, so the walk is over.
        if (side_ != along_.startSide && at_ - along_.Start(cell_) > slack) return MoveTo(along_.End(cell_));
        if (end_ < along_.End(cell_) - slack && !ContinuesAfterBreak()) return false;
        return SplitCell();
    }

    bool BecomeBorder(int side, tagCELL_BORDER present) {
        // The rule has to run beside more than two thirds of the cell: of 300 pixels, 200 are too
        // few and 201 are enough. A border set here is not noted in the tally, so it does not
        // bring on another round.
        const int overlap = std::min(along_.End(cell_), end_) - std::max(at_, along_.Start(cell_));
        if (present.width != 0 || overlap <= 2 * CellLength() / 3) return false;
        table_.SetBorderWidth(index_, side, BorderWidthOf(rule_, inchAcross_), kSolidBorder);
        return MoveTo(along_.End(cell_) + 1);
    }

    /// Whether another rule takes this one on to the far side of the cell, after a short break that no rule crosses.
    bool ContinuesAfterBreak() const {
        // The rule lists hold page coordinates, so the cell edge is converted back from table
        // coordinates before the search.
        const int position = rule_.*family_.position, farSide = origin_ + along_.End(cell_);
        const DECOMPRULE* const sequel =
            FindRuleLine(decomp_, family_, {position - inchAcross_ / 10, position + inchAcross_ / 10},
                         {farSide - inchAlong_ / 10, farSide});
        if (!sequel) return false;
        const Range gap = {family_.End(rule_), sequel->*family_.start};
        // At 300 dpi a break of up to 150 pixels is bridged. A sequel that begins before this rule
        // ends is refused.
        if (gap.to < gap.from || gap.to - gap.from > inchAlong_ / 2) return false;
        return !FindRuleLine(decomp_, family_.Crossing(), gap, {position, position});
    }

    bool SplitCell() {
        int position = position_;
        if (family_.IsHorizontal()) {
            // The fitted row is on the page and is made relative to the table afterwards. When
            // words are in the way, the walk ends here for the whole rule.
            const std::optional<int> y = FitSplitToText(decomp_, region_, rule_);
            if (!y) return false;
            position = *y - region_.rect.top;
        }
        table_.SelectCell(index_);
        const int direction = family_.IsHorizontal() ? TAV_SPLIT_HORIZONTAL : TAV_SPLIT_VERTICAL;
        // Only a split that succeeded is noted. If failed attempts counted too, the rounds in
        // BuildGridFromRuleLines() could go on without any progress.
        if (table_.SplitCells(direction, position, BorderWidthOf(rule_, inchAcross_), kSolidBorder) == TAV_OK)
            tally_.split = true;
        return MoveTo(along_.End(cell_) + 1);
    }

    int CellLength() const { return along_.End(cell_) - along_.Start(cell_); }

    bool MoveTo(int at) {
        at_ = at;
        return true;
    }

    const CDecomp& decomp_;
    const DECOMPREGION& region_;
    CTable& table_;
    const RuleFamily& family_;
    const GridAxis &along_, &across_;
    const DECOMPRULE& rule_;
    Tally& tally_;
    // Members are initialised in the order of their declaration, and these are computed from the
    // axes and `origin_`, so they have to stay below those.
    const int inchAlong_, inchAcross_;
    const int origin_;  ///< where the table begins on the page, along the rule
    const int position_, end_;

    int at_;
    int index_ = 0;
    int side_ = TAV_SIDE_NONE;  ///< of the cell, that the walk is close to
    tagCELL_INFO cell_{};
};

/// Brings ruled column lines (or row lines) that nearly coincide to the middle between them.
void AlignLines(CTable& table, const GridAxis& axis, int snap) {
    std::vector<int> lines;
    // Cells at the table's own edge start at 0 and are left out, so the frame is never moved.
    for (const tagCELL_INFO& cell : table.Cells())
        if (axis.Start(cell) > 0 && (cell.*axis.startBorder).width != 0) lines.push_back(axis.Start(cell));
    std::ranges::sort(lines);

    // Neighbouring lines are chained, so a group can be wider than `snap`. With a snap of 10,
    // lines at 100, 108 and 116 form one group and all go to 108.
    for (std::size_t next = 0; next < lines.size();) {
        const int first = lines[next];
        int last = first;
        while (++next < lines.size() && lines[next] - last < snap) last = lines[next];
        const int middle = (first + last) / 2;
        // Cells without a ruled border are moved as well when they start within the group. A group
        // whose lines all coincide needs no move and ends the loop at once.
        for (int cell = 0; cell < table.CellCount() && first != last; ++cell) {
            const int start = axis.Start(table.Cells()[cell]);
            if (first <= start && start <= last && start != middle) table.MoveBorder(cell, axis.startSide, middle);
        }
    }
}

// One side of the frame: the rules that can run along it, the edge they are compared with, and the
// cell side and region flag to set.
struct FrameSide {
    const RuleFamily& family;
    int32_t RECT::*edge;
    int side;
    RegionFlag flag;
};

constexpr FrameSide kFrameSides[] = {{kHorizontalRules, &RECT::top, TAV_SIDE_TOP, kRegionRuledTop},
                                     {kHorizontalRules, &RECT::bottom, TAV_SIDE_BOTTOM, kRegionRuledBottom},
                                     {kVerticalRules, &RECT::left, TAV_SIDE_LEFT, kRegionRuledLeft},
                                     {kVerticalRules, &RECT::right, TAV_SIDE_RIGHT, kRegionRuledRight}};

// Marks are not asked for here, because they describe only the rectangle that was snapped last,
// while this runs over all tables. Instead, a rule must lie within a tenth of an inch of the edge
// and reach that close to both ends of the cell.
void SetFrameBorder(const CDecomp& decomp, DECOMPREGION& region, const FrameSide& frame) {
    const RuleFamily& family = frame.family;
    const int edge = region.rect.*frame.edge;
    const int nearAcross = decomp.dpi.*family.across.extent / 10, nearAlong = decomp.dpi.*family.along.extent / 10;
    int cells = 0, bordered = 0;
    for (int i = 0; i < region.table->CellCount(); ++i) {
        const RECT cell = CellOnPage(region.table->Cells()[i], region);
        if (cell.*frame.edge != edge) continue;
        ++cells;
        const auto rule = std::ranges::find_if(decomp.*family.rules, [&](const DECOMPRULE& candidate) {
            return std::abs(candidate.*family.position - edge) <= nearAcross &&
                   candidate.*family.start <= cell.*family.along.start + nearAlong &&
                   family.End(candidate) >= cell.*family.along.end - nearAlong;
        });
        if (rule == (decomp.*family.rules).end()) continue;
        region.table->SetBorderWidth(i, frame.side, BorderWidthOf(*rule, decomp.dpi.cy), kSolidBorder);
        ++bordered;
    }
    // The side counts as ruled when more than half of its cells have a rule: 3 of 5 are enough, 2
    // of 4 are not.
    if (2 * bordered > cells) region.flags |= frame.flag;
}

}  // namespace

int BuildGridFromRuleLines(const CDecomp& decomp, const DECOMPREGION& region, CTable& table) {
    // A rule that ends at another can split a cell only after that one has, so the rounds go on while they split.
    Tally tally;
    // Only `split` is reset for each round. The doubtful count adds up over all rounds, so a rule
    // that stays doubtful is counted again each time.
    do {
        tally.split = false;
        for (const RuleFamily* family : {&kHorizontalRules, &kVerticalRules}) {
            for (const DECOMPRULE& rule : decomp.*family->rules) {
                ThrowIfStopped();
                if (IsMarked(rule)) RuleWalk(decomp, region, table, *family, rule, tally).Run();
            }
        }
    } while (tally.split && (tally.doubtful <= kMostDoubtfulRules || region.IsTestedTable()));

    table.EndSelection();
    AlignLines(table, kAxisX, SnapDistance(decomp.dpi.cx));
    AlignLines(table, kAxisY, SnapDistance(decomp.dpi.cy));
    // The cells remain in the table even when 0 is returned, and it is for the caller to keep or
    // drop them.
    return tally.doubtful > kMostDoubtfulRules ? 0 : table.CellCount();
}

void SetTableFrameBorders(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) {
        // SetFrameBorder() uses the grid without checking for it, so regions that have none are
        // left out here.
        if (!region.table) continue;
        for (const FrameSide& side : kFrameSides) SetFrameBorder(decomp, region, side);
    }
}

}  // namespace tav
