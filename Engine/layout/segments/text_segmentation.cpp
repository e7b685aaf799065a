// Finds the text lines of a small sample of a page.
#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <tav/components.hpp>
#include <tav/diagnostics.hpp>
#include <tav/locked_bitmap.hpp>
#include <tav/sort.hpp>
#include <tav/text_segments.hpp>

#include "layout/segments/line_merging.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr std::size_t kMostComponents = 1000;
constexpr int kTooManyZones = 40;
constexpr std::size_t kShortestStackedChain = 20;
constexpr int kLargePrintHeight = 128;

/// The components but the specks, ordered by bottom; nothing on failure or when there are too many.
std::optional<std::vector<RECT>> CollectComponents(CImage& image, const RECT* rect) {
    std::vector<RECT> boxes;
    const bool complete = ForEachComponent(image, rect, [&](const RECT& box, POINT, int) {
        if (!IsSpeck(box)) boxes.push_back(box);
        return boxes.size() <= kMostComponents;
    });
    if (!complete) return std::nullopt;

    // The sort leaves ties in an order that depends on the order it is given, and the ties decide which seed is first.
    std::ranges::reverse(boxes);
    for (auto run = boxes.begin(); run != boxes.end();) {
        const auto end = std::find_if(run, boxes.end(), [&](const RECT& box) { return box.bottom != run->bottom; });
        std::ranges::stable_sort(run, end, {}, &RECT::top);
        run = end;
    }
    QSortItems(boxes, [](const RECT& a, const RECT& b) { return a.bottom - b.bottom; });
    return boxes;
}

/// The stretch around the seed that has no wider gap.
Chain CutAtGaps(Chain line, const SEGMCOMP& seed, int widestGap) {
    SortByLeft(line);
    const auto isCutBefore = [&](auto glyph) { return glyph[0]->box.left - glyph[-1]->box.right > widestGap; };
    auto first = std::ranges::find(line, &seed);
    auto end = first + 1;
    while (first != line.begin() && !isCutBefore(first)) --first;
    while (end != line.end() && !isCutBefore(end)) ++end;
    return {first, end};
}

/// Keeps the glyphs that fit the height which a quarter of them reach.
void KeepHeightBand(Chain& chain) {
    std::vector<int> tops, bottoms;
    for (const SEGMCOMP* glyph : chain) {
        tops.push_back(glyph->box.top);
        bottoms.push_back(glyph->box.bottom);
    }
    std::ranges::sort(tops);
    std::ranges::sort(bottoms, std::greater());
    const std::size_t quartile = std::max<std::size_t>(chain.size() / 4, 1) - 1;
    const int top = tops[quartile], bottom = bottoms[quartile], slack = (bottom - top) / 2;

    const auto fits = [&](const SEGMCOMP* glyph) {
        const RECT& box = glyph->box;
        return box.top < bottom && box.bottom > top && box.top > top - slack && box.bottom < bottom + slack;
    };
    if (std::ranges::any_of(chain, fits)) std::erase_if(chain, std::not_fn(fits));
}

/// A tall seed can catch two rows of small print. Only the lower one is kept.
void KeepLowerOfTwoRows(Chain& chain) {
    if (chain.size() < kShortestStackedChain) return;
    Chain lowerRow;
    std::size_t stackedPairs = 0;
    for (auto glyph = chain.begin(); glyph != chain.end(); ++glyph) {
        const RECT& box = (*glyph)->box;
        bool isAboveOne = false, isBelowOne = false;
        for (auto other = glyph + 1; other != chain.end() && (*other)->box.left < box.right; ++other) {
            if (OverlapY(box, (*other)->box) > 0) continue;
            (box.top < (*other)->box.top ? isAboveOne : isBelowOne) = true;
            ++stackedPairs;
        }
        if (isBelowOne && !isAboveOne) lowerRow.push_back(*glyph);
    }
    if (2 * stackedPairs >= chain.size() && !lowerRow.empty()) chain = std::move(lowerRow);
}

/// False when the table fills up.
bool GrowGroups(GroupTable& groups, GlyphTable& glyphs) {
    while (SEGMCOMP* seed = glyphs.NextSeed()) {
        Chain chain = CutAtGaps(glyphs.CollectLine(*seed), *seed, glyphs.Dpi().cx / 5);
        KeepHeightBand(chain);
        KeepLowerOfTwoRows(chain);
        groups.Insert(std::move(chain));
        if (groups.Count() == kMostLineGroups) return false;
    }
    return true;
}

bool IsLargePrint(const SEGMGROUP& group) {
    const auto isLarge = [](const SEGMCOMP* glyph) { return Height(glyph->box) >= kLargePrintHeight; };
    return group.Count() > 2 && std::ranges::any_of(group.glyphs, isLarge);
}

std::vector<tagZONE> FindLineZones(GlyphTable glyphs) {
    GroupTable groups;
    if (!GrowGroups(groups, glyphs)) return {};
    MergeLineGroups(groups, glyphs);
    if (groups.Count() >= kTooManyZones) return {};

    std::vector<tagZONE> zones;
    for (int i = 0; i < groups.Count(); ++i) {
        if (!groups[i].alive) continue;
        tagZONE& zone = zones.emplace_back();
        zone.rect = groups[i].box;
        zone.seq = i;
        zone.type = IsLargePrint(groups[i]);
    }
    return zones;
}

}  // namespace
}  // namespace tav

int TextSegmentation(CImage* image, const RECT* rect, tagZONE** zones, WORD* count) try {
    *zones = nullptr;
    *count = 0;
    if (rect && !image->RectValidate(rect)) return 0;
    const tav::LockedBitmap lock(*image);
    if (!lock) return 0;
    const auto boxes = tav::CollectComponents(*image, rect);
    if (!boxes) return 0;

    const std::vector<tagZONE> found = tav::FindLineZones({*boxes, image->Size(), image->Resolution()});
    if (found.empty()) return 1;
    *zones = tav::CopyArray(found.data(), found.size()).release();
    if (!*zones) return 0;
    *count = static_cast<WORD>(found.size());
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}
