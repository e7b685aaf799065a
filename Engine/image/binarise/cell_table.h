// The table of ImgConvert2BWX(): a threshold for each cell of 32 x 32 pixels.
#pragma once

#include <tav/binarise.hpp>
#include <tav/diagnostics.hpp>
#include <tav/image.hpp>

#include <span>

#include "image/binarise/level_search.h"

namespace tav {

struct CellTable {
    static constexpr int kCellSize = 32;

    DiagPtr<CELLTHR[]> records;
    int across = 0;
    int down = 0;

    std::span<CELLTHR> Cells() const { return {records.get(), static_cast<std::size_t>(across) * down}; }
    CELLTHR& At(int column, int row) const { return records[static_cast<std::size_t>(row) * across + column]; }
};

inline bool HasContrast(const CELLTHR& cell) { return !(cell.flags & CELLTHR::kNoContrast); }

/// The record of a cell with this histogram: Otsu's split, moved by the brightness.
CELLTHR CellHistogramLevel(const GrayHistogram& histogram, int brightness);

/// Cuts the source at the table's thresholds, spread over the page by cubic interpolation.
tagTAVERR ApplyCellThresholds(CImage& source, tagIMG_RESENH enhancement, CImage& output, const CellTable& table);

/// ImgConvert2BWX(), which may throw for want of memory.
tagTAVERR CutByCells(CImage& source, int brightness, tagIMG_RESENH enhancement, CImage& output, CellTable& table);

}  // namespace tav
