// How the lines of a block line up, and which blocks are running text.
#include <cstdlib>
#include <optional>
#include <tav/letter.hpp>
#include <tav/sort.hpp>

#include "tables/borderless/ng_table.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

/// The shares of the smallest and of the largest samples that are left out, in per cent.
struct Trim {
    int low;
    int high;
};

constexpr Trim kTextLeftTrim{0, 20};   // indented lines
constexpr Trim kTextRightTrim{30, 0};  // the last lines of paragraphs
// The trims drop lines that stop short of the column's side: the largest left edges here, the
// smallest right edges below.
constexpr Trim kFigureLeftTrim{0, 15};
constexpr Trim kFigureRightTrim{15, 0};
constexpr Trim kCenterTrim{15, 15};
constexpr Trim kDecimalTrim{10, 10};

/// The position that the samples agree on, if they do. No samples agree on 0.
std::optional<int> CommonPosition(const CMean& samples, Trim trim) {
    int deviation = 0, kept = 0;
    const int mean = samples.GetDisp(trim.low, 0, trim.high, 0, deviation, kept);
    // Samples that spread by kTolerance or more yield no position, and Align then leaves the block
    // unmarked.
    return deviation < kTolerance ? std::optional(mean) : std::nullopt;
}

// Centre and decimal alignment share middleX, so a block may be given one of them at most.
// AlignTextBlock does not try decimal, and AlignMiddle chooses between the two.
void Align(NGBLOCK& block, Alignment alignment, std::optional<int> position) {
    if (!position) return;
    block.alignment |= alignment;
    (alignment == kAlignedLeft ? block.leftX : alignment == kAlignedRight ? block.rightX : block.middleX) = *position;
}

/// No strict order: a word can be level with two that are not level with each other.
int CompareWords(const NGWORD* a, const NGWORD* b) {
    return MeetsInY(a->rect, b->rect) ? a->rect.left - b->rect.left : a->rect.top - b->rect.top;
}

struct TextLine {
    const NGWORD* first;
    const NGWORD* last;

    int Center() const { return (first->rect.left + last->rect.right) / 2; }
};

// Needs the words in the order of CompareWords. A word opens a new line when its top is at or
// below the mean bottom of the current line: after bottoms of 20 and 22 the mean is 21, so a top
// of 20 stays and a top of 21 starts a line. The test for an empty list comes first and keeps the
// division from meeting a zero count.
std::vector<TextLine> LinesByHeight(const NGBLOCK& block) {
    std::vector<TextLine> lines;
    int64_t bottomSum = 0;
    int wordsInLine = 0;
    for (const NGWORD* word : block.words) {
        if (lines.empty() || word->rect.top >= bottomSum / wordsInLine) {
            lines.push_back({word, word});
            bottomSum = wordsInLine = 0;
        }
        lines.back().last = word;
        bottomSum += word->rect.bottom;
        ++wordsInLine;
    }
    return lines;
}

// Relies on the numbers that CountLines stored in the words, so CountBlockLines has to run before
// the alignment is analysed.
std::vector<TextLine> LinesByNumber(const NGBLOCK& block) {
    std::vector<TextLine> lines;
    for (const NGWORD* word : block.words) {
        if (lines.empty() || word->line != lines.back().last->line) lines.push_back({word, word});
        lines.back().last = word;
    }
    return lines;
}

void AlignTextBlock(NGBLOCK& block) {
    CMean centers;
    for (const TextLine& line : LinesByHeight(block)) {
        block.edges.left.Add(line.first->rect.left);
        block.edges.right.Add(line.last->rect.right);
        centers.Add(line.Center());
    }
    Align(block, kAlignedLeft, CommonPosition(block.edges.left, kTextLeftTrim));
    Align(block, kAlignedRight, CommonPosition(block.edges.right, kTextRightTrim));
    // Centring is tried for at most three words a line on average: 4 lines with 12 words qualify,
    // with 13 they do not.
    if (3 * block.lines >= block.WordCount()) Align(block, kAlignedCenter, CommonPosition(centers, kCenterTrim));
}

/// Measures a block of figures. Signs, brackets and footnote marks may stick out of its columns of digits.
class FigureAligner {
public:
    FigureAligner(NGBLOCK& block, std::span<const tagLETTER> letters)
        : block_(block), letters_(letters), lines_(LinesByHeight(block)) {}

    void AlignNumericBlock() {
        // The middle is examined for at most two words a line on average, so 5 lines may hold 10
        // words but not 11.
        if (2 * block_.lines >= block_.WordCount()) AlignMiddle();
        AlignSide(kAlignedLeft, kFigureLeftTrim, block_.edges.left);
        AlignSide(kAlignedRight, kFigureRightTrim, block_.edges.right);
    }

private:
    /// One end of a line.
    struct LineEnd {
        int edge;
        bool isDigit;
        std::optional<int> innerEdge;  ///< without the outermost letter
    };

    LineEnd EndOf(const TextLine& line, Alignment side) const {
        const bool left = side == kAlignedLeft;
        const NGWORD& word = left ? *line.first : *line.last;
        const int outer = left ? word.firstLetter : word.LastLetter();
        LineEnd end{left ? word.rect.left : word.rect.right, ChrIsDigit(letters_[outer].code) != 0, {}};
        // With a single letter, the neighbouring index would belong to another word.
        if (word.counts.letters >= 2) end.innerEdge = left ? letters_[outer + 1].left : Right(letters_[outer - 1]);
        return end;
    }

