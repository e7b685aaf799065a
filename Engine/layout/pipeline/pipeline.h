// Pipeline: what the steps of the region pipeline share, and the operations on regions that they are written in.
//
// The records of the region array never move in memory, so steps refer to them by pointer. Only MoveToNonText() and
// Pack() shift their contents. "Text" here means the text partition, whatever the type of a region.
#pragma once

#include <optional>
#include <vector>

#include "layout/decomposition/decomp.h"
#include "layout/regions/geometry.h"
#include "platform/stop.h"

namespace tav::pipeline {

using namespace geometry;

using Region = DECOMPREGION;
/// Regions that a step has collected.
using Chain = std::vector<Region*>;

/// What a region that fills a frame keeps clear of its sides.
constexpr int kFrameThickness = 2;

inline bool IsPiece(const Region& r) { return r.type == RegionType::TextPiece; }
inline bool IsColumnText(const Region& r) { return r.type == RegionType::ColumnText; }
inline bool IsTable(const Region& r) { return r.type == RegionType::Table; }
inline bool IsRule(const Region& r, RulePiece kind) { return r.type == RegionType::Rule && r.subkind == kind; }
inline bool IsFrameSide(const Region& r, RulePiece side) { return r.type == RegionType::Frame && r.subkind == side; }
/// The record that stands for a whole frame; its `saved` rectangle is the area inside.
inline bool IsClosedFrame(const Region& r) { return IsFrameSide(r, kFrameTop); }

/// The box around the members; there must be one.
RECT BoundsOf(const Chain& chain);
void DropAll(const Chain& chain);
/// `head` takes the union with its followers, which are dropped. Nothing is tested.
void UnionChain(Region& head, const Chain& followers);

/// The records of a partition that pass a test. The test and the partition's end are looked at as the walk goes, so it
/// passes over what has been dropped meanwhile and reaches what has been appended.
template <class Test>
class RegionWalk {
public:
    RegionWalk(Region* array, int first, const int& end, Test test)
        : array_(array), index_(first), end_(&end), test_(test) {}

    RegionWalk begin() const { return RegionWalk(*this).Settle(); }
    std::nullptr_t end() const { return nullptr; }
    bool operator!=(std::nullptr_t) const { return index_ < *end_; }
    Region& operator*() const { return array_[index_]; }
    void operator++() {
        ++index_;
        Settle();
    }

    /// Those of them for which `wanted` holds.
    template <class Wanted>
    Chain Where(Wanted wanted) const {
        Chain chain;
        for (Region& region : *this) {
            if (wanted(region)) chain.push_back(&region);
        }
        return chain;
    }
    /// The first of them for which `wanted` holds, or null.
    template <class Wanted>
    Region* First(Wanted wanted) const {
        for (Region& region : *this) {
            if (wanted(region)) return &region;
        }
        return nullptr;
    }
    Chain Overlapping(const RECT& rect) const {
        return Where([&](const Region& r) { return Overlaps(r.rect, rect); });
    }
    Chain Inside(const RECT& rect) const {
        return Where([&](const Region& r) { return Contains(rect, r.rect); });
    }
    bool AnyOverlaps(const RECT& rect) const {
        return First([&](const Region& r) { return Overlaps(r.rect, rect); }) != nullptr;
    }

private:
    RegionWalk& Settle() {
        while (index_ < *end_ && !test_(array_[index_])) ++index_;
        return *this;
    }

    Region* array_;
    int index_;
    const int* end_;
    Test test_;
};

struct Column {
    RECT rect{};
    /// A hundred times the mean distance of its members' edges from its own.
    int leftScale = 0;
    int rightScale = 0;
};

/// Columns of one width that stand side by side.
struct ColumnSet {
    RECT rect{};
    int columnWidth = 0;
    int meanGap = 0;
    std::vector<Column> columns;  ///< from the left
};

/// All that a growing rectangle ran into.
struct Gathering {
    RECT rect;
    Chain others;

    /// With the region that it started from.
    int Count() const { return static_cast<int>(others.size()) + 1; }
};

enum class GatherRules { No, Yes };

class Pipeline {
    static constexpr auto kAlive = [](const Region& r) { return r.IsAlive(); };
    static constexpr auto kPresent = [](const Region& r) { return r.IsPresent(); };

    template <class Test>
    RegionWalk<Test> Walk(int first, const int& end, Test test) const {
        return {decomp.regions.data(), first, end, test};
    }

public:
    Pipeline(CDecomp& decomp, int margin);

    CDecomp& decomp;
    const int inch;  ///< the decomposition's unit, in which all distances are given
    const int pageWidth;
    const int pageHeight;
    const SIZE padding;  ///< what the page scan added around each piece of text

    bool overflow = false;  ///< the region array has filled up
    std::vector<ColumnSet> columnSets;
    RECT textArea{};

    bool HasColumns() const { return decomp.layoutMode == LayoutMode::Columns; }
    bool IsSingleFlow() const { return decomp.layoutMode == LayoutMode::SingleFlow; }
    int64_t SquareInches(int count) const { return int64_t{count} * inch * inch; }

    // ---- The partitions ----

