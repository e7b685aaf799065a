// The cells of a colour page, and the ways in which they settle their thresholds among each other.
#pragma once

#include <tav/color_binarise.hpp>
#include <tav/image.hpp>

#include <span>

namespace tav {

struct CellGrid {
    std::span<cinf3> cells;
    int across;
    SIZE pageSize;

    /// The pixels of a cell; those of the last row and column may be fewer.
    RECT RectOf(std::size_t index) const;
};

enum class Sweep { Backwards, Forwards };

/// Cells of few colours agree on a threshold with the cells met before them, and hand it on to undecided ones.
void PropagateRanges(const CellGrid& grid, Sweep sweep);

/// Gives each undecided cell the threshold of the neighbour that suits it best, or else its neighbours' mean.
/// Answers false when there is no decided cell to start from.
bool ResolveUndecidedCells(const CellGrid& grid, CImage& gray);

}  // namespace tav
