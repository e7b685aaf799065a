// The tests that tell a table from other text that happens to stand side by side.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tav/diagnostics.hpp>

#include "tables/borderless/grid_builder.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

/// In hundredths of a square inch.
constexpr int kMinTableArea = 85;

// Mean and deviation as `GetDisp` gives them; what it puts in `kept` is not needed.
struct Spread {
    explicit Spread(const CMean& samples) {
        int kept;
        mean = samples.GetDisp(0, 0, deviation, kept);
    }

    int mean = 0;
    int deviation = 0;
};

/// How alike the columns of a table are. Cells that span columns are counted apart.
class ColumnStatistics {
public:
    explicit ColumnStatistics(std::span<const NGCOLUMN* const> columns) {
        for (const NGCOLUMN* column : columns) {
            // Added before the skip below, so a column that spans others counts here and in
            // nothing else.
            spans_ += column->spanned;
            spannedLines_ += column->spanned * column->lines;
            if (column->Spans()) continue;
            if (count_++ > 0 && column->IsNumeric()) hasFigures_ = true;
            lines_.Add(column->lines);
            sizes_.Add(column->characterSize);
            letters_ += column->counts.letters;
            fewestLetters_ = std::min(fewestLetters_, column->counts.letters);
            mostLetters_ = std::max(mostLetters_, column->counts.letters);
        }
    }

    int Count() const { return count_; }
    /// Figures in the first column do not count: they may number a list.
    bool HasFigures() const { return hasFigures_; }

    // The more lines and columns there are, the more the line counts may differ. Three columns
    // with a mean of 9 lines allow a deviation of (9 + 3) / 4 = 3 and up to 5 spans.
    bool IsRegularText() const {
        const Spread lines(lines_);
        return Spread(sizes_).deviation <= 1 && lines.mean > 3 && (lines.mean + count_) / 4 >= lines.deviation &&
               fewestLetters_ > 2 && (lines.mean + 1) / 2 >= spans_ && letters_ / 4 >= spannedLines_ && IsBalanced();
    }

    // Looser than the test for text. A mean of 10 lines allows 6 spans. A deviation of 3 passes at
    // once, as 10 / 3 is over 2, while 4 passes only if the columns are balanced. Zero is tested
    // first because it is the divisor.
    bool IsRegularFigures() const {
        const Spread lines(lines_);
        if ((lines.mean + 1) / 2 + 1 < spans_ || (letters_ + 2) / 3 < spannedLines_) return false;
        if (Spread(sizes_).deviation > 3 || lines.mean - 2 < lines.deviation) return false;
        return lines.deviation == 0 || lines.mean / lines.deviation > 2 || IsBalanced();
    }

private:
    // With three columns or fewer, the fullest may hold at most twice the letters of the emptiest.
    // More columns are not compared.
    bool IsBalanced() const { return count_ > 3 || mostLetters_ <= 2 * fewestLetters_; }

    int count_ = 0;
    bool hasFigures_ = false;
    int spans_ = 0;
    int spannedLines_ = 0;
    int letters_ = 0;
    int fewestLetters_ = INT_MAX;
    int mostLetters_ = 0;
    CMean lines_;
    CMean sizes_;
};

std::vector<const NGCOLUMN*> WithoutSpans(std::vector<const NGCOLUMN*> columns) {
    std::erase_if(columns, [](const NGCOLUMN* column) { return column->Spans(); });
    return columns;
}

std::vector<tagTAVLINE> LinesOf(std::span<const Rule> rules) {
    std::vector<tagTAVLINE> lines;
    for (const Rule& rule : rules) lines.push_back(rule.line);
    return lines;
}

}  // namespace

// Besides its verdict this sets `allText_` when no column after the first has figures, and the row
// splitter then makes every line a row. So it has to run before the rows are split.
bool GridBuilder::IsTableLike() {
    // Both sides are scaled by 100 to stay in whole numbers. At 200 dpi the smallest table has
    // 34000 pixels.
    if (100 * Area(extent_) < kMinTableArea * Area(RectOf(page_.dpi))) return false;
    const ColumnStatistics columns(UsedColumns());
    if (columns.HasFigures()) return columns.IsRegularFigures();
    allText_ = true;
    // Without figures the evidence is weaker, so at least three columns are required, and rules or
    // regular text besides.
    return columns.Count() > 2 && (HasTwoRuleLines() || columns.IsRegularText());
}

bool GridBuilder::HasTwoRuleLines() const {
    // The top rule may lie up to half an inch above the table, but not outside the grid. Below, no
    // such allowance is made.
    const int top = std::max(extent_.top - page_.dpi.cy / 2, Rect().top);
    const int slack = page_.dpi.cx / 4;
    return std::ranges::count_if(page_.rules.horizontal, [&](const Rule& rule) {
               const RECT& line = rule.bounds;
               return !rule.IsSecondary() && line.top >= top && line.bottom <= extent_.bottom &&
                      line.left <= extent_.left + slack && line.right >= extent_.right - slack;
           }) >= 2;
}

