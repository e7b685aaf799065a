// Tables without rule lines that show as a row of narrow, tall pieces: their columns.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

constexpr int kFewestCells = 3;
constexpr int kLeastRowScore = 8;

/// The narrower and taller a piece, the more it speaks for a table; 0 when it is no column of one.
int CellWeight(const Region& r, int inch) {
    const int width = Width(r.rect);
    const int height = Height(r.rect);
    if (IsColumnText(r) || !StrictlyBetween(width, 0, 2 * inch) || height <= inch / 2) return 0;
    return inch / width + height / width + 1;
}

/// Taller rows are more likely the columns of a page, and need more evidence.
int ScoreOfATable(int height, int inch) { return height < 2 * inch ? 25 : height < 5 * inch ? 40 : 60; }

/// Only the tables of the text partition can grow.
void TablesToText(Pipeline& pipe) {
    const std::span<Region> nonText = pipe.decomp.BaseRegions();
    const auto tables =
        std::ranges::stable_partition(nonText, [](const Region& r) { return !r.IsAlive() || !IsTable(r); });
    std::ranges::reverse(tables);
    pipe.decomp.baseCount -= static_cast<int>(tables.size());
}

/// The pieces that stand in the rows of one piece, from end to end.
class Row {
public:
    Row(const Pipeline& pipe, const std::vector<int>& weights, Region& start)
        : pipe_(pipe),
          weights_(weights),
          slack_(pipe.inch / 6),
          start_(start),
          band_(start.rect),
          seen_(weights.size()) {
        Join(start);
    }

    bool Build() {
        for (bool grew = true; grew;) {
            Walk(Side::Right);
            Walk(Side::Left);
            if (std::ssize(members_) < kFewestCells || Score() < kLeastRowScore || !ExtendRow(grew)) return false;
        }
        return true;
    }

    bool IsTable() const {
        const int narrowness = (pipe_.pageWidth + Height(band_)) / std::max(1, Width(band_));
        return Score() + narrowness + RowPenalty() >= ScoreOfATable(Height(band_), pipe_.inch);
    }

    /// The first text member stands for the table: the start piece, unless that was given up as an end of the row.
    void MakeTable() const {
        const auto table = std::ranges::find_if(members_, [&](const Region* r) { return pipe_.InText(r); });
        if (table == members_.end()) return;
        for (Region* member : members_) {
            if (member != *table) member->Drop();
        }
        (*table)->rect = band_;
        (*table)->type = RegionType::Table;
    }

private:
    bool WasSeen(const Region& r) const { return seen_[pipe_.IndexOf(r)]; }

    void Join(Region& region) {
        seen_[pipe_.IndexOf(region)] = true;
        members_.push_back(&region);
        band_ = Union(band_, region.rect);
    }

    int Score() const {
        int score = 0;
        for (const Region* member : members_) score += weights_[pipe_.IndexOf(*member)] + 1;
        return score;
    }

    bool StopsRow(const Region& r) const {
        if (!pipe_.InText(&r) && !IsRule(r, kVerticalRule)) return true;
        const bool isSettled = Width(r.rect) >= pipe_.inch && (IsColumnText(r) || r.IsTestedTable());
        return isSettled || !WithinRows(r.rect, Inflated(band_, 0, slack_));
    }

    void Walk(Side side) {
        for (Region* r = pipe_.Neighbour(start_, side); r && !StopsRow(*r); r = pipe_.Neighbour(*r, side)) {
            const bool fillsRows = r->rect.top < band_.top + slack_ && r->rect.bottom > band_.bottom - slack_;
            if (pipe_.InText(r) && !WasSeen(*r) && fillsRows) Join(*r);
        }
    }

    /// Takes in what else lies in the band. False when text runs out of it that the row cannot get clear of.
    bool ExtendRow(bool& grew) {
        grew = false;
        for (Region& r : pipe_.Alive()) {
            if (WasSeen(r) || !Overlaps(r.rect, band_)) continue;
            if (pipe_.InText(&r) && !Contains(Inflated(band_, slack_, slack_), r.rect)) {
                if (!DropRowEnd(Side::Left, r.rect) && !DropRowEnd(Side::Right, r.rect)) return false;
            } else {
                grew |= !pipe_.InText(&r) || !Contains(band_, r.rect);
                Join(r);
            }
        }
        return true;
    }

    /// Gives up the member at that end for good, if that frees the row of `obstacle`.
    bool DropRowEnd(Side side, const RECT& obstacle) {
        Chain rest = members_;
        rest.erase(std::ranges::min_element(
            rest, {}, [&](const Region* r) { return side == Side::Left ? r->rect.left : -r->rect.right; }));
        if (rest.empty() || Overlaps(BoundsOf(rest), obstacle)) return false;
        members_ = std::move(rest);
        band_ = BoundsOf(members_);
        return true;
    }

    /// What speaks against running text: wide gaps, and unequal widths.
    int RowPenalty() const {
        Chain cells = members_;
        std::ranges::stable_sort(cells, {}, [](const Region* r) { return r->rect.left; });
        int penalty = 0;
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const RECT& cell = cells[i]->rect;
            penalty += std::max(0, Gap(cell, Side::Left, cells[i - 1]->rect)) * 4 / pipe_.inch;
            for (const Region* earlier : std::span(cells).first(i)) {
                penalty += AbsDiff(Width(earlier->rect), Width(cell)) > slack_;
            }
        }
        return penalty;
    }

    const Pipeline& pipe_;
    const std::vector<int>& weights_;
    const int slack_;
    const Region& start_;
    RECT band_;
    Chain members_;
    std::vector<bool> seen_;
};

}  // namespace

void RowTables(Pipeline& pipe) {
    TablesToText(pipe);
    std::vector<int> weights(pipe.decomp.regionCount);
    for (const Region& text : pipe.AliveText()) weights[pipe.IndexOf(text)] = CellWeight(text, pipe.inch);
    if (std::ranges::all_of(weights, [](int weight) { return weight == 0; })) return;

    for (Region& start : pipe.AliveText()) {
        if (weights[pipe.IndexOf(start)] == 0) continue;
        ThrowIfStopped();
        Row row(pipe, weights, start);
        if (row.Build() && row.IsTable()) row.MakeTable();
    }
    GrowTables(pipe);
}

}  // namespace tav::pipeline
