/*
 * Turns the zones of a template into items and finds out by which shifts each item could fit a
 * page. ListTemplateItems() gives each item a window, the area it may move in, and Observe()
 * searches that window: rows are matched with lines of text, other items with the white above and
 * below them. What it finds is clipped to the window and carries the index of its item.
 * CharactersNear() collects the letters in the same window.
 */
#include "layout/pagetools/template_items.h"

#include <cstdlib>
#include <new>
#include <tav/components.hpp>
#include <tav/statistics.hpp>
#include <tav/table.hpp>

#include "image/raster/bit_lines.h"
#include "layout/segments/segments.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kRoomForAscenders = 30;
constexpr int kLowestLine = 15;
constexpr int kRowStep = 2;
/// The two rows that must be white are this much further apart than the item is high.
constexpr int kFrameSlack = 2;

/// Cuts a table zone into its columns or its rows.
tagTAVERR AddTableStrips(const CZone& zone, TemplateItem::Kind kind, std::vector<TemplateItem>& items) {
    CTable& table = *zone.Table();
    const bool rows = kind == TemplateItem::Kind::TableRow;
    const auto near = rows ? &RECT::top : &RECT::left, far = rows ? &RECT::bottom : &RECT::right;
    if (const tagTAVERR error = rows ? table.StartNextHSplitter() : table.StartNextVSplitter()) return error;

    // Starts with the whole zone as one strip, and each splitter cuts the last strip in two. In a
    // zone from 100 to 400, splitters at 80 and 200 give 100 to 180, 180 to 300 and 300 to 400.
    // They must come in ascending order.
    items.push_back({zone.rect, kind});
    for (;;) {
        int splitter = 0, from = 0, to = 0;
        const tagTAVERR error = rows ? table.GetNextHSplitter(splitter) : table.GetNextVSplitter(splitter, from, to);
        if (error) return error == TAV_ERR_IMG_NO_MORE ? TAV_OK : error;
        TemplateItem rest = items.back();
        items.back().box.*far = rest.box.*near = zone.rect.*near + splitter;
        items.push_back(rest);
    }
}

/// No shift may move any item off the page.
void SetWindows(std::vector<TemplateItem>& items, const RECT& page) {
    // The margins come from the box around all items, so they are the same for each: if the
    // leftmost item has 12 columns to its left, no item may move further left than 12. Needs at
    // least one item.
    RECT all = items.front().box;
    for (const TemplateItem& item : items) all = Union(all, item.box);
    const auto margin = [](int room) { return std::clamp(room, 0, kMaxShift); };
    for (TemplateItem& item : items) {
        const RECT& box = item.box;
        item.window = Intersection(
            page, {box.left - margin(all.left), box.top - margin(all.top),
                   box.right + margin(page.right - 1 - all.right), box.bottom + margin(page.bottom - 1 - all.bottom)});
    }
}

/// Adds what is left of an observation within the item's window.
void Record(std::vector<Observation>& observations, const TemplateItem& item, Observation seen) {
    seen.dx = seen.dx.Within({item.window.left - item.box.left, item.window.right - item.box.right});
    seen.dy = seen.dy.Within({item.window.top - item.box.top, item.window.bottom - item.box.bottom});
    // Only the vertical range decides whether the observation is kept.
    if (!seen.dy.IsEmpty()) observations.push_back(seen);
}

std::vector<RECT> TextLinesIn(CImage& image, const RECT& area) {
    const Segmentation found = FindSegments(image, area);
    if (found.error == TAV_ERR_MEMORY) throw std::bad_alloc();
    CMean heights;
    for (const DECOMPSEGM& segment : found.segments) heights.Add(Height(segment.rect));
    const int lineHeight = heights.Get(50, 5, 10, 1);
    if (lineHeight < kLowestLine) return {};

    std::vector<RECT> lines;
    for (const DECOMPSEGM& segment : found.segments) {
        const RECT& word = segment.rect;
        // Words are compared with the latest line only. With a line height of 30 and a line that
        // ends at 200, an overlapping word that ends at 215 joins it, and one that ends at 230
        // begins a new line.
        if (!lines.empty() && OverlapY(lines.back(), word) > 0 && word.bottom - lines.back().bottom < lineHeight)
            lines.back() = Union(lines.back(), word);
        else
            lines.push_back(word);
    }
    return lines;
}

void ObserveLines(CImage& image, const TemplateItem& item, int index, std::vector<Observation>& observations) {
    RECT area = item.window;
    // Lets the search see the whole height of letters that stick out above the window.
    area.top = std::max(area.top - kRoomForAscenders, 0);
    const RECT& box = item.box;
    for (const RECT& line : TextLinesIn(image, area)) {
        // The shifts at which the item still encloses the line: a box from 100 to 400 and a line
        // from 120 to 390 allow -10 to 20. A line higher than the item leaves no vertical shift,
        // and Record() drops it.
        const ShiftRange dx = {line.right - box.right, line.left - box.left};
        Record(observations, item, {index, dx, {line.bottom - box.bottom, line.top - box.top}});
    }
}

/// Single pixels are dirt, or the tips of letters.
constexpr bool IsWhite(BYTE pixels) { return (pixels & pixels >> 1) == 0; }

