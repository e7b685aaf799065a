// The steps that give small pieces of text to the frame, the line or the block that they belong to.
#include <algorithm>

#include "layout/pipeline/links.h"
#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

// Regroups small regions of a page through separate public steps that share one Pipeline and
// change the rectangles, types and states of its regions in place. Low frames and columns of marks
// are settled by position, contained blocks by absorbing or splitting, and loose pieces by
// distance or by the weight of what surrounds them. Steps that merge ask the Pipeline, which may
// refuse, so a piece can pass the tests here and still stay apart. Distances are mostly derived
// from pipe.inch by integer division and so follow the resolution.
constexpr int kFewestMarksInColumn = 4;
constexpr int kHeaviestLooseCluster = 6;

// ---- Columns of bullets or check boxes ----

bool IsMark(const Pipeline& pipe, const RECT& box) {
    return UnderBothWays(box, pipe.inch / 6) && box.left > pipe.inch / 4 && box.right < pipe.pageWidth - 2 * pipe.inch;
}

// The lower region may be twice as tall as a mark, but AttachMarkColumns starts links only from
// regions that pass IsMark, so a taller one ends its column.
bool ContinuesMarkColumn(const Pipeline& pipe, const RECT& mark, const Region& below) {
    return pipe.IndexOf(below) > pipe.decomp.baseCount && Gap(mark, Side::Below, below.rect) <= pipe.inch &&
           Height(below.rect) <= pipe.inch / 3 && SameColumns(mark, below.rect, pipe.inch / 10);
}

bool MayReachToMark(const Pipeline& pipe, const RECT& text, const RECT& mark) {
    const RECT gap{mark.left, text.top, text.left, text.bottom};
    const RECT reach = Inflated(gap, pipe.inch / 6, pipe.inch / 6);
    // Regions between mark and text block the widening unless they stay within the slightly
    // enlarged gap or already overlap the text. A tested table blocks it in either case, and an
    // empty gap passes.
    return std::ranges::all_of(pipe.PresentText().Overlapping(gap), [&](const Region* other) {
        const bool keepsToGap = other->rect.left >= reach.left && WithinRows(other->rect, reach);
        return !other->IsTestedTable() && (keepsToGap || Overlaps(other->rect, text));
    });
}

void AttachMarkColumn(Pipeline& pipe, RegionLinks& links, Region& head) {
    for (Region* mark = &head; mark && mark->IsPresent();) {
        Region* text = pipe.TextNeighbour(*mark, Side::Right);
        Region* next = links.Next(*mark);
        if (text) {
            // A neighbour that is not alive ends the whole walk, while a mark with no text
            // neighbour is merely passed over.
            if (!text->IsAlive()) return;
            Chain run;
            // Marks beside the same text become one region. If marks 1 to 3 stand beside one block
            // and 4 and 5 beside another, the run is 2 and 3, and the walk resumes at 4.
            for (; next && pipe.Neighbour(*next, Side::Right) == text; next = links.Next(*next)) run.push_back(next);
            links.SetNext(*mark, nullptr);
            UnionChain(*mark, run);
            mark->type = RegionType::Table;
            if (MayReachToMark(pipe, text->rect, mark->rect)) text->rect.left = mark->rect.left;
        }
        mark = next;
    }
}

// ---- Regions inside regions ----

/// A large block in a corner of another is text of its own: the container becomes the L around it, in two parts.
bool SplitAroundCornerRegion(Pipeline& pipe, Region& container, const Region& corner) {
    RECT& outer = container.rect;
    const RECT& inner = corner.rect;
    const int slack = pipe.inch / 20;
    const bool atLeft = Near(outer.left, inner.left, slack);
    const bool atTop = Near(outer.top, inner.top, slack);
    // Both edge tests come before the first change, so a false result leaves the container as it
    // was for the caller to absorb the inner region.
    if (!atLeft && !Near(outer.right, inner.right, slack)) return false;
    if (!atTop && !Near(outer.bottom, inner.bottom, slack)) return false;

    // With a container of 0,0 to 1000,900 and a corner region of 0,0 to 400,300, this part is
    // 400,0 to 1000,300 and the container shrinks to 0,300 to 1000,900.
    const RECT beside = atLeft ? RECT{inner.right, inner.top, outer.right, inner.bottom}
                               : RECT{outer.left, inner.top, inner.left, inner.bottom};
    if (atTop) {
        outer.top = inner.bottom;
    } else {
        outer.bottom = inner.top;
    }
    // An empty part would wipe out whatever it is united with later.
    if (IsEmpty(outer)) container.Drop();
    if (!IsEmpty(beside)) pipe.AppendRegion(corner, beside);
    return true;
}

// ---- Pieces near a block ----

struct NearestNeighbour {
    Region* region;
    Side side;
    int gap;
};

/// Ties go to a neighbour in the same rows, and to the right or the lower one.
NearestNeighbour NearestOf(const Pipeline& pipe, const Region& piece) {
    // Without any neighbour the region stays null, so callers must check it before they use it.
    NearestNeighbour nearest{nullptr, Side::Right, kFarAway};
    for (const Side side : {Side::Right, Side::Left, Side::Below, Side::Above}) {
        Region* neighbour = pipe.Neighbour(piece, side);
        if (!neighbour) continue;
        const int gap = Gap(piece.rect, side, neighbour->rect);
        if (gap < nearest.gap) nearest = {neighbour, side, gap};
    }
    return nearest;
}

