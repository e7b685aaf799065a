// CDecomp: all that one page decomposition knows, handed from stage to stage.
//
// It holds the page's scales, its rule lines, the region array and the word boxes and text lines of the regions, with
// the few operations that every stage needs. The stages themselves are functions over a CDecomp in the folders beside
// this one, and keep their working data to themselves. driver.h says in which order they run.
//
// The region array is one block of kMaxRegions records that never moves, in three partitions:
//   0 .. baseCount - 1              what the page scan classified: rule lines, frames, graphics, tables, captions
//   baseCount .. regionCount - 1    text
//   separatorStart .. the end       the pipeline's sections and separators
#pragma once

#include <tav/errors.h>
#include <tav/types.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "layout/regions/neighbours.h"
#include "layout/regions/rects.h"
#include "layout/regions/region.h"
#include "layout/rules/rule.h"

class CImage;

namespace tav {

class ReducedBitmap;

constexpr int kMaxRegions = 1000;

/// What the region pipeline found the page to be.
enum class LayoutMode {
    Unknown = 0,
    FlowWithSideMaterial = 1,
    SingleFlow = 2,
    Columns = 3,
};

class CDecomp {
public:
    /// `target` receives the zones. It may be gray or colour; the stages look at `page` only.
    explicit CDecomp(CImage& target);
    ~CDecomp();
    CDecomp(const CDecomp&) = delete;
    CDecomp& operator=(const CDecomp&) = delete;

    // ---- The run ----

    CImage& target;
    CImage* page = nullptr;        ///< the black-and-white image
    CImage* difference = nullptr;  ///< where two binarisations of a gray page disagree; null for other pages
    RECT area{};                   ///< the part of the page that is analysed
    bool forceSingleColumn = false;
    bool nonGriddedTables = true;  ///< whether tables without rule lines are looked for
    LayoutMode layoutMode = LayoutMode::Unknown;

    LPCALLBACKFN progressCallback = nullptr;
    int progressPercent = 0;
    /// Reports the percentage reached and moves it on by one step. Unwinds when the work has been told to stop.
    void Progress();
    void Progress(int percent);

    // ---- Scales ----

    SIZE dpi{};
    int unit = 0;      ///< about an inch in pixels: the x resolution, kept within 200 to 600
    SIZE reduction{};  ///< the page pixels that one pixel of the reduced bitmaps stands for
    SIZE grid{};       ///< the size of the reduced bitmaps
    int width = 0;     ///< the page as far as the grid covers it: up to three pixels less than the image
    int height = 0;

    /// Makes `image` the page and derives the scales from it.
    void InitScales(CImage& image);

    // ---- What the page scan leaves for the region pipeline ----

    bool inkedTopEdge = false;  ///< the first line of the image is dark, as from a scanner's lid
    bool inkedBottomEdge = false;
    int leftInkLimit = 0;                  ///< the left edge of the leftmost blob
    std::unique_ptr<ReducedBitmap> marks;  ///< the reduced ink that was taken for text, undilated

    /// Whether `marks` has ink in a rectangle given in page pixels.
    bool AnyMarkInPageRect(const RECT& rect) const;

    // ---- Rule lines ----

    std::vector<DECOMPRULE> horizontalRules;  ///< from the top
    std::vector<DECOMPRULE> verticalRules;    ///< from the left
    std::vector<FrameBox> frameBoxes;

    // ---- The region array ----

    std::vector<DECOMPREGION> regions;  ///< always kMaxRegions records; see Regions() for those in use
    int regionCount = 0;
    int baseCount = 0;
    int separatorStart = kMaxRegions;

    std::span<DECOMPREGION> Regions() { return Slice(0, regionCount); }
    std::span<const DECOMPREGION> Regions() const { return Slice(0, regionCount); }
    std::span<DECOMPREGION> BaseRegions() { return Slice(0, baseCount); }
    std::span<const DECOMPREGION> BaseRegions() const { return Slice(0, baseCount); }
    std::span<DECOMPREGION> TextPartition() { return Slice(baseCount, regionCount); }
    std::span<const DECOMPREGION> TextPartition() const { return Slice(baseCount, regionCount); }
    std::span<DECOMPREGION> Separators() { return Slice(separatorStart, kMaxRegions); }
    std::span<const DECOMPREGION> Separators() const { return Slice(separatorStart, kMaxRegions); }
    bool IsFull() const { return regionCount >= kMaxRegions; }

