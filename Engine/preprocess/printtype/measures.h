// What the two detectors of the kind of print share: histograms, runs, and the round of the zones.
#pragma once

#include <tav/image_ops.h>
#include <tav/image_settings.h>

#include <algorithm>
#include <array>
#include <span>
#include <tav/locked_bitmap.hpp>
#include <tav/runs.hpp>
#include <vector>

#include "platform/rect.h"

namespace tav::printtype {

/// The most boxes that any list takes.
constexpr int kMaxBoxes = 512;
/// Fewer components allow no answer.
constexpr int kFewestComponents = 16;
/// Stands in for a resolution that cannot be true.
constexpr int kUsualDpi = 300;

using Boxes = std::vector<RECT>;

/// Halves are rounded down.
constexpr int RoundDiv(int a, int b) { return a / b + (a % b > b / 2); }
constexpr int Percent(int percent, int whole) { return RoundDiv(percent * whole, 100); }

/// The first of the largest of some counts.
inline int ArgMaxFirst(std::span<const int> counts) { return std::ranges::max_element(counts) - counts.begin(); }

struct Peak {
    int value;
    int height;
    int mass;  ///< Of the five bins around it.
};

struct PeakSet {
    /// Of the two highest peaks, such as those of the small and the tall letters.
    int Smaller() const { return std::min(peaks[0].value, peaks[1].value); }
    int Larger() const { return std::max(peaks[0].value, peaks[1].value); }
    const Peak& Main() const { return peaks[0]; }

    int distinctValues = 0;
    std::array<Peak, 3> peaks = {};
};

/// Values beyond its bins count at the nearer end.
class Histogram {
public:
    explicit Histogram(int binCount) : bins_(binCount) {}

    void Add(int value) { ++bins_[Clamped(value)]; }
    int Count(int value) const { return bins_[Clamped(value)]; }
    int Mode() const { return ArgMaxFirst(bins_); }
    PeakSet Peaks() const;
    /// The samples above `value` that share their bin with at most one other.
    int StraysAbove(int value) const;

private:
    int Clamped(int value) const { return std::clamp(value, 0, static_cast<int>(bins_.size()) - 1); }

    std::vector<int> bins_;
};

/// The runs of ink in a part of a row. A row with `capacity` runs or more counts as having none.
class RowRuns {
public:
    static constexpr int kLargeCapacity = 64;
    static constexpr int kSmallCapacity = 32;

    RowRuns() = default;
    RowRuns(const BYTE* row, int from, int to, int capacity = kLargeCapacity)
        : count_(GetRuns(row, runs_.data(), capacity, from, to)) {}

    bool Overflowed() const { return count_ < 0; }
    int size() const { return std::max(count_, 0); }
    const TAV_RUN* begin() const { return runs_.data(); }
    const TAV_RUN* end() const { return begin() + size(); }
    const TAV_RUN& operator[](int index) const { return runs_[index]; }

private:
    std::array<TAV_RUN, kLargeCapacity> runs_;
    int count_ = 0;
};

inline void SortBy(Boxes& boxes, LONG RECT::*edge) { std::ranges::stable_sort(boxes, {}, edge); }

inline bool HasNoExtent(const CZone& zone) { return Width(zone.rect) == 0 || Height(zone.rect) == 0; }

/// `area` becomes a copy of the zone.
inline tagTAVERR CopyZone(CImage& page, const CZone& zone, CImage& area) {
    return area.GetImageArea(&page, &zone.rect, nullptr, IMG_STRETCH_DELETE) ? TAV_OK : GetImgErrorCode();
}

/// Calls `detect(zones, method)` once for all the zones without a filling method, or without `pooled` for each
/// of them, which then gets the answer.
template <class Detect>
tagTAVERR DetectInZones(CImage& image, CImage& bilevel, tagFILLINGMETHOD* pooled, Detect detect) try {
    std::vector<const CZone*> open;
    for (const CZone& zone : bilevel.Zones())
        if (zone.fm == FM_DEFAULT) open.push_back(&zone);
    if (pooled) return detect(open, *pooled = FM_DEFAULT);

    for (const CZone* zone : open) {
        tagFILLINGMETHOD method = FM_DEFAULT;
        if (const tagTAVERR result = detect(std::span(&zone, 1), method)) return result;
        const int index = static_cast<int>(zone - bilevel.Zones().data());
        image.SetZoneFM(index, method);
        image.SetZoneRM(index, RM_AUTO);
    }
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

}  // namespace tav::printtype
