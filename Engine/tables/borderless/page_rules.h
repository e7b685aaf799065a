// The rule lines of a page, in the order in which the search for borderless tables scans them.
#pragma once

#include <tav/rule_lines.h>

#include <cstdint>
#include <optional>
#include <span>
#include <tav/table_finding.hpp>
#include <vector>

namespace tav::borderless {

/// What backs a line of the grid, kept in its border style while the grid is built. Only kRuled outlasts the build.
enum LineMark : BYTE {
    kRuled = 1,
    kContentEdge = 16,  ///< the top or bottom of the content, or of a band of the header
    kPartlyRuled = 32,
    kSecondaryRule = 64,
    kFullyRuled = kRuled | kSecondaryRule,
    kAnyRule = kFullyRuled | kPartlyRuled,
};

struct Rule {
    tagTAVLINE line;
    RECT bounds;

    int MiddleX() const { return (bounds.left + bounds.right + 1) / 2; }
    int MiddleY() const { return (bounds.top + bounds.bottom + 1) / 2; }
    bool IsSecondary() const { return line.style == TAV_LINE_SECONDARY; }
    BYTE Mark() const { return IsSecondary() ? kSecondaryRule : kRuled; }
};

struct PageRules {
    PageRules() = default;
    PageRules(std::span<const tagTAVLINE> horizontalLines, std::span<const tagTAVLINE> verticalLines);

    /// Whether a vertical rule touches the space between two things that stand side by side.
    bool Separate(const RECT& gap) const;
    /// The horizontal rules, not secondary ones, that lie within the band from its top to its bottom and reach both of
    /// its sides to within `slack`.
    int CountFullWidth(const RECT& band, int slack) const;
    /// The mean length of the horizontal rules that start at or below the area's top, end at or above its bottom and
    /// lie between its sides; none when there is no such rule.
    std::optional<int64_t> MeanLength(const RECT& area) const;

    std::vector<Rule> horizontal;  ///< from the top
    std::vector<Rule> vertical;    ///< from the left
};

}  // namespace tav::borderless
