// The captions of graphics, and the search for the text that hugs an edge, which tables use too.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// The rows that a region taken with the extent of the band leaves free beside it.
constexpr int kBandClearance = 2;

bool DeservesCaption(const Pipeline& pipe, const Region& graphic) { return Area(graphic.rect) > pipe.SquareInches(2); }

bool IsWideEnoughForCaption(const Region& text, const Region& graphic) {
    return Width(text.rect) > Width(graphic.rect) / 4;
}

/// The text under a graphic, or else above it. What lies on the graphic itself is hidden from the search.
Region* TakeCaptionCandidate(Pipeline& pipe, const Region& graphic) {
    const RECT& box = graphic.rect;
    const int rim = pipe.inch / 10;
    // Text that lies within the rims alone stays visible and may become the caption. With 300
    // pixels to the inch and a graphic in rows 100 to 700, whatever overlaps rows 130 to 670 is
    // hidden.
    Chain hidden = pipe.Alive().Overlapping(Inflated(box, 0, -rim));
    std::erase(hidden, &graphic);
    DropAll(hidden);

    const RECT lowerRim{box.left, box.bottom - rim, box.right, box.bottom};
    const RECT upperRim{box.left, box.top, box.right, box.top + rim};
    Region* candidate = TakeBand(pipe, lowerRim, Side::Below, BandExtent::OfItsPieces).region;
    if (!candidate) candidate = TakeBand(pipe, upperRim, Side::Above, BandExtent::OfItsPieces).region;

    // Whichever band matched, the hidden regions must come back before the return. They were all
    // taken from Alive(), so this is their former state.
    for (Region* region : hidden) region->state = RegionState::Alive;
    return candidate;
}

/// The gap to a finished block that could be the caption, or kFarAway.
int CaptionDistance(const Pipeline& pipe, const RECT& graphic, Side side, const Region* text) {
    if (!pipe.InText(text)) return kFarAway;
    const RECT& box = text->rect;
    // At most half an inch high, and within the graphic's columns give or take an eighth of an
    // inch.
    const bool fits = WithinColumns(box, graphic, pipe.inch / 8) && Height(box) <= pipe.inch / 2;
    const bool aligned = LeftAligned(box, graphic, pipe.inch) || Centred(box, graphic, pipe.inch);
    return fits && aligned ? Gap(graphic, side, box) : kFarAway;
}

}  // namespace

TakenBand TakeBand(Pipeline& pipe, const RECT& pageBand, Side side, BandExtent extent) {
    Region* first = pipe.TextNeighbour(pageBand, side);
    if (!first || IsColumnText(*first)) return {};

    const int slack = pipe.inch / 6;
    const int leastHeight = pipe.inch / 30;
    // From here on the rows are handled as if the search went downwards; applying FacingDown again
    // leads back to the page.
    const RECT band = FacingDown(pageBand, side);
    const auto hugsBand = [&](const RECT& r) {
        return WithinColumns(r, band, slack) && Between(r.top, band.top, band.bottom + slack) && Height(r) <= pipe.inch;
    };
    const RECT start = FacingDown(first->rect, side);
    // With 300 pixels to the inch and a band in rows 670 to 700, the text must start by about row
    // 750, end at row 710 or lower and be at most 300 high.
    if (!hugsBand(start) || start.bottom < band.bottom + leastHeight) return {};

    RECT gathered{std::min(band.left, start.left), band.bottom + kBandClearance, std::max(band.right, start.right),
                  start.bottom};
    Chain others;
    // A pass searches with the rectangle as it was when the pass began, so any growth calls for
    // another pass to find what the larger rectangle touches.
    for (bool grew = true; grew;) {
        grew = false;
        for (Region* region : pipe.Present().Overlapping(FacingDown(gathered, side))) {
            if (region == first || std::ranges::count(others, region)) continue;
            if (IsColumnText(*region)) return {};
            others.push_back(region);
            // Tested before the union, after which the rectangle would contain the region in any
            // case.
            grew |= !Contains(gathered, FacingDown(region->rect, side));
            gathered = Union(gathered, FacingDown(region->rect, side));
        }
        // Checked after each pass, so that text running on into a larger block is given up early.
        if (!hugsBand(gathered) || Height(gathered) < leastHeight) return {};
    }

    // The regions are first changed here, so all the returns above leave them as they were.
    UnionChain(*first, others);
    if (extent == BandExtent::OfTheBand) first->rect = FacingDown(gathered, side);
    return {first, !others.empty()};
}

void FindGraphicCaptions(Pipeline& pipe) {
    for (Region& graphic : pipe.AliveGraphics()) {
        if (!DeservesCaption(pipe, graphic)) continue;
        graphic.saved.left = graphic.saved.right = 0;
        Region* caption = TakeCaptionCandidate(pipe, graphic);
        if (!caption || !IsWideEnoughForCaption(*caption, graphic)) continue;

        RECT& box = caption->rect;
        caption->saved = box;
        // Widens the caption towards the graphic's sides, but not past its neighbours, and never
        // narrows it. If the text starts at 400, the graphic at 100 and the left neighbour ends at
        // 250, the new left edge is 250.
        box.left = std::min<int>(box.left, std::max<int>(pipe.LeftNeighbourRight(*caption), graphic.rect.left));
        box.right = std::max<int>(box.right, std::min<int>(pipe.RightNeighbourLeft(*caption), graphic.rect.right));
        caption->type = RegionType::Caption;
        pipe.MoveToNonText(*caption);
    }
}

void FindAdjacentCaptions(Pipeline& pipe) {
    const auto isCaption = [](const Region* r) { return r && r->type == RegionType::Caption; };
    for (const Region& graphic : pipe.AliveGraphics()) {
        if (!DeservesCaption(pipe, graphic)) continue;
        // Narrowed by a fifth of an inch at either side, so that text which merely reaches under a
        // corner is not looked at.
        const RECT middle = Inflated(graphic.rect, -pipe.inch / 5, 0);
        Region* below = pipe.NearestToBand(middle, Side::Below);
        Region* above = pipe.NearestToBand(middle, Side::Above);
        // A caption on either side is enough; the graphic gets no second one.
        if (isCaption(below) || isCaption(above)) continue;

        const int toBelow = CaptionDistance(pipe, graphic.rect, Side::Below, below);
        const int toAbove = CaptionDistance(pipe, graphic.rect, Side::Above, above);
        if (std::min(toBelow, toAbove) >= pipe.inch / 6) continue;
        // The nearer block wins, and the one below at a tie. Unlike in FindGraphicCaptions, its
        // box is not widened.
        Region& caption = toAbove < toBelow ? *above : *below;
        if (!IsWideEnoughForCaption(caption, graphic)) continue;
        caption.saved = caption.rect;
        caption.type = RegionType::Caption;
        pipe.MoveToNonText(caption);
    }
}

}  // namespace tav::pipeline
