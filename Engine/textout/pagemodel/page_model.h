// The working records of a page's text: a window for each zone, its cells (one, unless it is a table), and their
// paragraphs and lines. AtmSort derives them from the letters as they were read and marks the result in the letters;
// AtmConvert derives them again from those marks. Everything is in pixels.
#pragma once

#include <tav/letter.h>
#include <tav/text_output.h>
#include <tav/zone.h>

#include <climits>
#include <span>
#include <vector>

#include "textout/stream/model_records.h"

class CImage;

namespace tav {

struct AtmWindow {
    tagZONE zone;
    RECT inner;
    int firstCell;
    int cellCount;

    WindowKind Kind() const;
    bool IsTable() const { return zone.type == ZONE_TYPE_TABLE; }
};

struct AtmCell {
    RECT rect;
    int window;
    std::vector<int> paragraphs{};
};

/// How a line of a table stands in its column. The values are those of the tab stops.
enum class LineAlignment { Left = 0, Right = 1, Center = 2, Decimal = 3, Unclassified = 4 };

struct AtmLine {
    static constexpr int kNoWordGap = INT_MAX;

    std::span<tagLETTER> letters{};  ///< none in the empty lines that keep the cells of a row level
    int cell = 0;
    int size = 0;  ///< in points
    int baseline = 0;
    int left = 0;
    int right = 0;  ///< the last column of pixels
    int firstWordWidth = 0;
    int leastWordGap = 0;
    int rowLine = 0;  ///< how many lines of its table row lie above it
    LineAlignment alignment = LineAlignment::Unclassified;
    int alignmentPosition = 0;

    int Center() const { return (left + right) / 2; }
};

struct AtmParagraph {
    int firstLine = 0;
    int lineCount = 0;
    int window = 0;
    int size = 0;
    ParagraphRecord format{};  ///< still in pixels
    bool serif = false;
    bool proportional = false;
};

/// The model of one page, which lives for one call. Failures are thrown as TextFailure.
class AtmIO {
public:
    /// Makes the windows and cells of the image's zones.
    explicit AtmIO(CImage& image);

    /// Measures a line, and takes away the space before its first letter.
    AtmLine& AddLine(std::span<tagLETTER> letters, int cell);
    void AddEmptyLine(int cell);
    /// Gives a cell a paragraph of consecutive lines.
    void AddParagraph(int cell, int firstLine, int lineCount);

    std::span<AtmCell> CellsOf(const AtmWindow& window) {
        return std::span(cells).subspan(window.firstCell, window.cellCount);
    }
    std::span<AtmLine> LinesOf(const AtmParagraph& paragraph) {
        return std::span(lines).subspan(paragraph.firstLine, paragraph.lineCount);
    }

    const int resolution;  ///< the horizontal one, which serves for both directions
    const SIZE imageSize;
    std::vector<AtmWindow> windows;
    std::vector<AtmCell> cells;
    std::vector<AtmParagraph> paragraphs;
    std::vector<AtmLine> lines;

private:
    void AddWindow(CImage& image, int zone);
};

}  // namespace tav
