// The Zone functions that read and edit single zones, and keep what recognition relies on: settings in range, sequence
// numbers in order, and a grid in every table zone.
#include <tav/kernel.h>
#include <tav/recognition_settings.h>
#include <tav/table.h>
#include <tav/zone_list.h>
#include <tav/zone_location.h>

#include <algorithm>
#include <new>
#include <tav/image.hpp>
#include <tav/table.hpp>

#include "layout/zones/zone_checks.h"
#include "layout/zones/zone_origin.h"

using namespace tav;

namespace {

// The types that WithKnownSettings lets through. A new zone of another type, such as
// ZONE_TYPE_IGNORED, goes in as ZONE_TYPE_TEXT.
constexpr char kInsertableTypes[] = {
    ZONE_TYPE_TEXT_PIECE, ZONE_TYPE_TEXT,     ZONE_TYPE_COLUMN_TEXT,    ZONE_TYPE_CAPTION,
    ZONE_TYPE_TABLE,      ZONE_TYPE_GRAPHICS, ZONE_TYPE_LARGE_GRAPHICS, ZONE_TYPE_TEXT_C,
    ZONE_TYPE_TEXT_E,     ZONE_TYPE_TEXT_F,   ZONE_TYPE_TEXT_H,         ZONE_TYPE_TEXT_O,
};

tagTAVERR Record(tagTAVERR result) { return TavSetError(result, 0, ""); }

// Ends an edit that succeeded. Marking the zones as edited stops recognition from treating them as
// the outside engine's own.
tagTAVERR RecordEdit() {
    SetZoneOrigin(ZoneOrigin::Edited);
    return Record(TAV_OK);
}

// An image without zones gives the warning whatever the index is. With three zones, 0 to 2 pass
// and 3 is TAV_ERR_ZONE.
tagTAVERR CheckExistingZone(const CImage* image, int index) {
    if (!image) return TAV_ERR_NO_IMAGE;
    if (image->ZoneCount() == 0) return TAV_WARN_NO_ZONES;
    return index >= 0 && index < image->ZoneCount() ? TAV_OK : TAV_ERR_ZONE;
}

tagTAVERR CheckNewRect(const CImage& image, const tagZONE* source) {
    if (!source) return TAV_ERR_ARGUMENT;
    return IsValidZoneRect(source->rect, image.Size()) ? TAV_OK : TAV_ERR_ZONE_RECT;
}

bool InAsianMode() { return OcrGetAnyFontEngineMode() == TAV_ENGINE_ASIAN; }

/// Makes the zone a table with the grid found in it, or with one cell when none is found.
void GiveTable(CImage& image, int index) {
    // The result is not looked at, since the zone itself shows whether a grid was found.
    // ZoneLocateTable also records a last error, which the edit that led here replaces with its
    // own at the end.
    ZoneLocateTable(image.Handle(), index, /*force=*/1);
    if (image.Zone(index).type == ZONE_TYPE_TABLE && image.Zone(index).Table()) return;
    TableCreateTableInfo(image.Handle(), index);
    image.SetZoneType(index, ZONE_TYPE_TABLE);
}

/// Gives a replacement that comes without a table the one that it needs, if any.
void ProvideTable(CImage& image, int index, CZone& replacement) {
    if (replacement.type != ZONE_TYPE_TABLE) return;
    // The grid is looked for inside the stored zone, so that zone must have the new rectangle
    // first.
    if (replacement.rect != image.Zone(index).rect) image.ResizeZone(index, &replacement.rect);
    if (!image.Zone(index).Table()) GiveTable(image, index);
    // The replacement gets a copy of its own, because SetZone is about to overwrite the stored
    // zone that holds this table. When memory runs out, SetTable is handed null.
    if (const CTable* table = image.Zone(index).Table()) replacement.SetTable(new (std::nothrow) CTable(*table));
}

// Puts the replacement in place of the zone but keeps three values of the old one: callbackData,
// charSetMask and engineParams. They are copied out first because SetZone overwrites them, so what
// a client puts in these fields has no effect in an update.
void ReplaceKeepingEngineData(CImage& image, int index, const CZone& replacement) {
    const ZoneAttributes old = image.Zone(index);
    image.SetZone(index, &replacement);
    CZone& zone = image.Zone(index);
    zone.callbackData = old.callbackData;
    zone.charSetMask = old.charSetMask;
    zone.engineParams = old.engineParams;
}

// Works on a copy, so the client's own structure stays as it was.
tagZONE WithKnownSettings(tagZONE zone) {
    if (zone.fm < 0 || zone.fm >= FM_COUNT) zone.fm = FM_DEFAULT;
    if (zone.filter >= FILTER_LIMIT) zone.filter = FILTER_DEFAULT;
    if (std::ranges::count(kInsertableTypes, zone.type) == 0) zone.type = ZONE_TYPE_TEXT;
    return zone;
}

/// Wraps around, since the numbers of a zone file can be anything.
int NextSequence(int sequence) { return static_cast<int>(static_cast<unsigned>(sequence) + 1); }

// Gives the zone at index the number after its predecessor's and moves up the later zones that are
// in the way. With numbers 1, 2, 3 and a new zone at index 1, it gets 2 and the others become 3
// and 4, which leaves 1, 2, 3, 4. At index 0 the new zone gets 0. The zone must already be in the
// list.
void NumberNewZone(CImage& image, int index) {
    const int sequence = index == 0 ? 0 : NextSequence(image.Zone(index - 1).seq);
    image.SetZoneSeq(index, sequence);
    for (CZone& later : image.Zones().subspan(index + 1)) {
        if (later.seq >= sequence) later.seq = NextSequence(later.seq);
    }
}

}  // namespace

