// The steps that cut text at separators, and that merge, trim or cut text regions until none overlaps another.
#include <algorithm>
#include <numeric>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// The rows that the halves of a split region keep from the rule line between them.
constexpr int kRuleClearance = 2;
/// Joining thin bands can make new overlaps, so nothing else promises an end.
constexpr int kMostResolvingPasses = 100;

auto OverlappingText(const Pipeline& pipe) { return pipe.Text(HasOverlaps); }

/// Transposed unless `keep`, so that one rule serves for both directions. Its own inverse.
RECT TransposedUnless(bool keep, const RECT& r) { return keep ? r : Transposed(r); }

// Splits each text that the rule crosses into the parts before and after it. A vertical rule is
// handled by transposing both rectangles, so that "before" then means left.
void SplitAtRule(Pipeline& pipe, Region& rule) {
    const bool horizontal = rule.subkind == kHorizontalRule;
    const RECT line = TransposedUnless(horizontal, rule.rect);
    for (Region& text : pipe.AliveText()) {
        const RECT box = TransposedUnless(horizontal, text.rect);
        if (!Overlaps(box, line)) continue;
        // A rule no wider than a text it touches does not separate anything: it is dropped and the
        // search ends, though texts split earlier stay split.
        if (WithinColumns(line, box)) return rule.Drop();
        // The rule must keep a fifteenth of an inch from the top and bottom of the text and cover
        // three quarters of its width: at least 300 pixels of a text 400 wide.
        if (!WithinRows(line, Inflated(box, 0, -pipe.inch / 15)) || OverlapX(line, box) < 3 * Width(box) / 4) continue;

        const RECT before{box.left, box.top, box.right, line.top - kRuleClearance};
        const RECT after{box.left, line.bottom + kRuleClearance, box.right, box.bottom};
        // The second half is added before the text is shortened, so a failure leaves the text
        // whole.
        if (!pipe.AppendRegion(text, TransposedUnless(horizontal, after))) return;
        text.rect = TransposedUnless(horizontal, before);
    }
}

// With an inch of 300, a part is thin at up to 30 pixels either way, or at up to 50 high and 100
// wide. A thin part with a mark in it is kept.
bool IsThinAndBlank(const Pipeline& pipe, const RECT& part) {
    const int inch = pipe.inch;
    const bool isThin =
        Height(part) <= inch / 10 || Width(part) <= inch / 10 || (Height(part) <= inch / 6 && Width(part) <= inch / 3);
    return isThin && !pipe.decomp.AnyMarkInPageRect(part);
}

/// Replaces a region by its parts outside `hole`.
void CutRegion(Pipeline& pipe, Region& region, const RECT& hole) {
    bool keepsAPart = false;
    for (const RECT& part : SubtractRect(region.rect, hole)) {
        if (IsThinAndBlank(pipe, part)) continue;
        if (keepsAPart) {
            // The region itself holds the first part worth keeping, and later parts become new
            // regions modelled on it.
            pipe.AppendRegion(region, part);
        } else {
            region.rect = part;
            keepsAPart = true;
        }
    }
    // Nothing is left when the hole covers the region or spares only thin blank parts.
    if (!keepsAPart) region.Drop();
}

void CutAtFrame(Pipeline& pipe, const Region& frame, const RECT& inside) {
    for (Region& text : pipe.AliveText()) {
        if (&text == &frame || !Overlaps(text.rect, inside)) continue;
        const bool fillsFrame =
            SameColumns(text.rect, inside, pipe.inch / 6) && SameRows(text.rect, inside, pipe.inch / 6);
        // Text with all four edges within a sixth of an inch of the frame's is what the frame
        // surrounds, so no further text is cut at this frame.
        if (fillsFrame) return;
        // Text wholly inside stays as it is; text that crosses the edge loses its part inside.
        if (!Contains(inside, text.rect)) CutRegion(pipe, text, inside);
    }
}

/// The common part is more than half of one and more than an eighth of the other.
bool OverlapHeavily(const Pipeline& pipe, const RECT& a, const RECT& b) {
    if (!Overlaps(a, b)) return false;
    const int64_t common = Area(Intersection(a, b));
    const int64_t smaller = std::min(Area(a), Area(b));
    const int64_t larger = std::max(Area(a), Area(b));
    // A common part of more than four square inches never counts, whatever its share. For areas of
    // 1000 and 6000, a common part of 800 is enough, as it exceeds both 500 and 750.
    return common <= pipe.SquareInches(4) && smaller / 2 < common && larger / 8 < common;
}

// True when the extent of one lies within that of the other in a single direction; neither needs
// to contain the other.
bool Nested(const RECT& a, const RECT& b) {
    return WithinColumns(a, b) || WithinColumns(b, a) || WithinRows(a, b) || WithinRows(b, a);
}

