// The reading order for zones that an outside zoning engine has left in an image.
#include <algorithm>
#include <tav/decomposition.hpp>
#include <tav/image.hpp>
#include <vector>

#include "layout/blocks/finishing.h"
#include "layout/readingorder/reading_order.h"
#include "platform/fault_guard.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kMostOrderedZones = 127;

RegionType TypeOf(const CZone& zone) { return static_cast<RegionType>(zone.type); }

/// Empty when they could not be ordered.
std::vector<DECOMPREGION> OrderedRegions(const CImage& image) {
    // `zoneIndex` leads each region back to its zone after ReadingOrder has moved and dropped
    // records.
    std::vector<DECOMPREGION> regions(image.ZoneCount());
    for (int i = 0; i < image.ZoneCount(); ++i) {
        const CZone& zone = image.Zone(i);
        DECOMPREGION& region = regions[i];
        region.rect = zone.rect;
        region.order = i + 1;
        region.zoneIndex = i;
        // Large graphics keep their place in the flow.
        region.type = TypeOf(zone) == RegionType::LargeGraphics ? RegionType::ColumnText : TypeOf(zone);
    }
    const int dpiX = image.Resolution().cx;
    // A failure answers -1, which becomes an empty list here, and the caller then leaves the image
    // alone.
    regions.resize(std::max(0, ReadingOrder(regions, dpiX, {image.Width(), image.Height()})));
    NumberRuns(regions, dpiX);
    return regions;
}

// Moves the zones that still have a region out of the image, in reading order, cuts the image down
// to their number and moves them back in. Of five zones with three regions, the last two slots go
// and the first three are filled. A zone without a region is lost.
void ReplaceZones(CImage& image, const std::vector<DECOMPREGION>& regions) {
    std::vector<CZone> zones;
    zones.reserve(regions.size());
    for (const DECOMPREGION& region : regions) {
        CZone& zone = zones.emplace_back(std::move(image.Zone(region.zoneIndex)));
        zone.rect = region.rect;
        zone.seq = region.order - 1;
        // Large graphics were ordered as column text, so writing the type back would lose what
        // they are.
        const bool keepsType = TypeOf(zone) == RegionType::LargeGraphics || TypeOf(zone) == RegionType::Table;
        if (!keepsType) zone.type = static_cast<char>(region.type);
    }
    while (image.ZoneCount() > std::ssize(zones)) image.DeleteZone(image.ZoneCount() - 1);
    std::ranges::move(zones, image.Zones().begin());
}

// Deletes the later zones that hold the two-pixel square around a table's centre, another table
// among them. Earlier zones stay. Going backwards, a deletion does not shift the zones still to be
// tested.
void DeleteZonesAroundTables(CImage& image) {
    for (int table = 0; table < image.ZoneCount(); ++table) {
        if (TypeOf(image.Zone(table)) != RegionType::Table) continue;
        const int x = CenterX(image.Zone(table).rect);
        const int y = CenterY(image.Zone(table).rect);
        for (int later = image.ZoneCount() - 1; later > table; --later) {
            if (Contains(image.Zone(later).rect, RECT{x - 1, y - 1, x + 1, y + 1})) image.DeleteZone(later);
        }
    }
}

// Has to come after the last deletion, because a letter stores the index of its zone. The first
// zone that holds the letter's centre gets it, and letters in no zone are dropped. Kept letters
// are packed to the front in place, which works because `kept` never passes the letter being read.
void ReassignLetters(CImage& image) {
    const std::span<tagLETTER> letters = image.Letters();
    const std::span<const CZone> zones = image.Zones();
    LONG kept = 0;
    for (tagLETTER letter : letters) {
        const int x = letter.left + letter.width / 2;
        const int y = letter.top + letter.height / 2;
        const auto zone = std::ranges::find_if(zones, [&](const CZone& z) {
            return Contains(z.rect, RECT{x, y, x, y});
        });
        if (zone == zones.end()) continue;
        letter.zone = static_cast<WORD>(zone - zones.begin());
        letters[kept++] = letter;
    }
    if (!letters.empty()) image.Attach(letters.data(), kept);
}

}  // namespace
}  // namespace tav

tagTAVERR DecompRendRayZones(CImage* image) {
    using namespace tav;
    if (!image || image->ZoneCount() > kMostOrderedZones) return TAV_OK;
    std::vector<DECOMPREGION> regions;
    // Ordering only reads the image, so a fault in it leaves the zones and letters unchanged, and
    // the answer is still TAV_OK.
    if (!RunsWithoutFault([&] { regions = OrderedRegions(*image); }) || regions.empty()) return TAV_OK;
    ReplaceZones(*image, regions);
    DeleteZonesAroundTables(*image);
    ReassignLetters(*image);
    return TAV_OK;
}
