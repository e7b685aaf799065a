/*
 * Filters the connected components of a page down to those that could be letters, judged by size,
 * proportion and distance from the edge. Components go straight to the filter, except with
 * FM_DOT_MATRIX_9, where they are first merged into open groups and a group is filtered once the
 * dots have moved on below it. Groups still open after the last component have to be flushed
 * before the items are taken.
 */
#include "preprocess/skew/skew_items.h"

#include <algorithm>
#include <numeric>
#include <tav/components.hpp>
#include <tav/image.hpp>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kAssumedDpi = 300;
constexpr int kMaxAspectTerm = 32;
constexpr std::size_t kMaxItems = 32768;
constexpr std::size_t kMaxOpenDotGroups = 4000;
constexpr int kSpecksPerInch = 50;
constexpr int kDotGapsPerInch = 60;
constexpr int kMaxElongation = 4;

// Both limits lie on the doubtful side only at the bottom: 50 becomes 300, while 51 and 2400 are
// kept.
int CredibleDpi(int dpi) { return dpi <= 50 || dpi > 2400 ? kAssumedDpi : dpi; }

SIZE AspectOf(SIZE dpi) {
    const int divisor = std::gcd(dpi.cx, dpi.cy);
    SIZE aspect = {dpi.cx / divisor, dpi.cy / divisor};
    while (aspect.cx > kMaxAspectTerm || aspect.cy > kMaxAspectTerm) aspect = {aspect.cx / 2, aspect.cy / 2};
    // Halving can bring the smaller term to 0, which would turn scaled lengths into 0. With 2400
    // by 51 dpi the ratio 800:17 is halved down to 25:0 and ends as 25:1.
    return {std::max(aspect.cx, 1), std::max(aspect.cy, 1)};
}

/// What touches the edge of the page may be cut off.
RECT InsideMargins(const CImage& page, SIZE dpi) {
    const auto margin = [](int resolution, int length) { return std::min(resolution / 10, length) / 30; };
    return Inflated(page.Bounds(), -margin(dpi.cx, page.Width()), -margin(dpi.cy, page.Height()));
}

class ItemCollector {
public:
    ItemCollector(const CImage& page, const PageScale& scale) : scale_(scale), area_(InsideMargins(page, scale.dpi)) {}

    void ClassifyComponent(const RECT& box) {
        if (HasLetterShape(Width(box), Height(box)) && Contains(area_, box) && items_.size() < kMaxItems)
            items_.push_back({CenterX(box), CenterY(box), Width(box), Height(box)});
    }

    /// Joins a dot with the groups that it nearly touches. Dots come from the top down, so a group that ends well
    /// above this one is complete.
    void MergeDotComponent(RECT box) {
        const int gapX = scale_.dpi.cx / kDotGapsPerInch, gapY = scale_.dpi.cy / kDotGapsPerInch;
        auto kept = dotGroups_.begin();
        for (const RECT& group : dotGroups_) {
            if (group.bottom < box.top - gapY) {
                ClassifyComponent(group);
            } else if (box.left - gapX >= group.right || group.left >= box.right + gapX) {
                *kept++ = group;
            } else {
                box = Union(box, group);
            }
        }
        // The loop has moved the groups that stay open to the front, in their old order; what lies
        // behind them was either classified or absorbed into the box.
        dotGroups_.erase(kept, dotGroups_.end());
        // A full list turns away only a dot that joined nothing, since absorbing or completing a
        // group has already freed a place.
        if (dotGroups_.size() < kMaxOpenDotGroups) dotGroups_.insert(dotGroups_.begin(), box);
    }

    void FlushDotComponents() {
        for (const RECT& group : dotGroups_) ClassifyComponent(group);
        dotGroups_.clear();
    }

    SkewItems TakeItems() { return std::move(items_); }

private:
    bool HasLetterShape(int width, int height) const {
        const SIZE dpi = scale_.dpi;
        // At 300 dpi a side below 6 pixels makes a speck, and a side above 300 is too long.
        const bool isSpeck = width < dpi.cx / kSpecksPerInch || height < dpi.cy / kSpecksPerInch;
        if (isSpeck || width > dpi.cx || height > dpi.cy) return false;
        const int across = scale_.ScaledWidth(width), down = scale_.ScaledHeight(height);
        // With equal resolutions 40 by 10 still passes and 41 by 10 does not.
        return across <= kMaxElongation * down && down <= kMaxElongation * across;
    }

    const PageScale& scale_;
    const RECT area_;
    SkewItems items_;
    std::vector<RECT> dotGroups_;  ///< those that may still grow, the newest first
};

}  // namespace

// The aspect is computed from the corrected member, so dpi has to stay declared before aspect.
PageScale::PageScale(SIZE resolution)
    : dpi{CredibleDpi(resolution.cx), CredibleDpi(resolution.cy)}, aspect(AspectOf(dpi)) {}

std::optional<SkewItems> CollectSkewItems(CImage& page, const PageScale& scale, tagFILLINGMETHOD print) {
    ItemCollector collector(page, scale);
    const int complete = ForEachComponent(page, nullptr, [&](const RECT& box, POINT, int) {
        print == FM_DOT_MATRIX_9 ? collector.MergeDotComponent(box) : collector.ClassifyComponent(box);
        return true;
    });
    if (!complete) return std::nullopt;
    collector.FlushDotComponents();
    return collector.TakeItems();
}

}  // namespace tav
