// The stages of a grid, and the blocks that it is built from.
#include "tables/borderless/grid_builder.h"

#include <algorithm>

namespace tav::borderless {
namespace {

// At 200 dots per inch a snap is 12 pixels.
constexpr int kSnapsPerInch = 16;
/// With fewer full rules the data cannot have one under every row.
constexpr int kMinRowRules = 3;

/// By bisection. Joining has left the tops only roughly in order, which the standard searches do not allow.
size_t FirstCutAtOrBelow(std::span<const NGCUT> cuts, int y) {
    // Gives cuts.size() when no top lies at or below y, so the caller must check before using the
    // index.
    size_t low = 0, high = cuts.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (cuts[middle].block->rect.top >= y) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The product of both sums over the count grows with the number of blocks side by side: three
// blocks of 40 by 200 give 120 / 8 * 600 / 8 / 3 = 375, a single one gives 125. A cut with nothing
// open ranks below all others.
int64_t Density(const NGCUT& cut) {
    return cut.openCount > 0 ? cut.openHeight / 8 * cut.openWidth / 8 / cut.openCount : -1;
}

}  // namespace

NGCOLUMN::NGCOLUMN(const NGBLOCK& block)
    : last(&block),
      widest(&block),
      highest(&block),
      lowest(&block),
      counts(block.counts),
      lines(block.lines),
      characterSize(block.characterSize),
      edges(std::make_shared<LineEdges>(block.edges)) {}

void NGCOLUMN::Add(const NGBLOCK& block, bool inHeader) {
    // Only a block wholly below the column so far adds lines, so blocks side by side are not
    // counted twice.
    if (lowest->rect.bottom < block.rect.top) lines += block.lines;
    // Must be taken before the counts are added up, as it weighs the old size by the old number of
    // letters. 10 letters of size 24 and 30 of size 20 make 840 / 40 = 21.
    const int64_t sizeSum =
        int64_t{block.characterSize} * block.counts.letters + int64_t{characterSize} * counts.letters;
    counts += block.counts;
    if (counts.letters > 0) characterSize = static_cast<int>(sizeSum / counts.letters);
    // The edges are shared, so this also reaches the copies of the column, whereas counts, lines
    // and size belong to this one alone.
    edges->left += block.edges.left;
    edges->right += block.edges.right;
    last = &block;
    if (inHeader && block.rect.top < highest->rect.top) highest = &block;
    if (block.rect.bottom > lowest->rect.bottom) lowest = &block;
    if (block.rect.right > widest->rect.right) widest = &block;
}

GridBuilder::GridBuilder(const CNGTable& page, CImage& image, const RECT& area)
    : page_(page),
      image_(image),
      snap_{page.dpi.cx / kSnapsPerInch, page.dpi.cy / kSnapsPerInch},
      grid_(area, page.dpi),
      extent_{area.right, area.bottom, area.left, area.top} {}

bool GridBuilder::Build() {
    const bool judged = page_.IsPageScope();
    // The order of the stages matters: collecting sets the bounds and the column estimate that
    // measuring the rules needs, and measuring decides whether BuildColumns may split by text.
    if (!CollectTableBlocks()) return false;
    MeasureVerticalRules();
    BuildColumns();
    if (!BuildHeader() || !FindTableTop()) return false;
    if (judged) {
        // Both steps change only extent_ and add row lines; the grid takes the new rectangle in
        // Resize, which may leave it without cells.
        if (!FitToRuleLines()) return false;
        TrimTableBottom();
        grid_.Resize(extent_);
        if (IsEmpty(extent_) || grid_.CellCount() == 0) return false;
    }
    if (!ruledColumns_) {
        MergeEmptyLeftCells();
        RemoveShortColumnLines();
    }
    if (judged && HasPunctuatedColumns()) return false;

    SplitRows();
    TrimColumnLinesToRules();
    VerticalRuleSplits(Rect(), RuleUse::Apply);
    SplitRowsAtRuleLines(firstLineY_, Rect().bottom, RuleLengths::Partial);
    ColourShadedBands();
    grid_.Table().EndSelection();
    grid_.Table().NormalizeCellBorder();
    return !judged || !(IsBoxed() || IsSparseText());
}

bool GridBuilder::CollectTableBlocks() {
    int lines = 0, words = 0;
    for (const NGBLOCK* block : page_.blocks) {
        if (!block->candidate || !Contains(Rect(), block->rect)) continue;
        blockBounds_ = cuts_.empty() ? block->rect : Union(blockBounds_, block->rect);
        cuts_.push_back({block});
        lines += block->lines;
        words += block->WordCount();
    }
    const int count = static_cast<int>(cuts_.size());
    if (count == 0) return false;
    // Asks for about four lines to three blocks, and two words a block. Six blocks with 8 lines
    // pass, since (8 + 4) / 6 is 2; with 7 lines they fail, since (7 + 3) / 6 is 1.
    if (page_.IsPageScope() && (count < 2 || (lines + lines / 2) / count < 2 || words / count < 2)) return false;

    CountOpenBlocks();
    columnEstimate_ = std::ranges::max_element(cuts_, {}, Density)->openCount;
    // The columns start where the open blocks have the greatest total height, which need not be
    // the densest cut that gave the estimate.
    const NGCUT& start = *std::ranges::max_element(cuts_, {}, &NGCUT::openHeight);
    startTop_ = start.block->rect.top;
    return !page_.IsPageScope() || start.openCount >= 2;
}

void GridBuilder::CountOpenBlocks() {
    const auto add = [](NGCUT& cut, int count, int64_t height, int64_t width) {
        cut.openCount += count;
        cut.openHeight += height;
        cut.openWidth += width;
    };
    // First each cut gets only the change at its own top, then the second loop sums these up. For
    // blocks from 0 to 100, 0 to 50 and 60 to 90 the changes are 1, 1 and 0, and the counts 1, 2
    // and 2: the second block has ended before the third begins.
    for (NGCUT& cut : cuts_) {
        const RECT& rect = cut.block->rect;
        add(cut, 1, Height(rect), Width(rect));
        const size_t after = FirstCutAtOrBelow(cuts_, rect.bottom);
        if (after < cuts_.size()) add(cuts_[after], -1, -Height(rect), -Width(rect));
    }
    for (size_t i = 1; i < cuts_.size(); ++i) {
        add(cuts_[i], cuts_[i - 1].openCount, cuts_[i - 1].openHeight, cuts_[i - 1].openWidth);
    }
}

void GridBuilder::MeasureVerticalRules() {
    const int64_t ruledLength = VerticalRuleSplits(blockBounds_, RuleUse::Measure);
    const int64_t columnLineLength = int64_t{Height(blockBounds_)} * (columnEstimate_ - 1);
    // Rules must cover 60 percent of the column lines expected. Four columns over a height of 1000
    // expect 3000, so 1800 will do. The test for zero matters when the estimate is one column, for
    // which nothing is expected.
    ruledColumns_ = ruledLength != 0 && 10 * ruledLength >= 6 * columnLineLength;
}

void GridBuilder::SplitRows() {
    if (SplitRowsAtRuleLines(Rect().top, firstLineY_, RuleLengths::Any) > 0) DeleteUnruledRowLines();
    const int rules = page_.IsWholeZone() ? 0 : SplitRowsAtRuleLines(firstLineY_, Rect().bottom, RuleLengths::Full);
    const int ruledRows = rules - 1;
    // Rules stand for the rows only if they part more than half as many as the figures have lines.
    // With 12 lines, 8 rules bound 7 rows and suffice; 6 rules bound 5, and the letters decide.
    if (rules < kMinRowRules || ruledRows <= MaxNumericColumnLines() / 2) SplitRowsFromLetters();
}

std::vector<const NGCOLUMN*> GridBuilder::UsedColumns() {
    std::vector<const NGCOLUMN*> used;
    // Asks the cells rather than columns_, where a column stays even after StartColumn has given
    // its cell another one.
    for (const Cell& cell : grid_.Cells()) {
        const NGCOLUMN* column = ColumnOf(cell);
        if (column && std::ranges::find(used, column) == used.end()) used.push_back(column);
    }
    return used;
}

}  // namespace tav::borderless
