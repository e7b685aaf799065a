#include "image/colour/cell_grid.h"

#include <tav/components.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "image/colour/cell_record.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kSmallestComponent = 3;

using Range = cinf3::Range;

Range Common(Range first, Range second) { return {std::max(first.low, second.low), std::min(first.high, second.high)}; }

bool IsUsable(Range range) { return Breadth(range) > 0; }

void CentreIn(Range range, cinf3& cell) {
    cell.threshold = static_cast<BYTE>((range.low + range.high + 1) / 2);
    cell.stable = range;
}

bool CanGuide(const cinf3* cell) { return cell && cell->state == cinf3::kDecided && cell->fewColors; }

/// Moves the threshold, if need be, into the range that the cell shares with those of its guides that it shares any
/// with.
void AgreeWith(const cinf3* inRow, const cinf3* inColumn, cinf3& cell) {
    std::optional<Range> shared;
    for (const cinf3* guide : {inRow, inColumn}) {
        if (!CanGuide(guide) || Breadth(Common(cell.stable, guide->stable)) < 0) continue;
        shared = Common(shared.value_or(cell.stable), guide->stable);
    }
    if (!shared || !IsUsable(*shared)) return;
    if (cell.threshold < shared->low || cell.threshold > shared->high) CentreIn(*shared, cell);
}

void InheritFrom(const cinf3* inRow, const cinf3* inColumn, cinf3& cell) {
    if (CanGuide(inRow) && CanGuide(inColumn) && IsUsable(Common(inRow->stable, inColumn->stable))) {
        CentreIn(Common(inRow->stable, inColumn->stable), cell);
        cell.state = cinf3::kDecided;
        return;
    }
    for (const cinf3* guide : {inRow, inColumn}) {
        if (!CanGuide(guide) || !IsUsable(guide->stable)) continue;
        cell.threshold = guide->threshold;
        cell.stable = guide->stable;
        cell.state = cinf3::kDecided;
        return;
    }
}

/// Above, below, left and right, as far as they exist.
std::vector<cinf3*> NeighboursOf(const CellGrid& grid, std::size_t index) {
    const std::size_t across = grid.across;
    std::vector<cinf3*> neighbours;
    if (index >= across) neighbours.push_back(&grid.cells[index - across]);
    if (index + across < grid.cells.size()) neighbours.push_back(&grid.cells[index + across]);
    if (index % across > 0) neighbours.push_back(&grid.cells[index - 1]);
    if (index % across < across - 1) neighbours.push_back(&grid.cells[index + 1]);
    return neighbours;
}

/// The components that a level gives in a cell; nothing when one of them is a speck.
std::optional<int> CountCleanComponents(CImage& gray, const RECT& rect, BYTE level) {
    const ComponentStepsCallback countUnlessSpeck = [](const RECT* box, int, int, int, void* count) -> int {
        ++*static_cast<int*>(count);
        return Width(*box) >= kSmallestComponent && Height(*box) >= kSmallestComponent;
    };
    int count = 0;
    return ImageSegmentationGray(&gray, &rect, level, countUnlessSpeck, &count) ? std::optional(count) : std::nullopt;
}

std::optional<BYTE> BestNeighbourLevel(const CellGrid& grid, std::size_t index, CImage& gray) {
    std::optional<BYTE> best;
    int mostComponents = 0;
    for (cinf3* neighbour : NeighboursOf(grid, index)) {
        if (!(neighbour->state & cinf3::kDecided)) continue;
        if (Breadth(neighbour->stable) < 0) neighbour->stable = StableRange(*neighbour);
        if (Breadth(neighbour->stable) < kNarrowestStableRange) continue;
        const std::optional<int> components = CountCleanComponents(gray, grid.RectOf(index), neighbour->threshold);
        if (!components || *components < mostComponents) continue;
        mostComponents = *components;
        best = neighbour->threshold;
    }
    return best;
}

std::optional<BYTE> MeanNeighbourLevel(const CellGrid& grid, std::size_t index) {
    int sum = 0;
    int count = 0;
    for (const cinf3* neighbour : NeighboursOf(grid, index)) {
        if (!(neighbour->state & (cinf3::kDecided | cinf3::kDoubtful | cinf3::kFromNeighbour))) continue;
        sum += neighbour->threshold;
        ++count;
    }
    return count ? std::optional<BYTE>(sum / count) : std::nullopt;
}

/// Offers `levelFor(index)` to each undecided cell that has none of the `excluded` state bits. True if one took it.
template <class LevelFor>
bool ResolvePass(const CellGrid& grid, BYTE excluded, LevelFor levelFor) {
    bool resolvedAny = false;
    for (std::size_t index = 0; index < grid.cells.size(); ++index) {
        cinf3& cell = grid.cells[index];
        if (!(cell.state & cinf3::kUndecided) || (cell.state & excluded)) continue;
        const std::optional<BYTE> level = levelFor(index);
        if (!level) {
            cell.state |= cinf3::kTried;
            continue;
        }
        cell.threshold = *level;
        cell.state = (cell.state & ~cinf3::kUndecided) | cinf3::kFromNeighbour;
        for (cinf3* neighbour : NeighboursOf(grid, index)) neighbour->state &= ~cinf3::kTried;
        resolvedAny = true;
    }
    return resolvedAny;
}

}  // namespace

RECT CellGrid::RectOf(std::size_t index) const {
    const int left = static_cast<int>(index % across) * cinf3::kSize;
    const int top = static_cast<int>(index / across) * cinf3::kSize;
    return Intersection({left, top, left + cinf3::kSize, top + cinf3::kSize}, tav::RectOf(pageSize));
}

void PropagateRanges(const CellGrid& grid, Sweep sweep) {
    const std::size_t count = grid.cells.size();
    const std::size_t across = grid.across;
    const auto met = [&](std::size_t n) { return &grid.cells[sweep == Sweep::Forwards ? n : count - 1 - n]; };
    for (std::size_t n = 1; n < count; ++n) {
        cinf3& cell = *met(n);
        const cinf3* inRow = n % across > 0 ? met(n - 1) : nullptr;
        const cinf3* inColumn = n >= across ? met(n - across) : nullptr;
        if (CanGuide(&cell)) {
            AgreeWith(inRow, inColumn, cell);
        } else if (cell.state == cinf3::kUndecided && met(n - 1)->fewColors) {
            InheritFrom(inRow, inColumn, cell);
        }
    }
}

bool ResolveUndecidedCells(const CellGrid& grid, CImage& gray) {
    const auto byTrial = [&](std::size_t index) { return BestNeighbourLevel(grid, index, gray); };
    const auto byMean = [&](std::size_t index) { return MeanNeighbourLevel(grid, index); };
    while (std::ranges::any_of(grid.cells, [](const cinf3& cell) { return cell.state & cinf3::kUndecided; })) {
        if (!ResolvePass(grid, cinf3::kTried, byTrial) && !ResolvePass(grid, 0, byMean)) return false;
    }
    return true;
}

}  // namespace tav
