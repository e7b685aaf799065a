#include "layout/blocks/gutters.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <tav/table.hpp>

#include "layout/decomposition/decomp.h"
#include "layout/decomposition/table_stage.h"

namespace tav {
namespace {

constexpr int kFewestLines = 6;
constexpr std::size_t kMostGutters = 3;
/// A single word, such as a heading, may cross a gutter.
constexpr int kMostWordsAcrossGutter = 1;

/// At most two columns, each an inch wide or more.
bool MayBeTextColumns(const CTable& table, int width, int inch) {
    int edge = 0;
    for (const tagCELL_INFO& cell : table.Cells()) {
        if (cell.rect.left == 0 || cell.rect.left == edge) continue;
        if (edge != 0) return false;
        edge = cell.rect.left;
    }
    return edge == 0 || (edge >= inch && width - edge >= inch);
}

bool MayHaveGutters(const CDecomp& decomp, const DECOMPREGION& region) {
    const int width = Width(region.rect);
    if (!region.IsTextRegion() || region.lineCount < kFewestLines || width < 2 * decomp.dpi.cx) return false;
    if (region.boxed || region.HasAny(kRegionRuledSides)) return false;
    return !region.table || MayBeTextColumns(*region.table, width, decomp.dpi.cx);
}

/// Finds the gutters of one region in the number of words over each of its pixel columns.
class GutterSearch {
public:
    GutterSearch(const CDecomp& decomp, const DECOMPREGION& region)
        : inch_(decomp.dpi.cx),
          left_(region.rect.left),
          width_(Width(region.rect)),
          lineCount_(region.lineCount),
          coverage_(width_ + 1) {
        const int padding = inch_ / 50;
        for (const DECOMPBOX& box : decomp.BoxesOf(region)) {
            ++coverage_[std::clamp(box.rect.left - padding - left_, 0, width_)];
            --coverage_[std::clamp(box.rect.right + padding - left_, 0, width_)];
        }
        std::partial_sum(coverage_.begin(), coverage_.end(), coverage_.begin());
    }

    /// Page positions, from the left: where a nearly empty stretch in the middle half lies between two dense ones.
    std::vector<int> Find() const {
        const int dense = 7 * lineCount_ / 10;
        std::vector<int> gutters;
        int level = 0;
        int gapStart = kNoGap;
        for (int x = 0; x < width_ && gutters.size() < kMostGutters; ++x) {
            if (At(x) > level) {
                level = At(x);
                if (level <= dense || gapStart == kNoGap) continue;
                if (const auto gutter = GutterIn(gapStart, x)) gutters.push_back(left_ + *gutter);
                gapStart = kNoGap;
            } else if (level > dense && At(x) <= kMostWordsAcrossGutter && 4 * x > width_ && 4 * x < 3 * width_) {
                gapStart = x;
                level = At(x);
            }
        }
        return gutters;
    }

private:
    static constexpr int kNoGap = -1;

    int At(int x) const { return x >= 0 && x < width_ ? coverage_[x] : 0; }

    /// Where the floor of a gap begins, if the gap has the width of a gutter and text on most lines at both sides.
    std::optional<int> GutterIn(int start, int end) const {
        int floorStart = start;
        for (int x = start + 1; x < end && At(x) <= At(x - 1); ++x) {
            if (At(x) < At(x - 1)) floorStart = x;
        }
        int floorEnd = end - 1;
        while (At(floorEnd) > At(floorStart)) --floorEnd;

        if (floorEnd - floorStart < inch_ / 20 || floorEnd - start > inch_) return {};
        if (std::min(At(start - inch_ / 6), At(floorEnd + inch_ / 6)) < lineCount_ / 2) return {};
        return floorStart;
    }

    int inch_;
    int left_;
    int width_;
    int lineCount_;
    std::vector<int> coverage_;
};

}  // namespace

void SplitAtGutters(CDecomp& decomp) {
    if (decomp.forceSingleColumn) return;
    for (int i = 0; i < decomp.regionCount;) {
        bool split = false;
        if (MayHaveGutters(decomp, decomp.regions[i])) {
            const std::vector<int> gutters = GutterSearch(decomp, decomp.regions[i]).Find();
            if (!gutters.empty()) SplitTableRegion(decomp, i, gutters, split);
        }
        if (!split) ++i;  // otherwise the next region has moved up to this index
    }
}

}  // namespace tav
