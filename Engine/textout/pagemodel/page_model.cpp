/*
 * Builds the records of a page: the constructor of AtmIO turns each zone into a window with at
 * least one cell, and the Add methods then fill the cells with lines and paragraphs. The vectors
 * all grow through Append, which reports a lack of memory under the array's name. Growth moves the
 * records, so they refer to one another by index. Lines only view the page's letters, which must
 * outlive the model.
 */
#include "textout/pagemodel/page_model.h"

#include <tav/table.h>

#include <algorithm>
#include <tav/image.hpp>
#include <tav/letter.hpp>

#include "platform/trace.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

/// The size of a line whose letters have none is the resolution divided by this.
constexpr int kDefaultSizeDivisor = 35;
constexpr int kWordGapAllowance = 2;

struct WorkArray {
    const char* traceName;
    const char* errorText;
    size_t growth;
};

constexpr WorkArray kLines{"Lines", "Lines", 32};
constexpr WorkArray kParagraphs{"Pargs", "Paragraphs", 16};
constexpr WorkArray kCells{"Cells", "Cells", 32};
constexpr WorkArray kWindows{"Winds", "Windows", 32};

// Grows by the array's step or by half its size, whichever is more, so lines go from 32 to 64, 96
// and 144. The first allocation is not traced. The returned reference holds only until the next
// append to the same vector.
template <class Record>
Record& Append(std::vector<Record>& records, const WorkArray& array, Record record) {
    if (records.size() == records.capacity()) {
        const size_t capacity = records.size() + std::max(array.growth, records.size() / 2);
        try {
            records.reserve(capacity);
        } catch (const std::bad_alloc&) {
            FailText(TAV_ERR_MEMORY, array.errorText, static_cast<int>(capacity * sizeof(Record)));
        }
        if (!records.empty()) TraceDetail("Info: pAtmIO->nAlloc%s = %zu\n", array.traceName, capacity);
    }
    return records.emplace_back(std::move(record));
}

void MeasureWords(AtmLine& line) {
    // A line of one word keeps this huge gap, so FirstWordFitsAbove never finds room after it.
    line.leastWordGap = AtmLine::kNoWordGap;
    for (size_t i = 1; i < line.letters.size(); ++i) {
        if (!HasSpaceBefore(line.letters[i])) continue;
        const int wordRight = Right(line.letters[i - 1]);
        // Zero means not yet set, so only the first gap in the line gives the width of the first
        // word.
        if (line.firstWordWidth == 0) line.firstWordWidth = wordRight - line.left;
        line.leastWordGap = std::min(line.leastWordGap, line.letters[i].left - wordRight + kWordGapAllowance);
    }
    if (line.firstWordWidth == 0) line.firstWordWidth = Right(line.letters.back()) - line.left;
}

}  // namespace

WindowKind AtmWindow::Kind() const {
    if (zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS) return WindowKind::Graphics;
    return IsTable() ? WindowKind::Table : WindowKind::Text;
}

AtmIO::AtmIO(CImage& image) : resolution(image.XResolution()), imageSize(image.Size()) {
    for (int zone = 0; zone < image.ZoneCount(); ++zone) AddWindow(image, zone);
}

void AtmIO::AddWindow(CImage& image, int zone) {
    const tagZONE& record = image.Zone(zone);
    // The window's index equals its zone's number, and its cells follow one another from
    // firstCell. CellsOf and the lookup by a letter's zone rely on both.
    AtmWindow& window = Append(windows, kWindows, {record, record.rect, static_cast<int>(cells.size()), 0});
    if (window.IsTable() && image.Zone(zone).Table()) {
        RequireSuccess(TableGetCellNumber(image.Handle(), zone, &window.cellCount));
    }
    for (int cell = 0; cell < window.cellCount; ++cell) {
        tagCELL_INFO info;
        RequireSuccess(TableGetCellInfo(image.Handle(), zone, cell, &info));
        const RECT& rect = Append(cells, kCells, {info.rect, zone}).rect;
        TraceDetail("%4d, %4d, %4d, %4d, %4d\n", cell, rect.left, rect.top, rect.right, rect.bottom);
    }
    // Also reached by a table zone without a table or with no cells, which then has its whole
    // rectangle as one cell.
    if (window.cellCount == 0) {
        Append(cells, kCells, {record.rect, zone});
        window.cellCount = 1;
    }
}

// Needs at least one letter, since it divides by their count. It changes the page's own letters,
// not copies. The mean size is rounded, so 10 and 11 points give 11, while the mean baseline is
// cut to a whole pixel.
AtmLine& AtmIO::AddLine(std::span<tagLETTER> letters, int cell) {
    letters.front().spaces = 0;
    letters.back().layout |= TAV_LETTER_LINE_END;

    int64_t sizes = 0;
    int64_t baselines = 0;
    for (const tagLETTER& letter : letters) {
        sizes += letter.pointSize;
        baselines += BaselineY(letter);
    }
    const auto count = std::ssize(letters);
    AtmLine line{.letters = letters,
                 .cell = cell,
                 .size = static_cast<int>((sizes + count / 2) / count),
                 .baseline = static_cast<int>(baselines / count),
                 .left = letters.front().left,
                 .right = Right(letters.back()) - 1};
    if (line.size == 0) line.size = resolution / kDefaultSizeDivisor;
    MeasureWords(line);
    return Append(lines, kLines, line);
}

void AtmIO::AddEmptyLine(int cell) { Append(lines, kLines, {.cell = cell}); }

void AtmIO::AddParagraph(int cell, int firstLine, int lineCount) {
    // The index is taken before the paragraph is appended; afterwards it would be one too high.
    cells[cell].paragraphs.push_back(static_cast<int>(paragraphs.size()));
    Append(paragraphs, kParagraphs, {.firstLine = firstLine, .lineCount = lineCount, .window = cells[cell].window});
}

}  // namespace tav
