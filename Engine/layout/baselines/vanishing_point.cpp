#include "layout/baselines/vanishing_point.h"

#include <algorithm>
#include <tav/statistics.hpp>

#include "preprocess/geometry/plane.h"

namespace tav {
namespace {

constexpr double kShortestLine = 100;
constexpr int kFewestLines = 5;
constexpr double kLeastConvergence = 1e-20;
/// Lines that meet further away than this are as good as parallel.
constexpr double kFarAway = 8000;

/// Where the lines that cross one column of the page meet.
struct Sample {
    int weight = 0;
    double offset = 0;  ///< From that column.
    double height = 0;
};

/// Down a column, the slope of converging lines changes in proportion to their height.
Sample SampleAt(std::span<const BLSEGMENT> segments, double x) {
    PointFit slopeByHeight;
    for (const BLSEGMENT& segment : segments)
        if (segment.x2 - segment.x1 > kShortestLine && segment.x1 <= x && x <= segment.x2)
            slopeByHeight.Add({HeightAt(segment, x), Slope(segment)});
    const std::optional<SlopedLine> fit = slopeByHeight.Solve();
    if (!fit) return {};
    const double offset = -1 / (std::abs(fit->slope) < kLeastConvergence ? kLeastConvergence : fit->slope);
    return {slopeByHeight.Count(), offset, fit->intercept * offset};
}

/// Samples that disagree about the side are all dropped when they are near, and else the lighter side is.
void DropDissenters(std::vector<Sample>& samples) {
    int leftWeight = 0, rightWeight = 0;
    for (const Sample& sample : samples) (sample.offset > 0 ? rightWeight : leftWeight) += sample.weight;
    if (leftWeight == 0 || rightWeight == 0) return;
    if (std::ranges::all_of(samples, [](const Sample& sample) { return std::abs(sample.offset) < kFarAway; }))
        samples.clear();
    std::erase_if(samples, [&](const Sample& sample) { return (sample.offset > 0) == (rightWeight <= leftWeight); });
}

double PageX(const CTransform& transform, int u, int v) {
    double x, y;
    transform.UV2XY(u, v, x, y);
    return x;
}

}  // namespace

std::vector<BLSEGMENT> SegmentsOf(std::span<const BLLINE> lines) {
    std::vector<BLSEGMENT> segments;
    for (const BLLINE& line : lines)
        for (const auto& segment : {line.top, line.base})
            if (segment && segment->x2 > segment->x1) segments.push_back(*segment);
    return segments;
}

std::optional<CTPoint> EstimateVanishingPoint(std::span<const BLLINE> lines, const CTransform& transform, SIZE image) {
    const int shorterSide = std::min(image.cx, image.cy);
    const double centre = PageX(transform, image.cx / 2, image.cy / 2);
    const double spread = (PageX(transform, (image.cx + shorterSide) / 2, (image.cy + shorterSide) / 2) - centre) / 2;
    const std::vector<BLSEGMENT> segments = SegmentsOf(lines);
    std::vector<Sample> samples;
    for (const double x : {centre, centre + spread, centre - spread})
        if (const Sample sample = SampleAt(segments, x); sample.weight >= kFewestLines) samples.push_back(sample);
    DropDissenters(samples);
    if (samples.empty()) return std::nullopt;

    // Slopes are averaged, not heights. Lines that are all but parallel meet at any distance, and at a height in
    // proportion to it, so the mean height would turn the page by an angle that no sample has.
    double weights = 0, nearness = 0, slopes = 0;
    for (const Sample& sample : samples) {
        weights += sample.weight;
        nearness += sample.weight / sample.offset;
        slopes += sample.weight * sample.height / sample.offset;
    }
    const CTPoint onPage(weights / nearness, slopes / nearness);
    CTPoint inImage;
    transform.XY2UV(&onPage, &inImage);
    return inImage;
}

int MeanBodyHeight(std::span<const BLLINE> lines) {
    CMean heights;
    for (const auto& [top, base] : lines) {
        if (!top || !base) continue;
        const double from = std::max(top->x1, base->x1), to = std::min(top->x2, base->x2), middle = (from + to) / 2;
        if (from <= to) heights.Add(TruncatedToInt(HeightAt(*base, middle) - HeightAt(*top, middle) + 0.5));
    }
    return heights.Get(20, 1, 20, 1);
}

}  // namespace tav
