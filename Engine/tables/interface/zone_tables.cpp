// The Table functions: each finds the table of a zone, converts between page and table coordinates, and forwards.
#include <tav/image_settings.h>
#include <tav/table.h>

#include <algorithm>
#include <climits>
#include <tav/image.hpp>
#include <tav/table.hpp>

#include "platform/rect.h"
#include "tables/grid/grid_axis.h"

using namespace tav;

namespace {

// Being positive, it also makes the new table start with one cell that covers the zone.
constexpr int kInitialCapacity = 32;

/// Where a table lies on its page.
class Placement {
public:
    explicit Placement(const RECT& zone) : origin_{zone.left, zone.top} {}

    // For a zone whose left edge is at 120, page position 150 becomes 30. The origin is widened
    // before it is negated, because the negative of INT_MIN does not fit in an int.
    int ToTable(const GridAxis& axis, int position) const { return Sum(position, -int64_t{origin_.*axis.coordinate}); }
    POINT ToTable(POINT point) const { return {ToTable(kAxisX, point.x), ToTable(kAxisY, point.y)}; }
    RECT ToTable(const RECT& r) const {
        return {ToTable(kAxisX, r.left), ToTable(kAxisY, r.top), ToTable(kAxisX, r.right), ToTable(kAxisY, r.bottom)};
    }

    // Shifts each argument in place, so one call can convert several positions that lie on the
    // same axis.
    template <class... Positions>
    void ToPage(const GridAxis& axis, Positions&... positions) const {
        ((positions = Sum(positions, origin_.*axis.coordinate)), ...);
    }
    void ToPage(POINT& point) const {
        ToPage(kAxisX, point.x);
        ToPage(kAxisY, point.y);
    }
    void ToPage(RECT& rect) const {
        ToPage(kAxisX, rect.left, rect.right);
        ToPage(kAxisY, rect.top, rect.bottom);
    }

private:
    /// Saturates, since a client's coordinates can be anything.
    static int Sum(int64_t a, int64_t b) { return static_cast<int>(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX)); }

    POINT origin_;
};

// Checks the handle and the zone index before the action runs, so actions may use the zone without
// testing it again.
template <class Action>
tagTAVERR WithZone(HIMG handle, int zone, Action action) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if (zone < 0 || zone >= image->ZoneCount()) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    return action(*image);
}

/// Runs `action` on the zone's table, unless one of the client's `pointers` is null.
template <class Action, class... Pointers>
tagTAVERR WithTable(HIMG handle, int zone, Action action, const Pointers*... pointers) {
    return WithZone(handle, zone, [&](CImage& image) {
        CTable* table = image.GetTableInfo(zone);
        // With no pointers the fold is false and only the table matters. The test precedes the
        // action, so an action may dereference the pointers that were listed. The placement is
        // built at each call and so follows the zone's present rectangle.
        if (!table || (!pointers || ...)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        return action(*table, Placement(image.Zone(zone).rect));
    });
}

/// For the members that take and give no coordinates.
template <class Member, class... Arguments>
tagTAVERR Forward(HIMG handle, int zone, Member member, Arguments... arguments) {
    // Pointers among the arguments are not tested here; members such as GetCellNumber and
    // GetCellColor test their own. Capturing by reference is enough because the action runs before
    // this function returns.
    return WithTable(handle, zone, [&](CTable& table, Placement) { return (table.*member)(arguments...); });
}

// The table gets the size of its zone and the resolution of the page. A capacity of 0 makes it
// start without cells.
tagTAVERR AttachNewTable(CImage& image, int zone, int capacity) {
    TablePtr table(ImgNewTable(SizeOf(image.Zone(zone).rect), image.Resolution(), capacity));
    if (!table) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    // Until the image has accepted the table, the TablePtr owns it and deletes it on an early
    // return. Afterwards it has to let go, or the table would be deleted while attached.
    if (!image.Attach(zone, table.get())) return GetImgErrorCode();
    (void)table.release();
    return TAV_OK;
}

}  // namespace

