// Filters on the marks of a speckle map.
#include <functional>

#include "image/cleanup/speckle_map.h"

namespace tav {
namespace {

/// Replaces each byte of the map by `rule(byte, sum, y)`, where the sum is that of `valueOf(byte)` over the part of its
/// window that lies inside the map, as that was before.
template <int kReach, class ValueOf, class Rule>
tagTAVERR FilterMap(CImage* map, ValueOf valueOf, Rule rule) {
    constexpr int kSide = 2 * kReach + 1;
    return WithMap(map, kSide, [&](const LockedBitmap& blocks) {
        const int width = blocks.Width();
        const std::size_t stride = width + 2 * kReach;
        std::vector<BYTE> values(stride * (blocks.Height() + 2 * kReach));
        for (int y = 0; y < blocks.Height(); ++y) {
            std::transform(blocks.Row(y), blocks.Row(y) + width, &values[(y + kReach) * stride + kReach], valueOf);
        }
        for (int y = 0; y < blocks.Height(); ++y) {
            BYTE* row = blocks.Row(y);
            const BYTE* window = &values[y * stride];
            for (int x = 0; x < width; ++x) {
                BYTE sum = 0;
                for (int i = 0; i < kSide; ++i) {
                    for (int j = 0; j < kSide; ++j) sum += window[i * stride + x + j];
                }
                row[x] = rule(row[x], sum, y);
            }
        }
    });
}

BYTE MarkOf(BYTE block) { return IsMarked(block); }

BYTE WithMark(BYTE block, bool marked) { return (block & ~SPECKLE_MARK) | (marked ? SPECKLE_MARK : 0); }

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR Median3GrayBW(CImage* map) {
    const int lastRow = map->Height() - 1;
    return FilterMap<1>(map, MarkOf, [=](BYTE block, int marks, int y) {
        const int majority = y == 0 || y == lastRow ? 4 : 5;
        return WithMark(block, marks >= majority);
    });
}

tagTAVERR Dilatation8GrayBW(CImage* map) {
    return FilterMap<1>(map, MarkOf, [](BYTE block, int marks, int) { return WithMark(block, marks > 0); });
}

tagTAVERR Median5GrayBW(CImage* map) {
    constexpr int kReach = 2;
    constexpr int kMajority = 13;
    const int height = map->Height();
    return FilterMap<kReach>(map, std::identity(), [=](BYTE, int sum, int y) -> BYTE {
        const bool hasWholeWindow = y >= kReach && y < height - kReach;
        return hasWholeWindow ? (sum + SPECKLE_MARK - kMajority) & SPECKLE_MARK : 0;
    });
}
