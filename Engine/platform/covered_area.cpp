#include "platform/covered_area.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tav {

int64_t CoveredArea(std::span<const RECT> rects) {
    // Cut at every left and right edge, each strip lies wholly inside or outside every rectangle; within a strip the
    // rows of the rectangles that span it are merged.
    std::vector<int> edges;
    for (const RECT& rect : rects) edges.insert(edges.end(), {rect.left, rect.right});
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    int64_t area = 0;
    std::vector<std::pair<int, int>> rows;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int left = edges[i], right = edges[i + 1];
        rows.clear();
        for (const RECT& rect : rects) {
            if (rect.left <= left && right <= rect.right && rect.top < rect.bottom)
                rows.emplace_back(rect.top, rect.bottom);
        }
        std::ranges::sort(rows);
        int64_t height = 0;
        int reached = std::numeric_limits<int>::min();
        for (const auto& [top, bottom] : rows) {
            if (bottom <= reached) continue;
            height += bottom - std::max(top, reached);
            reached = bottom;
        }
        area += height * (right - left);
    }
    return area;
}

}  // namespace tav
