/*
 * Rebuilds lines and paragraphs from the end marks in the letters, then measures each paragraph.
 * RebuildParagraphs has to run first: it splits the letters into runs that share a cell and adds
 * their lines and paragraphs to the model. MeasureParagraphs then takes the size, space before and
 * font class of every paragraph, and for text zones also the alignment, indents and line spacing.
 * It writes back to the letters too, where their sizes are nearly equal.
 */
#include <algorithm>
#include <cstdlib>
#include <tav/letter.hpp>

#include "textout/pagemodel/layout_measures.h"
#include "textout/pagemodel/spread.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

// Caps the lines used for size, alignment, indents and line spacing. The letters of all lines
// still count for the font class.
constexpr size_t kMaxMeasuredLines = 1024;
// In squared pixels, so edges line up while their standard deviation is below 10 pixels.
constexpr int kMaxAlignedVariance = 100;
constexpr int kCenterTolerance = 20;
constexpr int kEdgeTolerance = 33;
constexpr int kSpaceBeforeStep = 10;
constexpr double kMaxEvenedSizeVariance = 2.0;

int CheckedCellOf(const AtmIO& model, const tagLETTER& letter) {
    // The zone is tested first because the second test uses it as an index. A letter in cell 2 of
    // a window whose first cell is 5 belongs to cell 7.
    if (letter.zone >= model.windows.size() || letter.cell >= model.windows[letter.zone].cellCount) {
        FailText(TAV_ERR_TXT_ARGUMENT);
    }
    return model.windows[letter.zone].firstCell + letter.cell;
}

/// Adds the lines and paragraphs of letters that all lie in one cell.
void RebuildCell(AtmIO& model, std::span<tagLETTER> letters, int cell) {
    const bool inTable = model.windows[model.cells[cell].window].IsTable();
    const auto lineCount = [&] { return static_cast<int>(model.lines.size()); };
    int cellStart = lineCount();
    int paragraphStart = lineCount();
    while (!letters.empty()) {
        size_t length = 1;
        // A line takes its first letter unseen, so every round makes progress, and the end of the
        // run closes a line that has no mark.
        while (length < letters.size() && !EndsLine(letters[length - 1]) && !EndsParagraph(letters[length - 1])) {
            ++length;
        }
        while (inTable && lineCount() - cellStart < RowLine(letters.front())) model.AddEmptyLine(cell);
        // The reference is to a letter of the page, not to the line record, so it stays good when
        // the model's lines grow.
        const tagLETTER& last = model.AddLine(letters.first(length), cell).letters.back();
        letters = letters.subspan(length);

        // Lines left over at the end of the run become a paragraph even without a mark. They would
        // otherwise belong to none, and the writer reaches lines only through paragraphs.
        if (EndsParagraph(last) || letters.empty()) {
            model.AddParagraph(cell, paragraphStart, lineCount() - paragraphStart);
            paragraphStart = lineCount();
        }
        if (EndsZone(last) || EndsCell(last)) cellStart = lineCount();
    }
}

using Lines = std::span<const AtmLine>;

// Needs at least one line, as the size less one would wrap around on none.
Lines AllButLast(Lines lines) { return lines.first(lines.size() - 1); }

// A line of 12 points at a resolution of 300 gives 36.
int PixelSize(const AtmLine& line, int resolution) { return line.size * resolution / 100; }

int MeanPixelSize(Lines lines, int resolution) {
    return SpreadOf(lines, [resolution](const AtmLine& line) { return PixelSize(line, resolution); }).mean;
}

// Lines from 100 to 500 and from 200 to 400 share the center 300 and differ by 100 at the edges,
// so they are centered. Two lines with nearly the same edges are justified.
int AlignmentOfTwo(const AtmLine& upper, const AtmLine& lower) {
    const bool sameCenter = std::abs(upper.Center() - lower.Center()) < kCenterTolerance;
    const bool edgesDiffer =
        std::abs(upper.left - lower.left) > kEdgeTolerance || std::abs(upper.right - lower.right) > kEdgeTolerance;
    return sameCenter && edgesDiffer ? OUT_ALIGN_CENTER : OUT_ALIGN_JUSTIFY;
}

int Alignment(Lines lines) {
    if (lines.size() == 1) return OUT_ALIGN_LEFT;
    if (lines.size() == 2) return AlignmentOfTwo(lines[0], lines[1]);

    // The first line may be indented, and the last one short.
    const bool flushLeft = SpreadOf(lines.subspan(1), &AtmLine::left).variance < kMaxAlignedVariance;
    // One and two lines are dealt with above, so each of these variances is taken over at least
    // two edges.
    const bool flushRight = SpreadOf(AllButLast(lines), &AtmLine::right).variance < kMaxAlignedVariance;
    if (flushLeft) return flushRight ? OUT_ALIGN_JUSTIFY : OUT_ALIGN_LEFT;
    if (flushRight) return OUT_ALIGN_RIGHT;
    return SpreadOf(lines, &AtmLine::Center).variance < kMaxAlignedVariance ? OUT_ALIGN_CENTER : OUT_ALIGN_LEFT;
}

