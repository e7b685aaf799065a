// Gathers the long runs of successive rows into bands: the candidates for horizontal rules.
#pragma once

#include <span>
#include <tav/runs.hpp>
#include <vector>

namespace tav {

struct LineBand {
    struct RawRun {
        int row, start, end;
    };

    int start, end;  ///< the union of its runs
    int firstRow, lastRow;
    int64_t totalLength = 0;
    int lengthOnRow = 0;  ///< 0 when the present row has not touched it
    int poorRows = 0;
    std::vector<RawRun> runs = {};

    int Length() const { return end - start; }
};

class BandTracker {
public:
    /// A band longer than `shortBandLimit` takes up runs across a gap of `tolerance`.
    BandTracker(int shortBandLimit, int tolerance) : shortBandLimit_(shortBandLimit), tolerance_(tolerance) {}

    /// Takes the runs of ink of the next row, and returns the bands that end with it.
    std::vector<LineBand> AddRow(int row, std::span<const TAV_RUN> runs, bool isLastRow);

private:
    bool Continues(const LineBand& band, TAV_RUN run, int row) const;
    /// `parts` are the raw runs that make up one long run.
    void AddLongRun(std::span<const TAV_RUN> parts, int row);

    int shortBandLimit_;
    int tolerance_;
    std::vector<LineBand> active_;
};

}  // namespace tav
