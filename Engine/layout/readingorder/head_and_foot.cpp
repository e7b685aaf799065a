// The first and the last line of a page: running heads, page numbers and footers.
#include <algorithm>

#include "layout/readingorder/passes.h"

namespace tav::ordering {
namespace {

bool IsLineAboveText(const Block* b) { return b->type == RegionType::Rule || b->IsFrameTop(); }
bool IsLineBelowText(const Block* b) { return b->type == RegionType::Rule || b->IsFrameBottom(); }

/// Joins to the first or last block of the first column the pieces that stand in its rows in the other columns.
class BandJoiner {
public:
    // The band is a copy of the seed's first rectangle, so later pieces are measured against the
    // original line and not against the union that grows with each join.
    BandJoiner(READORDER& order, Block& seed, Side pageEnd)
        : order_(order), seed_(seed), band_(seed.rect), pageEnd_(pageEnd) {}

    void Run() {
        // A seed of 4 tolerances or more is a paragraph rather than a line, and nothing is joined
        // to it.
        if (Height(band_) >= 4 * order_.tolerance) return;
        for (int c = 1; c < order_.ColumnCount(); ++c) {
            // Works on a copy of the column, because a successful join erases pieces from the
            // column itself. Columns that become empty stay in place until the caller drops them,
            // which keeps `c` valid.
            for (Block* piece : BlockColumn(order_.columns[c])) {
                if (IsInBand(piece) && !JoinPiece(c, *piece)) return;
            }
        }
    }

private:
    bool IsInBand(const Block* piece) const {
        return SameRows(piece->rect, band_, order_.bandTolerance) &&
               (pageEnd_ == Side::Below || piece->rect.top < band_.bottom);
    }

    /// False when the joining is over.
    bool JoinPiece(int column, Block& piece) {
        // At the foot of the page, two columns of running text can end in the same rows by chance.
        // They must not be merged into one line.
        if (pageEnd_ == Side::Below && EndsColumns(order_.columns[column], piece)) return false;
        // The nearest later column with a piece in the band settles the matter: both pieces are
        // joined together or neither is, and the joining ends either way.
        for (int last = column + 1; last < order_.ColumnCount(); ++last) {
            const BlockColumn& members = order_.columns[last];
            const auto third = std::ranges::find_if(members, [&](const Block* b) { return IsInBand(b); });
            if (third == members.end()) continue;
            if (OtherColumnsKeepClear(column, last, piece)) TryJoin({&piece, *third});
            return false;
        }
        return TryJoin({&piece});
    }

    /// Whether the seed and the piece are just the last paragraphs of their columns.
    bool EndsColumns(const BlockColumn& column, const Block& piece) const {
        // Gives the rectangle `steps` places above a block, or null when the column has fewer
        // members above it.
        const auto above = [](const BlockColumn& members, const Block& block, int steps) -> const RECT* {
            const auto position = std::ranges::find(members, &block) - members.begin();
            return position >= steps ? &members[position - steps]->rect : nullptr;
        };
        const RECT* abovePiece = above(column, piece, 1);
        const RECT* aboveSeed = above(order_.columns.front(), seed_, 1);
        const RECT* secondAboveSeed = above(order_.columns.front(), seed_, 2);
        const RECT& box = seed_.rect;
        // The piece must have exactly the edges of the block above it. The seed may differ on the
        // right from the block directly above if the second one above matches, so one short block
        // between does not hide the column. A seed no taller than the tolerance is never taken for
        // a paragraph.
        return abovePiece && abovePiece->left == piece.rect.left && abovePiece->right == piece.rect.right &&
               aboveSeed && aboveSeed->left == box.left &&
               (aboveSeed->right == box.right || (secondAboveSeed && secondAboveSeed->right == box.right)) &&
               Height(box) > order_.tolerance;
    }

    /// Whether the columns before `last` that have no piece in the band stay on the page's side of it.
    bool OtherColumnsKeepClear(int pieceColumn, int last, const Block& piece) const {
        const RECT rows = Union(seed_.rect, piece.rect);
        for (int c = 1; c < last; ++c) {
            const BlockColumn& column = order_.columns[c];
            if (c == pieceColumn || column.empty()) continue;
            // At the head of the page the first member must start below the joined rows; at the
            // foot the last member must end above them.
            const bool keepsClear = pageEnd_ == Side::Above ? column.front()->rect.top > rows.bottom
                                                            : column.back()->rect.bottom < rows.top;
            if (!keepsClear) return false;
        }
        return true;
    }

    /// Succeeds when nothing stands between the pieces or beyond the last one.
    bool TryJoin(const BlockColumn& pieces) {
        // Pieces come from left to right, so only the row beyond the last one has to be tested
        // here.
        if (order_.AreaBlocked(order_.RestOfRow(pieces.back()->rect))) return false;
        RECT united = seed_.rect;
        for (Block* piece : pieces) {
            DecompUnionRect(united, piece->rect);
            piece->consumed = true;
        }
        // The union covers the seed and the pieces themselves. Marking them consumed hides them
        // from AreaBlocked, which then reports only foreign blocks. The seed is unmarked again in
        // both cases, the pieces only when the join fails.
        seed_.consumed = true;
        const bool isFree = !order_.AreaBlocked(united);
        seed_.consumed = false;
        if (!isFree) {
            for (Block* piece : pieces) piece->consumed = false;
            return false;
        }

        seed_.rect = united;
        // The true rectangles are united as well, so that tests on `saved` still cover the joined
        // text.
        for (const Block* piece : pieces) DecompUnionRect(seed_.saved, piece->saved);
        for (BlockColumn& column : order_.columns) std::erase_if(column, [](const Block* b) { return b->consumed; });
        return true;
    }

