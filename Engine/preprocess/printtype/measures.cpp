/*
 * Reads the shape of a filled histogram without changing it: its three main peaks, and the thinly
 * filled bins beyond a value.
 */
#include "preprocess/printtype/measures.h"

#include <utility>

namespace tav::printtype {

PeakSet Histogram::Peaks() const {
    constexpr int kPeakRadius = 2;
    PeakSet set;
    set.distinctValues = std::ranges::count_if(bins_, [](int count) { return count != 0; });
    std::vector<int> rest = bins_;
    for (Peak& peak : set.peaks) {
        peak.value = ArgMaxFirst(rest);
        peak.height = rest[peak.value];
        // Emptied bins let the next round find another peak; a peak at 40 takes bins 38 to 42.
        for (int i = Clamped(peak.value - kPeakRadius); i <= Clamped(peak.value + kPeakRadius); ++i)
            peak.mass += std::exchange(rest[i], 0);
    }
    return set;
}

int Histogram::StraysAbove(int value) const {
    int strays = 0;
    for (std::size_t i = value + 1; i < bins_.size(); ++i)
        if (bins_[i] <= 2) strays += bins_[i];
    return strays;
}

}  // namespace tav::printtype
