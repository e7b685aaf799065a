// GridBuilder: carves the cells of one table out of a rectangle of the page, and judges whether it is a table at all.
// Columns come first, from the height at which most blocks stand side by side; then the header above them; then rows.
#pragma once

#include <memory>

#include "tables/borderless/ng_table.h"
#include "tables/borderless/page_grid.h"

namespace tav::borderless {

/// The blocks of one column. A cell's reference is the index of its column.
struct NGCOLUMN {
    explicit NGCOLUMN(const NGBLOCK& block);
    /// Only the blocks of the header, which are placed from the bottom up, can be its highest.
    void Add(const NGBLOCK& block, bool inHeader);

    bool Spans() const { return spanned > 0; }
    bool IsNumeric() const { return counts.letters / 2 >= counts.alphabetic; }

    const NGBLOCK* last;
    const NGBLOCK* widest;  ///< reaches farthest to the right
    const NGBLOCK* highest;  ///< the first, or the highest block of the header
    const NGBLOCK* lowest;
    LetterCounts counts;
    int lines;
    int spanned = 0;  ///< the column lines that were removed for it
    int characterSize;
    std::shared_ptr<LineEdges> edges;  ///< shared with the copies that a split makes
};

/// The table cut through at the top of one of its blocks: the blocks so far that have not ended there, itself included.
struct NGCUT {
    const NGBLOCK* block;
    int openCount = 0;
    int64_t openHeight = 0;
    int64_t openWidth = 0;

    /// White space runs across the whole table above the block.
    bool FollowsGap() const { return openCount == 1; }
};

class GridBuilder {
public:
    GridBuilder(const CNGTable& page, CImage& image, const RECT& area);

    /// False when the area holds no table. A zone is not judged, and keeps its rectangle.
    bool Build();
    const RECT& Rect() const { return grid_.Rect(); }
    TablePtr TakeTable() { return grid_.TakeTable(); }

private:
    using Cell = PageGrid::Cell;
    using RowLine = PageGrid::RowLine;
    class HeaderWalk;
    class RowSplitter;

    /// Where in a gap a row line goes when nothing else decides.
    enum class Prefer { Lower, Upper, Middle };
    enum class RuleLengths { Any, Full, Partial };
    enum class RuleUse { Measure, Apply };
    enum class Placement { Done, TryAgain };

    // grid_builder.cpp
    bool CollectTableBlocks();
    void CountOpenBlocks();
    void MeasureVerticalRules();
    void SplitRows();
    NGCOLUMN* ColumnOf(const Cell& cell) { return cell.reference >= 0 ? &columns_[cell.reference] : nullptr; }
    /// Those that a cell refers to, each once, in the reading order of the cells.
    std::vector<const NGCOLUMN*> UsedColumns();

    // grid_columns.cpp
    static bool IsSubstantial(const NGBLOCK& block);
    void BuildColumns();
    void PlaceBlock(const NGBLOCK& block);
    Placement PlaceOverhangingBlock(const NGBLOCK& block, const Cell& cell);
    void PlaceSpanningBlock(const NGBLOCK& block);
    Placement MoveColumnLine(const NGBLOCK& block, const Cell& cell);
    void PlaceInsideCell(const NGBLOCK& block, const Cell& cell);
    void SplitRowBelow(const NGBLOCK& block);
    void StartColumn(const NGBLOCK& block);
    Cell CellAt(const NGBLOCK& block) { return grid_.CellAt({block.rect.left, CenterY(block.rect)}); }
    static int CopyColumn(void* builder, int reference);

    // grid_header.cpp
    bool BuildHeader();
    int CountFullRuleLines(int top, int bottom) const;
    std::optional<int> FindHeaderRule();
    bool FindTableTop();
    int TopOfHeader(std::span<const RowLine> lines, int characterSize);
    bool IsTitle(size_t cut, int characterSize, int lineBelow, bool startsBand);

    // grid_extent.cpp
    bool FitToRuleLines();
    bool FitToSides(int left, int right);
    void TrimTableBottom();

    // grid_rules.cpp
    /// Prefers an existing row line, then a rule. May widen the extent to the ends of that rule.
    RowLine RowSplitPosition(int upper, int lower, Prefer prefer, BYTE marks = 0);
    /// Tells whether any cell was cut.
    bool SplitColumnBetween(int left, int right);
    /// Gives the length of the rules that look like column lines.
    int VerticalRuleSplits(const RECT& rect, RuleUse use);
    int SplitRowsAtRuleLines(int top, int bottom, RuleLengths lengths);
    void SplitAtPartialRule(const Rule& rule);
    void DeleteUnruledRowLines();
    void TrimColumnLinesToRules();
    void ColourShadedBands();
    bool RunsAcross(const Rule& rule, const RECT& rect) const;

    // grid_cleanup.cpp
    void MergeEmptyLeftCells();
    void RemoveShortColumnLines();

    // grid_rows.cpp
    int MaxNumericColumnLines();
    void SplitRowsFromLetters();

    // grid_verdicts.cpp
    bool IsTableLike();
    bool HasTwoRuleLines() const;
    bool HasPunctuatedColumns();
    bool IsBoxed() const;
    bool IsSparseText();
    int CountEmptyCells();

    const CNGTable& page_;
    CImage& image_;
    const SIZE snap_;
    PageGrid grid_;
    RECT extent_;  ///< around the blocks placed so far; inverted at first

    RECT blockBounds_{};       ///< around all blocks of the area
    std::vector<NGCUT> cuts_;  ///< one for each of them, by top
    int startTop_ = 0;         ///< of the block from which the columns are built
    int columnEstimate_ = 0;
    bool ruledColumns_ = false;  ///< vertical rules part the columns, so the text need not
    bool allText_ = false;       ///< there are no columns of figures to tell the rows by
    int firstLineY_ = 0;         ///< between header and data
    bool inHeader_ = false;      ///< the blocks being placed are those above the columns
    std::deque<NGCOLUMN> columns_;
};

}  // namespace tav::borderless
