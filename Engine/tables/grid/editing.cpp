// Selecting, splitting and merging the cells of a CTable.
#include <tav/image_settings.h>

#include <tav/table.hpp>

#include <algorithm>
#include <new>
#include <optional>

#include "platform/rect.h"
#include "tables/grid/cut.h"
#include "tables/grid/grid_axis.h"

using namespace tav;

namespace {

// Marks cells as selected, and merges or splits them. The selection is kept both as a flag in each
// cell and in selectionCount_, which the selecting methods set together. MergeCells takes its area
// from GetSelectedRect, while SplitCells describes a line as a Cut, gives borders to sides close
// to it and leaves the cells it crosses to CutCells. Both can change which cell an index names.
std::optional<RECT> SelectionBounds(std::span<const tagCELL_INFO> cells) {
    std::optional<RECT> bounds;
    for (const tagCELL_INFO& cell : cells) {
        if (IsSelected(cell)) bounds = Union(bounds.value_or(cell.rect), cell.rect);
    }
    return bounds;
}

/// Whether a row line runs between selected cells.
bool SelectionSpansRows(std::span<const tagCELL_INFO> cells, const RECT& bounds) {
    return std::ranges::any_of(cells, [&](const tagCELL_INFO& cell) {
        return IsSelected(cell) && (cell.rect.top > bounds.top || cell.rect.bottom < bounds.bottom);
    });
}

bool SelectionFills(std::span<const tagCELL_INFO> cells, const RECT& bounds) {
    const auto inBounds = [&](const tagCELL_INFO& cell) { return Overlaps(cell.rect, bounds); };
    // Each selected cell lies in the bounds, so equal counts mean that no other cell does. Three
    // selected cells of a two by two block fail, with four against three.
    return std::ranges::count_if(cells, inBounds) == std::ranges::count_if(cells, IsSelected);
}

}  // namespace

tagTAVERR CTable::SelectCell(int cell) {
    if (!Check() || !HasCell(cell)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    EndSelection();
    SetSelected(cells_[cell], true);
    selectionCount_ = 1;
    return TAV_OK;
}

tagTAVERR CTable::SelectCells(RECT rect) {
    if (!Check()) return TAV_ERR_ARGUMENT;
    selectionCount_ = 0;
    for (tagCELL_INFO& cell : cells_) {
        SetSelected(cell, Overlaps(cell.rect, rect));
        selectionCount_ += IsSelected(cell);
    }
    return TAV_OK;
}

tagTAVERR CTable::EndSelection() {
    // The count decides whether flags are cleared, so a flag set without counting it would
    // survive.
    if (selectionCount_ == 0) return TAV_OK;
    for (tagCELL_INFO& cell : cells_) SetSelected(cell, false);
    selectionCount_ = 0;
    return TAV_OK;
}

tagTAVERR CTable::GetSelectedRect(RECT* rect) const {
    if (!rect) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    *rect = {};
    const std::optional<RECT> bounds = SelectionBounds(cells_);
    if (selectionCount_ == 0 || !bounds) return TAV_ERR_IMG_NO_MORE;

    const bool wholeWidth = bounds->left <= 0 && bounds->right >= size_.cx;
    // In this mode, cells of several rows form a valid selection only across the full table width,
    // since merging fewer would interrupt a row line.
    if (RowLineMode() && !wholeWidth && SelectionSpansRows(cells_, *bounds)) return TAV_ERR_IMG_NO_MORE;
    if (!SelectionFills(cells_, *bounds)) return TAV_ERR_IMG_NO_MORE;
    *rect = *bounds;
    return TAV_OK;
}

tagTAVERR CTable::MergeCells() {
    if (!Check()) return TAV_ERR_ARGUMENT;
    RECT bounds;
    if (const tagTAVERR error = GetSelectedRect(&bounds)) return ImgSetErrorReturn(error);

    const auto kept = std::ranges::find_if(cells_, IsSelected);
    // The first selected cell lives on with its own borders and reference; those of the others go
    // with them.
    kept->rect = bounds;
    cells_.erase(std::remove_if(kept + 1, cells_.end(), IsSelected), cells_.end());
    return Sort();
}

tagTAVERR CTable::SplitCells(int vertical, int position, BYTE width, BYTE style, ReferenceCallback callback,
                             void* user) try {
    if (!Check()) return TAV_ERR_ARGUMENT;
    Cut cut{.axis = vertical ? kAxisX : kAxisY,
            .position = position,
            .border = MakeBorder(width, style),
            .newReference = callback,
            .user = user};

    const auto selectedAndMet = [&](const tagCELL_INFO& cell) { return IsSelected(cell) && cut.Meets(cell); };
    const bool meetsSelection = selectionCount_ != 0 && std::ranges::any_of(cells_, selectedAndMet);
    cut.borderOnSelectedOnly = meetsSelection && !vertical && RowLineMode();
    // A line that meets no selected cell cuts every cell in its way.
    const bool selectedOnly = meetsSelection && !cut.borderOnSelectedOnly;

    const int snap = Snap(cut.axis);
    std::vector<int> crossed;
    for (int i = 0; i < CellCount(); ++i) {
        if (!cut.Meets(cells_[i]) || (selectedOnly && !IsSelected(cells_[i]))) continue;
        // With a snap of 8, a line at 103 through a cell from 100 to 200 restyles its start side
        // instead of cutting off a sliver.
        if (const int side = cut.SnappedSide(cells_[i], snap); side != TAV_SIDE_NONE) {
            SetBorderWidth(i, side, width, style);
        } else {
            crossed.push_back(i);
        }
    }
    return crossed.empty() ? ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE) : CutCells(crossed, cut);
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

tagTAVERR CTable::CutCells(const std::vector<int>& cells, const Cut& cut) {
    // Room first, so that a lack of memory leaves no cell half cut.
    cells_.reserve(cells_.size() + cells.size());
    // New parts go to the end, so the indices still to be cut stay valid until Sort.
    for (const int cell : cells) cells_.push_back(cut.Divide(cells_[cell]));
    return Sort();
}
