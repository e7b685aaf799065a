// The life of a CTable, its cells, and their two orders.
#include <tav/image_settings.h>

#include <tav/table.hpp>

#include <algorithm>
#include <new>
#include <tuple>

#include "platform/rect.h"
#include "tables/grid/grid_axis.h"

using namespace tav;

namespace {

constexpr int kSnapDistance = 75;  // in 1/1200 inch
constexpr int kUnitsPerInch = 1200;
// NormalizeCellBorder keeps these bits of a style and drops the rest: 0x0B becomes 0x03.
constexpr BYTE kPlainStyleBits = 0x07;

// Pointers to members let one loop treat the four borders alike.
constexpr tagCELL_BORDER tagCELL_INFO::*kBorders[] = {&tagCELL_INFO::leftBorder, &tagCELL_INFO::topBorder,
                                                      &tagCELL_INFO::rightBorder, &tagCELL_INFO::bottomBorder};

// Value initialization zeroes the borders and the color, so only the rectangle and the reference
// need setting.
tagCELL_INFO PlainCell(const RECT& rect) {
    tagCELL_INFO cell{};
    cell.rect = rect;
    cell.reference = TAV_NO_CELL_REFERENCE;
    return cell;
}

/// Orders cells by their start on the major axis, then on the other.
struct CellOrder {
    // Held by reference, so the axis must outlive the order. The two constants below refer to axes
    // from grid_axis.h.
    const GridAxis& major;

    bool operator()(const tagCELL_INFO& a, const tagCELL_INFO& b) const {
        const GridAxis& minor = major.Other();
        return std::tuple(major.Start(a), minor.Start(a)) < std::tuple(major.Start(b), minor.Start(b));
    }
    // Gives -1, 0 or 1. If a comes first, the difference is 0 - 1 = -1; if both starts are equal,
    // it is 0.
    int Compare(const tagCELL_INFO& a, const tagCELL_INFO& b) const { return (*this)(b, a) - (*this)(a, b); }
};

constexpr CellOrder kReadingOrder{kAxisY};
constexpr CellOrder kColumnOrder{kAxisX};

// Cells that do not overlap and whose areas add up to the table's area must cover it exactly,
// provided none sticks out; InsertCell refuses those that do. A 100 by 50 table with cells 60 and
// 40 wide passes, as 3000 + 2000 = 5000. Each pair is compared, so the cost grows with the square
// of the count.
bool Tiles(std::span<const tagCELL_INFO> cells, SIZE size) {
    int64_t area = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        for (const tagCELL_INFO& later : cells.subspan(i + 1)) {
            if (Overlaps(cells[i].rect, later.rect)) return false;
        }
        area += Area(cells[i].rect);
    }
    return area == Area(RectOf(size));
}

}  // namespace

// Null means that the object itself could not be allocated. Failing to allocate the cells is
// handled in the constructor and yields a table without cells.
CTable* ImgNewTable(SIZE size, SIZE dpi, int capacity) { return new (std::nothrow) CTable(size, dpi, capacity); }

void ImgDeleteTable(CTable* table) { delete table; }

// A positive capacity also creates a first cell that covers the whole table. With zero or less the
// table starts empty and is filled through InsertCell.
CTable::CTable(SIZE size, SIZE dpi, int capacity) : size_(size), dpi_(dpi) {
    if (capacity <= 0) return;
    try {
        cells_.reserve(capacity);
        cells_.push_back(PlainCell(RectOf(size)));
    } catch (const std::bad_alloc&) {
        // The caller sees a table without cells.
    }
}

CTable::CTable(const CTable& other) : size_(), dpi_() { *this = other; }

CTable& CTable::operator=(const CTable& other) {
    if (this == &other) return *this;
    size_ = other.size_;
    dpi_ = other.dpi_;
    // A selection count, a cursor and a border phase describe work in progress on one table, so
    // the copy starts with fresh ones.
    selectionCount_ = 0;
    cursor_ = 0;
    borderPhase_ = TAV_SIDE_NONE;
    valid_ = other.valid_;
    try {
        cells_ = other.cells_;
    } catch (const std::bad_alloc&) {
        cells_.clear();
    }
    return *this;
}

int CTable::Snap(const GridAxis& axis) const {
    // At 300 dpi this is 300 * 75 / 1200 = 18, with the fraction dropped. The product is formed in
    // 64 bits to avoid overflow.
    return static_cast<int>(int64_t{dpi_.*axis.extent} * kSnapDistance / kUnitsPerInch);
}

