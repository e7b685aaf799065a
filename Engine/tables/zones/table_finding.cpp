// Makes new table zones: from the letters of a page, from its rule lines, or from a client's rectangle.
#include <tav/image_settings.h>
#include <tav/zones.h>

#include <new>
#include <tav/decomposition.hpp>
#include <tav/diagnostics.hpp>
#include <tav/image.hpp>
#include <tav/letter_order.hpp>
#include <tav/table.hpp>
#include <tav/table_finding.hpp>
#include <vector>

#include "platform/scope_exit.h"
#include "tables/edge_contact.h"
#include "tables/letters/zone_order.h"
#include "tables/rule_geometry.h"
#include "tables/zones/table_insertion.h"

using namespace tav;

namespace {

template <class Item>
int CountOf(const std::vector<Item>& items) {
    return static_cast<int>(items.size());
}

// The search erases lines, so it works on a copy and the caller's array stays as it is. A null
// list or a count of 0 or less gives an empty copy.
std::vector<tagTAVLINE> CopyLines(const tagTAVLINE* lines, int count) {
    std::vector<tagTAVLINE> copy;
    if (lines && count > 0) copy.assign(lines, lines + count);
    std::erase_if(copy, [](const tagTAVLINE& line) { return line.thickness == 0; });
    return copy;
}

// Strict at top and bottom, inclusive at the sides. In a word that spans 100 to 140 from top to
// bottom, a line whose top is 100 is not inside.
bool LiesInsideWord(const RECT& line, const RECT& word) {
    return word.top < line.top && line.bottom < word.bottom && word.left <= line.left && line.right <= word.right;
}

/// What the search for borderless tables is shown of a page.
struct PageContent {
    std::vector<tagLETTER> letters;
    std::vector<tagTAVLINE> horizontal;
    std::vector<tagTAVLINE> vertical;

    // Takes out what meets a table zone already on the page, so that the search cannot build a
    // second table from it. It runs before DropLinesInsideWords, whose words then come from the
    // remaining letters only.
    void ExcludeTableZoneContent(const CImage& image) {
        for (const CZone& zone : image.Zones()) {
            if (zone.type != ZONE_TYPE_TABLE) continue;
            const auto meetsZone = [&](const tagTAVLINE& line) { return Meets(BoundsOf(line), zone.rect); };
            std::erase_if(letters, [&](const tagLETTER& letter) { return Meets(Box(letter), zone.rect); });
            std::erase_if(horizontal, meetsZone);
            std::erase_if(vertical, meetsZone);
        }
    }

    /// Those are strokes of large letters, or dashes.
    bool DropLinesInsideWords(SIZE dpi) {
        RECT* words = nullptr;
        int count = 0;
        if (DecompCreateWordRects(letters.data(), CountOf(letters), dpi, words, count) != TAV_OK) return false;
        const DiagPtr<RECT[]> owner(words);
        for (const RECT& word : std::span(words, count)) {
            std::erase_if(horizontal, [&](const tagTAVLINE& line) { return LiesInsideWord(BoundsOf(line), word); });
            // Transposing both rectangles swaps the roles of the sides: a vertical line must lie
            // strictly between the word's left and right edges, but may reach its top and bottom.
            std::erase_if(vertical, [&](const tagTAVLINE& line) {
                return LiesInsideWord(Transposed(BoundsOf(line)), Transposed(word));
            });
        }
        return true;
    }
};

// Expects the new zones at the end of the list, from `first` on. They are copied before they are
// deleted, and deleted from the back, so that the indices still to be visited stay valid.
std::vector<CZone> TakeZonesFrom(CImage& image, int first) {
    const std::vector<CZone> taken(image.Zones().begin() + first, image.Zones().end());
    for (int index = image.ZoneCount() - 1; index >= first; --index) TavDeleteZone(image.Handle(), index);
    return taken;
}

bool OverlapsTableZone(const CImage& image, const RECT& rect) {
    return std::ranges::any_of(
        image.Zones(), [&](const CZone& zone) { return zone.type == ZONE_TYPE_TABLE && Overlaps(zone.rect, rect); });
}

}  // namespace