// A page without zones is a plain count of 0 here, not the warning that ZoneGetInfo gives.
tagTAVERR ZoneGetCount(HIMG handle, int* count) {
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) return Record(TAV_ERR_NO_IMAGE);
    if (!count) return Record(TAV_ERR_ARGUMENT);
    *count = image->ZoneCount();
    return Record(TAV_OK);
}

tagTAVERR ZoneGetInfo(HIMG handle, CZone* zone, int index) {
    const CImage* image = CImage::CheckHandle(handle);
    if (const tagTAVERR error = CheckExistingZone(image, index)) return Record(error);
    if (!zone) return Record(TAV_ERR_ARGUMENT);
    *zone = image->Zone(index);
    return Record(TAV_OK);
}

tagTAVERR ZoneUpdate(HIMG handle, CZone* zone, int index) {
    CImage* image = CImage::CheckHandle(handle);
    if (const tagTAVERR error = CheckExistingZone(image, index)) return Record(error);
    if (!zone) return Record(TAV_ERR_ARGUMENT);

    // This comparison has to come before ProvideTable, which may already give the stored zone the
    // new rectangle. A change of settings alone leaves the origin as it is.
    if (zone->rect != image->Zone(index).rect) SetZoneOrigin(ZoneOrigin::Edited);
    // This changes the client's zone too: a table zone that came without a table has one
    // afterwards.
    if (!zone->Table()) ProvideTable(*image, index, *zone);
    ReplaceKeepingEngineData(*image, index, *zone);

    CZone& stored = image->Zone(index);
    if (stored.fm >= FM_COUNT) stored.fm = FM_DEFAULT;
    if (stored.filter >= FILTER_LIMIT || stored.fm < 0) stored.filter = FILTER_DEFAULT;
    return Record(TAV_OK);
}

tagTAVERR ZoneInsert(HIMG handle, const CZone* zone, int index) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return Record(TAV_ERR_NO_IMAGE);
    // An index equal to the count is allowed and appends the zone.
    if (index < 0 || index > image->ZoneCount()) return Record(TAV_ERR_ZONE);
    if (const tagTAVERR error = CheckNewRect(*image, zone)) return Record(error);

    const tagZONE inserted = WithKnownSettings(*zone);
    if (!image->InsertZone(index, &inserted)) return TAV_ERR_ARGUMENT;
    // The grid needs the zone in the list, since it is found and stored by index. In Asian mode a
    // table zone goes in without one.
    if (inserted.type == ZONE_TYPE_TABLE && !InAsianMode()) GiveTable(*image, index);
    NumberNewZone(*image, index);
    return RecordEdit();
}

// Adds a rectangle to an existing zone as a further list entry that has the same settings and
// sequence number. It goes behind the run of entries with that number: for numbers 1, 2, 2, 3 and
// index 1 it lands at index 3, giving 1, 2, 2, 2, 3. Nothing is renumbered, because the number is
// shared.
tagTAVERR ZoneAddRect(HIMG handle, const tagZONE* source, int index) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return Record(TAV_ERR_NO_IMAGE);
    if (index < 0 || index >= image->ZoneCount()) return Record(TAV_ERR_ZONE);
    if (!source) return Record(TAV_ERR_ARGUMENT);

    // The rectangle is taken as it is, as an update takes it.
    tagZONE part = image->Zone(index);
    part.rect = source->rect;
    while (index < image->ZoneCount() && image->Zone(index).seq == part.seq) ++index;
    if (!image->InsertZone(index, &part)) return TAV_ERR_ARGUMENT;
    SetZoneOrigin(ZoneOrigin::Edited);
    return TAV_OK;
}

tagTAVERR ZoneDelete(HIMG handle, int index) {
    CImage* image = CImage::CheckHandle(handle);
    if (const tagTAVERR error = CheckExistingZone(image, index)) return Record(error);

    const int sequence = image->Zone(index).seq;
    image->DeleteZone(index);
    // The gap is closed only when no other entry shares the number. Deleting one of the twos from
    // 1, 2, 2, 3 leaves 1, 2, 3 untouched; deleting the other leaves 1, 3, which becomes 1, 2.
    if (std::ranges::none_of(image->Zones(), [&](const CZone& zone) { return zone.seq == sequence; })) {
        for (CZone& later : image->Zones().subspan(index)) {
            if (later.seq > sequence) --later.seq;
        }
    }
    return RecordEdit();
}

tagTAVERR ZoneDeleteAll(HIMG handle) {
    SetZoneOrigin(ZoneOrigin::Edited);
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return Record(TAV_ERR_NO_IMAGE);
    image->FreeZoneBuffer();
    return Record(TAV_OK);
}
