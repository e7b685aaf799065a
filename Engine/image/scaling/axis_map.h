// Which source lines or pixels each target line or pixel stands for when an area is scaled.
//
// In a reduction each target unit has a group of source units; in an enlargement each source unit serves several
// target units. An error term spreads the groups that are one longer evenly among the others.
#pragma once

#include <vector>

namespace tav {

class AxisMap {
public:
    /// Maps `targetCount` units onto the `sourceCount` from `first` on. Both counts are positive.
    AxisMap(int first, int sourceCount, int targetCount);

    int TargetCount() const { return static_cast<int>(starts_.size()) - 1; }
    bool Reduces() const { return reduces_; }

    /// The group of source units of a target unit; one unit in an enlargement.
    int Begin(int target) const { return starts_[target]; }
    int End(int target) const { return reduces_ ? starts_[target + 1] : starts_[target] + 1; }
    /// The unit that stands for the group, about in its middle.
    int Sample(int target) const { return starts_[target] + sampleOffset_; }

private:
    bool reduces_;
    int sampleOffset_;
    std::vector<int> starts_;
};

}  // namespace tav
