// CTable::Cut: a line along which cells are divided.
#pragma once

#include <tav/table.hpp>

#include "tables/grid/grid_axis.h"

struct CTable::Cut {
    const tav::GridAxis& axis;  ///< the axis on which the position is measured
    int position;
    tagCELL_BORDER border{};
    bool borderOnSelectedOnly = false;
    ReferenceCallback newReference = nullptr;
    void* user = nullptr;

    /// The cell's edges count as part of it.
    bool Meets(const tagCELL_INFO& cell) const { return axis.Start(cell) <= position && position <= axis.End(cell); }

    /// The side of a cell that the line snaps to; TAV_SIDE_NONE when it runs through the cell.
    int SnappedSide(const tagCELL_INFO& cell, int snap) const {
        if (position - axis.Start(cell) < snap) return axis.startSide;
        if (axis.End(cell) - position < snap) return axis.endSide;
        return TAV_SIDE_NONE;
    }

    /// Ends the cell at the line and returns the part beyond.
    tagCELL_INFO Divide(tagCELL_INFO& cell) const {
        const bool bordered = !borderOnSelectedOnly || tav::IsSelected(cell);
        tagCELL_INFO beyond = cell;
        axis.End(cell) = axis.Start(beyond) = position;
        cell.*axis.endBorder = beyond.*axis.startBorder = bordered ? border : tagCELL_BORDER{};
        if (newReference && cell.reference >= 0) beyond.reference = newReference(user, cell.reference);
        return beyond;
    }
};
