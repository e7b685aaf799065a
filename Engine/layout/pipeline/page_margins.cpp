// The steps that deal with edges: the noise along those of the page, and the padding along those of the regions.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// Bits of a text region's `subkind`: the sides at which a separator left no room for padding.
enum UnpaddedSide : uint8_t { kUnpaddedBottom = 1, kUnpaddedTop = 2, kUnpaddedRight = 4, kUnpaddedLeft = 8 };

/// How near to a separator, in reduced pixels, the padding counts as cut off.
constexpr int kSeparatorReach = 4;

/// With so many large blocks near an edge, the page simply has a narrow margin there.
constexpr int kBlocksOfNarrowMargin = 3;

// A region without a text neighbour on that side gets kFarAway, so a caller that asks for a wide
// gap treats missing text like distant text unless it excludes that value.
int GapToText(const Pipeline& pipe, const Region& region, Side side) {
    const Region* neighbour = pipe.TextNeighbour(region, side);
    return neighbour ? Gap(region.rect, side, neighbour->rect) : kFarAway;
}

// A region wholly in the outer fifth of an inch at the left or right is noise whatever is near it.
// At the top and bottom the page must also have ink at that edge, and the region must stand apart
// from the text. With an inch of 300 the strip is 60 wide.
bool IsMarginNoise(const Pipeline& pipe, const Region& region) {
    const RECT& box = region.rect;
    const int margin = pipe.inch / 5;
    const auto standsApart = [&](Side side) {
        // The upper bound rules out kFarAway itself: a region with no text neighbour on the inner
        // side is not taken for noise.
        return StrictlyBetween(GapToText(pipe, region, side), pipe.inch / 20, kFarAway);
    };
    return box.right < margin || box.left > pipe.pageWidth - margin ||
           (pipe.decomp.inkedTopEdge && box.bottom < margin && standsApart(Side::Below)) ||
           (pipe.decomp.inkedBottomEdge && box.top > pipe.pageHeight - margin && standsApart(Side::Above));
}

/// A narrow fragment either belongs to the line beside it or is noise.
void AbsorbNarrowFragments(Pipeline& pipe) {
    for (Region& fragment : pipe.AliveText()) {
        if (Width(fragment.rect) >= pipe.inch / 8 || Height(fragment.rect) >= pipe.inch || IsTable(fragment)) continue;
        Region* target = nullptr;
        int distance = kFarAway;
        // The nearer side wins. At equal gaps the right neighbour stays, because the left one must
        // be strictly nearer to replace it.
        for (const Side side : {Side::Right, Side::Left}) {
            Region* neighbour = pipe.TextNeighbour(fragment, side);
            if (!neighbour || IsTable(*neighbour) || Gap(fragment.rect, side, neighbour->rect) >= distance) continue;
            target = neighbour;
            distance = Gap(fragment.rect, side, neighbour->rect);
        }
        // The distance leaves kFarAway only when a target is set, so testing it first keeps a null
        // target from being read.
        if (distance < pipe.inch / 6 && Height(target->rect) < pipe.inch) pipe.TryMerge(*target, fragment);
        // Reached after a refused merge as well, and when no neighbour was near enough: a narrow
        // fragment does not survive as a region of its own.
        fragment.Drop();
    }
}

// The aspect asked for rises with the width. With an inch of 300 the step is 37: a box 30 wide
// needs a height of 300, ten times its width, and one 80 wide needs 1600, twenty times. The inch
// must be at least 8, as an eighth of it is a divisor.
bool IsSliver(const RECT& box, int inch) {
    const int leastAspect = 10 * std::max(1, Width(box) / (inch / 8));
    return Width(box) < inch / 2 && Height(box) >= leastAspect * Width(box);
}

void DropEdgeSlivers(Pipeline& pipe) {
    const int margin = pipe.inch / 2;
    for (Region& region : pipe.AliveText()) {
        const bool atLeft = region.rect.left <= margin;
        const bool atRight = region.rect.right >= pipe.pageWidth - margin;
        if (!IsSliver(region.rect, pipe.inch) || (!atLeft && !atRight)) continue;
        // Only text towards the middle of the page can save a sliver, and only within a sixth of
        // an inch. One that touches both margins is judged by its right side.
        if (GapToText(pipe, region, atLeft ? Side::Right : Side::Left) >= pipe.inch / 6) region.Drop();
    }
}