/// The outermost piece at the head or foot of the page, with the text only on its inner side.
bool MayBePageNumber(const Pipeline& pipe, const Region& piece, Side towardsText) {
    if (towardsText == Side::Above) {
        return piece.rect.top > pipe.pageHeight - pipe.inch && !pipe.Neighbour(piece, Side::Below);
    }
    return towardsText == Side::Below && piece.rect.bottom < pipe.inch && !pipe.Neighbour(piece, Side::Above);
}

Chain TextAround(const Pipeline& pipe, const Region& region) {
    const RECT page{0, 0, pipe.pageWidth, pipe.pageHeight};
    Chain around = pipe.PresentText().Inside(Intersection(Inflated(region.rect, pipe.inch, pipe.inch), page));
    // The region lies within its own enlarged box and must not be merged with itself or add to the
    // weight.
    std::erase(around, &region);
    return around;
}

int ClusterWeight(const Chain& cluster, int inch) {
    int weight = 0;
    for (const Region* member : cluster) {
        // Each member counts 1 to 3, more when it is narrow or low. Two tiny pieces weigh 6 and
        // stay loose, three weigh 9 and are merged.
        weight += 1 + (Width(member->rect) < inch / 2) + (Height(member->rect) < inch / 2);
    }
    return weight;
}

}  // namespace

void FitTextToFrames(Pipeline& pipe) {
    for (const Region& frame : pipe.AliveFrames()) {
        if (Height(frame.saved) >= pipe.inch) continue;
        const Chain inside = pipe.AliveText().Inside(frame.saved);
        if (inside.empty()) continue;
        inside.front()->rect = Inflated(frame.saved, 0, -kFrameThickness);
        inside.front()->type = RegionType::TextPiece;
        DropAll({inside.begin() + 1, inside.end()});
    }
}

void AttachMarkColumns(Pipeline& pipe) {
    // Links are complete before any column is attached, because attaching unites marks and widens
    // text, which would change the neighbours still to be looked up.
    RegionLinks links(pipe);
    for (const Region& mark : pipe.PresentText()) {
        if (!IsMark(pipe, mark.rect)) continue;
        Region* below = pipe.Neighbour(mark, Side::Below);
        if (below && ContinuesMarkColumn(pipe, mark.rect, *below)) links.Link(mark, *below);
    }
    for (Region& head : pipe.PresentText()) {
        if (links.IsHead(head) && std::ssize(links.Followers(head)) + 1 >= kFewestMarksInColumn) {
            AttachMarkColumn(pipe, links, head);
        }
    }
}

void AbsorbContainedRegions(Pipeline& pipe) {
    for (Region& container : pipe.AliveText()) {
        const int slackX = std::min(Width(container.rect) / 10, pipe.inch / 10);
        const int slackY = std::min(Height(container.rect) / 10, pipe.inch / 10);
        const auto isContained = [&](const Region& r) {
            return &r != &container && Contains(Inflated(container.rect, slackX - 1, slackY - 1), r.rect);
        };
        // The container is tested anew each round, since a split may have dropped it and a union
        // may have made it reach further regions.
        while (Region* inner = container.IsAlive() ? pipe.AliveText().First(isContained) : nullptr) {
            if (!ExceedsBothWays(inner->rect, 2 * pipe.inch) || !SplitAroundCornerRegion(pipe, container, *inner)) {
                container.rect = Union(container.rect, inner->rect);
                inner->Drop();
            } else if (pipe.overflow) {
                return;
            }
        }
    }
}

void AttachSmallPieces(Pipeline& pipe) {
    for (Region& piece : pipe.AliveText()) {
        if (!IsPiece(piece) || !UnderBothWays(piece.rect, pipe.inch)) continue;
        const NearestNeighbour nearest = NearestOf(pipe, piece);
        // Only the nearest neighbour counts: if that is not text, the piece stays alone even when
        // text is close on another side.
        if (!pipe.InText(nearest.region) || MayBePageNumber(pipe, piece, nearest.side)) continue;
        const int reach = Width(piece.rect) < pipe.inch / 2 ? pipe.inch / 8 : pipe.inch / 15;
        if (nearest.gap < reach) pipe.TryMerge(*nearest.region, piece);
    }
}

void MergeFragmentClusters(Pipeline& pipe) {
    for (Region& fragment : pipe.PresentText()) {
        if (!UnderBothWays(fragment.rect, pipe.inch)) continue;
        const Chain cluster = TextAround(pipe, fragment);
        if (ClusterWeight(cluster, pipe.inch) <= kHeaviestLooseCluster) continue;
        pipe.TryMergeChainText(fragment, cluster);
        // The surroundings are collected again on each pass, because a grown fragment reaches
        // further. The weight is tested only once, before the first merge.
        RepeatWhileChanging([&] {
            bool merged = false;
            for (Region* other : TextAround(pipe, fragment)) merged |= pipe.TryMergeText(fragment, *other);
            return merged;
        });
    }
}

}  // namespace tav::pipeline
