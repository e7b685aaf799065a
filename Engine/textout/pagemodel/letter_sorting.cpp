/*
 * Puts a page's letters into reading order and marks where the units of text end. The letters are
 * cut into lines in the order given, the lines are sorted by cell and baseline and grouped into
 * paragraphs, and the result is copied out window by window. Cutting looks up windows by zone
 * index, so these are repaired first; word ends are derived last, from the line and zone marks in
 * the finished copy. There must be at least one letter and one window.
 */
#include "textout/pagemodel/letter_sorting.h"

#include <algorithm>
#include <map>
#include <tav/letter.hpp>

#include "textout/pagemodel/paragraph_breaks.h"

namespace tav {
namespace {

constexpr size_t kMaxCountedRows = 1024;

/// Counts the lines that have ended in each table row. The engines read a row in lines across all of its cells.
class RowLineCounter {
public:
    /// The count so far of the cell's row; `lineEnds` adds one afterwards.
    int Count(const AtmCell& cell, bool lineEnds) {
        const std::pair row(cell.window, cell.rect.top);
        // Once 1024 rows are known, a new row gets 0 for its lines, while the known rows go on
        // counting.
        if (counts_.size() == kMaxCountedRows && !counts_.contains(row)) return 0;
        int& count = counts_[row];
        // Returns the count before the increment, so the stretch that ends a line still belongs to
        // it: two cells read side by side both get 0, and what follows gets 1.
        return lineEnds ? count++ : count;
    }

private:
    std::map<std::pair<int, int>, int> counts_;
};

void RepairZoneIndexes(const AtmIO& model, std::span<tagLETTER> letters) {
    WORD previous = 0;
    for (tagLETTER& letter : letters) {
        // With three windows, the indexes 1, 7, 2 become 1, 1, 2. A bad index before the first
        // good one becomes 0.
        if (letter.zone >= model.windows.size()) letter.zone = previous;
        previous = letter.zone;
    }
}

bool HoldsCenter(const RECT& cell, const tagLETTER& letter) {
    const int x = letter.left + (letter.width - 1) / 2;
    const int y = letter.top + letter.height / 2;
    return cell.left <= x && x <= cell.right && cell.top <= y && y <= cell.bottom;
}

/// A letter that lies in no cell of its window belongs to the last one.
int CellOf(const AtmIO& model, const tagLETTER& letter) {
    const AtmWindow& window = model.windows[letter.zone];
    const int lastCell = window.firstCell + window.cellCount - 1;
    int cell = window.firstCell;
    while (cell < lastCell && !HoldsCenter(model.cells[cell].rect, letter)) ++cell;
    return cell;
}

void CutIntoLines(AtmIO& model, std::span<tagLETTER> letters) {
    // Stops the inner loop at the last letter, before it looks at a letter past the end.
    letters.back().layout |= TAV_LETTER_LINE_END;
    RowLineCounter rows;
    while (!letters.empty()) {
        const int cell = CellOf(model, letters.front());
        size_t last = 0;
        while (!EndsLine(letters[last]) && !EndsCell(letters[last]) && CellOf(model, letters[last + 1]) == cell) ++last;

        const bool inTable = model.windows[letters.front().zone].IsTable();
        const int rowLine = inTable ? rows.Count(model.cells[cell], EndsLine(letters[last])) : 0;
        // Cleared once the loop above has used it; CopyInReadingOrder sets the cell ends anew.
        SetBits(letters[last].layout, TAV_LETTER_CELL_END, false);
        model.AddLine(letters.first(last + 1), cell).rowLine = rowLine;
        letters = letters.subspan(last + 1);
    }
}

void GroupIntoParagraphs(AtmIO& model) {
    // The search by cell below needs this order. Lines with equal baselines stay in the order they
    // were read.
    std::ranges::stable_sort(model.lines, {}, [](const AtmLine& line) { return std::pair(line.cell, line.baseline); });
    for (int first = 0; first < std::ssize(model.lines);) {
        const int cell = model.lines[first].cell;
        const std::span<const AtmLine> lines = std::ranges::equal_range(model.lines, cell, {}, &AtmLine::cell);
        const bool inTable = model.windows[model.cells[cell].window].IsTable();
        // The braces make a list of one length, so a table cell of three lines becomes one
        // paragraph of 3. The lengths must add up to the cell's lines, or `first` would not land
        // on the next cell.
        for (const int length : inTable ? std::vector{static_cast<int>(lines.size())} : FindParagraphLengths(lines)) {
            model.AddParagraph(cell, first, length);
            first += length;
        }
    }
}

class SortedLetters {
public:
    explicit SortedLetters(std::span<tagLETTER> letters) : letters_(letters) {}

    void Append(const AtmLine& line, const AtmWindow& window) {
        for (tagLETTER letter : line.letters) {
            // The model numbers cells across windows, a letter within its own: cell 6 of a window
            // whose first cell is 4 becomes 2.
            letter.cell = static_cast<WORD>(line.cell - window.firstCell);
            SetRowLine(letter, line.rowLine);
            letters_[count_++] = letter;
        }
    }

    /// A page may begin with a picture or an empty cell, which leaves no letter to mark.
    void MarkLast(BYTE end) {
        if (count_ > 0) letters_[count_ - 1].layout |= end;
    }

private:
    std::span<tagLETTER> letters_;
    size_t count_ = 0;
};

void CopyInReadingOrder(AtmIO& model, SortedLetters sorted) {
    for (const AtmWindow& window : model.windows) {
        for (const AtmCell& cell : model.CellsOf(window)) {
            for (const int paragraph : cell.paragraphs) {
                for (const AtmLine& line : model.LinesOf(model.paragraphs[paragraph])) sorted.Append(line, window);
                sorted.MarkLast(TAV_LETTER_PARAGRAPH_END);
            }
            if (window.IsTable()) sorted.MarkLast(TAV_LETTER_CELL_END);
        }
        sorted.MarkLast(TAV_LETTER_ZONE_END);
    }
    sorted.MarkLast(TAV_LETTER_PAGE_END);
}

bool IsLineEndHyphen(const tagLETTER& letter) { return EndsLine(letter) && letter.code == CHR_HYPHEN; }

void MarkWordEnds(std::span<tagLETTER> letters) {
    if (EndsZone(letters[0])) letters[0].layout |= TAV_LETTER_WORD_END;
    for (size_t i = 1; i < letters.size(); ++i) {
        tagLETTER& previous = letters[i - 1];
        tagLETTER& letter = letters[i];
        // A hyphen at a line end carries the word on: for "exam-" and "ple" the hyphen gets no
        // word end.
        if (HasSpaceBefore(letter) && !IsLineEndHyphen(previous)) previous.layout |= TAV_LETTER_WORD_END;
        if (EndsZone(letter) || (EndsLine(letter) && !IsLineEndHyphen(letter))) letter.layout |= TAV_LETTER_WORD_END;
    }
}

}  // namespace

void SortIntoReadingOrder(AtmIO& model, std::span<tagLETTER> letters, std::span<tagLETTER> sorted) {
    RepairZoneIndexes(model, letters);
    CutIntoLines(model, letters);
    GroupIntoParagraphs(model);
    CopyInReadingOrder(model, SortedLetters(sorted));
    MarkWordEnds(sorted);
}

}  // namespace tav