tagTAVERR CTable::GetCellNumber(int* count) const {
    if (!count) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    *count = CellCount();
    return TAV_OK;
}

tagTAVERR CTable::GetCellInfo(int cell, tagCELL_INFO* info) const {
    if (!HasCell(cell) || !info) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    *info = cells_[cell];
    // The selection mark is internal, so it is removed from the caller's copy. The table's own
    // cell keeps it.
    SetSelected(*info, false);
    return TAV_OK;
}

void CTable::GetTableSize(SIZE& size) const { size = size_; }

tagTAVERR CTable::SetCellColor(int cell, TAV_COLOR color) {
    if (!HasCell(cell)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    cells_[cell].color = color;
    return TAV_OK;
}

tagTAVERR CTable::GetCellColor(int cell, TAV_COLOR* color) const {
    if (!HasCell(cell) || !color) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    *color = cells_[cell].color;
    return TAV_OK;
}

tagTAVERR CTable::SetSelectedCellColor(TAV_COLOR color) {
    if (selectionCount_ == 0) return TAV_OK;
    for (tagCELL_INFO& cell : cells_) {
        if (IsSelected(cell)) cell.color = color;
    }
    return TAV_OK;
}

tagTAVERR CTable::SetCellReference(int cell, int reference) {
    if (!HasCell(cell)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    cells_[cell].reference = reference;
    return TAV_OK;
}

// The rectangle is in table coordinates and must lie within the table. The cell goes to the end of
// the array, out of order until the next sort. Overlap with other cells is not tested here but in
// Check.
tagTAVERR CTable::InsertCell(const tagCELL_INFO* info) {
    if (!info) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const RECT& rect = info->rect;
    if (rect.left > rect.right || rect.top > rect.bottom || !Contains(RectOf(size_), rect)) {
        return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    }

    // Starting from a plain cell drops the caller's reference; SetCellReference sets one.
    tagCELL_INFO cell = PlainCell(rect);
    cell.color = info->color;
    for (const auto side : kBorders) {
        const tagCELL_BORDER& border = info->*side;
        // A border counts only with both a width and a style. One that lacks either is stored as
        // no border at all.
        if (border.width != 0 && border.style != 0) cell.*side = border;
    }
    try {
        cells_.push_back(cell);
    } catch (const std::bad_alloc&) {
        return ImgSetErrorReturn(TAV_ERR_MEMORY);
    }
    return TAV_OK;
}

void CTable::NormalizeCellBorder() {
    for (tagCELL_INFO& cell : cells_) {
        for (const auto side : kBorders) (cell.*side).style &= kPlainStyleBits;
    }
}

int CTable::Comp(int a, int b) const { return kReadingOrder.Compare(cells_[a], cells_[b]); }

int CTable::VComp(int a, int b) const { return kColumnOrder.Compare(cells_[a], cells_[b]); }

void CTable::Swap(int a, int b) { std::swap(cells_[a], cells_[b]); }

// Here `last` is included in the range. For an empty table Sort passes 0 and -1, which makes an
// empty range. The sort is stable, so cells with equal starts keep their order.
void CTable::Sort1(int first, int last) {
    std::stable_sort(cells_.begin() + first, cells_.begin() + (last + 1), kReadingOrder);
}

void CTable::VSort1(int first, int last) {
    std::stable_sort(cells_.begin() + first, cells_.begin() + (last + 1), kColumnOrder);
}

// The cells are sorted even when they do not tile the table; the result then reports that.
tagTAVERR CTable::Sort() {
    Sort1(0, CellCount() - 1);
    return Check() ? TAV_OK : TAV_ERR_ARGUMENT;
}

tagTAVERR CTable::VSort() {
    VSort1(0, CellCount() - 1);
    return Check() ? TAV_OK : TAV_ERR_ARGUMENT;
}

// Once the cells tile the table the answer is kept and the costly test is not repeated. A negative
// answer is tested anew at each call, so cells can be inserted one by one until they fit. Failure
// records the error code here, which is why callers return the plain constant.
int CTable::Check() {
    valid_ = valid_ || Tiles(cells_, size_);
    if (!valid_) SetImgErrorCode(TAV_ERR_ARGUMENT);
    return valid_;
}
