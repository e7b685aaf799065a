// Tables without rule lines that show against a stack of blocks: loose pieces in a gap of it, or labels beside it.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// Gives a block back the flat pieces that were cut off its top or bottom.
void AbsorbPiecesAt(Pipeline& pipe, Region& block, Side side) {
    const Chain touching = pipe.AliveText().Where([&](const Region& r) {
        return &r != &block && Gap(block.rect, side, r.rect) == 0 && WithinColumns(r.rect, block.rect);
    });
    if (touching.empty()) return;
    const RECT own = FacingDown(block.rect, side);
    const RECT strip = FacingDown({own.left, own.bottom, own.right, FacingDown(BoundsOf(touching), side).bottom}, side);
    if (Height(strip) > pipe.inch / 2) return;

    const Chain pieces = pipe.AliveText().Overlapping(strip);
    if (!std::ranges::all_of(pieces, [&](const Region* r) { return Contains(strip, r->rect); })) return;
    block.rect = Union(block.rect, strip);
    DropAll(pieces);
}

void JoinSplitPieces(Pipeline& pipe) {
    for (Region& text : pipe.PresentText()) {
        if (Height(text.rect) == 0) text.Drop();
    }
    for (const Side side : {Side::Above, Side::Below}) {
        for (Region& block : pipe.AliveText()) AbsorbPiecesAt(pipe, block, side);
    }
}

/// The groups of regions with the same edges that are tall enough together to mark out a column, each from the top.
std::vector<Chain> FindStacks(const Pipeline& pipe) {
    std::vector<Chain> stacks;
    std::vector<bool> stacked(pipe.decomp.regionCount);
    for (const Region& first : pipe.Alive()) {
        if (stacked[pipe.IndexOf(first)]) continue;
        Chain stack = pipe.Alive().Where([&](const Region& r) {
            return &r >= &first && !stacked[pipe.IndexOf(r)] && ShareColumns(r.rect, first.rect) &&
                   SameColumns(r.rect, first.rect, pipe.inch / 8 + 1);
        });
        int height = 0;
        for (const Region* member : stack) height += Height(member->rect);
        if (height <= 2 * pipe.inch) continue;
        for (const Region* member : stack) stacked[pipe.IndexOf(*member)] = true;
        std::ranges::stable_sort(stack, {}, [](const Region* r) { return r->rect.top; });
        stacks.push_back(std::move(stack));
    }
    return stacks;
}

enum class Halves {
    Close,     ///< sparse pieces in the two halves of the strip
    No,        ///< something else
    FarApart,  ///< two halves that have nothing to do with each other
};

Halves HalfColumnTest(const Chain& pieces, const RECT& strip, int inch) {
    const int centre = CenterX(strip);
    int64_t area = 0;
    int narrowestGap = kFarAway;
    for (const Region* piece : pieces) {
        const RECT& box = piece->rect;
        const bool isLeftHalf = box.left < strip.left + inch / 10 && Near(box.right, centre, inch / 8);
        const bool isRightHalf = box.right > strip.right - inch / 10 && Near(box.left, centre, inch / 8);
        if ((!isLeftHalf && !isRightHalf) || Width(box) > inch) return Halves::No;
        area += Area(box);
        for (const Region* other : pieces) {
            const int gap = Gap(box, Side::Right, other->rect);
            if (gap >= 0) narrowestGap = std::min(narrowestGap, gap);
        }
    }
    if (area > Area(strip) / 2) return Halves::No;
    return narrowestGap > inch ? Halves::FarApart : Halves::Close;
}

/// Merges the pieces into rows; tall rows are tables.
void MergeStackedPieces(const Chain& pieces, int inch) {
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
        const auto receiver = std::find_if(piece + 1, pieces.end(), [&](const Region* later) {
            return OverlapY(later->rect, (*piece)->rect) > -inch / 50;
        });
        if (receiver == pieces.end()) continue;
        UnionChain(**receiver, {*piece});
        if (IsTable(**piece) || Height((*receiver)->rect) > inch) (*receiver)->type = RegionType::Table;
    }
}

