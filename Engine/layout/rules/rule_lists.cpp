/*
 * Lines searched on the page or handed in by a client pass through one path: frame boxes are
 * closed from the raw lines, then the lines become rules, get their ends snapped to crossing
 * rules, and have double rules merged. Vertical lines are transposed for the shared steps and
 * turned back before they are stored.
 */
#include "layout/rules/rule_lists.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tav/image.hpp>

#include "layout/regions/sorting.h"
#include "layout/rules/transposed.h"

// What speaks of horizontal rules here serves the vertical ones too, on a transposed page.
namespace tav {
namespace {

constexpr int kSteepestRule = 25;  // per 1000

tagTAVLINE Transposed(tagTAVLINE line) {
    std::swap(line.x1, line.y1);
    std::swap(line.x2, line.y2);
    return line;
}

using tav::Transposed;

std::vector<tagTAVLINE> Transposed(std::span<const tagTAVLINE> lines) {
    std::vector<tagTAVLINE> turned(lines.size());
    std::ranges::transform(lines, turned.begin(), [](const tagTAVLINE& line) { return Transposed(line); });
    return turned;
}

// Expects `x1` to be the left end; `inch` is the resolution along the line. At 300 dpi and an area
// from 100 to 1000, a line must start by 940 and end at 160 or later. Its height is judged by `y1`
// alone.
std::vector<tagTAVLINE> LinesInArea(std::span<const tagTAVLINE> lines, const RECT& area, int inch) {
    std::vector<tagTAVLINE> taken;
    for (tagTAVLINE line : lines) {
        if (line.y1 < area.top || line.y1 > area.bottom) continue;
        if (line.x1 > area.right - inch / 5 || line.x2 < area.left + inch / 5) continue;
        line.x1 = std::max(line.x1, area.left);
        line.x2 = std::min(line.x2, area.right);
        taken.push_back(line);
    }
    return taken;
}

// `y` is the mean of both ends, so a line from height 100 to 106 is levelled at 103, while the end
// points keep the tilt for `NearestCrossing()`.
std::vector<DECOMPRULE> RulesOf(std::span<const tagTAVLINE> lines) {
    std::vector<DECOMPRULE> rules;
    for (const tagTAVLINE& l : lines) {
        rules.push_back({l.x1, l.y1, l.x2, l.y2, l.x1, (l.y1 + l.y2) / 2, l.x2 - l.x1, 0, l.thickness});
    }
    return rules;
}

/// Where the nearest long vertical rule passes a point, if one comes close.
std::optional<int> NearestCrossing(std::span<const DECOMPRULE> vertical, POINT point, SIZE dpi) {
    std::optional<int> nearest;
    // Starts as the tolerance, 15 pixels at 300 dpi, and shrinks with each hit, so the nearest
    // rule wins and the first one wins a tie.
    int nearestDistance = dpi.cx / 20;
    for (const DECOMPRULE& rule : vertical) {
        // Rules shorter than an inch do not attract ends. The second test also keeps the divisor
        // below above zero.
        if (rule.length < dpi.cy || rule.y2 <= rule.y1) continue;
        // A rule may stop a tenth of an inch short of the point; its slope is then extended to it.
        if (point.y < rule.y1 - dpi.cy / 10 || point.y > rule.y2 + dpi.cy / 10) continue;
        // Follows the slant: a rule from (100, 0) to (110, 1000) passes height 500 at 105. The
        // product is taken in 64 bits so that it cannot overflow.
        const int x =
            rule.x1 + static_cast<int>(int64_t{rule.x2 - rule.x1} * (point.y - rule.y1) / (rule.y2 - rule.y1));
        if (std::abs(x - point.x) >= nearestDistance) continue;
        nearest = x;
        nearestDistance = std::abs(x - point.x);
    }
    return nearest;
}

// Changes only `x` and `length`. The found end points stay, so snapping one direction does not
// shift the crossings computed for the other. An end without a crossing keeps its found position.
void SnapEnds(std::span<DECOMPRULE> horizontal, std::span<const DECOMPRULE> vertical, SIZE dpi) {
    for (DECOMPRULE& rule : horizontal) {
        rule.x = NearestCrossing(vertical, {rule.x1, rule.y1}, dpi).value_or(rule.x1);
        rule.length = NearestCrossing(vertical, {rule.x2, rule.y1}, dpi).value_or(rule.x2) - rule.x;
    }
}

/// Sorts the rules and makes one of each double rule: a later line at most `widestGap` below, whose ends differ by
/// less than the slacks.
void MergeRuleLines(std::vector<DECOMPRULE>& rules, int widestGap, int startSlack, int endSlack) {
    // The order is by `y1` but the gap is measured on `y`, so with tilted lines a later one can
    // lie higher; hence the test for `below >= 0`.
    QSortByKey(rules, [](const DECOMPRULE& rule) { return rule.y1; });
    for (std::size_t i = 0; i < rules.size(); ++i) {
        DECOMPRULE& rule = rules[i];
        const auto twin = std::find_if(rules.begin() + i + 1, rules.end(), [&](const DECOMPRULE& other) {
            const int below = other.y - rule.y;
            return below >= 0 && below <= widestGap && std::abs(other.x - rule.x) < startSlack &&
                   std::abs(other.Right() - rule.Right()) < endSlack;
        });
        if (twin == rules.end()) continue;
        // The merged rule keeps the ends of the first line and moves to the middle. It takes one
        // twin only: with a widest gap of 12, lines at 100, 106 and 112 leave rules at 103 and
        // 112.
        rule.y = (rule.y + twin->y) / 2;
        rule.flags = kRuleDouble;
        rules.erase(twin);
    }
}

void MakeRuleLines(CDecomp& decomp, std::span<const tagTAVLINE> horizontal, std::span<const tagTAVLINE> vertical) {
    const SIZE dpi = decomp.dpi;
    decomp.horizontalRules = RulesOf(horizontal);
    std::vector<DECOMPRULE> laidFlat = RulesOf(Transposed(vertical));
    // Snapping comes before merging, because the merge compares the snapped ends.
    SnapEnds(decomp.horizontalRules, Transposed(laidFlat), dpi);
    // The resolution is transposed along with the rules, so each tolerance is still measured on
    // its own axis.
    SnapEnds(laidFlat, Transposed(decomp.horizontalRules), Transposed(dpi));
    MergeRuleLines(decomp.horizontalRules, dpi.cy / 25, dpi.cx / 15, dpi.cx / 15);
    MergeRuleLines(laidFlat, dpi.cx / 25, dpi.cy / 15, dpi.cx / 15);
    decomp.verticalRules = Transposed(std::move(laidFlat));
}

tagTAVERR FindFrameBoxes(CDecomp& decomp, std::span<const tagTAVLINE> horizontal,
                         std::span<const tagTAVLINE> vertical) {
    tagTAVBOX* boxes = nullptr;
    int count = 0;
    const tagTAVERR result = ImgSearchRect(decomp.page, horizontal.data(), horizontal.size(), vertical.data(),
                                           vertical.size(), &boxes, &count, decomp.dpi.cx, decomp.dpi.cy / 3);
    // Takes ownership before the result is looked at, so that an early return releases the array
    // too.
    const DiagPtr<tagTAVBOX[]> owner(boxes);
    if (result != TAV_OK) return result;
    for (const tagTAVBOX& box : std::span(boxes, count)) {
        const RECT thickness{box.left.thickness, box.top.thickness, box.right.thickness, box.bottom.thickness};
        decomp.frameBoxes.push_back({box.rect, thickness});
    }
    return TAV_OK;
}

// When the box search fails, the rule lists are left as they were.
tagTAVERR TakeLines(CDecomp& decomp, std::span<const tagTAVLINE> horizontal, std::span<const tagTAVLINE> vertical) {
    if (const tagTAVERR result = FindFrameBoxes(decomp, horizontal, vertical)) return result;
    MakeRuleLines(decomp, horizontal, vertical);
    return TAV_OK;
}

}  // namespace

tagTAVERR SearchRuleLines(CImage& image, const RECT* rect, RuleDirection direction, FoundLines& found) {
    const bool vertical = direction == RuleDirection::Vertical;
    // Swapped for vertical lines, so that `cx` is the resolution along the line in either
    // direction.
    const SIZE dpi = vertical ? Transposed(image.Resolution()) : image.Resolution();
    tagTAVLINE* lines = nullptr;
    const tagTAVERR result = ImgSearchLine(&image, rect, vertical, &lines, &found.count, dpi.cx / 5,
                                           std::numeric_limits<int>::max(), dpi.cy / 5, kSteepestRule);
    // Handed over on failure as well, so the caller's `found` releases whatever the search
    // allocated.
    found.lines.reset(lines);
    return result;
}

tagTAVERR PrepareRuleLines(CDecomp& decomp) {
    FoundLines vertical;
    FoundLines horizontal;
    if (const tagTAVERR result = SearchRuleLines(*decomp.page, &decomp.area, RuleDirection::Vertical, vertical)) {
        return result;
    }
    decomp.Progress();
    if (const tagTAVERR result = SearchRuleLines(*decomp.page, &decomp.area, RuleDirection::Horizontal, horizontal)) {
        return result;
    }
    // The views need `horizontal` and `vertical` alive only during this call, since the rules are
    // copies.
    return TakeLines(decomp, horizontal.View(), vertical.View());
}

tagTAVERR PrepareRuleLinesFromLists(CDecomp& decomp, std::span<const tagTAVLINE> horizontal,
                                    std::span<const tagTAVLINE> vertical) {
    // Lines and area are both transposed, so the filter for horizontal lines cuts the vertical
    // ones at the top and bottom of the area; its inch is therefore `dpi.cy`.
    const std::vector<tagTAVLINE> laidFlat = LinesInArea(Transposed(vertical), Transposed(decomp.area), decomp.dpi.cy);
    return TakeLines(decomp, LinesInArea(horizontal, decomp.area, decomp.dpi.cx), Transposed(laidFlat));
}

}  // namespace tav