tagTAVERR TableCreateTableInfo(HIMG image, int zone) {
    return WithZone(image, zone, [&](CImage& page) { return AttachNewTable(page, zone, kInitialCapacity); });
}

// Succeeds for a valid zone whether or not it had a table, since the result of Attach is not
// looked at.
tagTAVERR TableDeleteTableInfo(HIMG image, int zone) {
    return WithZone(image, zone, [&](CImage& page) {
        page.Attach(zone, nullptr);
        return TAV_OK;
    });
}

tagTAVERR TableInsertCell(HIMG image, int zone, const tagCELL_INFO* info) {
    return WithZone(image, zone, [&](CImage& page) {
        // Tested before a table is created, so a null argument does not leave an empty table
        // behind.
        if (!info) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        if (!page.GetTableInfo(zone)) {
            // The first insertion creates the table. Capacity 0 matters: a first cell covering the
            // whole zone would overlap every cell the client adds. If the insertion is then
            // refused, the empty table stays attached.
            if (const tagTAVERR error = AttachNewTable(page, zone, 0)) return error;
        }
        // The conversion works on a copy, so the client's structure keeps its page coordinates.
        tagCELL_INFO cell = *info;
        cell.rect = Placement(page.Zone(zone).rect).ToTable(cell.rect);
        return page.GetTableInfo(zone)->InsertCell(&cell);
    });
}

tagTAVERR TableGetCellNumber(HIMG image, int zone, int* count) {
    // Set before the handle and zone are checked, so the client reads 0 after a failure as well.
    if (count) *count = 0;
    return Forward(image, zone, &CTable::GetCellNumber, count);
}

tagTAVERR TableGetCellInfo(HIMG image, int zone, int cell, tagCELL_INFO* info) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        const tagTAVERR result = table.GetCellInfo(cell, info);
        // Converts only after success, when GetCellInfo has checked the pointer and filled in the
        // rectangle.
        if (result == TAV_OK) place.ToPage(info->rect);
        return result;
    });
}

tagTAVERR TableSetCellColor(HIMG image, int zone, int cell, TAV_COLOR color) {
    return Forward(image, zone, &CTable::SetCellColor, cell, color);
}

tagTAVERR TableGetCellColor(HIMG image, int zone, int cell, TAV_COLOR* color) {
    return Forward(image, zone, &CTable::GetCellColor, cell, color);
}

// Puts the cells in reading order. Indices the client obtained before may name other cells
// afterwards.
tagTAVERR TableSortCells(HIMG image, int zone) { return Forward(image, zone, &CTable::Sort); }

tagTAVERR TableGetPointInfo(HIMG image, int zone, int x, int y, int toleranceX, int toleranceY, int* cell, int* side) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        // Only the point needs converting. The tolerances are distances and the results are an
        // index and a side, none of which depends on where the zone lies.
        return table.GetPointInfo(place.ToTable(POINT{x, y}), toleranceX, toleranceY, cell, side);
    });
}

tagTAVERR TableGetTabPosition(HIMG image, int zone, int x, int y, int* right) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        const tagTAVERR result = table.GetTabPosition(place.ToTable(POINT{x, y}), right);
        // On failure the output holds no table position, so nothing is shifted.
        if (result == TAV_OK) place.ToPage(kAxisX, *right);
        return result;
    });
}

tagTAVERR TableSelectCell(HIMG image, int zone, int cell) { return Forward(image, zone, &CTable::SelectCell, cell); }

tagTAVERR TableSelectCells(HIMG image, int zone, const RECT* rect) {
    const auto select = [&](CTable& table, Placement place) { return table.SelectCells(place.ToTable(*rect)); };
    // The rectangle is listed here so that it is checked before the lambda dereferences it.
    return WithTable(image, zone, select, rect);
}

tagTAVERR TableEndSelection(HIMG image, int zone) { return Forward(image, zone, &CTable::EndSelection); }

