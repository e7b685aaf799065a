// Rows from text lines. A line with figures is a row. A line of words alone is part of an entry that was too long, and
// stays with the figures above or below it; a table does this the same way throughout.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tav/image.hpp>
#include <tav/letter.hpp>

#include "tables/borderless/grid_builder.h"
#include "tables/letters/letter_groups.h"

namespace tav::borderless {
namespace {

/// The letters inside a rectangle. A line also ends where letters were left out.
std::vector<tagLETTER> LettersInside(std::span<const tagLETTER> letters, const RECT& rect) {
    // The letters are copied, so the line end set below marks only the copies. Letters left out
    // before the first one kept have no letter to mark.
    std::vector<tagLETTER> inside;
    for (const tagLETTER& letter : letters) {
        if (Contains(rect, Box(letter))) {
            inside.push_back(letter);
        } else if (!inside.empty()) {
            SetBits(inside.back().layout, TAV_LETTER_LINE_END, true);
        }
    }
    return inside;
}

// Cuts after each line end and also after the last letter, marked or not, so no letter is lost.
// With ends at 2 and 6 among eight letters the groups cover 0 to 2, 3 to 6, and 7.
std::vector<LetterGroup> GroupLetterLines(std::span<const tagLETTER> letters, int dpi) {
    std::vector<LetterGroup> groups;
    for (int first = 0, last = 0; last < std::ssize(letters); ++last) {
        if (!EndsLine(letters[last]) && last + 1 < std::ssize(letters)) continue;
        groups.push_back(MeasureGroup(letters, first, last + 1 - first, /*cell=*/0, dpi));
        first = last + 1;
    }
    return groups;
}

// Groups that stand side by side. The span points into the splitter's `groups_`, which must not
// change while a line is in use. The bottom is the lowest baseline, so descenders do not make
// neighbouring lines overlap.
struct TextLine {
    explicit TextLine(std::span<const LetterGroup> lineGroups) : groups(lineGroups) {
        for (const LetterGroup& group : groups) {
            top = std::min(top, group.Top());
            bottom = std::max({bottom, group.firstBaseline, group.lastBaseline});
            baseline = std::max(baseline, group.MeanBaseline());
            left = std::min(left, group.left);
        }
    }

    int Middle() const { return (top + bottom) / 2; }

    std::span<const LetterGroup> groups;
    int top = INT_MAX;
    int bottom = INT_MIN;
    int baseline = INT_MIN;
    int left = INT_MAX;
    bool textual = true;
};

}  // namespace

// Goes down the lines, comparing each with the one before it, and draws a row line between the two
// unless they share an entry.
class GridBuilder::RowSplitter {
public:
    // Only letters below `firstLineY_` are read, so that must be set first. The initializers build
    // on each other (grid, letters, groups) and run in the order of the fields, which must not be
    // changed.
    explicit RowSplitter(GridBuilder& builder)
        : builder_(builder),
          grid_(builder.grid_),
          letters_(LettersInside(builder.page_.letters,
                                 {grid_.Rect().left, builder.firstLineY_, grid_.Rect().right, grid_.Rect().bottom})),
          groups_(GroupLetterLines(letters_, builder.page_.dpi.cy)) {}

    void Run() {
        ArrangeGroupsInLines(groups_, letters_);
        for (auto first = groups_.cbegin(), end = first; end != groups_.cend();) {
            // The first group whose last letter ends a line closes the text line. By then `end`
            // has moved on to the first group of the following line, or to the end of the list.
            if (!EndsLine(letters_[end++->Last()])) continue;
            TakeLine(TextLine({first, end}), end != groups_.cend() ? &*end : nullptr);
            first = end;
        }
    }

private:
    /// The line that a line of words alone belongs with.
    enum class Attachment { Undecided, LineBelow, LineAbove };

    void TakeLine(TextLine line, const LetterGroup* next) {
        line.textual = builder_.allText_ || IsTextual(line);
        if (!previous_) {
            // Nothing stands above the first line, so words there can only belong to what follows.
            if (line.textual) attachment_ = Attachment::LineBelow;
        } else if (const int overlap = previous_->bottom - line.top;
                   overlap > 0 && line.bottom - previous_->bottom < overlap) {
            previous_->bottom = line.bottom;
            return;
        } else {
            if (overlap > 0) line.top = (previous_->bottom + line.top) / 2;
            SplitAbove(line, next);
        }
        previous_ = line;
    }

    /// False when one of its cells holds a figure, or when it fills the row from the first column to the last.
    bool IsTextual(const TextLine& line) {
        const Cell first = grid_.CellAt({line.left, line.Middle()});
        Cell cell = first;
        int lettersOverDigits = 0;
        bool cellIsEmpty = true;
        for (const LetterGroup& group : line.groups) {
            for (const tagLETTER& letter : std::span(letters_).subspan(group.first, group.count)) {
                // Each cell is judged when the first letter beyond its right edge turns up, and
                // the last one after the loop. A tie counts as a figure: "A1" gives 1 - 1 = 0.
                // Blank cells before the first letter are passed over.
                if (letter.left >= cell.rect.right) {
                    if (!cellIsEmpty && lettersOverDigits <= 0) return false;
                    cell = grid_.CellAt({letter.left, line.Middle()});
                    lettersOverDigits = 0;
                }
                lettersOverDigits += (ChrIsAlpha(letter.code) != 0) - (ChrIsDigit(letter.code) != 0);
                cellIsEmpty = false;
            }
        }
        const bool fillsRow = first.rect.left == grid_.Rect().left && cell.rect.right == grid_.Rect().right;
        return lettersOverDigits > 0 && !fillsRow;
    }

