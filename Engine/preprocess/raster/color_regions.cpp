// ImageSegmentColor. One pass joins the runs of each row to those above them, both into regions and into the outlines
// of those regions. A region then lies inside the one above its first pixel if it hangs from a hole's outline there,
// and otherwise beside it, with the same parent.
#include <algorithm>
#include <new>
#include <tav/color_regions.hpp>
#include <utility>
#include <vector>

#include "platform/rect.h"
#include "platform/stop.h"
#include "preprocess/raster/locked_area.h"

using namespace tav;

namespace {

// Splits an 8-bit area into connected regions of equal value and hands them to a callback as a
// tree, parents before children. RegionTree's constructor does all the analysis with two rows of
// runs at a time, while two Partitions join the numbers of regions and outlines that prove to be
// the same. Both entry points end in Segment, which builds the tree and then delivers it, so no
// callback runs before the last row has been read.
constexpr int kNone = -1;

/// Sets of numbers, each known by its lowest member.
class Partition {
public:
    int Add() {
        links_.push_back(static_cast<int>(links_.size()));
        return links_.back();
    }
    // Each step also shortens a link, which keeps later searches quick. With links 3 to 2, 2 to 1
    // and 1 to 0, Find(3) leaves 3 linked to 1 and returns 0.
    int Find(int member) {
        while (links_[member] != member) member = links_[member] = links_[links_[member]];
        return member;
    }
    int Join(int a, int b) {
        // The braces matter: minmax over a list returns values, while its form with two arguments
        // would return references to temporaries that are already gone when they are used.
        const auto [lower, higher] = std::minmax({Find(a), Find(b)});
        return links_[higher] = lower;
    }

private:
    std::vector<int> links_;
};

/// A place on the outline of a region.
struct Border {
    int region = kNone;
    int outline = kNone;
};

struct Run {
    int start;
    int end;
    BYTE value;
    // New with each run, until joined to the outlines it turns out to continue.
    int rightOutline;
    // Taken over from the row above, or equal to rightOutline if the run begins a region.
    int leftOutline = kNone;
    // May be a label that has since been merged, so it goes through Find before it serves as an
    // index.
    int region = kNone;
    bool goesOn = false;  ///< A run of the next row continues it.
    Border above = {};    ///< Over its first pixel.
};

struct Region {
    RECT box;
    // With box.top this is the first pixel in reading order. A merge keeps the record of the
    // earlier region, so the pair stays valid.
    int firstX;
    BYTE value;
    int outerOutline;
    Border above;
    int parent = kNone;
    int firstChild = kNone;
    int nextSibling = kNone;
};

class RegionTree {
public:
    RegionTree(RawBitmap bitmap, const RECT& area) {
        std::vector<Run> above, below;
        for (int y = area.top; y < area.bottom; ++y) {
            ThrowIfStopped();
            SplitRow(bitmap.Row(y), area, below);
            JoinRows(above, below);
            CloseEndedRuns(above);
            AddToRegions(below, y);
            std::swap(above, below);
        }
        // The last row has nothing below it, so all its runs end here. Nest needs these joins to
        // tell holes from outer outlines.
        CloseEndedRuns(above);
        Nest();
    }

    bool Deliver(void* root, ColorRegionCallback callback, void* context) const {
        struct Visit {
            int region;
            void* parent;
        };
        std::vector<Visit> pending = {{firstTopLevel_, root}};
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            if (visit.region == kNone) continue;
            const Region& region = regions_[visit.region];
            RECT box = region.box;
            void* const handle = callback(&box, region.firstX, box.top, region.value, visit.parent, context);
            if (!handle) return false;
            // The sibling goes on the stack first and so comes out after the child's whole
            // subtree.
            pending.push_back({region.nextSibling, visit.parent});
            pending.push_back({region.firstChild, handle});
        }
        return true;
    }

private:
    // The runs cover the area's width without gaps, which JoinRows relies on: values 5 5 7 from x
    // = 0 give [0, 2) and [2, 3).
    void SplitRow(const BYTE* row, const RECT& area, std::vector<Run>& runs) {
        runs.clear();
        for (int start = area.left, end; start < area.right; start = end) {
            for (end = start + 1; end < area.right && row[end] == row[start];) ++end;
            runs.push_back({start, end, row[start], outlines_.Add()});
        }
    }

