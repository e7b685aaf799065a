// The zones of an image: their list, their rectangles and tables, and their settings.
#include <algorithm>
#include <cstring>
#include <tav/table.hpp>

#include "image/page/image_support.h"

using namespace tav;

namespace {

/// The list grows in blocks, so that references to zones survive most insertions.
constexpr std::size_t kZoneBlock = 32;

// Rounds the capacity up to a whole block: 33 zones reserve 64 places. A request below the present
// capacity changes nothing, as reserve never shrinks.
void ReserveZones(std::vector<CZone>& zones, std::size_t count) {
    zones.reserve((count + kZoneBlock - 1) / kZoneBlock * kZoneBlock);
}

bool IsInverted(const RECT& rect) { return rect.right < rect.left || rect.bottom < rect.top; }

}  // namespace

// ---- The list ----

CZone* CImage::CheckedZone(int index) {
    // The pointer leads into the list, so it goes stale when the list is reallocated, and denotes
    // another zone once zones before it come or go.
    return index >= 0 && index < ZoneCount() ? &zones_[index] : FailWithNull(TAV_ERR_ARGUMENT);
}

int CImage::AllocZoneBuffer(int count) {
    if (count < 0) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    // Freeing first makes all zones new; ReAllocZoneBuffer alone would keep those already there.
    FreeZoneBuffer();
    return ReAllocZoneBuffer(count);
}

