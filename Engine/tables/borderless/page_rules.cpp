#include "tables/borderless/page_rules.h"

#include <algorithm>
#include <tuple>

#include "tables/edge_contact.h"
#include "tables/rule_geometry.h"

namespace tav::borderless {
namespace {

/// Far beyond any page, and small enough for sums of coordinates.
constexpr int32_t kCoordinateLimit = 1 << 20;

/// Lines come in any order, and the result must not depend on it.
std::vector<Rule> SortedRules(std::span<const tagTAVLINE> lines, int32_t RECT::*position) {
    std::vector<Rule> rules;
    for (tagTAVLINE line : lines) {
        for (int32_t* value : {&line.x1, &line.y1, &line.x2, &line.y2}) {
            *value = std::clamp(*value, -kCoordinateLimit, kCoordinateLimit);
        }
        rules.push_back({line, BoundsOf(line)});
    }
    std::ranges::sort(rules, {}, [&](const Rule& rule) {
        const tagTAVLINE& line = rule.line;
        return std::tuple(rule.bounds.*position, line.x1, line.y1, line.x2, line.y2, line.style);
    });
    return rules;
}

}  // namespace

PageRules::PageRules(std::span<const tagTAVLINE> horizontalLines, std::span<const tagTAVLINE> verticalLines)
    : horizontal(SortedRules(horizontalLines, &RECT::top)), vertical(SortedRules(verticalLines, &RECT::left)) {}

bool PageRules::Separate(const RECT& gap) const {
    return std::ranges::any_of(vertical, [&](const Rule& rule) { return Meets(rule.bounds, gap); });
}

// Both scans read every rule: the list is ordered by top, so a slanted rule that ends below the band may come before
// a level one that lies inside it.
int PageRules::CountFullWidth(const RECT& band, int slack) const {
    return static_cast<int>(std::ranges::count_if(horizontal, [&](const Rule& rule) {
        const RECT& line = rule.bounds;
        return !rule.IsSecondary() && line.top >= band.top && line.bottom <= band.bottom &&
               line.left <= band.left + slack && line.right >= band.right - slack;
    }));
}

std::optional<int64_t> PageRules::MeanLength(const RECT& area) const {
    int64_t length = 0;
    int count = 0;
    for (const Rule& rule : horizontal) {
        const tagTAVLINE& line = rule.line;
        if (line.y1 < area.top || line.y2 > area.bottom || line.x1 < area.left || line.x2 > area.right) continue;
        length += line.x2 - line.x1;
        ++count;
    }
    return count > 0 ? std::optional(length / count) : std::nullopt;
}

}  // namespace tav::borderless
