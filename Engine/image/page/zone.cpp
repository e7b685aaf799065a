/*
 * Keeps a zone's record, attributes and table together. Copying clones the table, while moving
 * hands over the pointer and leaves the source without one. Copy and move assignment both end in
 * Attach, where SetTable deletes the table being replaced.
 */
#include <tav/table.hpp>
#include <tav/zone.hpp>

#include <iterator>
#include <utility>

namespace {

CTable* CopyOf(const CTable* table) { return table ? new CTable(*table) : nullptr; }

}  // namespace

CZone::CZone() : tagZONE{} { type = ZONE_TYPE_TEXT; }

CZone::CZone(const tagZONE& record) : tagZONE(record) { chk_sect[std::size(chk_sect) - 1] = '\0'; }

CZone::CZone(const CZone& other) : tagZONE(other), ZoneAttributes(other), table_(CopyOf(other.table_)) {}

CZone::CZone(CZone&& other) noexcept
    : tagZONE(other), ZoneAttributes(other), table_(std::exchange(other.table_, nullptr)) {}

CZone::~CZone() { ImgDeleteTable(table_); }

CZone& CZone::operator=(const tagZONE& record) {
    SetDefault();
    return *this = CZone(record);
}

CZone& CZone::operator=(const CZone& other) {
    if (&other == this) return *this;
    CZone copy(other);
    // If both zones hold the same pointer, it is dropped here, because Attach would otherwise
    // delete the table that other still uses.
    if (table_ == other.table_) table_ = nullptr;
    return *this = std::move(copy);
}

CZone& CZone::operator=(CZone&& other) noexcept {
    Attach(other);
    return *this;
}

void CZone::Attach(CZone& other) noexcept {
    if (&other == this) return;
    tagZONE::operator=(other);
    ZoneAttributes::operator=(other);
    SetTable(std::exchange(other.table_, nullptr));
}

void CZone::SetTable(CTable* table) noexcept {
    // Setting the table already held changes nothing.
    if (table != table_) ImgDeleteTable(std::exchange(table_, table));
}

void CZone::SetDefault() noexcept {
    ZoneAttributes::operator=({});
    table_ = nullptr;
}