/// Merges the loose pieces in a gap of a stack. Whatever else reaches into the gap cuts it short, from `cutSide` up to
/// that region. True when that happened, so that the gap's other end may be worth a look too.
bool CheckGapStrip(Pipeline& pipe, const RECT& gap, Side cutSide) {
    RECT strip = Inflated(gap, pipe.inch / 20, 0);
    bool wasCut = false;
    int looseCount = 0;
    for (const Region& region : pipe.Alive()) {
        if (!Overlaps(region.rect, strip)) continue;
        if (IsPiece(region) && Contains(strip, region.rect)) {
            ++looseCount;
            continue;
        }
        if (IsColumnText(region)) return true;
        wasCut = true;
        if (cutSide == Side::Above) {
            strip.top = region.rect.bottom;
        } else {
            strip.bottom = region.rect.top;
        }
    }
    const Chain pieces = pipe.Alive().Overlapping(strip);
    if (looseCount < 2 || pieces.empty()) return wasCut;

    const Halves halves = HalfColumnTest(pieces, strip, pipe.inch);
    const RECT bounds = BoundsOf(pieces);
    const bool mayBeColumns = Height(bounds) > pipe.inch / 2 && Width(bounds) > 4 * pipe.inch;
    if (halves == Halves::FarApart || (halves == Halves::No && mayBeColumns)) return false;
    MergeStackedPieces(pieces, pipe.inch);
    return wasCut;
}

bool IsLabelOf(const Region& label, const RECT& block, int inch) {
    const RECT& box = label.rect;
    if (IsColumnText(label) || label.IsTestedTable()) return false;
    const bool standsBeside = box.right <= block.left && box.left >= block.left - 3 * inch &&
                              StrictlyBetween(box.top, block.top - inch / 10, block.top + inch / 2);
    return standsBeside && Width(box) <= Width(block) / 2 && Height(box) <= 2 * inch;
}

/// Makes one table of a block, as many blocks under it as it takes to get well past its label, and their labels.
void JoinLabelledStack(Pipeline& pipe, Region& block, const RECT& label) {
    RECT stack = block.rect;
    Chain followers;
    while (stack.bottom + pipe.inch / 50 < label.bottom || Height(label) > 3 * Height(stack) / 4) {
        Region* next = pipe.TextNeighbour(followers.empty() ? block : *followers.back(), Side::Below);
        if (!next || IsColumnText(*next) || !Near(next->rect.left, block.rect.left, pipe.inch / 20)) return;
        if (next->rect.right >= block.saved.right) return;
        followers.push_back(next);
        stack = Union(stack, next->rect);
    }
    const RECT labels{label.left, stack.top, stack.left, stack.bottom};
    for (Region* region : pipe.Alive().Overlapping(labels)) {
        if (!pipe.InText(region) || !Contains(Inflated(labels, pipe.inch / 15, pipe.inch / 15), region->rect)) return;
        followers.push_back(region);
    }
    if (pipe.TryMergeChain(block, followers)) block.type = RegionType::Table;
}

}  // namespace

void ColumnStackTables(Pipeline& pipe) {
    JoinSplitPieces(pipe);
    for (const Chain& stack : FindStacks(pipe)) {
        const RECT& first = stack.front()->rect;
        CheckGapStrip(pipe, {first.left, 0, first.right, first.top}, Side::Above);
        for (std::size_t i = 1; i < stack.size(); ++i) {
            const RECT& upper = stack[i - 1]->rect;
            const RECT gap{upper.left, upper.bottom, upper.right, stack[i]->rect.top};
            if (CheckGapStrip(pipe, gap, Side::Above)) CheckGapStrip(pipe, gap, Side::Below);
        }
        const RECT& last = stack.back()->rect;
        CheckGapStrip(pipe, {last.left, last.bottom, last.right, pipe.pageHeight}, Side::Below);
    }
}

void LabelledStackTables(Pipeline& pipe) {
    for (Region& text : pipe.PresentText()) text.saved.right = pipe.RightNeighbourLeft(text);
    for (Region& block : pipe.AliveText()) {
        if (IsColumnText(block) || Height(block.rect) <= pipe.inch / 2 || Width(block.rect) <= pipe.inch) continue;
        const Region* label = pipe.TextNeighbour(block, Side::Left);
        if (label && IsLabelOf(*label, block.rect, pipe.inch)) JoinLabelledStack(pipe, block, label->rect);
    }
}

}  // namespace tav::pipeline