// Leaves the bits that TrimPadding() reads. A tested table closes off all four directions, a rule
// or frame piece only the two sides that it runs along. Bits are or-ed in, so the marks of several
// separators add up on one region.
void MarkUnpaddedSides(Pipeline& pipe, const Region& separator) {
    const bool isTable = separator.IsTestedTable();
    const bool lies =
        separator.subkind == kHorizontalRule || separator.subkind == kFrameTop || separator.subkind == kFrameBottom;
    const bool stands =
        separator.subkind == kVerticalRule || separator.subkind == kFrameLeft || separator.subkind == kFrameRight;
    const int slack = isTable ? pipe.inch / 50 : 0;
    const RECT& line = separator.rect;

    if (isTable || lies) {
        // Reduced pixels become page pixels here: with a reduction of 4 the reach is 16. Text that
        // straddles the line is in the band too but meets neither test below, so it gets no mark.
        const RECT band = Inflated(line, slack, slack + kSeparatorReach * pipe.decomp.reduction.cy);
        for (Region* text : pipe.PresentText().Overlapping(band)) {
            if (text->rect.top >= line.bottom) text->subkind |= kUnpaddedTop;
            if (text->rect.bottom <= line.top) text->subkind |= kUnpaddedBottom;
        }
    }
    if (isTable || stands) {
        const RECT band = Inflated(line, slack + kSeparatorReach * pipe.decomp.reduction.cx, slack);
        for (Region* text : pipe.PresentText().Overlapping(band)) {
            if (text->rect.left >= line.right) text->subkind |= kUnpaddedLeft;
            if (text->rect.right <= line.left) text->subkind |= kUnpaddedRight;
        }
    }
}

bool InsideFrame(const Pipeline& pipe, const RECT& box) {
    return pipe.AliveFrames().First([&](const Region& frame) { return Contains(frame.saved, box); }) != nullptr;
}

/// Near the edge of the page the padding may have been clipped, so a region there reaches out to the edge instead.
void TrimPadding(Pipeline& pipe, Region& text) {
    RECT& box = text.rect;
    const int rim = pipe.inch / 10;
    const auto trim = [&](LONG& edge, bool atPageEdge, int pageEdge, UnpaddedSide side, int inward) {
        if (atPageEdge) {
            // Inside a frame, an edge near the rim of the page is left where it is, neither pushed
            // out nor trimmed.
            if (!InsideFrame(pipe, box)) edge = pageEdge;
        } else if (!(text.subkind & side)) {
            edge += inward;
        }
    };
    // The size test leaves at least one reduced pixel after both sides are trimmed: with a
    // reduction of 4 and a padding of 8, a box 20 wide shrinks to 4, and one 19 wide keeps its
    // width.
    if (Width(box) >= pipe.decomp.reduction.cx + 2 * pipe.padding.cx) {
        trim(box.left, box.left <= rim, pipe.decomp.leftInkLimit, kUnpaddedLeft, pipe.padding.cx);
        trim(box.right, box.right >= pipe.pageWidth - rim, pipe.pageWidth, kUnpaddedRight, -pipe.padding.cx);
    }
    if (Height(box) >= pipe.decomp.reduction.cy + 2 * pipe.padding.cy) {
        trim(box.top, box.top <= rim, 0, kUnpaddedTop, pipe.padding.cy);
        trim(box.bottom, box.bottom >= pipe.pageHeight - rim, pipe.pageHeight, kUnpaddedBottom, -pipe.padding.cy);
    }
}

int DistanceFromPageEdge(const Pipeline& pipe, const RECT& box, Side edge) {
    return edge == Side::Left ? box.left : pipe.pageWidth - box.right;
}

// With an inch of 300 the zone is 100 wide, or 50 once three blocks of at least 600 by 300 start
// within 100 of the edge.
int MarginZoneWidth(const Pipeline& pipe, Side edge) {
    const Chain blocks = pipe.AliveText().Where([&](const Region& r) {
        return Width(r.rect) >= 2 * pipe.inch && Height(r.rect) >= pipe.inch &&
               DistanceFromPageEdge(pipe, r.rect, edge) < pipe.inch / 3;
    });
    return std::ssize(blocks) >= kBlocksOfNarrowMargin ? pipe.inch / 6 : pipe.inch / 3;
}

/// A bullet or a number that belongs to the text beside it.
bool LeansOnText(const Pipeline& pipe, const Region& region, Side side) {
    const Region* neighbour = pipe.TextNeighbour(region, side);
    if (!neighbour || Height(region.rect) > pipe.inch) return false;
    const int gap = Gap(region.rect, side, neighbour->rect);
    return gap < pipe.inch / 8 || (gap < pipe.inch / 4 && Height(neighbour->rect) < 2 * Height(region.rect));
}

