/*
 * Answers queries about the regions, text lines and boxes of a decomposed page. The three lists
 * are linked by index: a region names a range of lines, and a line names a range of boxes. The
 * text-line and table-word queries clear the client's structure, pick the boxes that reach far
 * enough into a rectangle, clip them to it, and hand out copies of the collected lists. The client
 * gives each result back through the matching Free method. Clearing the lists leaves these queries
 * with nothing to report.
 */
#include <tav/decomp_zones.hpp>
#include <tav/diagnostics.hpp>

#include "platform/rect.h"

using namespace tav;

namespace {

constexpr char kGriddedTableType = 'T';

// How far a box must reach into a rectangle to count, in parts of an inch.
constexpr SIZE kTextLineMargin{50, 100};
constexpr SIZE kCellMargin{100, 100};

// The second argument holds divisors: at 300 dpi {50, 100} gives 300 / 50 = 6 pixels across and
// 300 / 100 = 3 down.
SIZE MarginInPixels(SIZE dpi, SIZE partsOfAnInch) { return {dpi.cx / partsOfAnInch.cx, dpi.cy / partsOfAnInch.cy}; }

// The box must pass each edge by more than the margin. With an area from 100 to 200 and a margin
// of 6, a box ending at 106 is out and one ending at 107 is in.
bool ReachesInto(const RECT& box, const RECT& area, SIZE margin) {
    return box.left < area.right - margin.cx && area.left + margin.cx < box.right &&
           box.top < area.bottom - margin.cy && area.top + margin.cy < box.bottom;
}

// The width alone decides; the border's style is not looked at.
int BorderFlags(const tagCELL_INFO& cell) {
    return (cell.leftBorder.width ? DC_CELL_LEFT_BORDER : 0) | (cell.topBorder.width ? DC_CELL_TOP_BORDER : 0) |
           (cell.rightBorder.width ? DC_CELL_RIGHT_BORDER : 0) | (cell.bottomBorder.width ? DC_CELL_BOTTOM_BORDER : 0);
}

// Flags a word that leaves its cell by more than the margin. For a cell ending at 200 and a margin
// of 3, a box ending at 203 sets no flag and one ending at 204 does.
int OverhangFlags(const RECT& box, const RECT& cell, SIZE margin) {
    const RECT allowed = Inflated(cell, margin.cx, margin.cy);
    return (box.left < allowed.left ? DC_CELL_WORD_PAST_LEFT : 0) |
           (box.top < allowed.top ? DC_CELL_WORD_PAST_TOP : 0) |
           (box.right > allowed.right ? DC_CELL_WORD_PAST_RIGHT : 0) |
           (box.bottom > allowed.bottom ? DC_CELL_WORD_PAST_BOTTOM : 0);
}

/// Gives the client copies of a list and of the segments that its entries point into: both or neither.
template <class Entry>
void HandOut(const std::vector<Entry>& entries, const std::vector<DC_SEGMENT>& segments, Entry*& entriesOut,
             DC_SEGMENT*& segmentsOut, int& count) {
    // Without segments the outputs stay as the caller cleared them, even if there are entries. A
    // table with no words therefore yields no cells either.
    if (segments.empty()) return;
    DiagPtr<Entry[]> entryCopy = CopyArray(entries.data(), entries.size());
    DiagPtr<DC_SEGMENT[]> segmentCopy = CopyArray(segments.data(), segments.size());
    // Ownership passes to the client only once both copies exist. Until then each DiagPtr still
    // owns its copy and frees it on return.
    if (!entryCopy || !segmentCopy) return;
    entriesOut = entryCopy.release();
    segmentsOut = segmentCopy.release();
    count = static_cast<int>(entries.size());
}

}  // namespace

CDecompZones::CDecompZones() = default;

CDecompZones::~CDecompZones() = default;

tagTAVERR CDecompZones::DecompLocateKeepBuffers(HIMG, int, DC_RECT*) { return TAV_OK; }

// The lists are emptied together because regions hold indices into the lines, and lines into the
// boxes.
tagTAVERR CDecompZones::FreeDecompBuffers() {
    regions_.clear();
    lines_.clear();
    boxes_.clear();
    return TAV_OK;
}