/// Blank corners that barely cross do no harm.
bool OverlapMatters(const Pipeline& pipe, const RECT& a, const RECT& b) {
    const RECT common = Intersection(a, b);
    return !IsEmpty(common) &&
           (ExceedsBothWays(common, pipe.inch / 10) || Nested(a, b) || pipe.decomp.AnyMarkInPageRect(common));
}

void CountOverlap(Region& region, int partner) {
    // The count stops at its maximum instead of wrapping to 0, which would read as no overlap. The
    // mark holds only the latest partner, so it identifies the sole one just when the count is 1.
    if (region.orderKey < UINT8_MAX) ++region.orderKey;
    region.mark = partner;
}

/// Ends an overlap that is only a thin strip. False when it is more.
bool TrimThinOverlap(Pipeline& pipe, Region& a, Region& b) {
    const int inch = pipe.inch;
    const RECT overlap = Intersection(a.rect, b.rect);
    const bool isFlat = Width(overlap) >= Height(overlap);
    const RECT strip = TransposedUnless(isFlat, overlap);
    // With an inch of 300, a strip less than 10 high is always thin, one of 10 to 19 only if it is
    // less than 30 wide, and a higher one never.
    if (Height(strip) >= inch / 30 && (Height(strip) >= inch / 15 || Width(strip) >= inch / 10)) return false;

    const bool aIsUpper = TransposedUnless(isFlat, a.rect).top <= TransposedUnless(isFlat, b.rect).top;
    Region& first = aIsUpper ? a : b;
    Region& second = aIsUpper ? b : a;
    RECT upper = TransposedUnless(isFlat, first.rect);
    RECT lower = TransposedUnless(isFlat, second.rect);
    // Normally the upper one ends where the lower begins. If the lower one ends no further down,
    // it is cut at the side where it sticks out; if it sticks out on neither side, there is no
    // edge to move.
    if (upper.bottom < lower.bottom) {
        upper.bottom = lower.top;
    } else if (lower.left < upper.left) {
        lower.right = upper.left;
    } else if (upper.right < lower.right) {
        lower.left = upper.right;
    } else {
        pipe.CheckRegionInk(second);
    }
    first.rect = TransposedUnless(isFlat, upper);
    second.rect = TransposedUnless(isFlat, lower);
    return true;
}

/// Cuts the area of two overlapping rectangles into up to three bands of rows, from the top.
RectParts RowBands(const RECT& a, const RECT& b, int thinHeight) {
    const RECT& upper = a.top < b.top ? a : b;
    const RECT& lower = a.bottom > b.bottom ? a : b;
    const RECT both = Union(a, b);
    const RECT common = Intersection(a, b);

    RectParts bands;
    for (const RECT& band :
         {RECT{upper.left, both.top, upper.right, common.top}, RECT{both.left, common.top, both.right, common.bottom},
          RECT{lower.left, common.bottom, lower.right, both.bottom}}) {
        if (IsEmpty(band)) continue;
        RECT* previous = bands.empty() ? nullptr : &bands[bands.size() - 1];
        if (previous && previous->left == band.left && previous->right == band.right) {
            previous->bottom = band.bottom;
        } else {
            bands.Add(band);
        }
    }

    const auto joinIfThin = [&](int thin, int neighbour) {
        if (Height(bands[thin]) > thinHeight) return;
        // The neighbour takes over the rows but keeps its own left and right edges. It must be
        // extended before the removal, which shifts the indices.
        bands[neighbour].top = std::min(bands[neighbour].top, bands[thin].top);
        bands[neighbour].bottom = std::max(bands[neighbour].bottom, bands[thin].bottom);
        bands.Remove(thin);
    };
    if (bands.size() > 1) joinIfThin(0, 1);
    if (bands.size() > 1) joinIfThin(bands.size() - 1, bands.size() - 2);
    if (bands.size() > 2) joinIfThin(1, 2);
    return bands;
}

void ResolveOverlap(Pipeline& pipe, Region& a, Region& b) {
    // Column text keeps its rectangle, and the other region gives up the common part.
    if (IsColumnText(a) != IsColumnText(b)) {
        return IsColumnText(a) ? CutRegion(pipe, b, a.rect) : CutRegion(pipe, a, b.rect);
    }
    const RectParts bands = RowBands(a.rect, b.rect, pipe.inch / 30);
    // The bands go out from the top regardless of which region was the upper one; a third band
    // needs a new region.
    a.rect = bands[0];
    if (bands.size() == 1) return b.Drop();
    b.rect = bands[1];
    if (bands.size() == 3) pipe.AppendRegion(b, bands[2]);
}

}  // namespace

void SplitAtRules(Pipeline& pipe) {
    for (Region& rule : pipe.AliveRules()) {
        if (!pipe.overflow) SplitAtRule(pipe, rule);
    }
}

