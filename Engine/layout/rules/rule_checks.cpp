/*
 * Both checks compare a rectangle with rules or frame boxes already stored in the decomposition,
 * using tolerances that scale with its resolution. The rule lists and frame boxes must therefore
 * be filled first.
 */
#include "layout/rules/rule_checks.h"

#include <algorithm>
#include <tav/image.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

/// The rows of a band are rounded outwards to those of the reduced bitmap.
constexpr int kBandRounding = 4;

bool IsStrictlyInside(const RECT& inner, const RECT& outer) { return Contains(Inflated(outer, -1, -1), inner); }

}  // namespace

// Every side of the box must fall between two limits: at 300 dpi, about 10 pixels outside the
// rectangle and 60 inside it.
bool NearFrameBox(const CDecomp& decomp, const RECT& rect) {
    const RECT outer = Inflated(rect, decomp.dpi.cx / 30, decomp.dpi.cy / 30);
    const RECT inner = Inflated(rect, -decomp.dpi.cx / 5, -decomp.dpi.cy / 5);
    return std::ranges::any_of(decomp.frameBoxes, [&](const FrameBox& box) {
        return IsStrictlyInside(box.rect, outer) && IsStrictlyInside(inner, box.rect);
    });
}

bool RuleBand(const CDecomp& decomp, RECT& rect) {
    if (Height(rect) >= Width(rect)) return true;
    const RECT reach = Inflated(rect, decomp.dpi.cx / 50, decomp.dpi.cy / 50);
    const auto rule = std::ranges::find_if(decomp.horizontalRules, [&](const DECOMPRULE& r) {
        return r.x >= reach.left && r.Right() <= reach.right && r.y > reach.top && r.y < reach.bottom;
    });
    // False with the rectangle unchanged means that no rule was found, unlike the narrowed case
    // below.
    if (rule == decomp.horizontalRules.end()) return false;

    // Uses both end points, because a tilted rule covers more rows than its thickness. With both
    // at 101 and thickness 5, rows 99 to 103 round out to 96 and 104.
    const int highest = std::max(std::min(rule->y1, rule->y2) - rule->thickness / 2, 0);
    const int lowest = std::max(rule->y1, rule->y2) + rule->thickness / 2;
    const int top = highest / kBandRounding * kBandRounding;
    const int bottom = std::min((lowest + kBandRounding - 1) / kBandRounding * kBandRounding, decomp.page->Height());
    const int slack = decomp.dpi.cy / 100;
    if (rect.top >= top - slack && rect.bottom <= bottom + slack) return true;
    rect.top = top;
    rect.bottom = bottom;
    return false;
}

}  // namespace tav