/// The stretches, as wide as the item, that are white in row `y` and in the row that would then lie below the item.
std::vector<RECT> WhiteBands(const LockedBitmap& page, const TemplateItem& item, int y) {
    std::vector<RECT> bands;
    // Between the two white rows there is room for the item and one row more.
    const int lowerY = y + Height(item.box) + kFrameSlack;
    if (y < 0 || lowerY >= page.Height()) return bands;
    const BYTE *upper = page.Row(y), *lower = page.Row(lowerY);
    const int end = BytesForBits(item.window.right);
    for (int byte = item.window.left / 8; byte < end; ++byte) {
        // White is judged in whole bytes, so bands begin and end at multiples of 8.
        const int first = byte;
        while (byte < end && IsWhite(upper[byte]) && IsWhite(lower[byte])) ++byte;
        // A band that the end of the window cuts short counts whatever its length.
        const bool reachesEnd = byte == end;
        if (byte > first && (byte - first >= BytesForBits(Width(item.box)) || reachesEnd))
            bands.push_back({8 * first, y, 8 * byte, y + 1});
    }
    return bands;
}

void ObserveWhite(const LockedBitmap& page, const TemplateItem& item, int index,
                  std::vector<Observation>& observations) {
    const RECT& box = item.box;
    const auto findLike = [&](auto& bands, const RECT& band) {
        return std::ranges::find_if(bands, [&](const RECT& other) {
            // Bands are taken for the same if both edges differ by less than half the width of the
            // item.
            return 2 * std::max(std::abs(other.left - band.left), std::abs(other.right - band.right)) < Width(box);
        });
    };
    const auto close = [&](RECT area) {
        // The row that was stepped over decides how low the item must lie to clear the ink above its bottom edge.
        const std::vector<RECT> before = WhiteBands(page, item, area.top - 1);
        if (findLike(before, area) != before.end()) --area.top;
        // The white may go on for up to 7 pixels beyond the whole bytes on either side.
        const ShiftRange dx = {area.left - 7 - box.left, area.right + 7 - box.right};
        // For a box at 100 and a band seen in rows 90 to 94, the item may begin at 92 to 96, which
        // is a shift of -8 to -4. If row 89 is white too, it begins at -9.
        Record(observations, item, {index, dx, {area.top + kFrameSlack - box.top, area.bottom + 1 - box.top}});
    };

    std::vector<RECT> running;
    for (int y = item.window.top; y < item.window.bottom - Height(box) - 1; y += kRowStep) {
        std::vector<RECT> bands = WhiteBands(page, item, y);
        for (const RECT& area : running) {
            if (const auto band = findLike(bands, area); band != bands.end())
                *band = Union(*band, area);
            else
                close(area);
        }
        running = std::move(bands);
    }
    // Bands that are still open at the end of the window count as well.
    std::ranges::for_each(running, close);
}

bool IsCharacterSized(const RECT& box) {
    const int width = Width(box), height = Height(box);
    // The proportions keep out rules and strokes: a box of 40 by 7 is too long, as 40 is more than
    // 5 times 7.
    return width > 2 && height > 5 && width <= 200 && height <= 100 && width <= 5 * height && height <= 5 * width;
}

}  // namespace

tagTAVERR ListTemplateItems(CImage& image, std::vector<TemplateItem>& items) {
    for (const CZone& zone : image.Zones()) {
        if (!zone.Table()) {
            items.push_back({zone.rect, TemplateItem::Kind::Zone});
            continue;
        }
        // A table is listed twice, once cut into columns and once into rows.
        for (const auto kind : {TemplateItem::Kind::TableColumn, TemplateItem::Kind::TableRow})
            if (const tagTAVERR error = AddTableStrips(zone, kind, items)) return error;
    }
    // Has to wait until all items are listed, since each window depends on all of them.
    if (!items.empty()) SetWindows(items, image.Bounds());
    return TAV_OK;
}

std::vector<Observation> Observe(const LockedBitmap& page, std::span<const TemplateItem> items) {
    std::vector<Observation> observations;
    for (int i = 0; i < std::ssize(items); ++i) {
        // Items that are passed over keep their index, so the numbers still fit the caller's list.
        if (IsEmpty(items[i].box) || IsEmpty(items[i].window)) continue;
        if (items[i].IsRow())
            ObserveLines(page.Image(), items[i], i, observations);
        else
            ObserveWhite(page, items[i], i, observations);
    }
    return observations;
}

std::vector<RECT> CharactersNear(CImage& image, const TemplateItem& item) {
    std::vector<RECT> areas = {item.window};
    // For a large item just the strips along its left and right edges are searched. From this
    // width on the strips do not overlap, so no area is searched twice.
    if (Width(item.box) >= 2 * kMaxShift && Height(item.box) >= 2 * kMaxShift) {
        areas.push_back(item.window);
        areas.front().right = std::min(item.box.left + kMaxShift, item.window.right);
        areas.back().left = std::max(item.box.right - kMaxShift, item.window.left);
    }
    const ComponentCallback collect = [](const RECT* box, int, int, void* characters) {
        // The box is copied into the caller's vector, which arrives through the untyped pointer
        // because the callback cannot capture it.
        if (IsCharacterSized(*box)) static_cast<std::vector<RECT>*>(characters)->push_back(*box);
        return 1;
    };
    std::vector<RECT> characters;
    for (const RECT& area : areas)
        if (!IsEmpty(area) && !ImageSegmentationStep(&image, &area, collect, kRowStep, 0, &characters))
            throw std::bad_alloc();
    return characters;
}

}  // namespace tav
