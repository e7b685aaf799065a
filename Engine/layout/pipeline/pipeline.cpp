/*
 * Carries out the shared operations on the region array: adding records, finding neighbours,
 * merging and judging ink. The array is filled from both ends, with non-text and then text regions
 * growing upwards and separators growing downwards, and `overflow` is raised when the two meet.
 * The merges that test for obstacles all end in MergeIfFree(), which compares the united rectangle
 * with the partitions that the caller names and changes rectangles only after every test has
 * passed. Dropped records keep their place until Pack(), so indices and pointers stay usable
 * between steps.
 */
#include "layout/pipeline/pipeline.h"

#include <algorithm>
#include <tav/components.hpp>
#include <tav/image.hpp>

namespace tav::pipeline {
namespace {

/// A component this many times longer than thick is a stroke, not a character.
constexpr int kStrokeAspect = 5;

// The searches answer with an index into the span they were given, so the pointer must be formed
// from that same span.
Region* NearestIn(std::span<Region> regions, const RECT& probe, Side side) {
    const auto search = side == Side::Left    ? DecompNearestLeft
                        : side == Side::Above ? DecompNearestAbove
                        : side == Side::Right ? DecompNearestRight
                                              : DecompNearestBelow;
    const int index = search(regions, probe);
    return index == kNoRegion ? nullptr : &regions[index];
}

}  // namespace

RECT BoundsOf(const Chain& chain) {
    RECT bounds = chain.front()->rect;
    for (const Region* member : chain) bounds = Union(bounds, member->rect);
    return bounds;
}

void DropAll(const Chain& chain) {
    for (Region* member : chain) member->Drop();
}

void UnionChain(Region& head, const Chain& followers) {
    for (const Region* member : followers) DecompUnionRect(head.rect, member->rect);
    DropAll(followers);
}

// The margin is counted in reduced pixels and the padding in page pixels: a margin of 2 at a
// reduction of 4 gives 8. The unit and page size are copied once and do not follow later changes
// to the decomposition.
Pipeline::Pipeline(CDecomp& decomp, int margin)
    : decomp(decomp),
      inch(decomp.unit),
      pageWidth(decomp.width),
      pageHeight(decomp.height),
      padding{margin * decomp.reduction.cx, margin * decomp.reduction.cy} {}

// The new record goes at the end of the text partition, so a walk over the text that is under way
// will still reach it.
Region* Pipeline::AppendRegion(const Region& model, const RECT& rect) {
    if (decomp.regionCount >= decomp.separatorStart) {
        overflow = true;
        return nullptr;
    }
    Region& added = At(decomp.regionCount++) = model;
    added.rect = rect;
    // The copy must not pass for a tested table or inherit marks, so it starts without the model's
    // table and flags.
    added.table.reset();
    added.flags = 0;
    if (decomp.IsFull()) overflow = true;
    return &added;
}

Region* Pipeline::AddSeparator(const Region& model) {
    if (decomp.separatorStart <= decomp.regionCount) {
        overflow = true;
        return nullptr;
    }
    return &(At(--decomp.separatorStart) = model);
}

// The region must be in the text partition. With a baseCount of 3 and the region at index 5,
// records 3 and 4 move to 4 and 5, the region lands at 3 and baseCount becomes 4. Pointers into
// that range then refer to other regions.
void Pipeline::MoveToNonText(Region& region) {
    std::rotate(&At(decomp.baseCount), &region, &region + 1);
    ++decomp.baseCount;
}

Region* Pipeline::Neighbour(const RECT& probe, Side side) const { return NearestIn(decomp.Regions(), probe, side); }

Region* Pipeline::TextNeighbour(const RECT& probe, Side side) const {
    // The search covers all regions, so a picture or rule that is nearer hides the text behind it
    // and the answer is null.
    Region* neighbour = Neighbour(probe, side);
    return InText(neighbour) ? neighbour : nullptr;
}

Region* Pipeline::SeparatorNeighbour(const Region& separator, Side side) const {
    return NearestIn(decomp.Separators(), separator.rect, side);
}

Region* Pipeline::NearestToBand(const RECT& band, Side side) const {
    Region* nearest = nullptr;
    for (Region& region : Present()) {
        const int gap = Gap(band, side, region.rect);
        // A negative gap means that the region overlaps the band or lies on its other side. Among
        // equal gaps the first region in the array is kept.
        if (gap < 0 || !ShareColumns(band, region.rect)) continue;
        if (!nearest || gap < Gap(band, side, nearest->rect)) nearest = &region;
    }
    return nearest;
}

bool Pipeline::FreeToPageEdge(const Region& region, Side side) const {
    const RECT& r = region.rect;
    const RECT strip = side == Side::Left    ? RECT{0, r.top, r.left, r.bottom}
                       : side == Side::Above ? RECT{r.left, 0, r.right, r.top}
                       : side == Side::Right ? RECT{r.right, r.top, pageWidth, r.bottom}
                                             : RECT{r.left, r.bottom, r.right, pageHeight};
    return !decomp.OverlapsAnyRegion(strip);
}

int Pipeline::LeftNeighbourRight(const Region& region) const {
    const Region* neighbour = Neighbour(region, Side::Left);
    return neighbour ? neighbour->rect.right : 0;
}

int Pipeline::RightNeighbourLeft(const Region& region) const {
    const Region* neighbour = Neighbour(region, Side::Right);
    return neighbour ? neighbour->rect.left : pageWidth;
}

// Obstacles::All looks at text and non-text regions, Text at text alone, and NonText at non-text
// regions and sections but not at text.
bool Pipeline::MergeIfFree(Region& head, std::span<Region* const> followers, Obstacles obstacles) {
    RECT united = head.rect;
    for (const Region* member : followers) DecompUnionRect(united, member->rect);

    const auto isInTheWay = [&](const Region& r) {
        // The members lie inside the union by construction, so they must not count as obstacles to
        // it.
        return Overlaps(r.rect, united) && &r != &head && std::ranges::find(followers, &r) == followers.end();
    };
    if (obstacles != Obstacles::Text && PresentNonText().First(isInTheWay)) return false;
    if (obstacles != Obstacles::NonText && PresentText().First(isInTheWay)) return false;
    if (obstacles == Obstacles::NonText && PresentSections().First(isInTheWay)) return false;

    head.rect = united;
    for (Region* member : followers) member->Drop();
    return true;
}

bool Pipeline::TryMergeUntested(Region& target, Region& other, Obstacles obstacles) {
    if (target.IsTestedTable() || other.IsTestedTable()) return false;
    return MergeIfFree(target, std::array{&other}, obstacles);
}

bool Pipeline::TryMergeNonText(Region& target, Region& other) {
    target.state = other.state = RegionState::Alive;
    return MergeIfFree(target, std::array{&other}, Obstacles::NonText);
}

bool Pipeline::TryMergeChain(Region& head, const Chain& followers) {
    if (!head.IsAlive() || !std::ranges::all_of(followers, &Region::IsAlive)) return false;
    return MergeIfFree(head, followers, Obstacles::All);
}

bool Pipeline::TryMergeChainText(Region& head, const Chain& followers) {
    if (!MergeIfFree(head, followers, Obstacles::Text)) return false;
    // The head may come in any state and is revived only once the merge has gone through.
    head.state = RegionState::Alive;
    return true;
}

// The start must be in the region array below regionCount, as `taken` is indexed by position. It
// is marked as taken at once, so its own type is not tested.
std::optional<Gathering> Pipeline::GatherOverlapping(const Region& start, const RECT& rect, GatherRules rules) const {
    const auto mayBeGathered = [&](const Region& r) {
        if (!InText(&r) && (rules == GatherRules::No || r.type != RegionType::Rule)) return false;
        return r.type != RegionType::SpanningText && !IsColumnText(r) && !r.IsTestedTable();
    };
    Gathering gathering{rect, {}};
    std::vector<bool> taken(decomp.regionCount);
    taken[IndexOf(start)] = true;
    // One sweep is not enough, because the rectangle may grow onto a region already passed. From 0
    // to 100, with records at 140 to 200 and then 90 to 150, the first sweep takes only the second
    // record and the next sweep takes the first. Each further sweep needs a newly taken region, so
    // the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (Region& region : Present()) {
            if (taken[IndexOf(region)] || !Overlaps(region.rect, gathering.rect)) continue;
            if (!mayBeGathered(region)) return std::nullopt;
            taken[IndexOf(region)] = grew = true;
            gathering.others.push_back(&region);
            gathering.rect = Union(gathering.rect, region.rect);
        }
    }
    return gathering;
}

void Pipeline::CheckRegionInk(Region& region) const {
    CImage& page = *decomp.page;
    const RECT area = Intersection(region.rect, {0, 0, page.Width(), page.Height()});
    int characters = 0;
    int noise = 0;
    if (!IsEmpty(area)) {
        ForEachComponent(page, &area, [&](const RECT& box, POINT, int) {
            // With an inch of 300, a component 40 by 7 is a stroke, as 40 exceeds 35, and one
            // under 6 both ways is a speck. Both count as noise.
            const bool isStroke = Width(box) > kStrokeAspect * Height(box) || Height(box) > kStrokeAspect * Width(box);
            ++(isStroke || UnderBothWays(box, inch / 50) ? noise : characters);
            return 1;
        });
    }
    // A tie keeps the region: three characters and three specks stay, two characters and three
    // specks go. A region without ink or wholly off the page has no characters and is dropped.
    if (characters == 0 || characters < noise) region.Drop();
}

}  // namespace tav::pipeline