DWORD CDecompZones::GetMultiColumnInfo() const { return multiColumnInfo_; }

// The pointer leads into the region list, so it must not be used after FreeDecompBuffers.
const CDecompZones::Region* CDecompZones::FindRegion(int index) const {
    return index >= 0 && index < std::ssize(regions_) ? &regions_[index] : nullptr;
}

std::span<const RECT> CDecompZones::BoxesOf(const TextLine& first, const TextLine& last) const {
    // Cuts the tail first, then the head. If the first line starts at box 4 and the last has 2
    // boxes from 10, this takes the first 12 boxes and drops 4, leaving 4 to 11. The first line
    // must not come after the last.
    return std::span(boxes_).first(last.firstBox + last.boxCount).subspan(first.firstBox);
}

int CDecompZones::IsGriddedTable(int region) const {
    const Region* found = FindRegion(region);
    return found && found->type == kGriddedTableType;
}

void CDecompZones::GetZoneRuleLines(DC_RECT, ZRLInfo* info) const { *info = {}; }

void CDecompZones::FreeZoneRuleLines(ZRLInfo* info) const {
    TavDiagFree(info->horizontal);
    TavDiagFree(info->vertical);
    *info = {};
}

void CDecompZones::GetZoneTextLines(DC_RECT rect, ZTLInfo* info) const {
    *info = {};
    const SIZE margin = MarginInPixels(dpi_, kTextLineMargin);
    std::vector<DC_TEXTLINE> lines;
    std::vector<DC_SEGMENT> boxes;
    for (const TextLine& line : lines_) {
        if (line.state < 0 || line.boxCount <= 0 || !ReachesInto(line.rect, rect, margin)) continue;
        // An index rather than a pointer, since the vector may move its contents as it grows.
        const int first = static_cast<int>(boxes.size());
        for (const RECT& box : BoxesOf(line, line)) {
            if (ReachesInto(box, rect, margin)) boxes.push_back({Intersection(box, rect), 0});
        }
        const int taken = static_cast<int>(boxes.size()) - first;
        // A line may reach into the rectangle while none of its boxes does; such a line is left
        // out.
        if (taken > 0) lines.push_back({taken, first, Intersection(line.rect, rect), {}});
    }
    HandOut(lines, boxes, info->lines, info->boxes, info->lineCount);
}

void CDecompZones::FreeZoneTextLines(ZTLInfo* info) const {
    TavDiagFree(info->lines);
    TavDiagFree(info->boxes);
    *info = {};
}

void CDecompZones::GetTableWordSegs(int region, TableWordSeg_t* words) const {
    *words = {};
    const Region* found = FindRegion(region);
    if (!found || !found->table || found->lineCount <= 0) return;

    const auto candidates = BoxesOf(lines_[found->firstLine], lines_[found->firstLine + found->lineCount - 1]);
    const SIZE margin = MarginInPixels(dpi_, kCellMargin);
    std::vector<DC_CELL> cells;
    std::vector<DC_SEGMENT> segments;
    for (const tagCELL_INFO& source : found->table->Cells()) {
        // Table cells are relative to the region's corner, so they are shifted to page coordinates
        // to be compared with the boxes.
        DC_CELL cell{.segmentCount = 0,
                     .firstSegment = static_cast<int>(segments.size()),
                     .rect = Shifted(source.rect, found->rect.left, found->rect.top),
                     .flags = BorderFlags(source)};
        for (const RECT& box : candidates) {
            if (!ReachesInto(box, cell.rect, margin)) continue;
            cell.flags |= OverhangFlags(box, cell.rect, margin);
            // A box that reaches into two cells is added to both, clipped to each. The flags above
            // are taken from the unclipped box, as clipping would hide the overhang.
            segments.push_back({Intersection(box, cell.rect), 0});
            ++cell.segmentCount;
        }
        // Cells without words are added too, so positions in this list match those in the table.
        cells.push_back(cell);
    }
    HandOut(cells, segments, words->cells, words->segments, words->cellCount);
}

void CDecompZones::FreeTableWordSegs(TableWordSeg_t* words) const {
    TavDiagFree(words->segments);
    TavDiagFree(words->cells);
    *words = {};
}
