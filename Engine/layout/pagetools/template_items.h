// The parts of a zone template that are matched against a page, and what the page says about their positions.
#pragma once

#include <algorithm>
#include <span>
#include <tav/locked_bitmap.hpp>
#include <vector>

namespace tav {

constexpr int kMaxShift = 100;

/// Shifts along one axis; both ends count.
struct ShiftRange {
    int low;
    int high;

    bool IsEmpty() const { return high < low; }
    bool Holds(int shift) const { return low <= shift && shift <= high; }
    ShiftRange Within(ShiftRange other) const { return {std::max(low, other.low), std::min(high, other.high)}; }
    bool operator==(const ShiftRange&) const = default;
};

struct TemplateItem {
    enum class Kind { Zone, TableRow, TableColumn };

    RECT box;
    Kind kind;
    RECT window = {};  ///< All that it can cover when it is shifted.

    bool IsRow() const { return kind == Kind::TableRow; }
};

/// The shifts with which an item would frame something on the page.
struct Observation {
    int item;
    ShiftRange dx;
    ShiftRange dy;
};

/// A zone is one item; a table is one for each column and one for each row.
tagTAVERR ListTemplateItems(CImage& image, std::vector<TemplateItem>& items);

/// Rows of tables look for text lines, and all other items for white above and below them.
std::vector<Observation> Observe(const LockedBitmap& page, std::span<const TemplateItem> items);

/// The components of the size of characters that the item's left and right edges can meet.
std::vector<RECT> CharactersNear(CImage& image, const TemplateItem& item);

}  // namespace tav
