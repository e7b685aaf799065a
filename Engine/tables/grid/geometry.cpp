// How a CTable follows its zone: when the zone's edges move, when it is scaled, and when the page is turned.
#include <tav/image_settings.h>

#include <tav/image.hpp>
#include <tav/table.hpp>

#include <algorithm>
#include <new>
#include <utility>

#include "tables/grid/cut.h"
#include "tables/grid/grid_axis.h"

using namespace tav;

namespace {

/// The change of a table's extent on one axis.
struct AxisResize {
    const GridAxis& axis;
    // How far the table's origin moves on the page along this axis.
    int offset;
    int oldExtent;
    int newExtent;
    int snap;

    /// Outer edges follow the table; inner ones keep their place on the page.
    void Move(tagCELL_INFO& cell) const {
        // Cell edges are relative to the table: when its origin moves by 10, an inner edge at 50
        // becomes 40 and stays put on the page.
        if (axis.Start(cell) > 0) axis.Start(cell) -= offset;
        axis.End(cell) = axis.End(cell) < oldExtent ? axis.End(cell) - offset : newExtent;
    }

    // Tests edges already moved but not yet snapped. With an extent of 200 and a snap of 8, a cell
    // starting at 195 or ending at 5 goes.
    bool Drops(const tagCELL_INFO& cell) const { return axis.Start(cell) > newExtent - snap || axis.End(cell) < snap; }

    void SnapToEdges(tagCELL_INFO& cell) const {
        // Also brings edges outside the table back to its border. Drops has to run first, or a
        // cell lying wholly outside would be pulled into a false shape.
        if (axis.Start(cell) < snap) axis.Start(cell) = 0;
        if (axis.End(cell) > newExtent - snap) axis.End(cell) = newExtent;
    }
};

void Stretch(tagCELL_INFO& cell, const GridAxis& axis, int oldExtent, int newExtent) {
    // An empty extent gives no factor, so the cell takes all of the new one.
    if (oldExtent == 0) {
        axis.Start(cell) = 0;
        axis.End(cell) = newExtent;
        return;
    }
    const long double factor = static_cast<long double>(newExtent) / oldExtent;
    // Edges are scaled by position, not by width, so neighbours that share an edge still share it
    // after rounding. From 100 to 150, an edge at 33 becomes 50.
    for (int32_t* edge : {&axis.Start(cell), &axis.End(cell)}) *edge = static_cast<int32_t>(factor * *edge + 0.5L);
}

/// Which of a cell's borders face left, up, right and down after a turn.
struct BorderTurn {
    tagIMG_ROTATE rotation;
    bool swapsAxes;
    // Each names the border, before the turn, that ends up on this side.
    tagCELL_BORDER tagCELL_INFO::*left, tagCELL_INFO::*top, tagCELL_INFO::*right, tagCELL_INFO::*bottom;

    void Apply(tagCELL_INFO& cell) const {
        // The copy is needed because the sides trade places: in a right turn the right border
        // takes the old top, which has been overwritten by then.
        const tagCELL_INFO old = cell;
        cell.leftBorder = old.*left;
        cell.topBorder = old.*top;
        cell.rightBorder = old.*right;
        cell.bottomBorder = old.*bottom;
    }
};

const BorderTurn& TurnOf(tagIMG_ROTATE rotation) {
    constexpr auto kLeft = &tagCELL_INFO::leftBorder, kTop = &tagCELL_INFO::topBorder;
    constexpr auto kRight = &tagCELL_INFO::rightBorder, kBottom = &tagCELL_INFO::bottomBorder;
    static constexpr BorderTurn kTurns[] = {
        {IMG_ROTATE_NO, false, kLeft, kTop, kRight, kBottom},
        {IMG_ROTATE_RIGHT, true, kBottom, kLeft, kTop, kRight},
        {IMG_ROTATE_DOWN, false, kRight, kBottom, kLeft, kTop},
        {IMG_ROTATE_LEFT, true, kTop, kRight, kBottom, kLeft},
        {IMG_ROTATE_MIRROR_NO, false, kRight, kTop, kLeft, kBottom},
        {IMG_ROTATE_MIRROR_RIGHT, true, kBottom, kRight, kTop, kLeft},
        {IMG_ROTATE_MIRROR_DOWN, false, kLeft, kBottom, kRight, kTop},
        {IMG_ROTATE_MIRROR_LEFT, true, kTop, kLeft, kBottom, kRight},
    };
    const auto turn = std::ranges::find(kTurns, rotation, &BorderTurn::rotation);
    // An unlisted rotation leaves borders and extents as they are.
    return turn != std::end(kTurns) ? *turn : kTurns[0];
}

}  // namespace

