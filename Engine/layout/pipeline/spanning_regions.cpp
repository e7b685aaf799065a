// The steps that recognise what lies across columns, and keep it from being cut up or merged with them.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// The two columns that flow around an inset.
struct SpannedColumns {
    RECT left;
    RECT right;

    int Middle() const { return (left.right + right.left) / 2; }
};

bool MayBeInset(const Region& r, int inch) {
    return (IsPiece(r) || IsTable(r) || r.IsGraphics()) && Width(r.rect) >= inch / 2 && Height(r.rect) >= inch / 6;
}

/// The columns in which `box` starts and ends, if it is centred between them and leaves room for text beside it.
std::optional<SpannedColumns> ColumnsAround(const Pipeline& pipe, const RECT& box) {
    const ColumnSet* set = ColumnSetOf(pipe, box);
    if (!set) return std::nullopt;
    const auto holding = [](int x) {
        return [x](const Column& c) { return StrictlyBetween(x, c.rect.left, c.rect.right); };
    };
    const auto end = set->columns.end();
    const auto first = std::find_if(set->columns.begin(), end, holding(box.left));
    if (first == end || CenterX(box) < first->rect.left + pipe.inch / 3) return std::nullopt;
    const auto last = std::find_if(first + 1, end, holding(box.right));
    if (last == end || last - first > 2) return std::nullopt;

    const SpannedColumns columns{first->rect, last->rect};
    if (!Near(columns.Middle(), CenterX(box), pipe.inch / 6) || columns.right.right < box.right + pipe.inch / 5) {
        return std::nullopt;
    }
    return columns;
}

/// Whether `text` fills the room left of an inset: from the column's edge to the inset, or on up to `innerEdge`.
bool FlowsLeftOf(const RECT& text, const RECT& inset, int columnLeft, int innerEdge, int slack) {
    return Near(text.left, columnLeft, slack) && Between(text.right, inset.left - slack, innerEdge + slack);
}

bool FlowsRightOf(const RECT& text, const RECT& inset, int columnRight, int innerEdge, int slack) {
    return Near(text.right, columnRight, slack) && Between(text.left, innerEdge - slack, inset.right + slack);
}

/// Whether text of the columns stands beside the inset. Pieces that prove to be such text are typed so.
bool SpanCheck(Pipeline& pipe, const Region& inset, const SpannedColumns& columns) {
    const int slack = pipe.inch / 6;
    const RECT& box = inset.rect;
    const RECT left{columns.left.left, box.top, columns.left.right, box.bottom};
    const RECT right{columns.right.left, box.top, columns.right.right, box.bottom};
    bool found = false;
    for (Region& other : pipe.Alive()) {
        const bool inLeft = Overlaps(other.rect, left);
        const bool inRight = Overlaps(other.rect, right);
        if (&other == &inset || (!inLeft && !inRight)) continue;
        const bool flows = (inLeft && FlowsLeftOf(other.rect, box, left.left, left.right, slack)) ||
                           (inRight && FlowsRightOf(other.rect, box, right.right, right.left, slack));
        if (IsPiece(other) && flows) other.type = RegionType::ColumnText;
        found |= IsColumnText(other);
    }
    return found;
}

bool IsOfSameKind(const Pipeline& pipe, const Region& inset, const Region& other) {
    return pipe.InText(&inset) ? IsPiece(other) : other.IsGraphics();
}

void AbsorbBelowSpanner(Pipeline& pipe, Region& inset) {
    const auto continuesInset = [&](const Region& r) {
        return IsOfSameKind(pipe, inset, r) &&
               StrictlyBetween(Gap(inset.rect, Side::Below, r.rect), 0, pipe.inch / 5) &&
               WithinColumns(r.rect, inset.rect, pipe.inch / 20 - 1);
    };
    while (Region* below = pipe.Alive().First(continuesInset)) UnionChain(inset, {below});
    inset.orderKey = 0;
}

