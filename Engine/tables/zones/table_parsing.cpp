// Gives the table zones of a recognised page their grids, from the letters in them and the rule lines around those.
#include <tav/image.hpp>
#include <tav/table.hpp>
#include <tav/table_finding.hpp>

#include "tables/edge_contact.h"
#include "tables/letters/zone_order.h"
#include "tables/rule_geometry.h"

using namespace tav;

namespace {

/// A shorter vertical line may be a stroke of the letter. In heights of that letter.
constexpr int kMinColumnRule = 4;
/// A shorter horizontal line may be a dash or an underline. In mean letter widths.
constexpr int kMinRowRule = 5;

// A null pointer or a count of 0 or less gives an empty list, so the callers need no checks of
// their own.
std::span<tagTAVLINE> LineList(tagTAVLINE** lines, const int* count) {
    return lines && *lines && count && *count > 0 ? std::span(*lines, *count) : std::span<tagTAVLINE>();
}

bool IsTable(const CZone& zone) { return zone.type == ZONE_TYPE_TABLE; }

bool HasTablesAndLetters(const CImage& image) {
    return !image.Letters().empty() && std::ranges::any_of(image.Zones(), IsTable);
}

// Rounds down. The letters must not be empty, as their number is the divisor; TableParse and
// EliminateHorLinesInTables make sure through HasTablesAndLetters.
int MeanOf(std::span<const tagLETTER> letters, WORD tagLETTER::*measure) {
    int64_t sum = 0;
    for (const tagLETTER& letter : letters) sum += letter.*measure;
    return static_cast<int>(sum / std::ssize(letters));
}

/// A rule that ends close to an upright letter is often found to run on through it.
void TrimLineAtLetter(tagTAVLINE& line, const RECT& letter, int clearance) {
    const int64_t length = int64_t{line.y2} - line.y1;
    if (length == 0 || length < kMinColumnRule * Height(letter) || !Meets(BoundsOf(line), letter)) return;
    const int64_t x = XAt(line, CenterY(letter));
    if (x <= letter.left || x >= letter.right) return;

    tagTAVLINE trimmed = line;
    if (line.y2 <= letter.bottom) trimmed.y2 = letter.top - clearance;
    if (line.y1 >= letter.top) trimmed.y1 = letter.bottom + clearance;
    // If nothing of the line would be left, it stays as it was.
    if (trimmed.y1 < trimmed.y2) line = trimmed;
}

void TrimLinesAtLetters(std::span<tagTAVLINE> vertical, std::span<const tagLETTER> letters) {
    const int clearance = MeanOf(letters, &tagLETTER::height) / 2;
    for (const tagLETTER& letter : letters) {
        // Each trim is seen by the letters that follow, so a line may be shortened more than once.
        for (tagTAVLINE& line : vertical) TrimLineAtLetter(line, Box(letter), clearance);
    }
}

bool LiesInTableZone(const tagTAVLINE& line, const CImage& image) {
    return std::ranges::any_of(image.Zones(),
                               [&](const CZone& zone) { return IsTable(zone) && Contains(zone.rect, BoundsOf(line)); });
}

bool Crosses(const tagTAVLINE& vertical, const tagTAVLINE& horizontal) {
    const int y = CenterY(BoundsOf(horizontal));
    const RECT bounds = BoundsOf(vertical);
    // A column whose ends have the same y has no single x at a given height, so it counts only
    // when it is a point; XAt is not called for it.
    const bool isFlat = vertical.y1 == vertical.y2;
    if (y < bounds.top || y > bounds.bottom || (isFlat && vertical.x1 != vertical.x2)) return false;
    const int64_t x = isFlat ? vertical.x1 : XAt(vertical, y);
    return horizontal.x1 <= x && x <= horizontal.x2;
}

}  // namespace

BYTE TableParse(CImage* image, tagTAVLINE** horizontal, int* horizontalCount, tagTAVLINE** vertical,
                int* verticalCount) {
    if (!image) return 0;
    if (!HasTablesAndLetters(*image)) return 1;
    const CTable::RowLineStage stage(false);
    const std::span<tagTAVLINE> rows = LineList(horizontal, horizontalCount);
    const std::span<tagTAVLINE> columns = LineList(vertical, verticalCount);
    // Changes the client's array in place, before any zone is searched, so that all the searches
    // below see the trimmed columns.
    TrimLinesAtLetters(columns, image->Letters());

    for (int index = 0; index < image->ZoneCount(); ++index) {
        CZone& zone = image->Zone(index);
        const bool isKept = zone.flags & ZONE_FLAG_KEEP_TABLE;
        // A kept table is searched only while it has no grid.
        if (!IsTable(zone) || zone.flags & ZONE_FLAG_WHOLE_TABLE || (isKept && zone.Table())) continue;
        // The old grid goes first, so that a grid present after the search is one that the search
        // made.
        zone.SetTable(nullptr);
        const std::span<const tagLETTER> letters = LettersOfZones(image->Letters(), index, index);
        if (DecompFindNonGriddedTables(image, index, letters.data(), static_cast<int>(letters.size()), rows.data(),
                                       static_cast<int>(rows.size()), columns.data(),
                                       static_cast<int>(columns.size())) != TAV_OK) {
            return 0;
        }
        // A table without a grid becomes text, unless it is to be kept. On a failed search, the
        // zones already handled keep their results.
        if (!isKept && !zone.Table()) zone.type = ZONE_TYPE_TEXT;
    }
    return 1;
}

// Gives 1 only when lines were removed. A line goes if it lies wholly in one table zone, is short,
// and no column crosses or touches it: at a mean letter width of 20, short means under 100.
BYTE EliminateHorLinesInTables(CImage* image, tagTAVLINE** horizontal, int* horizontalCount, tagTAVLINE** vertical,
                               int* verticalCount) {
    if (!image || !HasTablesAndLetters(*image)) return 0;
    const std::span<tagTAVLINE> rows = LineList(horizontal, horizontalCount);
    const std::span<const tagTAVLINE> columns = LineList(vertical, verticalCount);
    const int minLength = kMinRowRule * MeanOf(image->Letters(), &tagLETTER::width);

    // The lines that stay move to the front in their old order. The array keeps its size, and
    // entries beyond the new count must not be read.
    const auto removed = std::ranges::remove_if(rows, [&](const tagTAVLINE& line) {
        return LiesInTableZone(line, *image) && line.x2 - line.x1 < minLength &&
               std::ranges::none_of(columns, [&](const tagTAVLINE& column) { return Crosses(column, line); });
    });
    if (removed.empty()) return 0;
    *horizontalCount -= static_cast<int>(removed.size());
    return 1;
}
