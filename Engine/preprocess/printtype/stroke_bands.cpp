// The thin horizontal strokes of a component, and the bumps on their edges.
#include <cstdlib>
#include <utility>

#include "preprocess/printtype/dot_measures.h"

namespace tav::printtype {
namespace {

/// Whether two runs lie on either side of the middle of a single one.
bool Forks(const RowRuns& single, const RowRuns& pair) {
    if (single.size() != 1 || pair.size() != 2) return false;
    const int middle = single[0].start + (single[0].end - single[0].start) / 2;
    return pair[0].end < middle && pair[1].start > middle;
}

/// Whether `inner` is the outermost row of a stroke: beyond it lies nothing, or only the stems at the stroke's ends.
bool BandStarts(const RowRuns& inner, const RowRuns& outer, int tolerance) {
    if (outer.size() == 0) return inner.size() > 0;
    if (inner.size() < 3 || outer.size() > 2) return false;
    const auto match = [&](const TAV_RUN& a, const TAV_RUN& b) {
        return std::abs(a.start - b.start) < tolerance && std::abs(a.end - b.end) < tolerance;
    };
    const bool atFirst = match(inner[0], outer[0]), atLast = match(inner[inner.size() - 1], outer[outer.size() - 1]);
    return outer.size() == 1 ? atFirst || atLast : atFirst && atLast;
}

/// Where the runs of a band's first and last row begin and end, column by column. The two rows have opposite signs, so
/// the signs alternate as long as their bumps face each other.
class MarkTable {
public:
    enum Row { kFirstRow, kLastRow };

    void Mark(Row row, const RowRuns& runs, int left) {
        const int startSign = row == kFirstRow ? -1 : 1;
        for (const TAV_RUN& run : runs) {
            if (run.end - left >= kColumns) continue;
            signs_[2 * (run.start - left) + row] = startSign;
            signs_[2 * (run.end - left) + row] = -startSign;
        }
    }

    BandMarks CountMarkPairs() const {
        struct Entry {
            int sign, distance;
        };
        std::array<Entry, kCounted + 1> marks = {};
        for (int i = 0, count = 0, previous = 0; i < kCounted; ++i)
            if (signs_[i] != 0) marks[count++] = {signs_[i], i - std::exchange(previous, i)};

        // Two edges that end in one column are no displacement, though they put equal signs side by side.
        const auto isTie = [&](int i) {
            return i > 1 && i < kCounted - 2 && marks[i - 1].sign == -1 && marks[i].sign == 1 &&
                   marks[i + 2].sign == -1 && marks[i].distance == 1 && marks[i + 2].distance == 1;
        };
        int pairs = 0, walked = 0;
        while (walked < kCounted - 1 && marks[walked].sign != 0) {
            const bool isPair = marks[walked].sign == marks[walked + 1].sign && !isTie(walked);
            pairs += isPair;
            walked += isPair ? 2 : 1;
        }
        return {.unpaired = (walked / 2 - pairs) / 2, .paired = pairs / 2};
    }

private:
    static constexpr int kColumns = 128;
    /// Only the marks of the first 64 columns count.
    static constexpr int kCounted = 128;

    std::array<int8_t, 2 * kColumns> signs_ = {};
};

}  // namespace

StrokeShape StrokeBandMarks(const LockedBitmap& area, const RECT& box, const DotScale& scale) {
    const int tolerance = scale.dpi.cx / 60;
    const int64_t lineSize = area.LineSize();
    const auto isThin = [&](int rows) { return rows * lineSize < scale.dpi.cx * lineSize / 40; };

    StrokeShape shape;
    RowRuns previous;
    MarkTable table;
    bool inBand = false;
    int bandTop = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        const RowRuns current(area.Row(y), box.left, box.right, RowRuns::kSmallCapacity);
        const bool isLastRow = y == box.bottom - 1;
        if (Height(box) > 2) {
            shape.forks += y == box.top + 1 && Forks(previous, current);
            shape.forks += isLastRow && Forks(current, previous);
        }
        if (!inBand && BandStarts(current, previous, tolerance)) {
            inBand = true;
            bandTop = y;
            table = {};
            table.Mark(MarkTable::kFirstRow, current, box.left);
        }
        // A band that has grown too thick stays open, which ends the counting for this component.
        if (inBand && isThin(y - bandTop) && (isLastRow || BandStarts(previous, current, tolerance))) {
            inBand = false;
            table.Mark(MarkTable::kLastRow, isLastRow ? current : previous, box.left);
            shape.marks += table.CountMarkPairs();
        }
        previous = current;
    }
    return shape;
}

}  // namespace tav::printtype