    READORDER& order_;
    Block& seed_;
    const RECT band_;
    const Side pageEnd_;
};

// Each column needs at least one member, since back() is called on all of them.
BlockColumn& LowestColumn(READORDER& order) {
    return *std::ranges::max_element(order.columns, {}, [](const BlockColumn& c) { return c.back()->rect.bottom; });
}

/// A centred page number may have been taken for the end of the column in which it starts.
void ReclaimCentredFoot(READORDER& order) {
    BlockColumn& lowest = LowestColumn(order);
    Block* foot = lowest.back();
    // Compares sums of edges, which avoids halving: with text from 100 to 1100, a foot from 560 to
    // 640 gives 1200 on both sides. The saved left edge is used because displacement overwrote the
    // one in `rect`.
    if (!foot->displaced || !order.IsCentredOnText(foot->saved.left, foot->rect.right)) return;
    if (!order.IsFreeToLeftEdge(foot->rect) || !order.IsFreeToRightEdge(foot->rect)) return;
    // IsFooter requires the left edge of the text, which the foot has from here on.
    order.SpanTextEdges(*foot);
    foot->displaced = false;
    lowest.pop_back();
    order.columns.front().push_back(foot);
    order.DropEmptyColumns();
}

bool IsHeader(const READORDER& order, const RECT& box) {
    // A box over the full width has no rest of row to test, so its height decides. A narrower one
    // only needs the flow to leave its row free to the right.
    if (box.left == order.textLeft && box.right == order.textRight) return Height(box) <= 3 * order.tolerance;
    return !order.RegionsBlock(order.RestOfRow(box));
}

bool IsFooter(const READORDER& order, const RECT& box) {
    // Reaches down to the page edge and at least to the right edge of the text, so a narrow box is
    // also tested against what stands lower in other columns.
    const RECT below{box.left, box.bottom, std::max<int>(box.right, order.textRight), order.page.cy};
    if (box.left != order.textLeft || order.TextBlocks(below) || order.GraphicsBlock(below)) return false;
    // With a tolerance of 10, a full-width footer may be 30 high, a narrower one 20, and the
    // latter needs a clear row beside it.
    if (box.right >= order.textRight) return Height(box) <= 3 * order.tolerance && !order.GraphicsBlock(box);
    return Height(box) <= 2 * order.tolerance && !order.AreaBlocked(order.RestOfRow(box));
}

}  // namespace

void JoinBandPairsFirst(READORDER& order) {
    BlockColumn& first = order.columns.front();
    const auto seed = std::ranges::find_if_not(first, IsLineAboveText);
    // A frame side is left out of the result, and the text that it had joined would go with it.
    if (seed != first.end() && !(*seed)->IsRuleOrFrame()) BandJoiner(order, **seed, Side::Above).Run();
    order.DropEmptyColumns();
}

void JoinBandPairsLast(READORDER& order) {
    BlockColumn& first = order.columns.front();
    const auto seed = std::find_if_not(first.rbegin(), first.rend(), IsLineAboveText);
    if (seed != first.rend() && !(*seed)->IsRuleOrFrame()) BandJoiner(order, **seed, Side::Below).Run();
    // Must come before ReclaimCentredFoot, which reads the last member of every column, while
    // joining may have emptied some.
    order.DropEmptyColumns();
    ReclaimCentredFoot(order);
}

void MarkHeaderFooter(READORDER& order) {
    BlockColumn& first = order.columns.front();
    const auto head = std::ranges::find_if_not(first, IsLineAboveText);
    // At most one rule or frame top may stand above the header.
    if (head != first.end() && head - first.begin() < 2 && IsHeader(order, (*head)->rect)) {
        (*head)->GiveRole(RegionType::Header);
    }

    const auto foot = std::find_if_not(first.rbegin(), first.rend(), IsLineBelowText);
    if (foot == first.rend() || !IsFooter(order, (*foot)->rect)) return;
    (*foot)->GiveRole(RegionType::Footer);
    // Filled before it is added, because push_back may reallocate the columns and leave `first`
    // dangling.
    BlockColumn last;
    // Takes the foot and the lines under it, to be read after everything else. In a column of five
    // with the foot fourth, rend() - foot is 2 + 2 = 4, so members 3 and 4 move.
    MoveMembers(first, static_cast<int>(first.rend() - foot) - 1, static_cast<int>(first.size()), last, 0);
    order.columns.push_back(std::move(last));
    order.DropEmptyColumns();
}

// Looks at the end of the last column, which is already read last, so only the role changes and no
// block moves. The block must end as low as any other column and have nothing to its left.
void MarkFooter(READORDER& order) {
    Block& last = *order.columns.back().back();
    const RECT& box = last.rect;
    if (box.bottom < LowestColumn(order).back()->rect.bottom || Height(box) > 4 * order.tolerance) return;
    if (!order.AreaBlocked({0, box.top, box.left, box.bottom})) last.GiveRole(RegionType::Footer);
}

}  // namespace tav::ordering