/// Rows of dots lead from entry to page number in a list of contents.
bool GridBuilder::HasPunctuatedColumns() {
    const std::vector<const NGCOLUMN*> columns = WithoutSpans(UsedColumns());
    const auto punctuated = std::ranges::count_if(columns, [](const NGCOLUMN* column) {
        // A column of 20 lines and 400 letters needs more than 60 separators, the larger of 3 * 20
        // and 400 / 8. This keeps ordinary punctuation from counting.
        return column->counts.separators > std::max(3 * column->lines, column->counts.letters / 8);
    });
    return punctuated > 1 || (punctuated == 1 && columns.size() <= 2);
}

/// A single box that cuts through the table shows that its columns do not belong together.
bool GridBuilder::IsBoxed() const {
    const std::vector<tagTAVLINE> horizontal = LinesOf(page_.rules.horizontal);
    const std::vector<tagTAVLINE> vertical = LinesOf(page_.rules.vertical);
    tagTAVBOX* boxes = nullptr;
    int count = 0;
    // A result other than zero means the search failed, and then the table counts as not boxed.
    if (ImgSearchRect(&image_, horizontal.data(), static_cast<int>(horizontal.size()), vertical.data(),
                      static_cast<int>(vertical.size()), &boxes, &count, page_.dpi.cx / 2, page_.dpi.cy / 2)) {
        return false;
    }
    // Takes over the array before the first return below, so that every way out releases it.
    const DiagPtr<tagTAVBOX[]> owner(boxes);

    const RECT& table = Rect();
    const SIZE slack{page_.dpi.cx / 8, page_.dpi.cy / 8};
    std::vector<RECT> crossing;
    for (const tagTAVBOX& box : std::span(boxes, count)) {
        // A box around the whole table, give or take an eighth of an inch, is its frame and says
        // nothing against it.
        const bool frames = Contains(Inflated(box.rect, slack.cx, slack.cy), table);
        if (Meets(box.rect, table) && !frames) crossing.push_back(box.rect);
    }
    // Several crossing boxes may be the table's own cells, so only a lone one is held against it.
    if (crossing.size() != 1) return false;
    const RECT& box = crossing.front();
    // A box as wide as the table that shares its top or bottom edge is accepted, as one around the
    // header would be. One that is off at the left or right is not.
    return std::abs(box.left - table.left) > slack.cx || std::abs(box.right - table.right) > slack.cx ||
           (std::abs(box.top - table.top) > slack.cy && std::abs(box.bottom - table.bottom) > slack.cy);
}

// A word fills only the cell under its centre, so a word that reaches into a second cell leaves
// that one empty. Words not wholly inside the grid are ignored.
int GridBuilder::CountEmptyCells() {
    std::vector<bool> filled(grid_.CellCount());
    for (const NGWORD& word : page_.words) {
        if (Contains(Rect(), word.rect)) filled[grid_.CellAt({CenterX(word.rect), CenterY(word.rect)}).index] = true;
    }
    return static_cast<int>(std::ranges::count(filled, false));
}

bool GridBuilder::IsSparseText() {
    const std::vector<const NGCOLUMN*> used = WithoutSpans(UsedColumns());
    // The larger of two inches and three tenths of the page width: at 200 dpi and 1700 pixels, 510
    // rather than 400.
    const int wideColumn = std::max(2 * page_.dpi.cx, page_.pageSize.cx * 3 / 10);
    const auto isWide = [&](const NGCOLUMN* column) {
        return column->edges->right.Largest() - column->edges->left.Smallest() > wideColumn;
    };
    // More than about a quarter of the characters must be alphabetic: 40 letters need at least 11.
    const auto isText = [](const NGCOLUMN* column) { return column->counts.letters / 4 < column->counts.alphabetic; };
    // On average no more than one letter per line, as with list marks.
    const auto hasSingleLetters = [](const NGCOLUMN* column) { return column->lines >= column->counts.letters; };

    int rows, columns;
    grid_.Table().GetNumRows(rows);
    grid_.Table().GetNumColumns(columns);
    // Two wide columns among at most three look like running text set side by side, whatever they
    // contain.
    if (columns < 4 && std::ranges::count_if(used, isWide) > 1) return true;
    // One column that is not text is enough to clear the grid of the tests below.
    if (!std::ranges::all_of(used, isText)) return false;

    const int emptyCells = CountEmptyCells();
    // The smaller the grid, the fewer gaps it may have. Five rows by four columns are 20 cells,
    // and more than 20 / 3 = 6 empty ones make it sparse. With under four rows, two empty cells
    // are enough.
    return (rows < 4 && emptyCells > 1) || (columns < 3 && std::ranges::any_of(used, hasSingleLetters)) ||
           (rows < 6 && columns < 5 && emptyCells > grid_.CellCount() / 3);
}

}  // namespace tav::borderless