void CutAtFrames(Pipeline& pipe) {
    for (const Region& region : pipe.Present()) {
        if (region.IsAlive() && IsClosedFrame(region)) CutAtFrame(pipe, region, region.saved);
        if (region.IsTestedTable() && IsTable(region)) CutAtFrame(pipe, region, region.rect);
    }
}

void JoinHeavyOverlaps(Pipeline& pipe) {
    std::vector<int> headOf(pipe.decomp.regionCount);
    std::iota(headOf.begin(), headOf.end(), 0);
    for (const Region& a : pipe.AliveText()) {
        for (const Region& b : pipe.AliveTextAfter(a)) {
            // Every entry names the head of its group, and replacing all entries of one head joins
            // whole groups. If 2 overlaps 5 and 5 overlaps 7, all three end up under 2. Nothing is
            // united until every pair has been compared, so a grown rectangle cannot draw in more
            // text.
            const int kept = headOf[pipe.IndexOf(a)];
            const int joined = headOf[pipe.IndexOf(b)];
            if (kept != joined && OverlapHeavily(pipe, a.rect, b.rect)) std::ranges::replace(headOf, joined, kept);
        }
    }
    for (Region& member : pipe.AliveText()) {
        Region& head = pipe.At(headOf[pipe.IndexOf(member)]);
        if (&head != &member) UnionChain(head, {&member});
    }
}

// Sets the counts and partners that MergeOverlapPairs relies on, so it has to run before that
// step. Regions other than text are counted too.
void CountOverlaps(Pipeline& pipe) {
    for (Region& region : pipe.decomp.Regions()) region.orderKey = 0;
    for (Region& a : pipe.Alive()) {
        for (Region& b : pipe.Alive()) {
            // Comparing addresses takes each pair once and skips a region paired with itself.
            if (&b <= &a || !OverlapMatters(pipe, a.rect, b.rect)) continue;
            CountOverlap(a, pipe.IndexOf(b));
            CountOverlap(b, pipe.IndexOf(a));
        }
    }
}

void MergeOverlapPairs(Pipeline& pipe) {
    for (Region& region : OverlappingText(pipe)) {
        Region& partner = pipe.At(region.mark);
        // The partner may overlap others as well, and it may not be text, hence the separate test.
        // Both counts are cleared because they describe the rectangles before the merge.
        if (region.orderKey == 1 && pipe.InText(&partner) && pipe.TryMerge(region, partner)) {
            region.orderKey = partner.orderKey = 0;
        }
    }
}

void TrimOverlaps(Pipeline& pipe) {
    bool trimmed = false;
    for (Region& a : OverlappingText(pipe)) {
        for (Region& b : OverlappingText(pipe)) {
            // Trimming can remove a region, so its presence is checked again for each partner.
            if (&a != &b && a.IsPresent() && Overlaps(a.rect, b.rect)) trimmed |= TrimThinOverlap(pipe, a, b);
        }
    }
    // The moved edges make the earlier counts and partners out of date.
    if (trimmed) CountOverlaps(pipe);
}

// The boxes of two slightly skewed columns overlap by a strip that grows with their height.
void TrimTallOverlaps(Pipeline& pipe) {
    for (Region& a : OverlappingText(pipe)) {
        for (Region& b : OverlappingText(pipe)) {
            if (&a == &b || std::min(Height(a.rect), Height(b.rect)) <= 2 * pipe.inch) continue;
            RECT& left = a.rect.left <= b.rect.left ? a.rect : b.rect;
            RECT& right = a.rect.left <= b.rect.left ? b.rect : a.rect;
            // With an inch of 300, two columns that together span 1500 rows may overlap by 30
            // pixels; the allowance is never below 10.
            const int widestStrip = std::max(pipe.inch / 30, Height(Union(left, right)) / 50);
            if (!Overlaps(left, right) || left.right - right.left > widestStrip) continue;
            // The shorter column gives up the strip.
            if (Height(left) <= Height(right)) {
                left.right = right.left;
            } else {
                right.left = left.right;
            }
        }
    }
}

void ResolveOverlaps(Pipeline& pipe) {
    int passes = 0;
    RepeatWhileChanging([&] {
        bool resolvedAny = false;
        for (Region& a : OverlappingText(pipe)) {
            bool resolved = false;
            for (Region& b : OverlappingText(pipe)) {
                // Resolving changes or drops the region within this loop, so both tests must use
                // its current state for each partner.
                if (&a == &b || !a.IsPresent() || !Overlaps(a.rect, b.rect)) continue;
                ResolveOverlap(pipe, a, b);
                resolved = true;
            }
            // A region that met no overlap in this pass gets a count of 0.
            a.orderKey = resolved;
            resolvedAny |= resolved;
        }
        // Another pass is needed as new bands can overlap other text. It ends when a pass resolves
        // nothing, when regions run out, or at the limit on passes.
        return resolvedAny && !pipe.overflow && ++passes < kMostResolvingPasses;
    });
}

}  // namespace tav::pipeline