void GrowSpanner(Pipeline& pipe, Region& inset) {
    const RECT own = inset.rect;
    inset.Drop();  // so that it is not its own neighbour
    for (const Side side : {Side::Below, Side::Above}) {
        while (Region* next = pipe.NearestToBand({own.left, inset.rect.top, own.right, inset.rect.bottom}, side)) {
            if (!IsOfSameKind(pipe, inset, *next) || Gap(inset.rect, side, next->rect) >= pipe.inch / 8) break;
            if (!WithinColumns(next->rect, own, pipe.inch / 6 - 1)) break;
            inset.rect = Union(inset.rect, next->rect);
            next->Drop();
        }
    }
    inset.state = RegionState::Spanning;
}

void MarkSpannerColumns(Pipeline& pipe, const RECT& inset, const SpannedColumns& columns) {
    const int slack = pipe.inch / 6;
    for (Region& text : pipe.AliveText()) {
        if (!IsPiece(text) || !ShareRows(text.rect, inset)) continue;
        if (FlowsLeftOf(text.rect, inset, columns.left.left, columns.Middle(), slack) ||
            FlowsRightOf(text.rect, inset, columns.right.right, columns.Middle(), slack)) {
            text.type = RegionType::ColumnText;
        }
    }
}

/// Whether a flat region runs through a tall column block and on across the whole of the next column.
bool CrossesColumn(const RECT& flat, const RECT& block, int inch) {
    if (!Overlaps(flat, block) || Width(flat) < Width(block) || Height(block) < 4 * Height(flat)) return false;
    const int overhang = flat.left >= block.left ? flat.right - block.right : block.left - flat.left;
    return overhang >= Width(block) - inch / 6;
}

bool LiesAcross(const Region& r) { return r.state == RegionState::Spanning || r.state == RegionState::AcrossColumns; }

}  // namespace

void SpanningRegions(Pipeline& pipe) {
    if (!pipe.HasColumns()) return;
    for (Region& inset : pipe.Present()) {
        if (!HasOverlaps(inset) || !MayBeInset(inset, pipe.inch)) continue;
        const std::optional<SpannedColumns> columns = ColumnsAround(pipe, inset.rect);
        if (!columns || !SpanCheck(pipe, inset, *columns)) continue;
        AbsorbBelowSpanner(pipe, inset);
        GrowSpanner(pipe, inset);
        MarkSpannerColumns(pipe, inset.rect, *columns);
    }
}

void MarkFlatSpanners(Pipeline& pipe) {
    if (!pipe.HasColumns()) return;
    for (Region& flat : pipe.Text(HasOverlaps)) {
        if (Width(flat.rect) <= 3 * pipe.inch / 2 || Height(flat.rect) >= pipe.inch) continue;
        const auto isCrossed = [&](const Region& r) {
            return IsColumnText(r) && CrossesColumn(flat.rect, r.rect, pipe.inch);
        };
        if (!pipe.Text(HasOverlaps).First(isCrossed)) continue;
        flat.state = RegionState::AcrossColumns;
        flat.orderKey = 0;
    }
}

void ResolveSpanStates(Pipeline& pipe) {
    for (Region& region : pipe.decomp.BaseRegions()) {
        if (region.IsGraphics()) region.subkind = 0;
        if (!LiesAcross(region)) continue;
        region.state = RegionState::Alive;
        region.subkind = kInsetGraphics;
        region.boxed = 1;
    }
    for (Region& text : pipe.Text(LiesAcross)) {
        if (text.state == RegionState::Spanning) text.state = RegionState::Alive;
        text.type = RegionType::SpanningText;
        text.boxed = 1;
    }
    for (Region& region : pipe.Alive()) {
        if (region.type == RegionType::Caption) region.boxed = 1;
    }
}

// In the upper half of the page, text across columns is a headline and stays in the flow.
void ReleaseUpperSpanners(Pipeline& pipe) {
    for (Region& text : pipe.PresentText()) {
        if (text.type != RegionType::SpanningText) continue;
        if (text.state > RegionState::Spanning || text.rect.top < pipe.pageHeight / 2)
            text.type = RegionType::TextPiece;
    }
}

}  // namespace tav::pipeline
