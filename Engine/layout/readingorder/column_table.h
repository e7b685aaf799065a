// The working data of the reading order: the regions sorted into columns, and what was set aside from them.
#pragma once

#include <span>
#include <vector>

#include "layout/regions/geometry.h"
#include "layout/regions/region.h"

namespace tav::ordering {

using namespace geometry;

/// A region while it is being ordered. Its `rect` is stretched and moved at will; `saved` keeps the true one.
struct Block : DECOMPREGION {
    explicit Block(const DECOMPREGION& region) : DECOMPREGION(region) {}

    bool consumed = false;     ///< it has become part of another block
    bool displaced = false;    ///< stretching took it to another column, and it was moved back
    Block* caption = nullptr;  ///< of a graphic

    bool IsLyingRule() const { return type == RegionType::Rule && subkind == kHorizontalRule; }
    bool IsFrameTop() const { return type == RegionType::Frame && subkind == kFrameTop; }
    bool IsFrameBottom() const { return type == RegionType::Frame && subkind == kFrameBottom; }
    bool IsFrameTopOrBottom() const { return IsFrameTop() || IsFrameBottom(); }

    /// Makes text a heading, header or footer. Rule lines and frames stay what they are.
    void GiveRole(RegionType role) {
        if (!IsRuleOrFrame()) type = role;
    }
};

/// From the top.
using BlockColumn = std::vector<Block*>;

/// A heading over several columns, and the column that it was found in.
struct HeadingMark {
    int column;
    const Block* heading;
};

struct READORDER {
    READORDER(int unit, SIZE page) : tolerance(unit / 5), bandTolerance(unit / 4), page(page) {}

    const int tolerance;      ///< edges that differ by less are aligned
    const int bandTolerance;  ///< the same for the pieces of one line
    const SIZE page;

    std::vector<Block> flow;  ///< what goes into the columns, horizontal rules and frames included
    std::vector<Block> graphics;
    std::vector<Block> captions;
    std::vector<Block> insets;  ///< text across columns
    std::vector<Block> verticalRules;

    std::vector<BlockColumn> columns;  ///< from the left
    int textLeft = 0;
    int textRight = 0;

    std::vector<HeadingMark> overTwoColumns;
    std::vector<HeadingMark> overThreeColumns;
    std::vector<RECT> articles;  ///< each such heading with the text under it
    bool hasColumnPairs = false;

    int ColumnCount() const { return static_cast<int>(columns.size()); }
    bool Aligned(int edge, int other) const { return Near(edge, other, tolerance); }

    /// One column always stays.
    void DropEmptyColumns();

    // ---- What a rectangle runs into ----

    /// A block of the flow.
    bool RegionsBlock(const RECT& area) const;
    /// The same by the blocks' true rectangles.
    bool SavedRectsBlock(const RECT& area) const;
    /// A block of the flow, a graphic or a caption.
    bool AreaBlocked(const RECT& area) const;
    /// A block of the flow besides `except` that is not a rule line or the bottom of a frame.
    bool TextBlocks(const RECT& area, const Block* except = nullptr) const;
    bool GraphicsBlock(const RECT& area) const;
    /// Text or a graphic that lies across columns.
    bool FrameBlocks(const RECT& area) const;
    bool ArticleBlocks(const RECT& area) const;
    bool RuleBetween(const Block& left, const Block& right) const;

    bool IsFreeToLeftEdge(const RECT& box) const { return !RegionsBlock({0, box.top, box.left, box.bottom}); }
    bool IsFreeToRightEdge(const RECT& box) const { return !RegionsBlock({box.right, box.top, page.cx, box.bottom}); }
    RECT RestOfRow(const RECT& box) const { return {box.right, box.top, textRight, box.bottom}; }
    bool IsCentredOnText(int left, int right) const { return Near(textLeft + textRight, left + right, 5 * tolerance); }
    void SpanTextEdges(Block& block) const {
        block.rect.left = textLeft;
        block.rect.right = textRight;
    }
};

/// Inserts a block before the first member that does not end above it.
void ColumnInsert(BlockColumn& column, Block* block);
/// Moves the members from `first` up to `end` to `position` of another column.
void MoveMembers(BlockColumn& from, int first, int end, BlockColumn& to, int position);

}  // namespace tav::ordering
