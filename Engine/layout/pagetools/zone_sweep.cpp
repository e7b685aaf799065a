/*
 * Turns the edges of an image's zones into events sorted by position, and uses them to clear what
 * lies outside the zones, row by row. Starting a sweep copies the zones and lists the events; each
 * cleared row then applies the events that are due and rebuilds the bit ranges to clear if there
 * were any. All state lives in the ZONE_SWEEP, which the caller holds from the init call to the
 * quit call. A sweep to the right has its events along x and prepares no ranges.
 */
#include "layout/pagetools/zone_sweep.h"

#include <tav/image_settings.h>

#include <algorithm>
#include <new>
#include <tav/image.hpp>
#include <tav/sort.hpp>

#include "image/page/zone_kinds.h"
#include "image/raster/bit_lines.h"
#include "platform/rect.h"
#include "preprocess/raster/runs.h"

namespace tav {
namespace {

constexpr int kMostZones = 4096;

enum class Direction { Down, Right };

/// The active zone that begins furthest left among those that reach beyond `x`.
const RECT* NextActiveZone(const ZONE_SWEEP& sweep, int x) {
    // Asking for a right edge beyond `x` makes the caller's walk advance with each zone, so it
    // ends even when zones overlap or nest.
    const RECT* next = nullptr;
    for (const int index : sweep.activeZones) {
        const RECT& rect = sweep.zones[index].rect;
        if (rect.right > x && (!next || rect.left < next->left)) next = &rect;
    }
    return next;
}

void RowClearSegments(ZONE_SWEEP& sweep) {
    // With 1 bit per pixel, a width of 100, lines of 16 bytes and active zones at 10 to 30 and 20
    // to 50, the ranges are 0 to 10 and 50 to 128. The last one takes in the padding of the line.
    sweep.outside.clear();
    int x = 0;
    while (const RECT* zone = NextActiveZone(sweep, x)) {
        if (x < zone->left)
            sweep.outside.push_back({x * sweep.bitsPerPixel, std::min(zone->left, sweep.width) * sweep.bitsPerPixel});
        x = zone->right;
        if (x >= sweep.width) return;
    }
    sweep.outside.push_back({x * sweep.bitsPerPixel, sweep.lineSize * 8});
}

void ListEvents(ZONE_SWEEP& sweep, int fillingMethod, Direction direction) {
    for (int i = 0; i < std::ssize(sweep.zones); ++i) {
        const tagZONE& zone = sweep.zones[i];
        if (zone.fm != fillingMethod || IsGraphics(zone) || (zone.rect.top < 0 && zone.rect.bottom < 0)) continue;
        // Both events of an empty zone could share a position, where the sort sets no order; an
        // end applied before its start would leave the zone active.
        if (direction == Direction::Down && IsEmpty(zone.rect)) continue;
        const RECT extent = direction == Direction::Down ? zone.rect : Transposed(zone.rect);
        sweep.events.push_back({extent.top, i, true});
        sweep.events.push_back({extent.bottom, i, false});
    }
    QSortItems(sweep.events,
               [](const auto& a, const auto& b) { return (a.position > b.position) - (a.position < b.position); });
}

tagTAVERR StartSweep(HIMG handle, int fillingMethod, Direction direction, ZONE_SWEEP** result) try {
    if (!result) return TAV_ERR_POINTER;
    *result = nullptr;
    const CImage* const image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if (image->ZoneCount() == 0 || image->ZoneCount() > kMostZones) return TAV_ERR_ARGUMENT;

    auto sweep = std::make_unique<ZONE_SWEEP>();
    // A copy, so that later changes to the image's zones do not reach the sweep.
    sweep->zones.assign(image->Zones().begin(), image->Zones().end());
    sweep->width = image->Width();
    sweep->bitsPerPixel = image->BitsPerPixel();
    sweep->lineSize = image->LineSize();
    ListEvents(*sweep, fillingMethod, direction);
    // With this room, going from row to row cannot fail.
    sweep->activeZones.reserve(sweep->zones.size());
    // At most one gap before each zone and one after the last.
    sweep->outside.reserve(sweep->zones.size() + 1);
    // Needed for the rows above the first event, as ImgClearLine rebuilds the ranges only after an
    // event.
    if (direction == Direction::Down) RowClearSegments(*sweep);
    *result = sweep.release();
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

}  // namespace

void ApplyEvent(const ZONE_SWEEP::Event& event, std::vector<int>& activeZones) {
    if (event.starts)
        activeZones.push_back(event.zone);
    else
        std::erase(activeZones, event.zone);
}

}  // namespace tav

using namespace tav;

tagTAVERR ImgClearInit(HIMG image, int fillingMethod, ZONE_SWEEP** sweep) {
    return StartSweep(image, fillingMethod, Direction::Down, sweep);
}

tagTAVERR ImgClear_TextZone_Init(HIMG image, int fillingMethod, ZONE_SWEEP** sweep) {
    return StartSweep(image, fillingMethod, Direction::Right, sweep);
}

// Must be called once for each row from the top down, since the row's number is counted here and
// not passed in.
tagTAVERR ImgClearLine(ZONE_SWEEP* sweep, BYTE* row) {
    if (!sweep || !row) return TAV_ERR_POINTER;
    const std::size_t firstEvent = sweep->nextEvent;
    // Start rows are inside a zone and end rows outside: a zone from 10 to 20 is last kept in row
    // 19. Zones that begin above the page become active in row 0.
    while (sweep->nextEvent < sweep->events.size() && sweep->events[sweep->nextEvent].position <= sweep->nextRow)
        ApplyEvent(sweep->events[sweep->nextEvent++], sweep->activeZones);
    if (sweep->nextEvent != firstEvent) RowClearSegments(*sweep);

    for (const auto& range : sweep->outside) ClearBitRect(row, 0, range.first, 0, range.end - range.first, 1);
    ++sweep->nextRow;
    return TAV_OK;
}

tagTAVERR ImgClearQuit(ZONE_SWEEP* sweep) {
    delete sweep;
    return TAV_OK;
}

tagTAVERR ImgClear_TextZone_Quit(ZONE_SWEEP* sweep) { return ImgClearQuit(sweep); }

void ColumnToRow(const BYTE* bits, int x, int height, int bytesPerLine, BYTE* row) {
    // `row` needs room for `height` bits; it is zeroed first because the loop only sets bits.
    std::fill_n(row, BytesForBits(height), 0);
    for (int y = 0; y < height; ++y)
        if (IsBitSet(bits + std::ptrdiff_t{y} * bytesPerLine, x)) SetBit(row, y);
}
