// Precedence: which of some items comes before which, as a matrix that can be closed over paths.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/regions/neighbours.h"
#include "platform/stop.h"

namespace tav::pipeline {

/// Which of some items comes before which.
class Precedence {
public:
    explicit Precedence(int count) : count_(count), cells_(std::size_t(count) * count) {}

    bool Before(int a, int b) const { return cells_[a * count_ + b]; }
    bool Related(int a, int b) const { return Before(a, b) || Before(b, a); }
    void Set(int a, int b) { cells_[a * count_ + b] = 1; }
    void Close() { DecompTransitiveClosure(count_, cells_.data(), count_); }

    /// Set() on a closed relation, which stays closed.
    void SetAndClose(int a, int b) {
        for (int earlier = 0; earlier < count_; ++earlier) {
            if ((earlier != a && !Before(earlier, a)) || Before(earlier, b)) continue;
            Set(earlier, b);
            for (int later = 0; later < count_; ++later) cells_[earlier * count_ + later] |= cells_[b * count_ + later];
        }
    }

    template <class Decide>
    void ForUnrelatedPairs(Decide decide) {
        for (int a = 0; a < count_; ++a) {
            ThrowIfStopped();
            for (int b = a + 1; b < count_; ++b) {
                if (!Related(a, b)) decide(a, b);
            }
        }
    }

private:
    int count_;
    std::vector<uint8_t> cells_;
};

}  // namespace tav::pipeline
