// What the operations of the cell grid share. A GridAxis lets one routine serve both rows and columns.
#pragma once

#include <tav/table.h>

#include <algorithm>

namespace tav {

/// One direction of the grid: which edges and borders of a cell are its start and its end in that direction.
struct GridAxis {
    int32_t RECT::*start;
    int32_t RECT::*end;
    int32_t SIZE::*extent;
    int32_t POINT::*coordinate;
    tagCELL_BORDER tagCELL_INFO::*startBorder;
    tagCELL_BORDER tagCELL_INFO::*endBorder;
    int startSide;
    int endSide;

    int32_t& Start(tagCELL_INFO& cell) const { return cell.rect.*start; }
    int32_t& End(tagCELL_INFO& cell) const { return cell.rect.*end; }
    int Start(const tagCELL_INFO& cell) const { return cell.rect.*start; }
    int End(const tagCELL_INFO& cell) const { return cell.rect.*end; }

    bool LiesWithin(const tagCELL_INFO& cell, int from, int to) const { return from <= Start(cell) && End(cell) <= to; }
    bool IsX() const { return startSide == TAV_SIDE_LEFT; }
    const GridAxis& Other() const;
};

inline constexpr GridAxis kAxisX{
    &RECT::left,   &RECT::right,  &SIZE::cx, &POINT::x, &tagCELL_INFO::leftBorder, &tagCELL_INFO::rightBorder,
    TAV_SIDE_LEFT, TAV_SIDE_RIGHT};
inline constexpr GridAxis kAxisY{
    &RECT::top,   &RECT::bottom,  &SIZE::cy, &POINT::y, &tagCELL_INFO::topBorder, &tagCELL_INFO::bottomBorder,
    TAV_SIDE_TOP, TAV_SIDE_BOTTOM};

inline const GridAxis& GridAxis::Other() const { return IsX() ? kAxisY : kAxisX; }

constexpr bool IsSide(int side) { return side >= TAV_SIDE_LEFT && side <= TAV_SIDE_BOTTOM; }

/// The axis on which the position of a side is measured.
constexpr const GridAxis& AxisOfSide(int side) {
    return side == TAV_SIDE_LEFT || side == TAV_SIDE_RIGHT ? kAxisX : kAxisY;
}

constexpr bool IsSelected(const tagCELL_INFO& cell) { return cell.flags & TAV_CELL_SELECTED; }

constexpr void SetSelected(tagCELL_INFO& cell, bool selected) {
    cell.flags = static_cast<WORD>(selected ? cell.flags | TAV_CELL_SELECTED : cell.flags & ~TAV_CELL_SELECTED);
}

/// The border that the editing operations store for a client's width and style.
constexpr tagCELL_BORDER MakeBorder(BYTE width, BYTE style) {
    return {.style = width ? style : BYTE{0}, .width = std::min<BYTE>(width, TAV_MAX_BORDER_WIDTH)};
}

}  // namespace tav