    // Works in two passes. The first takes the lines that have a digit at this end and finds where
    // those digits agree; without agreement the side stays unaligned. If some lines end in another
    // character, the samples are then rebuilt from every line, with EdgeOfDigits choosing the edge
    // that suits the digits, and are tested again.
    void AlignSide(Alignment side, Trim trim, CMean& edges) {
        for (const TextLine& line : lines_) {
            if (const LineEnd end = EndOf(line, side); end.isDigit) edges.Add(end.edge);
        }
        const std::optional<int> digitsAt = CommonPosition(edges, trim);
        if (!digitsAt) return;
        if (edges.Count() != std::ssize(lines_)) {
            edges.Init();
            for (const TextLine& line : LinesByNumber(block_)) edges.Add(EdgeOfDigits(EndOf(line, side), *digitsAt));
        }
        Align(block_, side, CommonPosition(edges, trim));
    }

    static int EdgeOfDigits(const LineEnd& end, int digitsAt) {
        if (end.isDigit || !end.innerEdge) return end.edge;
        // Takes the inner edge when it lies nearer to the digits: with digits at 100, a line whose
        // bracket ends at 106 and whose last digit ends at 100 counts as 100. A digitsAt of 0 also
        // arises when no line has a digit at this end; the inner edges are then compared with each
        // other.
        const bool innerFits = digitsAt == 0 || std::abs(*end.innerEdge - digitsAt) < std::abs(end.edge - digitsAt);
        return innerFits ? *end.innerEdge : end.edge;
    }

    static const NGWORD& FigureOf(const TextLine& line) {
        const LetterCounts& first = line.first->counts;
        const LetterCounts& last = line.last->counts;
        // Compares the alphabetic shares by cross-multiplying, which avoids division; the 64-bit
        // products cannot overflow. For a first word with 3 of 3 letters alphabetic and a last
        // word with 0 of 3, 9 < 0 fails and the last word is the figure. A tie also goes to the
        // last word.
        const bool firstHasFewerLetters =
            int64_t{first.alphabetic} * last.letters < int64_t{last.alphabetic} * first.letters;
        return firstHasFewerLetters ? *line.first : *line.last;
    }

    std::optional<int> DecimalPointOf(const NGWORD& word) const {
        // Searches from the right, so that the last of several separators counts.
        for (int i = word.LastLetter(); i >= word.firstLetter; --i) {
            if (IsSeparator(letters_[i].code)) return Right(letters_[i]);
        }
        return {};
    }

    void AlignMiddle() {
        CMean centers, points;
        int linesWithPoint = 0;
        for (const TextLine& line : lines_) {
            const NGWORD& figure = FigureOf(line);
            const std::optional<int> point = DecimalPointOf(figure);
            centers.Add(line.Center());
            points.Add(point.value_or(figure.rect.left - block_.characterSize / 2));
            linesWithPoint += point.has_value();
        }
        // The half is rounded down: of 5 lines, 2 with a separator are enough for decimal
        // alignment.
        if (linesWithPoint < std::ssize(lines_) / 2) {
            Align(block_, kAlignedCenter, CommonPosition(centers, kCenterTrim));
        } else {
            Align(block_, kAlignedDecimal, CommonPosition(points, kDecimalTrim));
        }
    }

    NGBLOCK& block_;
    std::span<const tagLETTER> letters_;
    std::vector<TextLine> lines_;
};

/// Long lines, or lines that seldom begin with a capital.
bool IsParagraph(const NGBLOCK& block) {
    const int lines = block.lines;
    const int words = block.WordCount();
    // Depends on the results of both CountBlockLines and AnalyseAlignment.
    if (!(block.alignment & (kAlignedLeft | kAlignedRight)) || !block.textual || lines <= 3) return false;
    // For 10 lines, any of these will do: more than 100 words; more than 50 words and fewer than 6
    // capital lines; more than 18 words and at most 5 capital lines.
    return words > 10 * lines || (words > 5 * lines && block.capitalLines < lines * 6 / 10) ||
           (10 * words > 18 * lines && 100 * block.capitalLines <= 52 * (lines + 1));
}

}  // namespace

void CNGTable::AnalyseAlignment(std::span<NGBLOCK* const> chosen) const {
    for (NGBLOCK* block : chosen) {
        // Obstacle blocks have a rectangle but no words, and the code below needs at least one
        // line.
        if (block->words.empty()) continue;
        // CompareWords is not a strict weak order, so std::sort, which requires one, cannot take
        // the place of this call.
        QSortItems(block->words, CompareWords);
        block->alignment = 0;
        block->leftX = block->rightX = block->middleX = NGBLOCK::kNoPosition;
        block->edges = {};
        if (block->textual) {
            AlignTextBlock(*block);
        } else {
            FigureAligner(*block, letters).AlignNumericBlock();
        }
    }
}

void CNGTable::RejectRunningText() {
    if (!IsPageScope()) return;
    for (NGBLOCK* block : blocks) {
        // With a character size of 10 and margins at 100 and 900, a block from 130 to 870 counts
        // as spanning the text (90 < 100, 910 > 900), while one that starts at 140 does not.
        const int reach = 4 * block->characterSize;
        const bool spansText = block->rect.left - reach < leftMargin && block->rect.right + reach > rightMargin;
        // The block stays in the list and merely stops being a candidate, which SoleBlockBelow
        // checks before it links blocks.
        if (spansText || IsParagraph(*block)) block->candidate = false;
    }
}

}  // namespace tav::borderless