    // The next three write only what they name: the rest of the record stays as the array held it.

    /// Adds an alive text piece without a table at the end. Gives its index, or kNoRegion when the array is full.
    int AppendRectRegion(const RECT& rect);
    /// Adds an alive region without a table to the base regions; the text region in its way goes to the end. Gives its
    /// index, or kNoRegion when the array is full.
    int InsertRectRegion(const RECT& rect);
    /// Adds a base region that is a tested table. False when the array is full.
    bool AddTableCandidate(const RECT& rect, RuleEvidence evidence);

    /// Region `i` takes the union of both and `j` is dropped, without any test. False when a rectangle was empty.
    bool MergeInto(int i, int j);
    /// Closes up both partitions over the regions that are dropped or set aside, and over empty text regions.
    void PackRegions();

    // ---- Neighbours (see neighbours.h): an index, or kNoRegion ----

    int RegionLeftOf(int i) const { return DecompNearestLeft(Regions(), regions[i].rect); }
    int RegionRightOf(int i) const { return DecompNearestRight(Regions(), regions[i].rect); }
    int RegionAbove(int i) const { return RegionAboveRect(regions[i].rect); }
    int RegionBelow(int i) const { return RegionBelowRect(regions[i].rect); }
    int RegionAboveRect(const RECT& rect) const { return DecompNearestAbove(Regions(), rect); }
    int RegionBelowRect(const RECT& rect) const { return DecompNearestBelow(Regions(), rect); }

    // The same among the separators. The index counts from the start of the whole array.
    int AuxLeftOf(int i) const { return AuxIndex(DecompNearestLeft(Separators(), regions[i].rect)); }
    int AuxRightOf(int i) const { return AuxIndex(DecompNearestRight(Separators(), regions[i].rect)); }
    int AuxAbove(int i) const { return AuxAboveRect(regions[i].rect); }
    int AuxBelow(int i) const { return AuxIndex(DecompNearestBelow(Separators(), regions[i].rect)); }
    int AuxAboveRect(const RECT& rect) const { return AuxIndex(DecompNearestAbove(Separators(), rect)); }

    /// Whether a present region in use shares a pixel with `rect`.
    bool OverlapsAnyRegion(const RECT& rect) const { return OverlapsPresentRegion(Regions(), rect); }
    /// By its type, not by its partition.
    bool IsTextRegion(int i) const { return regions[i].IsTextRegion(); }

    // ---- Word boxes and text lines: blocks/segmentation.h makes them, blocks/region_editing.h keeps them in step ----

    std::vector<DECOMPBOX> boxes;   ///< by region, then by line, then from the left
    std::vector<DECOMPLINE> lines;  ///< by region, then from the top

    std::span<DECOMPLINE> LinesOf(const DECOMPREGION& region);
    std::span<const DECOMPLINE> LinesOf(const DECOMPREGION& region) const;
    std::span<DECOMPBOX> BoxesOf(const DECOMPLINE& line);
    std::span<const DECOMPBOX> BoxesOf(const DECOMPLINE& line) const;
    /// From the first box of its first line to the last box of its last one.
    std::span<DECOMPBOX> BoxesOf(const DECOMPREGION& region);
    std::span<const DECOMPBOX> BoxesOf(const DECOMPREGION& region) const;

    /// Set while the ruled-table stage runs: prepares its work area anew when a region has brought more boxes.
    std::function<void()> rebuildGridWork;

private:
    std::span<DECOMPREGION> Slice(int first, int end) { return {regions.data() + first, regions.data() + end}; }
    std::span<const DECOMPREGION> Slice(int first, int end) const {
        return {regions.data() + first, regions.data() + end};
    }
    int AuxIndex(int separator) const { return separator == kNoRegion ? kNoRegion : separatorStart + separator; }
};

}  // namespace tav
