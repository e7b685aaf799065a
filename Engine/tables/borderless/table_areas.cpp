// Where on the page a grid is built, and the zone that receives it.
#include <tav/image.hpp>

#include "platform/stop.h"
#include "tables/borderless/free_areas.h"
#include "tables/borderless/grid_builder.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

/// A page with more is too broken up to be searched.
constexpr size_t kMaxObstacles = 128;

/// The part of a free area between the text margins, widened by the long rules in it.
RECT PageTableArea(const CNGTable& page, const RECT& area) {
    const auto liesInside = [&](int x) { return area.left < x && x < area.right; };
    RECT rect = area;
    if (liesInside(page.leftMargin)) rect.left = page.leftMargin;
    if (liesInside(page.rightMargin)) rect.right = page.rightMargin;

    const int pageEdge = page.dpi.cy / 16;
    for (const Rule& rule : page.rules.horizontal) {
        const RECT& line = rule.bounds;
        if (line.top <= pageEdge || line.bottom >= page.pageSize.cy - pageEdge || !MeetsInY(line, area)) continue;
        if (line.left < area.left || line.right > area.right || Width(line) < 2 * page.dpi.cx) continue;
        if (area.left < line.left) rect.left = std::min(rect.left, line.left);
        if (line.right < area.right) rect.right = std::max(rect.right, line.right);
    }
    return rect;
}

/// The box around all blocks, grown by each rule of an inch or more that lies within an inch of the box so far: a
/// frame of several rules is taken in rule by rule.
RECT ZoneTableArea(const CNGTable& page, const RECT& zone) {
    RECT rect = page.blocks.front()->rect;
    for (const NGBLOCK* block : page.blocks) {
        if (block->candidate) rect = Union(rect, block->rect);
    }
    const auto isNear = [&](const RECT& lineEnd) {
        return Contains(Intersection(Inflated(rect, page.dpi.cx, page.dpi.cy), zone), lineEnd);
    };
    for (const Rule& rule : page.rules.horizontal) {
        const RECT& line = rule.bounds;
        const RECT atStart{line.left, rule.line.y1, line.right, rule.line.y1};
        if (Width(line) >= page.dpi.cx && MeetsInX(line, rect) && isNear(atStart)) rect = Union(rect, line);
    }
    for (const Rule& rule : page.rules.vertical) {
        const RECT& line = rule.bounds;
        const RECT atStart{rule.line.x1, line.top, rule.line.x1, line.bottom};
        if (Height(line) >= page.dpi.cy && MeetsInY(line, rect) && isNear(atStart)) rect = Union(rect, line);
    }
    rect = Intersection(rect, RectOf(page.pageSize));
    return IsEmpty(rect) ? zone : rect;
}

void CreateZoneTable(const CNGTable& page, CImage& image) {
    const RECT zone = image.Zone(page.zone).rect;
    GridBuilder builder(page, image, page.IsWholeZone() ? ZoneTableArea(page, zone) : zone);
    builder.Build();
    if (page.IsWholeZone()) image.SetZoneRect(page.zone, &builder.Rect());
    image.Attach(page.zone, builder.TakeTable().release());
}

tagTAVERR CreatePageTables(const CNGTable& page, CImage& image) {
    std::vector<RECT> obstacles;
    for (const NGBLOCK* block : page.blocks) {
        if (!block->candidate) obstacles.push_back(block->rect);
    }
    if (obstacles.size() > kMaxObstacles) return TAV_OK;

    FreeAreas areas(page, obstacles);
    while (const std::optional<RECT> area = areas.Best()) {
        ThrowIfStopped();
        GridBuilder builder(page, image, PageTableArea(page, *area));
        if (!builder.Build()) {
            areas.Discard();
            continue;
        }
        CZone zone;
        zone.rect = builder.Rect();
        zone.type = ZONE_TYPE_TABLE;
        if (!image.InsertZone(image.ZoneCount(), &zone)) return TAV_ERR_MEMORY;
        image.Attach(image.ZoneCount() - 1, builder.TakeTable().release());
        areas.Exclude(zone.rect);
    }
    return TAV_OK;
}

}  // namespace

tagTAVERR CNGTable::CreateTables(CImage& image) const {
    if (IsPageScope()) return CreatePageTables(*this, image);
    CreateZoneTable(*this, image);
    return TAV_OK;
}

}  // namespace tav::borderless
