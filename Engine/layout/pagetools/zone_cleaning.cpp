// Turns zones of inverse print dark on light, and thins out the specks of a shaded ground.
#include <tav/image_settings.h>
#include <tav/page_tools.h>

#include <algorithm>
#include <array>
#include <new>
#include <tav/components.hpp>
#include <tav/inversion.hpp>
#include <tav/locked_bitmap.hpp>
#include <vector>

#include "image/page/zone_kinds.h"
#include "image/raster/bit_lines.h"
#include "platform/rect.h"

namespace tav {
namespace {

// Sorts component boxes by size, and the small ones also by quadrant, so that dirt in one corner
// can be told from a ground that is speckled throughout.
class SpeckCounter {
public:
    // The limit serves heights as well as widths: at 300 dpi a box of 2 by 2 is small and one 3
    // wide is large. Below 100 dpi the limit is 0, so all boxes count as large and the area does
    // not pass for speckled.
    SpeckCounter(const RECT& area, int xResolution)
        : centre_{CenterX(area), CenterY(area)}, limit_(xResolution / 100) {}

    void Add(const RECT& box) {
        if (Width(box) >= limit_ || Height(box) >= limit_) {
            ++large_;
        } else {
            ++small_;
            // The top left corner decides: the lower half adds 2 and the right half 1, so a box at
            // the lower left goes to index 2.
            ++smallInQuadrant_[2 * (box.top >= centre_.y) + (box.left >= centre_.x)];
        }
    }

    bool IsSpeckledAllOver() const {
        // Three quadrants must each hold more than an eighth of the small boxes. If 40 are spread
        // 20, 10, 6 and 4, the bar is 5 and three pass.
        const auto isSpeckled = [&](int count) { return count > small_ / 8; };
        return small_ > large_ && std::ranges::count_if(smallInQuadrant_, isSpeckled) > 2;
    }

private:
    POINT centre_;
    int limit_;
    int large_ = 0;
    int small_ = 0;
    std::array<int, 4> smallInQuadrant_{};
};

/// For each of eight pixels, whether at least one, two and three of its neighbours are white.
struct WhiteCount {
    BYTE one = 0, two = 0, three = 0;

    void Add(BYTE white) {
        // The highest count goes first, as it needs the lower one from before this neighbour; in
        // reverse order a single white neighbour would set all three.
        three |= two & white;
        two |= one & white;
        one |= white;
    }
};

/// Keeps the black pixels that have at least six black neighbours. The outermost pixels of the area stay as they are.
bool NeighbourFilter(const LockedBitmap& page, const RECT& area) try {
    constexpr POINT kNeighbours[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const RECT inner = Inflated(area, -1, -1);
    CImage eroded;
    if (!eroded.Create(SizeOf(inner), page.Image().Resolution(), 1)) return false;
    const LockedBitmap result(eroded);
    if (!result) return false;

    const int bytes = BytesForBits(Width(inner));
    std::vector<BYTE> shifted(bytes);
    std::vector<WhiteCount> whites;
    for (int y = inner.top; y < inner.bottom; ++y) {
        whites.assign(bytes, {});
        for (const POINT offset : kNeighbours) {
            // Starting the copy at the shifted position puts each pixel's neighbour at the pixel's
            // own bit, so one byte operation counts for eight pixels.
            CopyBits(shifted.data(), page.Row(y + offset.y), inner.left + offset.x, Width(inner));
            for (int i = 0; i < bytes; ++i) whites[i].Add(~shifted[i]);
        }
        BYTE* const row = result.Row(y - inner.top);
        CopyBits(row, page.Row(y), inner.left, Width(inner));
        // The result has a bitmap of its own because the next row still needs this one unfiltered.
        for (int i = 0; i < bytes; ++i) row[i] &= ~whites[i].three;
    }
    return page.Image().CopyRect(&inner, &eroded, nullptr, IMG_STRETCH_DELETE);
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

bool FilterRect(const LockedBitmap& page, const RECT& area) {
    SpeckCounter specks(area, page.Image().XResolution());
    const bool counted = ForEachComponent(page.Image(), &area, [&](const RECT& box, POINT, int) {
        specks.Add(box);
        return true;
    });
    // An area that is not speckled stays untouched and counts as success; false means that the
    // walk or the filter failed.
    return counted && (!specks.IsSpeckledAllOver() || NeighbourFilter(page, area));
}

void InvertAndFilter(const LockedBitmap& page, CZone& zone, int fillingMethod) {
    zone.reserved &= ~ZONE_INVERTED;
    if (zone.fm != fillingMethod || IsGraphics(zone)) return;
    if (ImageDetectInverse(&page.Image(), &zone.rect)) {
        if (!page.Image().InvertRect(&zone.rect)) return;
        // Set only once the inversion has succeeded, since undo turns back the zones that carry
        // this flag. Undo does not restore pixels that the filter removed.
        zone.reserved |= ZONE_INVERTED;
    }
    FilterRect(page, zone.rect);
}

/// Null, with the image error code set, for anything but a 1-bit image.
CImage* BilevelImage(HIMG handle) {
    CImage* const image = CImage::CheckHandle(handle);
    if (!image || image->BitsPerPixel() == 1) return image;
    SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    return nullptr;
}

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR ImgInvertZones(HIMG handle, int fillingMethod, int mode) {
    CImage* const image = BilevelImage(handle);
    if (!image) return GetImgErrorCode();
    const LockedBitmap page(*image);
    if (!page) return GetImgErrorCode();

    // Undo ignores the filling method, and a zone that cannot be turned back keeps its flag.
    for (CZone& zone : image->Zones()) {
        if (mode != INVERT_ZONES_UNDO)
            InvertAndFilter(page, zone, fillingMethod);
        else if ((zone.reserved & ZONE_INVERTED) && image->InvertRect(&zone.rect))
            zone.reserved &= ~ZONE_INVERTED;
    }
    return TAV_OK;
}

tagTAVERR ImgFiltRect(HIMG handle, const RECT* rect) {
    CImage* const image = BilevelImage(handle);
    RECT area;
    if (!image || !GetRectOrImage(image, rect, &area)) return GetImgErrorCode();
    const LockedBitmap page(*image);
    return page && FilterRect(page, area) ? TAV_OK : GetImgErrorCode();
}