// The alignment must be set before this is called. The first line is left out of the left indent
// unless it is centered or alone. With the zone at 50 and lines starting at 100, 60 and 62, the
// left indent is 10 and the first line's is 50, both counted from the zone.
void MeasureIndents(Lines lines, const RECT& zone, ParagraphRecord& format) {
    const bool centered = format.alignment == OUT_ALIGN_CENTER;
    const Lines body = centered || lines.size() == 1 ? lines : lines.subspan(1);
    format.leftIndent = std::ranges::min(body, {}, &AtmLine::left).left - zone.left;
    format.rightIndent = zone.right - std::ranges::max(lines, {}, &AtmLine::right).right;
    format.firstLineIndent = centered ? 0 : lines.front().left - zone.left;
}

int LineSpacing(Lines lines, int resolution) {
    if (lines.size() == 1) return OUT_SPACING_SINGLE;
    const Lines upperLines = AllButLast(lines);
    const int meanGap = (lines.back().baseline - lines.front().baseline) / static_cast<int>(upperLines.size());
    // Three lines with baselines from 100 to 200 have a mean gap of 50, and at a size of 36 that
    // makes 13 tenths, which is single spacing. The lower bound of 1 prevents a division by zero.
    const int tenths = meanGap * 10 / std::max(MeanPixelSize(upperLines, resolution), 1);
    if (tenths < 13) return OUT_SPACING_HALF;
    if (tenths < 20) return OUT_SPACING_SINGLE;
    return tenths < 30 ? OUT_SPACING_ONE_AND_HALF : OUT_SPACING_DOUBLE;
}

void MeasureShape(AtmIO& model, AtmParagraph& paragraph) {
    const Lines all = model.LinesOf(paragraph);
    const Lines lines = all.first(std::min(all.size(), kMaxMeasuredLines));
    // In pixels, while the size of a line is in points. It is set for tables too, because
    // SpaceBefore and EvenOutSizes need it.
    paragraph.size = MeanPixelSize(lines, model.resolution);

    const AtmWindow& window = model.windows[paragraph.window];
    if (window.IsTable()) return;
    paragraph.format.alignment = Alignment(lines);
    MeasureIndents(lines, window.zone.rect, paragraph.format);
    paragraph.format.lineSpacing = LineSpacing(lines, model.resolution);
}

/// `above` is the baseline before the paragraph, or the top of its zone.
int SpaceBefore(AtmIO& model, const AtmParagraph& paragraph, int above) {
    const AtmLine& first = model.LinesOf(paragraph).front();
    // A baseline of 500, a size of 36 for both line and paragraph, and 420 above leave 500 - 36 -
    // 420 - 18 = 26, which is cut to 20. A negative space becomes 0.
    const int space = first.baseline - PixelSize(first, model.resolution) - above - paragraph.size / 2;
    return std::max(space, 0) / kSpaceBeforeStep * kSpaceBeforeStep;
}

/// The letters of a paragraph lie together, and only its first and inner lines can be empty.
std::span<tagLETTER> LettersOf(Lines lines) {
    const auto first = std::ranges::find_if(lines, [](const AtmLine& line) { return !line.letters.empty(); });
    return {first->letters.data(), lines.back().letters.data() + lines.back().letters.size()};
}

void VoteOnFontClass(std::span<const tagLETTER> letters, AtmParagraph& paragraph) {
    const auto countWith = [&](BYTE style) {
        return std::ranges::count_if(letters, [style](const tagLETTER& letter) { return letter.style & style; });
    };
    // Serif needs more than a quarter of the letters and proportional more than half: of 40
    // letters, 11 and 21.
    paragraph.serif = countWith(TAV_STYLE_SERIF) * 4 > std::ssize(letters);
    paragraph.proportional = countWith(TAV_STYLE_PROPORTIONAL) * 2 > std::ssize(letters);
}

// For 10 points, sizes of 10, 10, 9 and 12 give 5 / 4 = 1.25, so all become 10. With 10, 10, 10
// and 14 the result is 4, and the letters keep their sizes.
void EvenOutSizes(std::span<tagLETTER> letters, int points) {
    double squares = 0;
    for (const tagLETTER& letter : letters) squares += (points - letter.pointSize) * (points - letter.pointSize);
    if (squares / static_cast<double>(letters.size()) >= kMaxEvenedSizeVariance) return;
    for (tagLETTER& letter : letters) letter.pointSize = static_cast<BYTE>(points);
}

}  // namespace

// A cell that the letters come back to after another one gets a new paragraph, as each run is
// rebuilt by itself.
void RebuildParagraphs(AtmIO& model, std::span<tagLETTER> letters) {
    while (!letters.empty()) {
        const int cell = CheckedCellOf(model, letters.front());
        size_t count = 1;
        while (count < letters.size() && CheckedCellOf(model, letters[count]) == cell) ++count;
        RebuildCell(model, letters.first(count), cell);
        letters = letters.subspan(count);
    }
}

void MeasureParagraphs(AtmIO& model) {
    const AtmParagraph* previous = nullptr;
    for (AtmParagraph& paragraph : model.paragraphs) {
        // Comes first because the steps below read paragraph.size.
        MeasureShape(model, paragraph);

        const bool startsWindow = !previous || previous->window != paragraph.window;
        const int above =
            startsWindow ? model.windows[paragraph.window].zone.rect.top : model.LinesOf(*previous).back().baseline;
        paragraph.format.spaceBefore = SpaceBefore(model, paragraph, above);

        const std::span<tagLETTER> letters = LettersOf(model.LinesOf(paragraph));
        VoteOnFontClass(letters, paragraph);
        // Turns the pixel size back into points: 36 at a resolution of 300 gives 12.
        EvenOutSizes(letters, paragraph.size * 100 / model.resolution);
        previous = &paragraph;
    }
}

}  // namespace tav