    /// Visits the overlapping runs from left to right. Those of one value form zigzag chains between the two rows.
    void JoinRows(std::vector<Run>& above, std::vector<Run>& below) {
        const Run *lastUpper = nullptr, *lastLower = nullptr;
        const auto endChain = [&] {
            if (lastUpper) outlines_.Join(lastUpper->rightOutline, lastLower->rightOutline);
        };
        // Both rows span the same width, so `lower` runs out together with `upper` and needs no
        // test of its own.
        for (auto upper = above.begin(), lower = below.begin(); upper != above.end();) {
            // The outline along the bottom of `upper` at this place. Beyond a run already joined
            // below it, that is the outline on the right of that run.
            const int underside = upper->goesOn ? lastLower->rightOutline : upper->leftOutline;
            // True just for the upper run that covers the first pixel of `lower`.
            if (lower->start >= upper->start) lower->above = {upper->region, underside};
            if (upper->value == lower->value) {
                if (lower->region != kNone) {
                    // `lower` closes the gap between two upper runs from below, so the outlines on
                    // both sides of the gap meet.
                    outlines_.Join(lastUpper->rightOutline, upper->leftOutline);
                    lower->region = Merge(lower->region, upper->region);
                } else {
                    // This upper run starts a new chain, so the right side of the previous chain
                    // is complete.
                    if (!upper->goesOn) endChain();
                    lower->leftOutline = underside;
                    lower->region = upper->region;
                }
                upper->goesOn = true;
                lastUpper = &*upper;
                lastLower = &*lower;
            }
            const int end = std::min(upper->end, lower->end);
            upper += upper->end == end;
            lower += lower->end == end;
        }
        endChain();
    }

    // The outline down the left side of an ended run turns along its bottom and up its right side.
    void CloseEndedRuns(const std::vector<Run>& runs) {
        for (const Run& run : runs)
            if (!run.goesOn) outlines_.Join(run.leftOutline, run.rightOutline);
    }

    void AddToRegions(std::vector<Run>& runs, int y) {
        for (Run& run : runs) {
            const RECT box = {run.start, y, run.end, y + 1};
            if (run.region == kNone) {
                // Labels and records are added in step, so a label is also an index into regions_.
                run.region = labels_.Add();
                run.leftOutline = run.rightOutline;
                regions_.push_back({box, run.start, run.value, run.rightOutline, run.above});
            } else {
                Region& region = regions_[labels_.Find(run.region)];
                region.box = Union(region.box, box);
            }
        }
    }

    /// The one that began first stands for both.
    int Merge(int first, int second) {
        // Both boxes are read before the join, after which Find leads to one label for both.
        const RECT box = Union(regions_[labels_.Find(first)].box, regions_[labels_.Find(second)].box);
        const int merged = labels_.Join(first, second);
        regions_[merged].box = box;
        return merged;
    }

    void Nest() {
        // The region above has a lower number, so its own parent is already settled when it is
        // needed here.
        for (Region& region : regions_) {
            if (region.above.region == kNone) continue;
            const int neighbour = labels_.Find(region.above.region);
            // In the rows aaa, aba, aaa, the outline over b is 1 and the outer one of a is 0. They
            // are never joined, so b lies in a hole of a.
            const bool isInHole =
                outlines_.Find(region.above.outline) != outlines_.Find(regions_[neighbour].outerOutline);
            region.parent = isInHole ? neighbour : regions_[neighbour].parent;
        }
        // Backwards, because each region goes to the head of its parent's list, which then runs in
        // reading order.
        for (int i = static_cast<int>(regions_.size()) - 1; i >= 0; --i) {
            if (labels_.Find(i) != i) continue;
            const int parent = regions_[i].parent;
            regions_[i].nextSibling = std::exchange(parent == kNone ? firstTopLevel_ : regions_[parent].firstChild, i);
        }
    }

    std::vector<Region> regions_;
    Partition labels_;
    Partition outlines_;
    int firstTopLevel_ = kNone;
};

int Segment(RawBitmap bitmap, const RECT& area, void* root, ColorRegionCallback callback, void* context) try {
    return RegionTree(bitmap, area).Deliver(root, callback, context);
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

}  // namespace

int ImageSegmentColor(CImage* image, const RECT* rect, void* root, ColorRegionCallback callback, void* context) {
    return WithLockedArea(image, 8, rect, [&](RawBitmap bitmap, const RECT& area) {
        return Segment(bitmap, area, root, callback, context);
    });
}

// Works on the given bits without a lock. A null `rect` means the whole image; one that reaches
// outside is refused, not clipped.
int ImageSegmentColor(const tagIMAGE* image, const RECT* rect, void* root, ColorRegionCallback callback,
                      void* context) {
    if (image->bitsPerPixel != 8) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    if (!image->bits) return SetImgErrorCode(TAV_ERR_IMG_NO_BITMAP);
    const RECT bounds = RectOf(image->size), area = rect ? *rect : bounds;
    if (IsEmpty(area) || !Contains(bounds, area)) return SetImgErrorCode(TAV_ERR_IMG_RECT);
    return Segment({image->bits, image->lineSize}, area, root, callback, context);
}
