/*
 * Takes from the recognition image what an engine needs, so that the engine can work on copies.
 * The bitmap is locked once, and the ink of each chosen zone is copied while the lock lasts. When
 * the image cannot be had or locked, `page` is left as it was.
 */
#include "support/page.h"

#include <tav/image_ops.h>
#include <tav/image_settings.h>

#include <tav/locked_bitmap.hpp>
#include <tav/table.hpp>

namespace tav::engine {
namespace {

bool IsSkipped(const tagZONE& zone) {
    return zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS || zone.type == ZONE_TYPE_IGNORED;
}

std::vector<Box> CellsOf(const CZone& zone) {
    std::vector<Box> cells;
    if (zone.type != ZONE_TYPE_TABLE || !zone.Table()) return cells;
    for (const tagCELL_INFO& cell : zone.Table()->Cells()) {
        // Cells are measured from the zone's corner: a cell at 5 in a zone at 100 lies at 105.
        cells.push_back(Box(cell.rect).Shifted(zone.rect.left, zone.rect.top));
    }
    return cells;
}

}  // namespace

tagTAVERR CopyPage(HIMG image, const ZoneChoice& isChosen, Page& page) {
    CImage* bin = nullptr;
    if (const tagTAVERR error = ImgGetOCRImg(image, &bin)) return error;
    const LockedBitmap bitmap(*bin);
    if (!bitmap) return GetImgErrorCode();

    page = {bin->Size(), bin->Resolution(), {}};
    for (int index = 0; index < bin->ZoneCount(); ++index) {
        const CZone& zone = bin->Zone(index);
        if (IsSkipped(zone) || !isChosen(zone)) continue;
        // The index is that of the image's own list, so it has gaps where zones were passed over.
        page.zones.push_back({index, zone.fm, zone.charSetMask, Ink(bitmap, zone.rect), CellsOf(zone)});
    }
    return TAV_OK;
}

}  // namespace tav::engine
