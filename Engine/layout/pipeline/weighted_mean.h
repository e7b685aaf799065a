// Means of edges and widths in which a tall block counts for more than a single line.
#pragma once

#include "layout/pipeline/pipeline.h"

namespace tav::pipeline {

class WeightedMean {
public:
    void Add(int64_t value, int weight) {
        sum_ += value * weight;
        weight_ += weight;
    }
    int64_t Weight() const { return weight_; }
    /// 0 without weight.
    int Value() const { return weight_ > 0 ? static_cast<int>(sum_ / weight_) : 0; }

private:
    int64_t sum_ = 0;
    int64_t weight_ = 0;
};

/// The mean of `measure(rect)` over the regions, weighted by their heights.
template <class Measure>
int MeanByHeight(const Chain& regions, Measure measure) {
    WeightedMean mean;
    for (const Region* region : regions) mean.Add(measure(region->rect), Height(region->rect));
    return mean.Value();
}

}  // namespace tav::pipeline