    // Compares the white space on both sides, the lower one capped at three line heights. For a
    // line from 100 to 110 with its baseline at 110, a previous baseline at 90 and the next top at
    // 115, the gaps are 10 and 5. With a snap of 3, 5 + 3 < 10 attaches it to the line below.
    Attachment AttachmentByDistance(const TextLine& line, const LetterGroup* next) const {
        const int gapAbove = line.top - previous_->baseline;
        if (gapAbove <= 0) return Attachment::Undecided;
        const int farthest = line.bottom + 3 * (line.bottom - line.top);
        const int gapBelow = (next ? std::min(farthest, next->Top()) : farthest) - line.baseline;
        const int snap = builder_.snap_.cy;
        if (gapBelow + snap < gapAbove) return Attachment::LineBelow;
        return gapAbove + snap < gapBelow ? Attachment::LineAbove : Attachment::Undecided;
    }

    /// The further lines of an entry are indented.
    Attachment AttachmentByIndent(const TextLine& line, const LetterGroup* next) {
        // This line starts where the previous one did and the next is set in, so the next one
        // continues this entry.
        if (next && next->left - line.left > next->size && std::abs(line.left - previous_->left) <= next->size) {
            return Attachment::LineBelow;
        }
        const LetterGroup& last = line.groups.back();
        const int cellLeft = grid_.CellAt({last.left, line.Middle()}).rect.left;
        const int indent = last.left - cellLeft;
        // With a cell edge at 100 and a size of 10, a last group at 115 is set in by 15, between
        // 10 and 40. If the next line starts at 104, back at the edge, the entry ends here.
        const bool endsEntry =
            indent > last.size && indent < 4 * last.size && next && std::abs(next->left - cellLeft) <= next->size;
        return endsEntry || previous_->left < cellLeft ? Attachment::LineAbove : Attachment::Undecided;
    }

    // Distance is asked before indent, and both only for a line of words, since a line with
    // figures does not show where words belong.
    void Decide(const TextLine& line, const LetterGroup* next, bool onRule) {
        if (line.textual) attachment_ = AttachmentByDistance(line, next);
        if (line.textual && attachment_ == Attachment::Undecided) attachment_ = AttachmentByIndent(line, next);
        // The two lines follow a rule together.
        if (attachment_ == Attachment::Undecided && lastWasOnRule_ && !onRule && line.textual != previous_->textual) {
            attachment_ = line.textual ? Attachment::LineAbove : Attachment::LineBelow;
        }
    }

    // For figures, words, figures: attached below, the row line goes above the words; attached
    // above, it goes under them. While undecided, every line is a row.
    bool StartsRow(const TextLine& line) const {
        if (builder_.allText_ || attachment_ == Attachment::Undecided) return true;
        return attachment_ == Attachment::LineBelow ? !previous_->textual : !line.textual;
    }

    /// Whether every zone with letters in the line ends with it.
    bool EndsItsZones(const TextLine& line) const {
        return std::ranges::all_of(line.groups, [&](const LetterGroup& group) {
            const tagLETTER& last = letters_[group.Last()];
            // The zone number is checked before it is used for the lookup.
            return EndsZone(last) && last.zone < builder_.image_.ZoneCount() &&
                   line.bottom + builder_.snap_.cy >= builder_.image_.Zone(last.zone).rect.bottom;
        });
    }

    void SplitAbove(const TextLine& line, const LetterGroup* next) {
        const RowLine split = builder_.RowSplitPosition(previous_->bottom, line.top, Prefer::Middle);
        if (builder_.page_.IsWholeZone()) {
            // In a whole zone the zones alone decide, and words and figures are not looked at.
            if (EndsItsZones(*previous_)) grid_.SplitWholeRow(split.y, split.marks);
            return;
        }
        const bool onRule = split.marks & kFullyRuled;  // and so split already
        // This must come before `lastWasOnRule_` is updated, because `Decide` needs to know about
        // the split before this one.
        if (attachment_ == Attachment::Undecided) Decide(line, next, onRule);
        lastWasOnRule_ = onRule;
        // A partial rule parts the lines even where the attachment would keep them together.
        if (onRule || !(split.marks & kPartlyRuled || StartsRow(line))) return;
        grid_.SplitWholeRow(split.y, split.marks);
        // The words have just been cut off from the line above, so from here on they go with the
        // line below. The next line, if it has figures, then joins them.
        if (attachment_ == Attachment::Undecided && line.textual) attachment_ = Attachment::LineBelow;
    }

    GridBuilder& builder_;
    PageGrid& grid_;
    std::vector<tagLETTER> letters_;
    std::vector<LetterGroup> groups_;
    std::optional<TextLine> previous_;
    // Once it is no longer `Undecided` it stays as it is for the rest of the table.
    Attachment attachment_ = Attachment::Undecided;
    bool lastWasOnRule_ = false;
};

void GridBuilder::SplitRowsFromLetters() { RowSplitter(*this).Run(); }

// Gives 0 if there is no numeric column without spans.
int GridBuilder::MaxNumericColumnLines() {
    int lines = 0;
    for (const NGCOLUMN* column : UsedColumns()) {
        if (!column->Spans() && column->IsNumeric()) lines = std::max(lines, column->lines);
    }
    return lines;
}

}  // namespace tav::borderless
