// The connected pieces of ink of a zone, without its rule lines and pictures.
#pragma once

#include <span>
#include <vector>

#include "support/ink.h"

namespace tav::engine {

struct Blob {
    Box box;
    int pixels = 0;
    std::vector<Run> runs;  ///< from the top down

    void Add(const Run& run) {
        box.Include(run.Bounds());
        pixels += run.Length();
        runs.push_back(run);
    }
};

/// The value below which that share of the values lies. There must be one at least.
template <typename T>
T Quantile(std::vector<T> values, double share) {
    const auto place = values.begin() + static_cast<std::ptrdiff_t>(share * (values.size() - 1) + 0.5);
    std::nth_element(values.begin(), place, values.end());
    return *place;
}

/// Lower ink is punctuation or dirt: this is the height of the small letters of four-point type.
constexpr int LeastLetterHeight(int dpi) { return std::max(3, dpi / 40); }

/// Pixels that touch, also by a corner, form one blob.
std::vector<Blob> FindBlobs(const Ink& ink);

/// The median height of the blobs that may be letters; that of ordinary print when there are none.
int TypicalHeight(std::span<const Blob> blobs, int dpi);

/// Takes out rules, frames and underlines, and keeps the letters that touch them.
void RemoveRules(std::vector<Blob>& blobs, int dpi);

/// Takes out what is too tall for a letter, and the bits that lie within it when it is dark.
void RemovePictures(std::vector<Blob>& blobs, int dpi);

/// Thickens the dots of a needle printer until they join into strokes.
Ink JoinDots(const Ink& ink, SIZE dpi);

}  // namespace tav::engine