tagTAVERR TableGetSelectedRect(HIMG image, int zone, RECT* rect) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        // The member's error is recorded at this point, whereas the other functions here return a
        // member's error as it is.
        if (const tagTAVERR error = table.GetSelectedRect(rect)) return ImgSetErrorReturn(error);
        place.ToPage(*rect);
        return TAV_OK;
    });
}

tagTAVERR TableSplitCells(HIMG image, int zone, int vertical, int position, BYTE width, BYTE style) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        // The position of a vertical line is an x, that of a horizontal line a y, so the flag also
        // picks the axis for the conversion.
        return table.SplitCells(vertical, place.ToTable(vertical ? kAxisX : kAxisY, position), width, style);
    });
}

tagTAVERR TableMergeCells(HIMG image, int zone) { return Forward(image, zone, &CTable::MergeCells); }

tagTAVERR TableDragBorder(HIMG image, int zone, int cell, int side, int* position, int* first, int* last, int* low,
                          int* high) {
    // The position and its two limits lie on the axis across the border, `first` and `last` on the
    // axis along it. For a left border the former are x values and the latter y values. After an
    // error none is shifted.
    const auto drag = [&](CTable& table, Placement place) {
        if (const tagTAVERR error = table.DragBorder(cell, side, *position, *first, *last, *low, *high)) return error;
        place.ToPage(AxisOfSide(side), *position, *low, *high);
        place.ToPage(AxisOfSide(side).Other(), *first, *last);
        return TAV_OK;
    };
    return WithTable(image, zone, drag, position, first, last, low, high);
}

tagTAVERR TableMoveBorder(HIMG image, int zone, int cell, int side, int position) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        // Takes a page position on the same axis as the one TableDragBorder returns.
        return table.MoveBorder(cell, side, place.ToTable(AxisOfSide(side), position));
    });
}

tagTAVERR TableStartNextBorder(HIMG image, int zone) { return Forward(image, zone, &CTable::StartNextBorder); }

tagTAVERR TableGetNextBorder(HIMG image, int zone, POINT* start, POINT* end, BYTE* width) {
    return WithTable(image, zone, [&](CTable& table, Placement place) {
        if (const tagTAVERR error = table.GetNextBorder(start, end, width)) return error;
        place.ToPage(*start);
        place.ToPage(*end);
        return TAV_OK;
    });
}

// Begins a walk that TableGetNextHSplitter continues until it returns TAV_ERR_IMG_NO_MORE. The
// table has one cursor for both directions and each start sorts the cells its own way, so a row
// walk and a column walk cannot be interleaved.
tagTAVERR TableStartNextHSplitter(HIMG image, int zone) { return Forward(image, zone, &CTable::StartNextHSplitter); }

tagTAVERR TableGetNextHSplitter(HIMG image, int zone, int* y) {
    const auto next = [&](CTable& table, Placement place) {
        const tagTAVERR result = table.GetNextHSplitter(*y);
        // Converts only a real splitter; at the end of the walk there is none to shift.
        if (result == TAV_OK) place.ToPage(kAxisY, *y);
        return result;
    };
    return WithTable(image, zone, next, y);
}

// Leaves the cells in column order, and cell indices follow that order until the cells are sorted
// again, for example by TableSortCells.
tagTAVERR TableStartNextVSplitter(HIMG image, int zone) { return Forward(image, zone, &CTable::StartNextVSplitter); }

tagTAVERR TableGetNextVSplitter(HIMG image, int zone, int* x, int* top, int* bottom) {
    const auto next = [&](CTable& table, Placement place) {
        if (const tagTAVERR error = table.GetNextVSplitter(*x, *top, *bottom)) return error;
        place.ToPage(kAxisX, *x);
        // The ends of a vertical splitter are y values, so they are shifted by the zone's top
        // rather than its left.
        place.ToPage(kAxisY, *top, *bottom);
        return TAV_OK;
    };
    return WithTable(image, zone, next, x, top, bottom);
}