// Gives 0 for a null image, a failed search or lack of memory, and 1 for a page without letters. A
// found table that cannot be inserted is passed over without changing the result.
BYTE FindNonGriddedTables(CImage* image, int flags, const tagTAVLINE* horizontal, int horizontalCount,
                          const tagTAVLINE* vertical, int verticalCount) try {
    if (!image) return 0;
    SortLettersByZones(image);
    const CTable::RowLineStage stage(flags & TAV_TABLES_WHOLE_ROWS);
    if (image->Letters().empty()) return 1;

    PageContent content{{image->Letters().begin(), image->Letters().end()},
                        CopyLines(horizontal, horizontalCount),
                        CopyLines(vertical, verticalCount)};
    content.ExcludeTableZoneContent(*image);
    if (!content.DropLinesInsideWords(image->Resolution())) return 0;

    // Read before the search, so that the zones from this index on are the ones it added.
    const int oldZoneCount = image->ZoneCount();
    if (DecompFindNonGriddedTables(image, TAV_TABLES_ON_PAGE, content.letters.data(), CountOf(content.letters),
                                   content.horizontal.data(), CountOf(content.horizontal), content.vertical.data(),
                                   CountOf(content.vertical)) != TAV_OK) {
        return 0;
    }
    // The found zones leave the image first and come back one at a time. The overlap test also
    // sees tables inserted in earlier passes, so of two found tables that overlap, the first one
    // inserted stays.
    for (const CZone& table : TakeZonesFrom(*image, oldZoneCount)) {
        if (!OverlapsTableZone(*image, table.rect)) InsertTableZone(*image, table);
    }
    RenumberZoneSequences(*image);
    SortLettersByZones(image);
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}

BYTE FindGriddedTables(CImage* image, const RECT* area, int /*reserved*/, const tagTAVLINE* horizontal,
                       int horizontalCount, const tagTAVLINE* vertical, int verticalCount) {
    if (!image) return 0;
    // The old zones are gone even if the search then fails. The loop below can start at 0 because
    // of this.
    TavDeleteAllZone(image->Handle());
    BOOL despeckle = 0;
    TavGetImgDespeckleMode(&despeckle);
    // Puts the client's mode back on each return below, the failing ones included.
    const ScopeExit restore([&] { TavSetImgDespeckleMode(despeckle); });
    TavSetImgDespeckleMode(0);

    if (DecompFindGriddedTables(image, area, horizontal, horizontalCount, vertical, verticalCount) != TAV_OK) return 0;
    for (int zone = 0; zone < image->ZoneCount(); ++zone) {
        if (DecompLocateTable(image, zone, /*force=*/1) != TAV_OK) return 0;
    }
    return 1;
}

// Only the rectangle comes from `zone`. With `keep`, InsertTableZone refuses to cut a logical zone
// that begins with this one, and TableParse leaves it a table even when it finds no grid.
tagTAVERR AddTable(CImage* image, const tagZONE* zone, tagCHR_FILTER filter, int keep, int order) {
    if (!image || !zone) return TAV_ERR_ARGUMENT;
    // Added as text, so that no grid is searched for.
    tagZONE added{};
    added.rect = zone->rect;
    added.filter = filter;
    added.type = ZONE_TYPE_TEXT;
    if (const tagTAVERR error = TavAddZone(image->Handle(), &added, /*likeLast=*/0)) return error;

    const int index = image->ZoneCount() - 1;
    image->SetZoneType(index, ZONE_TYPE_TABLE);
    if (keep) image->SetZoneZflags(index, ZONE_FLAG_KEEP_TABLE, 1);
    image->SetZoneOrder(index, order);
    return TAV_OK;
}
