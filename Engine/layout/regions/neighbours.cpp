/*
 * Searches for the nearest region in four directions with a single routine, and completes
 * relations between items. Each direction has a view that turns rectangles until the wanted side
 * is the left one, and Nearest puts the probe and the regions through the same view. The searches
 * leave the regions as they are, while the closure works in the caller's matrix.
 */
#include "layout/regions/neighbours.h"

#include <algorithm>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr RECT AsItIs(const RECT& r) { return r; }
// The edges change places as well as sign, so left stays below right: 100 to 300 becomes -300 to
// -100.
constexpr RECT Mirrored(const RECT& r) { return {-r.right, r.top, -r.left, r.bottom}; }
constexpr RECT TransposedAndMirrored(const RECT& r) { return Mirrored(Transposed(r)); }

/// The neighbour to the left, after `View` has turned the wanted direction into that one.
template <RECT (*View)(const RECT&)>
int Nearest(std::span<const DECOMPREGION> regions, const RECT& pageProbe) {
    const RECT probe = View(pageProbe);
    int nearest = kNoRegion;
    // Views can make edges negative, so 0 is no lower bound. The test for kNoRegion lets the first
    // match in.
    int nearestEdge = 0;
    for (int i = 0; i < std::ssize(regions); ++i) {
        if (!regions[i].IsPresent()) continue;
        const RECT r = View(regions[i].rect);
        const bool sharesRows = probe.top < r.bottom && r.top < probe.bottom;
        const bool notFurtherRight = r.left <= probe.left && r.right <= probe.right;
        const bool differs = r.left < probe.left || r.right < probe.right;
        if (sharesRows && notFurtherRight && differs && (nearest == kNoRegion || r.right > nearestEdge)) {
            nearest = i;
            nearestEdge = r.right;
        }
    }
    return nearest;
}

}  // namespace

int DecompNearestLeft(std::span<const DECOMPREGION> regions, const RECT& probe) {
    return Nearest<AsItIs>(regions, probe);
}

int DecompNearestRight(std::span<const DECOMPREGION> regions, const RECT& probe) {
    return Nearest<Mirrored>(regions, probe);
}

int DecompNearestAbove(std::span<const DECOMPREGION> regions, const RECT& probe) {
    return Nearest<Transposed>(regions, probe);
}

int DecompNearestBelow(std::span<const DECOMPREGION> regions, const RECT& probe) {
    return Nearest<TransposedAndMirrored>(regions, probe);
}

bool OverlapsPresentRegion(std::span<const DECOMPREGION> regions, const RECT& rect) {
    return std::ranges::any_of(regions, [&](const DECOMPREGION& r) { return r.IsPresent() && Overlaps(r.rect, rect); });
}

void DecompTransitiveClosure(int count, uint8_t* matrix, std::size_t rowStride) {
    // Allowing one more item in the middle of a path at a time needs only a single sweep.
    for (int via = 0; via < count; ++via) {
        // Shows which items `via` leads to. With 0 to 1 and 1 to 2 set, the sweep for 1 adds 0 to
        // 2. `via` has to stay the outermost loop, or longer paths could be missed. Bytes already
        // set keep their value.
        const uint8_t* onward = matrix + via * rowStride;
        for (int from = 0; from < count; ++from) {
            uint8_t* row = matrix + from * rowStride;
            if (!row[via]) continue;
            for (int to = 0; to < count; ++to) {
                if (onward[to] && !row[to]) row[to] = 1;
            }
        }
    }
}

}  // namespace tav