tagTAVERR CTable::Resize(POINT offset, SIZE size) {
    for (const GridAxis* axis : {&kAxisX, &kAxisY}) {
        const AxisResize resize{*axis, offset.*axis->coordinate, size_.*axis->extent, size.*axis->extent, Snap(*axis)};
        for (tagCELL_INFO& cell : cells_) resize.Move(cell);
        std::erase_if(cells_, [&](const tagCELL_INFO& cell) { return resize.Drops(cell); });
        for (tagCELL_INFO& cell : cells_) resize.SnapToEdges(cell);
    }
    // Set last, because the loop reads the old extents from it.
    size_ = size;
    return Sort();
}

int CTable::Rescale(SIZE size) {
    for (tagCELL_INFO& cell : cells_) {
        Stretch(cell, kAxisX, size_.cx, size.cx);
        Stretch(cell, kAxisY, size_.cy, size.cy);
    }
    size_ = size;
    return 1;
}

tagTAVERR CTable::Rotate(tagIMG_ROTATE rotation) try {
    const BorderTurn& turn = TurnOf(rotation);
    for (tagCELL_INFO& cell : cells_) {
        RotateRect(size_.cx, size_.cy, &cell.rect, rotation);
        turn.Apply(cell);
    }
    // Only now, since RotateRect needs the size from before the turn.
    if (turn.swapsAxes) std::swap(size_.cx, size_.cy);
    if (cells_.empty()) return TAV_OK;

    // JoinCloseRowLines reads the cells from the top down, and its changes call for another Sort
    // before ExtendRowLines does the same.
    if (const tagTAVERR error = Sort()) return error;
    JoinCloseRowLines();
    if (const tagTAVERR error = Sort()) return error;
    // Divide copies a cell's flags, so a selection left in place would spread to the new parts
    // without being counted.
    EndSelection();
    ExtendRowLines();
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

/// Pulls a row line that lies within the snap distance of the one above it up to that one.
void CTable::JoinCloseRowLines() {
    const int snap = Snap(kAxisY);
    int accepted = 0;
    for (const tagCELL_INFO& leader : cells_) {
        // A copy, because the inner loop may move the leader's own top.
        const int line = leader.rect.top;
        if (line <= accepted) continue;
        // Measured from the last accepted line, not the last one pulled up. With a snap of 8, tops
        // at 50, 54, 57 and 60 become 50, 50, 50 and 60.
        if (line - accepted >= snap) {
            accepted = line;
            continue;
        }
        for (tagCELL_INFO& cell : cells_) {
            if (cell.rect.top == line) {
                cell.rect.top = accepted;
            } else if (cell.rect.bottom == line) {
                cell.rect.bottom = accepted;
            }
        }
    }
}

/// Cuts the cells that span a row line. The new edges have no border, and all other borders stay.
void CTable::ExtendRowLines() {
    const int snap = Snap(kAxisY);
    for (int handled = 0;;) {
        // Finds the next row line only while the cells are sorted by top; CutCells restores that
        // order each round.
        const auto next = std::ranges::find_if(cells_, [&](const tagCELL_INFO& c) { return c.rect.top > handled; });
        if (next == cells_.end()) return;
        const Cut cut{.axis = kAxisY, .position = next->rect.top};
        std::vector<int> crossed;
        for (int i = 0; i < CellCount(); ++i) {
            if (cut.Meets(cells_[i]) && cut.SnappedSide(cells_[i], snap) == TAV_SIDE_NONE) crossed.push_back(i);
        }
        CutCells(crossed, cut);
        // Taken from the cut, since CutCells may have moved the cell that next referred to.
        handled = cut.position;
    }
}
