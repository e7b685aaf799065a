/*
 * Works in place on the region array of a CDecomp, where regions are dropped by a mark, new pieces
 * are appended at the end, and DropDeadRegions clears up before and after. Boxed regions are first
 * cut out of the text around them. The rest is then sorted and numbered in runs, and neighbours
 * with the same number are merged. Text is cut out of pictures last, because the pieces of one
 * picture are recognised by the number it got in that step.
 */
#include "layout/blocks/finishing.h"

#include <algorithm>
#include <utility>

#include "layout/blocks/region_editing.h"
#include "layout/blocks/stacked_neighbour.h"

namespace tav {
namespace {

/// A block that barely overlaps the one before it continues that only when it is this short.
constexpr int kMostLinesOfSideStep = 4;
constexpr int kMostPiecesOfPicture = 4;

/// Gives the index of the copy, or kNoRegion when the array is full.
int AppendCopy(CDecomp& decomp, int index, const RECT& rect) {
    if (decomp.IsFull()) return kNoRegion;
    DECOMPREGION& copy = decomp.regions[decomp.regionCount];
    copy = decomp.regions[index];
    copy.rect = rect;
    copy.lineCount = 0;  // the lines stay with the first record
    return decomp.regionCount++;
}

// ---- Boxed regions ----

/// Makes a hole taller where its top or bottom would run through a line that stands beside it.
RECT AlignedWithLines(const CDecomp& decomp, const DECOMPREGION& region, RECT hole) {
    const auto lines = decomp.LinesOf(region);
    const int count = std::ssize(lines);
    // An index past either end counts as no line, so the hole then grows to the nearest line
    // outside it or to the edge of the region.
    const auto runsIntoHole = [&](int i) { return i >= 0 && i < count && OverlapX(lines[i].rect, hole) > 0; };
    if (region.rect.top < hole.top) {
        int first = 0;
        while (first < count && lines[first].rect.bottom <= hole.top) ++first;
        // With the hole's top at 100 and lines at 60 to 85 and 90 to 115, the second one beside
        // the hole, the top moves up to 86. The second line then falls wholly into the rows beside
        // the hole, not into the strip above.
        if (!runsIntoHole(first)) hole.top = first == 0 ? region.rect.top : lines[first - 1].rect.bottom + 1;
    }
    if (region.rect.bottom > hole.bottom) {
        int last = count - 1;
        while (last >= 0 && lines[last].rect.top >= hole.bottom) --last;
        if (!runsIntoHole(last)) hole.bottom = last == count - 1 ? region.rect.bottom : lines[last + 1].rect.top - 1;
    }
    return hole;
}

/// Replaces a region by its strips above, beside and below a hole, each with the lines of its rows.
void CarveRegion(CDecomp& decomp, int index, const RECT& hole) {
    const RECT whole = decomp.regions[index].rect;
    const RectParts pieces = SubtractRect(whole, AlignedWithLines(decomp, decomp.regions[index], hole));
    // The first piece reuses `index`, so the pieces alone need one place less than this asks for.
    // The spare one is for a remainder that is split off below the last piece and dropped at the
    // end.
    if (pieces.empty() || decomp.regionCount + pieces.size() > kMaxRegions) return;

    int rest = index;  // holds the lines that no piece has taken yet
    int previous = kNoRegion;
    for (const RECT& piece : pieces) {
        // A piece with the same top as the one before stands on the other side of the hole. The
        // lines of these rows have gone to the first of the two, so this one is a copy without
        // lines.
        if (previous != kNoRegion && decomp.regions[previous].rect.top == piece.top) {
            AppendCopy(decomp, previous, piece);
            continue;
        }
        previous = std::exchange(rest, kNoRegion);
        // Only a piece that ends above the bottom of the region leaves lines over. The split puts
        // them into a new last region, from which the next lower piece is made.
        if (piece.bottom < whole.bottom && SplitRegionLinesAt(decomp, previous, piece.bottom)) {
            rest = decomp.regionCount - 1;
        }
        decomp.regions[previous].rect = piece;
    }
    if (rest != kNoRegion) decomp.regions[rest].Drop();  // the hole has taken all of the lower end
}

void ResolveBoxedOverlaps(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        DECOMPREGION& boxed = decomp.regions[i];
        if (boxed.boxed != 1) continue;
        // CarveRegion appends regions, so the count is read anew each time, and the test for life
        // ends the loop once the boxed region itself has been dropped.
        for (int k = 0; k < decomp.regionCount && boxed.IsAlive(); ++k) {
            const DECOMPREGION& other = decomp.regions[k];
            if (k == i || !other.IsPresent() || other.IsGraphics() || !Overlaps(other.rect, boxed.rect)) continue;
            // A box wholly inside another region gives way to it, table and all. With a partial
            // overlap the other region is carved instead, unless it has a table of its own.
            if (Contains(other.rect, boxed.rect)) {
                boxed.table.reset();
                boxed.Drop();
            } else if (!other.table) {
                CarveRegion(decomp, k, Intersection(other.rect, boxed.rect));
            }
        }
    }
}

// ---- Runs in the reading order ----

RegionType ReadingClass(RegionType type) {
    // The three kinds of running text count as one, so that a run may pass from one kind to
    // another.
    return type == RegionType::TextPiece || type == RegionType::Text ? RegionType::ColumnText : type;
}

bool Continues(const DECOMPREGION& previous, const DECOMPREGION& next, int dpiX) {
    if (next.IsGraphics() || next.type == RegionType::Caption) return false;
    const RECT& a = previous.rect;
    const RECT& b = next.rect;
    const bool touches = b.top <= a.bottom && a.bottom <= b.bottom && ColumnsMeet(a, b);
    if (!touches || ReadingClass(previous.type) != ReadingClass(next.type)) return false;
    // At 300 dpi, with a right edge at 1000, a block that starts at 971 steps aside and one that
    // starts at 970 does not.
    const bool stepsAside = b.left > a.right - dpiX / 10;
    return !stepsAside || next.lineCount <= kMostLinesOfSideStep;
}

// The merge expects exactly 2 here, the two regions themselves. A third one under the union would
// be swallowed by it.
int CountLiveOverlaps(const CDecomp& decomp, const RECT& rect) {
    const auto overlaps = [&](const DECOMPREGION& r) { return r.IsPresent() && Overlaps(r.rect, rect); };
    return std::ranges::count_if(decomp.Regions(), overlaps);
}

// One pass joins a region with its next present neighbour at most once. Of three pieces A, B and C
// with one number, the first pass makes AB and the second ABC, so the caller repeats until a pass
// merges nothing. Each merge drops a region, so this ends.
bool MergeSuccessors(CDecomp& decomp) {
    const auto regions = decomp.Regions();
    bool merged = false;
    for (auto region = regions.begin(); region != regions.end(); ++region) {
        if (!region->IsPresent() || region->table) continue;
        const auto next = std::ranges::find_if(region + 1, regions.end(), &DECOMPREGION::IsPresent);
        if (next == regions.end() || next->table || next->order != region->order) continue;
        const RECT both = DecompUnionRects(region->rect, next->rect);
        if (CountLiveOverlaps(decomp, both) != 2) continue;
        region->rect = both;
        region->lineCount += next->lineCount;  // their lines are adjacent since the sort
        next->Drop();
        merged = true;
    }
    return merged;
}

void MergeOrderRuns(CDecomp& decomp) {
    // NumberRuns compares each region with the one before it in the array, so the sort has to come
    // first.
    SortRegionsByOrder(decomp);
    NumberRuns(decomp.Regions(), decomp.dpi.cx);
    while (MergeSuccessors(decomp)) {
    }
}

// ---- Text on pictures ----

bool IsSmallPicture(const DECOMPREGION& region) { return region.IsPresent() && region.type == RegionType::Graphics; }

void CutOutOfPicture(CDecomp& decomp, int index, const RECT& text) {
    const int sliver = decomp.dpi.cy / 10;
    const auto isSubstantial = [sliver](const RECT& piece) { return Width(piece) > sliver && Height(piece) > sliver; };
    DECOMPREGION& picture = decomp.regions[index];
    const RectParts pieces = SubtractRectSorted(picture.rect, text, decomp.dpi.cy / 4);
    // A copy takes over the whole record, so the copies are made before the original is changed or
    // dropped. At 300 dpi a piece must be more than 30 pixels wide and high to be kept.
    for (int i = 1; i < pieces.size(); ++i) {
        if (isSubstantial(pieces[i])) AppendCopy(decomp, index, pieces[i]);
    }
    if (!pieces.empty() && isSubstantial(pieces[0])) {
        picture.rect = pieces[0];
    } else {
        picture.Drop();
    }
}

/// What text cuts into many pieces was a background, not a picture.
void DropShatteredPictures(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        if (!IsSmallPicture(decomp.regions[i])) continue;
        const auto fromHere = decomp.Regions().subspan(i);
        const int order = fromHere.front().order;
        // A picture starts a new number in NumberRuns and its copies keep it, so equal numbers
        // mean pieces of one picture. Four pieces stay, while with five all are dropped.
        if (std::ranges::count(fromHere, order, [](const DECOMPREGION& r) { return r.order; }) <=
            kMostPiecesOfPicture) {
            continue;
        }
        for (DECOMPREGION& piece : fromHere) {
            if (piece.order == order) piece.Drop();
        }
    }
}

