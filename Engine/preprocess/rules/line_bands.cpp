/*
 * Bridges the small gaps in each row, and lets every long enough result extend an active band or
 * open a new one. A run that continues several bands merges them into the first. After its runs
 * the row is closed: bands that it left untouched, or that have had too many poor rows, leave the
 * active list and go to the caller. The last row must be flagged, or the bands still active are
 * not returned.
 */
#include "preprocess/rules/line_bands.h"

#include <algorithm>
#include <utility>

namespace tav {
namespace {

constexpr int kRunGap = 4;
constexpr int kLongRun = 24;  // exclusive
constexpr int kShortBandTolerance = 4;
/// For this many rows a band may be taken over by a much longer run.
constexpr int kYoungBandRows = 8;
constexpr int kMostPoorRows = 27;

void Absorb(LineBand& band, const LineBand& other) {
    // lastRow is left alone, as AddLongRun sets it right after the merging. The runs are appended,
    // so they may no longer be in row order.
    band.start = std::min(band.start, other.start);
    band.end = std::max(band.end, other.end);
    band.firstRow = std::min(band.firstRow, other.firstRow);
    band.totalLength += other.totalLength;
    band.lengthOnRow += other.lengthOnRow;
    band.runs.insert(band.runs.end(), other.runs.begin(), other.runs.end());
}

/// Closes the row for a band and tells whether the band goes on.
bool SurvivesRow(LineBand& band) {
    const int covered = std::exchange(band.lengthOnRow, 0);
    // For a band of length 100, a row that covers 49 pixels is poor and one that covers 50 is not.
    // The 28th poor row ends the band, an untouched row ends it at once.
    return covered != 0 && (2 * covered >= band.Length() || ++band.poorRows <= kMostPoorRows);
}

}  // namespace

std::vector<LineBand> BandTracker::AddRow(int row, std::span<const TAV_RUN> runs, bool isLastRow) {
    for (std::size_t first = 0, next; first < runs.size(); first = next) {
        next = first + 1;
        while (next < runs.size() && runs[next].start - runs[next - 1].end <= kRunGap) ++next;
        if (runs[next - 1].end - runs[first].start > kLongRun) AddLongRun(runs.subspan(first, next - first), row);
    }

    std::vector<LineBand> ended;
    auto kept = active_.begin();
    for (LineBand& band : active_) {
        if (isLastRow || !SurvivesRow(band)) {
            ended.push_back(std::move(band));
        } else {
            std::swap(*kept++, band);
        }
    }
    active_.erase(kept, active_.end());
    return ended;
}

bool BandTracker::Continues(const LineBand& band, TAV_RUN run, int row) const {
    const int64_t tolerance = band.Length() <= shortBandLimit_ ? kShortBandTolerance : tolerance_;
    if (run.start - tolerance > band.end || run.end + tolerance < band.start) return false;
    // A band of length 30 takes a run of up to 60 at any age, and a longer one only up to 8 rows
    // after its first.
    return 2 * band.Length() >= run.end - run.start || row - band.firstRow <= kYoungBandRows;
}

void BandTracker::AddLongRun(std::span<const TAV_RUN> parts, int row) {
    const TAV_RUN run = {parts.front().start, parts.back().end};
    const auto isContinued = [&](const LineBand& band) { return Continues(band, run, row); };

    auto band = std::ranges::find_if(active_, isContinued);
    if (band == active_.end()) {
        band = active_.insert(band, {.start = run.start, .end = run.end, .firstRow = row, .lastRow = row});
    }
    for (auto other = band + 1; (other = std::find_if(other, active_.end(), isContinued)) != active_.end();) {
        Absorb(*band, *other);
        other = active_.erase(other);
    }

    band->start = std::min(band->start, run.start);
    band->end = std::max(band->end, run.end);
    band->lastRow = row;
    band->lengthOnRow += run.end - run.start;
    band->totalLength += run.end - run.start;
    for (const TAV_RUN& part : parts) band->runs.push_back({row, part.start, part.end});
}

}  // namespace tav
