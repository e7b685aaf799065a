/*
 * Turns a zone's bitmap into the counts and histograms from which the kind of print is decided.
 * Each area is split into components, which are sorted into noise, specks, bars and character
 * boxes. The character boxes feed the size histograms and outline patterns, and the lower edge of
 * the ink gives gaps and foot steps. Totals grow from area to area, while the box lists start
 * afresh, so they must be read before the next area is added.
 */
#include "preprocess/printtype/print_statistics.h"

#include <cstdlib>
#include <tav/components.hpp>

#include "platform/stop.h"

namespace tav::printtype {
namespace {

constexpr std::size_t kFeetPerComponent = 8;
/// Feet that differ by less, in pixels, stand on one line.
constexpr int kLevelTolerance = 2;

/// For each of the first columns, the background below its lowest ink.
std::vector<int> BottomProfile(const LockedBitmap& area, int columns) {
    // A column without ink ends up with the full height of the area, the value by which AddGaps
    // knows it.
    std::vector<int> depths(std::min(area.Width(), columns));
    for (int x = 0; x < std::ssize(depths); ++x)
        while (depths[x] < area.Height() && !area.IsBlack(x, area.Height() - 1 - depths[x])) ++depths[x];
    return depths;
}

/// The depths of the profile's valleys, where the characters reach furthest down.
std::vector<int> ProfileMinima(std::span<const int> depths, std::size_t limit) {
    std::vector<int> minima;
    // Needs at least one column, as the subtraction would wrap on an empty profile.
    const std::size_t last = depths.size() - 1;
    // Climbs, then descends: depths 5, 3, 4, 6, 2, 7 give 3 and 2. A valley that runs into the
    // last column is left out.
    for (std::size_t x = 0; x < last && minima.size() < limit; ++x) {
        while (x < last && depths[x + 1] >= depths[x]) ++x;
        while (x < last && depths[x + 1] <= depths[x]) ++x;
        if (x < last) minima.push_back(depths[x]);
    }
    return minima;
}

/// The most frequent length among the runs and gaps of the first half of each row's runs.
int RunLengthMode(const LockedBitmap& area, int binCount) {
    Histogram lengths(binCount);
    for (int y = 0; y < area.Height(); ++y) {
        const RowRuns runs(area.Row(y), 0, area.Width());
        for (int i = 0; i < runs.size(); ++i) {
            // Halving i alternates runs and gaps: four runs yield run 0, the gap after it, run 1
            // and the gap after that, so the index stays within the runs.
            const TAV_RUN& run = runs[i / 2];
            lengths.Add(i % 2 == 0 ? run.end - run.start : runs[i / 2 + 1].start - run.end);
        }
    }
    return lengths.Mode();
}

}  // namespace

void PrintStatistics::AddArea(const LockedBitmap& area) {
    ThrowIfStopped();
    areaWidth = area.Width();
    components.clear();
    specks.clear();
    bars.clear();
    ForEachComponent(area.Image(), nullptr, [&](const RECT& box, POINT, int) { return AddComponent(area, box); });
    if (components.empty()) return;

    componentCount += static_cast<int>(components.size());
    for (const RECT& box : components) {
        heights.Add(Height(box));
        widths.Add(Width(box));
        ++(IsTiny(box, dpi) ? tiny : traced);
        if (!IsTiny(box, dpi)) patterns.Add(area, box);
    }
    const std::vector<int> profile = BottomProfile(area, ProfileBudget() - 1);
    AddGaps(profile, area.Height());
    AddFootSteps(ProfileMinima(profile, kFeetPerComponent * components.size()));
    commonRunLength = RunLengthMode(area, dpi.cx / 10);
}

bool PrintStatistics::AddComponent(const LockedBitmap& area, const RECT& box) {
    if (components.size() >= kMaxBoxes) return false;
    const int width = Width(box), height = Height(box), finestDpi = std::max(dpi.cx, dpi.cy);
    if (std::max(width, height) < finestDpi / 100) {
        ++noise;
        return true;
    }
    if (specks.size() < kMaxBoxes && width <= dpi.cx / 50 && height <= dpi.cy / 50) specks.push_back(box);
    if (bars.size() < kMaxBoxes - 1) {
        if (const std::optional<BarKind> kind = BarClassify(area, box, dpi)) bars.push_back({box, *kind});
    }

    // Wide components are dropped only after the bar test, since level strokes are among them.
    if (width > 3 * height / 2) return true;
    if (std::min(width, height) > finestDpi / 3) {
        ++noise;
    } else {
        Collect(box);
    }
    return true;
}

/// A piece that begins inside an earlier box belongs to that character.
void PrintStatistics::Collect(const RECT& box) {
    const int slack = dpi.cx / 150;
    // Only the first owner found takes the piece in. With a slack of 2, a box from 20 to 50 joins
    // one from 10 to 40 that reaches low enough, making 10 to 50.
    const auto owner = std::ranges::find_if(components, [&](const RECT& other) {
        const bool startsInside = box.left > other.left && box.left < other.right - slack;
        const bool endsInside = box.right > other.left + slack && box.right < other.right;
        return box.top < other.bottom - slack && (startsInside || endsInside);
    });
    if (owner == components.end()) {
        components.push_back(box);
    } else {
        *owner = Union(*owner, box);
    }
}

void PrintStatistics::AddGaps(std::span<const int> profile, int areaHeight) {
    for (auto start = profile.begin(); (start = std::find(start, profile.end(), areaHeight)) != profile.end();) {
        const auto end = std::find_if(start, profile.end(), [&](int depth) { return depth != areaHeight; });
        gapWidths.Add(static_cast<int>(end - start));
        ++gapCount;
        start = end;
    }
}

void PrintStatistics::AddFootSteps(std::span<const int> feet) {
    // The limit of 128 or 256 is shared by all areas; once it is nearly spent, count falls to 1
    // and the loop adds nothing.
    const int count = std::min<int>(ProfileBudget() / 4 - footSteps, feet.size());
    for (int i = 1; i < count; ++i) {
        ++footSteps;
        levelFootSteps += std::abs(feet[i] - feet[i - 1]) < kLevelTolerance;
    }
}

/// About two inches of columns.
int PrintStatistics::ProfileBudget() const { return dpi.cx < 384 ? 512 : 1024; }

}  // namespace tav::printtype
