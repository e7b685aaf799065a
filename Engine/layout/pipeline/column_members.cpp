// The steps that decide which text belongs to the columns, once those are known.
#include <algorithm>

#include "layout/pipeline/steps.h"
#include "layout/pipeline/weighted_mean.h"

namespace tav::pipeline {
namespace {

// Scales are in hundredths of a pixel, so that a mean keeps its fraction in integers. At a scale
// of 100 one pixel of stray counts as one unit; at 250, ten pixels count as four.
constexpr int kScalePerPixel = 100;
constexpr int kScaleWithoutMembers = 1000;
/// The four edges of a pair stray from their columns' by less than this in all, in units of the columns' own spread.
constexpr int kColumnPairStray = 16;
/// Column edges may lean by one pixel in so many.
constexpr int kRowsPerPixelOfSkew = 100;

/// The nearest column text above or below with about the same edges, if it is near and tall enough to judge by.
const RECT* TallMemberAt(const Pipeline& pipe, const RECT& box, Side side) {
    const RECT* nearest = nullptr;
    for (const Region& member : pipe.AliveText()) {
        const int gap = Gap(box, side, member.rect);
        if (!IsColumnText(member) || gap < 0 || !SameColumns(member.rect, box, pipe.inch / 5)) continue;
        if (!nearest || gap < Gap(box, side, *nearest)) nearest = &member.rect;
    }
    // Only the nearest member is tested for height, so a low one next to the box hides a tall one
    // behind it and the result is null.
    return nearest && Gap(box, side, *nearest) <= 2 * pipe.inch && Height(*nearest) >= pipe.inch ? nearest : nullptr;
}

// Each edge must fall within the span of the two members' edges, widened by a slack. With an inch
// of 300 and a reduction of 4, left edges at 100 and 106 give a slack of 10 + 4, so the box may
// start from 86 to 120. Right edges at 900 and 912 give 10 + 12, so it may end from 878 to 934.
bool FitsBetween(const Pipeline& pipe, const RECT& box, const RECT& above, const RECT& below) {
    const RECT outer = Union(above, below);
    const RECT inner = Intersection(above, below);
    const int leftSlack = std::max<int>(pipe.inch / 30, inner.left - outer.left) + pipe.decomp.reduction.cx;
    const int rightSlack = pipe.inch / 30 + outer.right - inner.right;
    return Between(box.left, outer.left - leftSlack, inner.left + leftSlack) &&
           Between(box.right, inner.right - rightSlack, outer.right + rightSlack);
}

/// Whether the edges differ from those of `member`, on that side of the box, by no more than a slight skew explains.
bool FitsNextTo(const Pipeline& pipe, const RECT& box, const RECT& member, Side side) {
    const int pixel = pipe.decomp.reduction.cx;
    // With a pixel of 4, ends that lie 1220 rows apart may differ by 4 + 12 = 16, and ends 60 rows
    // apart by the minimum of 8.
    const auto skewOver = [&](int rows) { return std::max(2 * pixel, pixel + rows / kRowsPerPixelOfSkew); };
    const int atTops = skewOver(AbsDiff(member.top, box.top));
    const int atBottoms = skewOver(AbsDiff(member.bottom, box.bottom));
    // The far end of the member is the one away from the box; more rows lie between, so skew can
    // shift it further.
    const int atFarEnd = side == Side::Above ? atTops : atBottoms;
    const int atNearEnd = side == Side::Above ? atBottoms : atTops;
    const int left = member.left - box.left;
    const int right = member.right - box.right;
    // A leaning block sticks out on one side at its far end and on the other side at its near end.
    // A member that starts left of the box may therefore stray by the far allowance on the left,
    // but only by the near one on the right; otherwise the roles are swapped.
    if (left < 0) return left >= -atFarEnd && Between(right, -atNearEnd, 2 * pixel);
    return left <= atNearEnd && Between(right, -2 * pixel, atFarEnd);
}

/// A low region is column text only if its edges line up closely with the tall blocks around it.
bool ColumnFits(const Pipeline& pipe, const RECT& box) {
    if (Height(box) >= pipe.inch) return true;
    const RECT* above = TallMemberAt(pipe, box, Side::Above);
    const RECT* below = TallMemberAt(pipe, box, Side::Below);
    if (above && below) return FitsBetween(pipe, box, *above, *below);
    if (above) return FitsNextTo(pipe, box, *above, Side::Above);
    // With no tall neighbour on either side there is nothing to compare with, and the box passes.
    return !below || FitsNextTo(pipe, box, *below, Side::Below);
}

// Replaces the column's rows by those of its members and measures how far their edges stray. The
// left and right edges stay as they are, since they are the reference for both.
void MeasureColumn(const Pipeline& pipe, const RECT& setRect, Column& column) {
    RECT& box = column.rect;
    const Chain members = pipe.AliveText().Where([&](const Region& r) {
        return IsColumnText(r) && Overlaps(r.rect, setRect) && SameColumns(r.rect, box, pipe.inch / 6);
    });
    if (members.empty()) {
        // This leaves the column without rows, while its left and right edges can still be
        // matched.
        box.top = kFarAway;
        box.bottom = 0;
        column.leftScale = column.rightScale = kScaleWithoutMembers;
        return;
    }
    const auto scaleOf = [&](LONG RECT::*edge) {
        const auto stray = [&](const RECT& r) { return kScalePerPixel * AbsDiff(r.*edge, box.*edge); };
        // Taller members weigh more: strays of 2 pixels over 300 rows and 6 pixels over 100 rows
        // give a scale of 300. The lower bound also keeps StrayFromColumn from dividing by zero.
        return std::max(kScalePerPixel, MeanByHeight(members, stray));
    };
    box.top = BoundsOf(members).top;
    box.bottom = BoundsOf(members).bottom;
    column.leftScale = scaleOf(&RECT::left);
    column.rightScale = scaleOf(&RECT::right);
}

/// How far the edges of `box` are from those of the column in which it starts; nothing when it starts in none.
std::optional<int> StrayFromColumn(const Pipeline& pipe, const ColumnSet& set, const RECT& box) {
    for (const Column& column : set.columns) {
        // The probe lies a sixth of an inch inside the box, so a box that starts slightly left of
        // its column is still found in it.
        if (!StrictlyBetween(box.left + pipe.inch / 6, column.rect.left, column.rect.right)) continue;
        return AbsDiff(box.left, column.rect.left) * kScalePerPixel / column.leftScale +
               AbsDiff(box.right, column.rect.right) * kScalePerPixel / column.rightScale;
    }
    return std::nullopt;
}

}  // namespace

const ColumnSet* ColumnSetOf(const Pipeline& pipe, const RECT& rect) {
    const auto set = std::ranges::find_if(pipe.columnSets, [&](const ColumnSet& s) { return Overlaps(s.rect, rect); });
    return set == pipe.columnSets.end() ? nullptr : &*set;
}

// Compares left and right edges only, so callers that care about the rows must test for overlap
// themselves.
bool MatchesColumn(const Pipeline& pipe, const ColumnSet& set, const RECT& rect) {
    return std::ranges::any_of(set.columns, [&](const Column& c) { return SameColumns(c.rect, rect, pipe.inch / 5); });
}

bool SameColumnPair(const Pipeline& pipe, const Region& left, const Region& right) {
    if (!pipe.HasColumns()) return false;
    // One column text is enough; the edges are compared only when neither region is one.
    if (IsColumnText(left) || IsColumnText(right)) return true;
    const ColumnSet* set = ColumnSetOf(pipe, left.rect);
    if (!set || set != ColumnSetOf(pipe, right.rect)) return false;
    const std::optional<int> leftStray = StrayFromColumn(pipe, *set, left.rect);
    const std::optional<int> rightStray = StrayFromColumn(pipe, *set, right.rect);
    // The two may start in different columns of the set. Strays of 5 and 10 units pass, 8 and 8 do
    // not.
    return leftStray && rightStray && *leftStray + *rightStray < kColumnPairStray;
}

void GrowSetsOverMembers(Pipeline& pipe) {
    if (!pipe.HasColumns()) return;
    for (ColumnSet& set : pipe.columnSets) {
        for (const Region& text : pipe.AliveText()) {
            if (IsColumnText(text) && Overlaps(text.rect, set.rect)) set.rect = Union(set.rect, text.rect);
        }
    }
}

void GrowColumnSets(Pipeline& pipe) {
    // A single set may take matching pieces from anywhere; with several sets, a piece must overlap
    // the set it joins.
    const bool isOnlySet = pipe.columnSets.size() == 1;
    for (ColumnSet& set : pipe.columnSets) {
        // Each piece taken in can extend the set to further pieces and become the neighbour that
        // ColumnFits judges by, so the pass is repeated until the rectangle stays the same.
        RepeatWhileChanging([&] {
            const RECT before = set.rect;
            for (Region& text : pipe.AliveText()) {
                if (!IsPiece(text) || (!isOnlySet && !Overlaps(text.rect, set.rect))) continue;
                if (!MatchesColumn(pipe, set, text.rect) || !ColumnFits(pipe, text.rect)) continue;
                text.type = RegionType::ColumnText;
                if (!IsEmpty(set.rect)) set.rect = Union(set.rect, text.rect);
            }
            return !(set.rect == before);
        });
    }
}

void ColumnCaptions(Pipeline& pipe) {
    if (!pipe.HasColumns()) return;
    for (Region& caption : pipe.AliveNonText()) {
        if (caption.type != RegionType::Caption) continue;
        const auto holdsCaption = [&](const ColumnSet& set) { return MatchesColumn(pipe, set, caption.saved); };
        if (!std::ranges::any_of(pipe.columnSets, holdsCaption) || !ColumnFits(pipe, caption.saved)) continue;
        // The caption is dropped only after its replacement exists, so it survives when no region
        // can be added.
        Region* text = pipe.AppendRegion(caption, caption.saved);
        if (!text) return;
        text->type = RegionType::ColumnText;
        caption.Drop();
    }
}

void CheckColumnMembers(Pipeline& pipe) {
    for (Region& text : pipe.AliveText()) {
        // The order of regions matters: a low region demoted here no longer hides a tall member
        // from the regions tested after it.
        if (IsColumnText(text) && !ColumnFits(pipe, text.rect)) text.type = RegionType::TextPiece;
    }
}

void ColumnStatistics(Pipeline& pipe) {
    for (ColumnSet& set : pipe.columnSets) {
        if (set.columns.empty()) continue;
        // All columns are measured against the old rectangle of the set, which must not be
        // replaced before this loop ends.
        for (Column& column : set.columns) MeasureColumn(pipe, set.rect, column);
        set.rect = set.columns.front().rect;
        for (const Column& column : set.columns) DecompUnionRect(set.rect, column.rect);
    }
}

void TextAreaFromColumns(Pipeline& pipe) {
    if (!pipe.HasColumns()) return;
    RECT bounds = pipe.columnSets.front().rect;
    for (const ColumnSet& set : pipe.columnSets) bounds = Union(bounds, set.rect);
    pipe.textArea = Inflated(bounds, pipe.inch / 10, pipe.inch / 10);
}

}  // namespace tav::pipeline
