// The horizontal or the vertical rule lines of a page, so that one routine serves both.
#pragma once

#include <algorithm>
#include <vector>

#include "layout/decomposition/decomp.h"
#include "tables/grid/grid_axis.h"

namespace tav {

struct RuleFamily {
    const GridAxis& along;
    const GridAxis& across;
    std::vector<DECOMPRULE> CDecomp::*rules;
    int DECOMPRULE::*start;
    int DECOMPRULE::*position;
    /// The positions of its two ends as they were found, which differ when it slants.
    int DECOMPRULE::*firstPosition;
    int DECOMPRULE::*lastPosition;

    int End(const DECOMPRULE& rule) const { return rule.*start + rule.length; }
    bool IsHorizontal() const { return along.IsX(); }
    const RuleFamily& Crossing() const;
};

inline constexpr RuleFamily kHorizontalRules{
    kAxisX, kAxisY, &CDecomp::horizontalRules, &DECOMPRULE::x, &DECOMPRULE::y, &DECOMPRULE::y1, &DECOMPRULE::y2};
inline constexpr RuleFamily kVerticalRules{kAxisY,         kAxisX,          &CDecomp::verticalRules, &DECOMPRULE::y,
                                           &DECOMPRULE::x, &DECOMPRULE::x1, &DECOMPRULE::x2};

inline const RuleFamily& RuleFamily::Crossing() const { return IsHorizontal() ? kVerticalRules : kHorizontalRules; }

constexpr bool IsMarked(const DECOMPRULE& rule) { return rule.flags & kRuleMarked; }

constexpr BYTE kSolidBorder = 1;

/// The width of the border that a rule makes, in 1/1200 inch.
constexpr BYTE BorderWidthOf(const DECOMPRULE& rule, int dpi) {
    return std::clamp<int64_t>((int64_t{rule.thickness} * 1200 + dpi / 2) / dpi, 1, TAV_MAX_BORDER_WIDTH);
}

}  // namespace tav