void TrimGraphicsOverlaps(CDecomp& decomp) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        // The picture shrinks or disappears as the texts are taken from it, so it is tested again
        // for each. Copies appended on the way are reached later by the outer loop and cut in
        // their turn.
        for (int k = 0; k < decomp.regionCount && IsSmallPicture(decomp.regions[i]); ++k) {
            const DECOMPREGION& other = decomp.regions[k];
            if (other.IsPresent() && !other.IsGraphics() && Overlaps(other.rect, decomp.regions[i].rect)) {
                CutOutOfPicture(decomp, i, other.rect);
            }
        }
    }
    DropShatteredPictures(decomp);
}

}  // namespace

void NumberRuns(std::span<DECOMPREGION> regions, int dpiX) {
    for (std::size_t i = 1; i < regions.size(); ++i) {
        const DECOMPREGION& previous = regions[i - 1];
        regions[i].order = previous.order + (Continues(previous, regions[i], dpiX) ? 0 : 1);
    }
}

void FinishRegions(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) {
        if (region.table) region.type = RegionType::Table;
        region.state = RegionState::Alive;
    }
    DropDeadRegions(decomp);
    ResolveBoxedOverlaps(decomp);
    MergeOrderRuns(decomp);
    TrimGraphicsOverlaps(decomp);
    DropDeadRegions(decomp);
}

}  // namespace tav
