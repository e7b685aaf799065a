/*
 * Writes the regions of a decomposition into the target image as zones, converting page pixels to
 * the target's. Each region is appended as one zone, and a table region also gets its cells or an
 * empty table record. The numbering comes from the regions' order, which must be set before
 * OutputZones() runs; OutputZonesInOrder() sets it itself.
 */
#include "layout/decomposition/zone_output.h"

#include <tav/table.h>

#include <tav/image.hpp>
#include <tav/table.hpp>
#include <utility>

namespace tav {
namespace {

RECT OnTarget(const CDecomp& decomp, const RECT& r) {
    const CImage& target = decomp.target;
    if (decomp.page == &target) return r;
    return {target.Bn2Or(r.left), target.Bn2Or(r.top), target.Bn2Or(r.right), target.Bn2Or(r.bottom)};
}

tagTAVERR AppendZone(CDecomp& decomp, const DECOMPREGION& region) {
    CZone record;
    record.rect = OnTarget(decomp, region.rect);
    // Orders count from 1 and zone sequence numbers from 0.
    record.seq = region.order - 1;
    record.fm = region.IsGraphics() ? FM_NONE : FM_DEFAULT;
    record.rm = RM_AUTO;
    record.filter = FILTER_DEFAULT;
    record.type = static_cast<char>(region.type);

    CImage& target = decomp.target;
    // The zone goes to the end, so this index remains its own for the table calls below.
    const int index = target.ZoneCount();
    if (!target.InsertZone(index, &record)) return TAV_ERR_MEMORY;

    // When only ruled tables are wanted, any other table is still reported as one, but without its cells.
    const bool isTable = region.type == RegionType::Table;
    const bool withholdCells = isTable && !decomp.nonGriddedTables && !region.boxed;
    if (region.table && !withholdCells) return GiveTableToZone(target, index, *region.table);
    return isTable ? TableCreateTableInfo(target.Handle(), index) : TAV_OK;
}

}  // namespace

tagTAVERR OutputZones(CDecomp& decomp) {
    decomp.target.FreeZoneBuffer();
    for (const DECOMPREGION& region : decomp.Regions()) {
        if (const tagTAVERR result = AppendZone(decomp, region)) return result;
    }
    return TAV_OK;
}

tagTAVERR OutputZonesInOrder(CDecomp& decomp) {
    int order = 0;
    for (DECOMPREGION& region : decomp.Regions()) region.order = ++order;
    return OutputZones(decomp);
}

tagTAVERR GiveTableToZone(CImage& image, int index, const CTable& table) {
    TablePtr copy(new CTable(table));
    // A copy that ran out of memory shows itself by having fewer cells than its source.
    if (copy->CellCount() != table.CellCount()) return TAV_ERR_MEMORY;
    CZone& zone = image.Zone(index);
    zone.SetTable(copy.release());
    zone.type = ZONE_TYPE_TABLE;
    // For a table of 200 by 100 in a zone of 400 by 200, the zone first takes the table's size, so
    // that rescaling it to the old rectangle stretches the cells by two. The table must already be
    // in the zone by then. The last assignment makes sure that the zone ends with exactly its old
    // rectangle.
    if (table.Size() != SizeOf(zone.rect)) {
        const RECT rect = std::exchange(zone.rect, RectOf(table.Size()));
        image.RescaleZone(index, &rect);
        zone.rect = rect;
    }
    return TAV_OK;
}

}  // namespace tav