    Region& At(int index) const { return decomp.regions[index]; }
    int IndexOf(const Region& region) const { return static_cast<int>(&region - decomp.regions.data()); }
    /// False for null.
    bool InText(const Region* region) const { return region && IndexOf(*region) >= decomp.baseCount; }

    auto Alive() const { return Walk(0, decomp.regionCount, kAlive); }
    auto Present() const { return Walk(0, decomp.regionCount, kPresent); }
    auto AliveText() const { return Text(kAlive); }
    auto PresentText() const { return Text(kPresent); }
    auto AliveTextAfter(const Region& r) const { return Walk(IndexOf(r) + 1, decomp.regionCount, kAlive); }
    auto PresentTextAfter(const Region& r) const { return Walk(IndexOf(r) + 1, decomp.regionCount, kPresent); }
    auto AliveNonText() const { return NonText(kAlive); }
    auto PresentNonText() const { return NonText(kPresent); }
    auto AliveSections() const { return Walk(decomp.separatorStart, kMaxRegions, kAlive); }
    auto PresentSections() const { return Walk(decomp.separatorStart, kMaxRegions, kPresent); }

    template <class Test>
    RegionWalk<Test> Text(Test test) const {
        return Walk(decomp.baseCount, decomp.regionCount, test);
    }
    template <class Test>
    RegionWalk<Test> NonText(Test test) const {
        return Walk(0, decomp.baseCount, test);
    }
    auto AliveGraphics() const {
        return NonText([](const Region& r) { return r.IsAlive() && r.IsGraphics(); });
    }
    auto AliveRules() const {
        return NonText([](const Region& r) { return r.IsAlive() && r.type == RegionType::Rule; });
    }
    auto AliveHorizontalRules() const {
        return NonText([](const Region& r) { return r.IsAlive() && IsRule(r, kHorizontalRule); });
    }
    auto AliveFrames() const {
        return NonText([](const Region& r) { return r.IsAlive() && IsClosedFrame(r); });
    }

    /// Adds a copy of `model` with another rectangle to the text; null when there is no room. Both that and taking the
    /// last record set `overflow`.
    Region* AppendRegion(const Region& model, const RECT& rect);
    /// Adds a copy of `model` in front of the separators; null, with `overflow`, when that would run into the text.
    Region* AddSeparator(const Region& model);
    /// Makes a text region the last of the non-text partition; the text regions before it move up by one.
    void MoveToNonText(Region& region);
    void Pack() { decomp.PackRegions(); }

    // ---- Neighbours (see regions/neighbours.h); null when there is none ----

    Region* Neighbour(const RECT& probe, Side side) const;
    Region* Neighbour(const Region& region, Side side) const { return Neighbour(region.rect, side); }
    /// The neighbour, if it is text.
    Region* TextNeighbour(const RECT& probe, Side side) const;
    Region* TextNeighbour(const Region& region, Side side) const { return TextNeighbour(region.rect, side); }
    Region* SeparatorNeighbour(const Region& separator, Side side) const;

    /// The nearest present region in the columns of `band` that lies wholly above or below it.
    Region* NearestToBand(const RECT& band, Side side) const;
    /// Whether nothing lies between a region and that edge of the page.
    bool FreeToPageEdge(const Region& region, Side side) const;
    /// How far a region could grow sideways: to its neighbour, or to the edge of the page.
    int LeftNeighbourRight(const Region& region) const;
    int RightNeighbourLeft(const Region& region) const;

    // ---- Merging. A merge that is refused changes nothing. ----

    /// `target` takes the union and `other` is dropped, unless either is a tested table or the union would overlap a
    /// third region.
    bool TryMerge(Region& target, Region& other) { return TryMergeUntested(target, other, Obstacles::All); }
    /// The same with only text in the way.
    bool TryMergeText(Region& target, Region& other) { return TryMergeUntested(target, other, Obstacles::Text); }
    /// For two sections, with only non-text regions and other sections in the way.
    bool TryMergeNonText(Region& target, Region& other);
    /// TryMerge() for many regions, all of which must be alive.
    bool TryMergeChain(Region& head, const Chain& followers);
    /// The same with only text in the way, and whatever the states.
    bool TryMergeChainText(Region& head, const Chain& followers);

    /// Grows `rect` over the regions besides `start` that it overlaps, until it meets no more. Nothing when it meets
    /// column text, spanning text, a tested table or a non-text region other than an allowed rule line.
    std::optional<Gathering> GatherOverlapping(const Region& start, const RECT& rect, GatherRules rules) const;

    /// Drops a region whose ink is specks and strokes rather than characters.
    void CheckRegionInk(Region& region) const;

private:
    enum class Obstacles { All, Text, NonText };

    bool TryMergeUntested(Region& target, Region& other, Obstacles obstacles);
    bool MergeIfFree(Region& head, std::span<Region* const> followers, Obstacles obstacles);
};

/// Runs `pass` until it answers false, and tells whether it ever answered true.
template <class Pass>
bool RepeatWhileChanging(Pass pass) {
    bool changed = false;
    for (ThrowIfStopped(); pass(); ThrowIfStopped()) changed = true;
    return changed;
}

}  // namespace tav::pipeline
