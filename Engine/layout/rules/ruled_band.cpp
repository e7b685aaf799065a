#include "layout/rules/ruled_band.h"

#include <algorithm>
#include <optional>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

constexpr int kFewestRules = 2;

bool MayJoin(const DECOMPREGION& region) { return region.IsAlive() && region.type != RegionType::ColumnText; }

/// The horizontal rules that run along most of a region.
struct RuleSet {
    int left;
    int right;
    bool hasInnerRule;  ///< one that is not at the region's top or bottom
};

/// Gives the rules only when there are several, their ends agree, and they reach beyond the region.
std::optional<RuleSet> FindAlignedRules(const CDecomp& decomp, const RECT& rect) {
    const SIZE dpi = decomp.dpi;
    const RECT probe = Inflated(rect, -Width(rect) / 10, dpi.cy / 10);
    std::vector<int> lefts;
    std::vector<int> rights;
    bool hasInnerRule = false;
    for (const DECOMPRULE& rule : decomp.horizontalRules) {
        if (rule.y < probe.top || rule.y > probe.bottom || rule.x > probe.left || rule.Right() < probe.right) continue;
        lefts.push_back(rule.x);
        rights.push_back(rule.Right());
        hasInnerRule |= rule.y >= rect.top + dpi.cy / 30 && rule.y <= rect.bottom - dpi.cy / 30;
    }
    if (std::ssize(lefts) < kFewestRules) return {};

    const auto left = std::ranges::minmax(lefts);
    const auto right = std::ranges::minmax(rights);
    const int slack = dpi.cx / 10;
    if (left.max - left.min >= slack || right.max - right.min >= slack) return {};
    if (left.min >= rect.left - slack && right.max <= rect.right + slack) return {};
    return RuleSet{left.min, right.max, hasInnerRule};
}

/// Grows the band over the text that it meets, and gives the box around that text; nothing when the band meets a region
/// that must stay as it is.
std::optional<RECT> GatherText(const CDecomp& decomp, const RECT& first, RECT& band) {
    RECT text = first;
    for (bool grown = true; grown;) {
        grown = false;
        for (const DECOMPREGION& region : decomp.Regions()) {
            if (!Overlaps(region.rect, band)) continue;
            if (!MayJoin(region)) return {};
            if (!region.IsTextRegion()) continue;
            grown |= !Contains(band, region.rect);
            band = Union(band, region.rect);
            text = Union(text, region.rect);
        }
    }
    return text;
}

std::optional<RECT> FindBand(const CDecomp& decomp, const RECT& rect) {
    const std::optional<RuleSet> rules = FindAlignedRules(decomp, rect);
    if (!rules) return {};
    RECT band{rules->left, rect.top, rules->right, rect.bottom};
    const std::optional<RECT> text = GatherText(decomp, rect, band);
    if (!text || 4 * Width(*text) < rules->right - rules->left) return {};

    const int slack = decomp.dpi.cy / 5;
    const bool outgrowsRules = band.left < rules->left - slack || band.right > rules->right + slack;
    const bool outgrowsRegion = band.top < rect.top - slack || band.bottom > rect.bottom + slack;
    if (outgrowsRules || (outgrowsRegion && !rules->hasInnerRule)) return {};
    return band;
}

}  // namespace

void JoinRuledBand(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) {
        if (!MayJoin(region) || !region.IsTextRegion()) continue;
        const std::optional<RECT> band = FindBand(decomp, region.rect);
        if (!band) continue;
        for (DECOMPREGION& other : decomp.Regions()) {
            if (&other != &region && Overlaps(other.rect, *band)) other.Drop();
        }
        region.rect = *band;
    }
    decomp.PackRegions();
}

}  // namespace tav
