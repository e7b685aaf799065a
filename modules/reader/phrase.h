// A stretch of one line of print without a wide gap in it: what the recogniser is given at a time.
#pragma once

#include <vector>

#include "reader/blobs.h"

namespace tav::engine {

struct Phrase {
    std::vector<Blob> blobs;
    Box box;
    double slope = 0;
    double baselineAtZero = 0;
    int bodyHeight = 0;      ///< of its lower letters: the x-height, or that of the capitals when all are such
    int ascent = 0;          ///< how far its tall letters rise above the baseline
    bool isInitial = false;  ///< a drop capital; the baseline is that of the line that it begins

    double BaselineAt(double x) const { return baselineAtZero + slope * x; }
    /// Half-way up the lower letters.
    double MiddleAt(double x) const { return BaselineAt(x) - bodyHeight / 2.0; }

    void Add(Blob blob) {
        box.Include(blob.box);
        blobs.push_back(std::move(blob));
    }
    /// Takes baseline and heights from the blobs, of which there must be one at least.
    void Measure();
};

}  // namespace tav::engine
