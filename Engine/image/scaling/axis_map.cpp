/*
 * Builds the table of first source units, one entry per target unit, by dealing the larger count
 * out over the smaller with an integer error term.
 */
#include "image/scaling/axis_map.h"

#include <cstdint>

namespace tav {
namespace {

/// Deals `units` out to `groups` and calls `take(size)` for each group in turn.
template <typename Take>
void Distribute(int units, int groups, Take take) {
    // Ten units in four groups give sizes 3, 2, 3, 2: the error starts at -4 and reaches 0 in
    // every other group.
    int64_t error = -groups;
    for (int group = 0; group < groups; ++group) {
        error += 2LL * (units % groups);
        const bool takesOneMore = error >= 0;
        if (takesOneMore) error -= 2LL * groups;
        take(units / groups + takesOneMore);
    }
}

}  // namespace

AxisMap::AxisMap(int first, int sourceCount, int targetCount)
    : reduces_(sourceCount > targetCount), sampleOffset_(sourceCount / targetCount / 2) {
    starts_.reserve(targetCount + std::size_t{1});
    int unit = first;
    if (reduces_) {
        Distribute(sourceCount, targetCount, [&](int size) {
            starts_.push_back(unit);
            unit += size;
        });
    } else {
        Distribute(targetCount, sourceCount, [&](int uses) { starts_.insert(starts_.end(), uses, unit++); });
    }
    // The closing entry lets End() look one past the last target unit.
    starts_.push_back(unit);
}

}  // namespace tav