int CImage::ReAllocZoneBuffer(int count) try {
    if (count < 0) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (count == 0) return FreeZoneBuffer();
    ReserveZones(zones_, count);
    // Zones beyond the new count are destroyed together with their tables, and added ones start as
    // text zones.
    zones_.resize(count);
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

int CImage::FreeZoneBuffer() {
    zones_ = std::vector<CZone>();
    return 1;
}

int CImage::InsertZone(int index, const tagZONE* record) try {
    if (!record || index > ZoneCount()) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    CZone zone(*record);  // the record may be one of ours, and those are about to move
    // Reserving first keeps the growth in blocks; insert alone would let the vector choose its own
    // capacity. A negative index appends.
    ReserveZones(zones_, zones_.size() + 1);
    zones_.insert(index < 0 ? zones_.end() : zones_.begin() + index, std::move(zone));
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

int CImage::DeleteZone(int index) {
    if (!CheckedZone(index)) return 0;
    zones_.erase(zones_.begin() + index);
    return 1;
}

// Moves one zone and shifts those in between by one place. In A B C D, moving 1 to 3 gives A C D
// B, and moving 3 to 1 gives A D B C.
int CImage::ReorderZones(int from, int to) {
    if (!CheckedZone(from) || !CheckedZone(to)) return 0;
    const auto first = zones_.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    return 1;
}

// A factor of 0 stands for the ratio of the two resolutions. The list is resized before the zones
// are copied one by one, so a failure on the way leaves it partly filled.
int CImage::CopyZones(const CImage* source, float factor) try {
    if (factor < 0) return 0;
    if (source == this) return 1;
    if (!ReAllocZoneBuffer(source->ZoneCount())) return 0;
    if (factor == 0) factor = SnapDpiRatio(XResolution(), source->XResolution());

    const auto scaled = [factor](int value) { return static_cast<int>(static_cast<double>(value) * factor); };
    for (int i = 0; i < ZoneCount(); ++i) {
        // The zone first takes the source's rectangle and a clone of its table. RescaleZone
        // compares that rectangle with the new one to decide whether the table must be scaled too.
        zones_[i] = source->Zone(i);
        const RECT& from = zones_[i].rect;
        // Rectangles end before their right and bottom edges, so a zone may reach the last column and row.
        const RECT rect = {scaled(from.left), scaled(from.top), std::min(scaled(from.right), Width()),
                           std::min(scaled(from.bottom), Height())};
        if (rect.left >= Width() || rect.top >= Height()) return 0;
        RescaleZone(i, &rect);
    }
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

// ---- Rectangles and tables ----

int CImage::ResizeZone(int index, const RECT* rect) {
    CZone* const zone = CheckedZone(index);
    if (!zone) return 0;
    if (!rect || IsEmpty(*rect) || !Contains(Bounds(), *rect)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    // The table is adjusted while zone->rect still holds the old rectangle, from which the offset
    // is taken. A mere shift leaves the table alone.
    if (zone->Table() && SizeOf(*rect) != SizeOf(zone->rect))
        zone->Table()->Resize({rect->left - zone->rect.left, rect->top - zone->rect.top}, SizeOf(*rect));
    zone->rect = *rect;
    return 0;
}

int CImage::SetZoneRect(int index, const RECT* rect) { return ResizeZone(index, rect); }

int CImage::RescaleZone(int index, const RECT* rect) {
    CZone* const zone = CheckedZone(index);
    if (!zone) return 0;
    // A zone whose fm is FM_NONE may have a rectangle without width or height, say from 10 to 10,
    // but not an inverted one. Other zones need an area.
    const bool mayBeFlat = zone->fm == FM_NONE;
    if (!rect || (mayBeFlat ? IsInverted(*rect) : IsEmpty(*rect)) || !Contains(Bounds(), *rect))
        return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (zone->Table() && SizeOf(*rect) != SizeOf(zone->rect)) zone->Table()->Rescale(SizeOf(*rect));
    zone->rect = *rect;
    return 0;
}

// On success the zone owns the table and deletes the one it had. With a bad index the table stays
// with the caller, and no error code is set.
int CImage::Attach(int index, CTable* table) {
    if (index < 0 || index >= ZoneCount()) return 0;
    zones_[index].SetTable(table);
    return 1;
}

// The table still belongs to the zone. Null means either that there is no table or that the index
// is bad; only the bad index records an error.
CTable* CImage::GetTableInfo(int index) const {
    return index >= 0 && index < ZoneCount() ? zones_[index].Table() : FailWithNull(TAV_ERR_ARGUMENT);
}

int CImage::RotateZones(tagIMG_ROTATE rotation) {
    if (gray_) return 1;  // these zones are copies, renewed from the gray image whenever they are needed
    for (CZone& zone : zones_) {
        if (zone.Table()) zone.Table()->Rotate(rotation);
        RotateRect(Width(), Height(), &zone.rect, rotation);
    }
    return 1;
}

// ---- Settings ----

void CImage::SetZone(int index, const tagZONE* record) {
    // Building a zone from the record selects the move assignment, which deletes the old table and
    // leaves the zone without one.
    if (CZone* zone = CheckedZone(index)) *zone = CZone(*record);
}

void CImage::SetZone(int index, const CZone* other) {
    if (CZone* zone = CheckedZone(index)) *zone = *other;
}

void CImage::SetZoneFM(int index, tagFILLINGMETHOD method) {
    if (CZone* zone = CheckedZone(index)) zone->fm = method;
}

void CImage::SetZoneRM(int index, tagRECOGNITIONMODULE module) {
    if (CZone* zone = CheckedZone(index)) zone->rm = module;
}

void CImage::SetZoneFilter(int index, tagCHR_FILTER filter) {
    if (CZone* zone = CheckedZone(index)) zone->filter = filter;
}

void CImage::SetZoneType(int index, char type) {
    if (CZone* zone = CheckedZone(index)) zone->type = type;
}

void CImage::SetZoneReserved(int index, char reserved) {
    if (CZone* zone = CheckedZone(index)) zone->reserved = reserved;
}

void CImage::SetZoneSeq(int index, int sequence) {
    if (CZone* zone = CheckedZone(index)) zone->seq = sequence;
}

void CImage::SetZoneUserdata(int index, DWORD userData) {
    if (CZone* zone = CheckedZone(index)) zone->userdata = userData;
}

void CImage::SetZoneChkControl(int index, DWORD control) {
    if (CZone* zone = CheckedZone(index)) zone->chk_control = control;
}

void CImage::SetZoneChkFn(int index, CHECKFN callback) {
    if (CZone* zone = CheckedZone(index)) zone->chk_fn = callback;
}

void CImage::SetZoneChkSect(int index, const char* name) {
    CZone* const zone = CheckedZone(index);
    if (!zone) return;
    // The name is collected in a zeroed buffer, so the field ends up terminated, a long name is
    // cut and a null name clears it. Reading ends before the field changes, so the name may point
    // into it.
    decltype(zone->chk_sect) section = {};
    if (name) std::memcpy(section, name, strnlen(name, sizeof section - 1));
    std::ranges::copy(section, zone->chk_sect);
}

void CImage::SetZoneCBdata(int index, DWORD data) {
    if (CZone* zone = CheckedZone(index)) zone->callbackData = data;
}

void CImage::SetZoneCharSetMask(int index, DWORD mask) {
    if (CZone* zone = CheckedZone(index)) zone->charSetMask = mask;
}

void CImage::SetZoneLang(int index, tagLANGUAGES first, tagLANGUAGES second) {
    if (CZone* zone = CheckedZone(index)) {
        zone->language = first;
        zone->secondLanguage = second;
    }
}

void CImage::SetZoneParams(int index, const void* params, int bytes) {
    CZone* const zone = CheckedZone(index);
    // A count of 0 is accepted and does nothing. A short block replaces only the first bytes and
    // leaves the rest as they were.
    if (!zone || bytes == 0) return;
    if (!params || bytes < 0 || bytes > std::ssize(zone->engineParams)) {
        SetImgErrorCode(TAV_ERR_ARGUMENT);
        return;
    }
    std::memmove(zone->engineParams.data(), params, bytes);
}

void CImage::SetZoneColor(int index, BYTE kind, BYTE red, BYTE green, BYTE blue) {
    SetZoneColor(index, {kind, red, green, blue});
}

void CImage::SetZoneColor(int index, TAV_COLOR color) {
    if (CZone* zone = CheckedZone(index)) zone->color = color;
}

void CImage::SetZoneOrder(int index, int order) {
    if (CZone* zone = CheckedZone(index)) zone->order = order;
}

void CImage::SetZoneZflags(int index, BYTE bits, int on) {
    if (CZone* zone = CheckedZone(index)) zone->flags = on ? zone->flags | bits : zone->flags & ~bits;
}

void CImage::SetZoneLineWidth(int index, BYTE width) {
    if (CZone* zone = CheckedZone(index)) {
        zone->lineWidth = width;
        // A width of 0 clears the style as well, and SetZoneLineStyle does the reverse. A value
        // other than 0 leaves the other field unchanged.
        if (width == 0) zone->lineStyle = 0;
    }
}

void CImage::SetZoneLineStyle(int index, BYTE style) {
    if (CZone* zone = CheckedZone(index)) {
        zone->lineStyle = style;
        if (style == 0) zone->lineWidth = 0;
    }
}

void CImage::SetZoneSection(int index, BYTE section) {
    if (CZone* zone = CheckedZone(index)) zone->section = section;
}
