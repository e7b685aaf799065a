// The measures of a rule line, which need not be exactly level or upright.
#pragma once

#include <tav/rule_lines.h>

#include <algorithm>
#include <cstdint>

namespace tav {

constexpr RECT BoundsOf(const tagTAVLINE& line) {
    return {std::min(line.x1, line.x2), std::min(line.y1, line.y2), std::max(line.x1, line.x2),
            std::max(line.y1, line.y2)};
}

/// Where a vertical line, whose ends differ in height, passes `y`.
constexpr int64_t XAt(const tagTAVLINE& line, int y) {
    const double rise = static_cast<double>(line.y2) - line.y1;
    const double run = static_cast<double>(line.x2) - line.x1;
    return line.x1 + static_cast<int64_t>(run * (static_cast<double>(y) - line.y1) / rise);
}

}  // namespace tav