// Neighbours of any type count here, not just text. An outermost vertical rule qualifies wherever
// it stands, while graphics must also lie within the outer inch on their free side.
bool MayBeScannerShadow(const Pipeline& pipe, const Region& region) {
    const bool outermostLeft = !pipe.Neighbour(region, Side::Left);
    const bool outermostRight = !pipe.Neighbour(region, Side::Right);
    if (IsRule(region, kVerticalRule)) return outermostLeft || outermostRight;
    return region.IsGraphics() && ((outermostLeft && region.rect.right < pipe.inch) ||
                                   (outermostRight && region.rect.left > pipe.pageWidth - pipe.inch));
}

// With an inch of 300, anything under 10 high qualifies. Otherwise a wider box must be more
// slender: 20 by 70 passes the first ratio, 40 by 200 fails the second, and 40 by 250 passes it.
bool IsShapedLikeStroke(const RECT& box, int inch) {
    const int width = Width(box);
    const int height = Height(box);
    return height < inch / 30 || (width < inch / 10 && height > 3 * width) || (width < inch / 5 && height > 6 * width);
}

}  // namespace

void DropMarginRegions(Pipeline& pipe) {
    if (pipe.pageWidth < pipe.inch || pipe.pageHeight < pipe.inch) return;
    for (Region& region : pipe.AliveText()) {
        if (IsMarginNoise(pipe, region)) region.Drop();
    }
}

void DropSlivers(Pipeline& pipe) {
    AbsorbNarrowFragments(pipe);
    DropEdgeSlivers(pipe);
}

void TrimRegionMargins(Pipeline& pipe) {
    // The bits must start from zero, as marking only adds to them. Rules and frames lie outside
    // the text partition and keep their subkind, by which MarkUnpaddedSides() tells them apart.
    for (Region& text : pipe.decomp.TextPartition()) text.subkind = 0;
    for (const Region& region : pipe.Present()) {
        if (region.IsRuleOrFrame() || region.IsTestedTable()) MarkUnpaddedSides(pipe, region);
    }
    // Waits until all separators have left their marks, because trimming moves the very edges that
    // marking compares.
    for (Region& text : pipe.AliveText()) TrimPadding(pipe, text);
    for (Region& region : pipe.Alive()) {
        region.rect = Intersection(region.rect, pipe.decomp.area);
        // A negative extent means that nothing of the region lies in the area. One of zero extent
        // stays.
        if (Width(region.rect) < 0 || Height(region.rect) < 0) region.Drop();
    }
}

void CheckEdgeRegions(Pipeline& pipe) {
    // Both zones are fixed before the loop, so blocks dropped in it cannot widen them halfway.
    const int leftZone = MarginZoneWidth(pipe, Side::Left);
    const int rightZone = MarginZoneWidth(pipe, Side::Right);
    for (Region& region : pipe.AliveText()) {
        const RECT& box = region.rect;
        // The corners of the page hold page numbers.
        if (Width(box) >= pipe.inch / 3 || box.top < pipe.inch || box.bottom > pipe.pageHeight - pipe.inch) continue;
        if ((DistanceFromPageEdge(pipe, box, Side::Left) < leftZone && !LeansOnText(pipe, region, Side::Right)) ||
            (DistanceFromPageEdge(pipe, box, Side::Right) < rightZone && !LeansOnText(pipe, region, Side::Left))) {
            pipe.CheckRegionInk(region);
        }
    }
}

void CheckNarrowRegions(Pipeline& pipe) {
    for (Region& region : pipe.PresentNonText()) {
        if (MayBeScannerShadow(pipe, region)) pipe.CheckRegionInk(region);
    }
    for (Region& region : pipe.AliveText()) {
        if (IsShapedLikeStroke(region.rect, pipe.inch)) pipe.CheckRegionInk(region);
    }
}

void CheckSmallRegions(Pipeline& pipe) {
    for (Region& region : pipe.PresentText()) {
        // The width counts only for alive regions, while the height test below applies to all
        // present ones.
        const bool isNarrow = region.IsAlive() && Width(region.rect) < pipe.inch / 25;
        if (isNarrow || Height(region.rect) < pipe.inch / 20) pipe.CheckRegionInk(region);
    }
}

}  // namespace tav::pipeline
