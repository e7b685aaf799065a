// Joins blocks that stand side by side, or overlap, into the entries that they are pieces of.
#include <algorithm>

#include "tables/borderless/ng_table.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

/// A wider block is no single figure. In character sizes.
constexpr int kMaxFigureWidth = 16;

void Pair(NGBLOCK& left, NGBLOCK& right) {
    left.rightPartner = &right;
    right.leftPartner = &left;
}

// Expects neighbours from one row, `left` first. They count as pieces of one line if neither has
// anything below, or if the rightmost block under `left` is also the leftmost under `right`, so
// that one block lies beneath both.
bool ArePiecesOfOneLine(const NGBLOCK& left, const NGBLOCK& right) {
    if (!left.candidate || !right.candidate || left.lines > 1 || right.lines > 1) return false;
    if (!MeetsInY(left.rect, right.rect)) return false;
    if (left.below.empty() || right.below.empty()) return left.below.empty() && right.below.empty();
    return left.below.back() == right.below.front();
}

// Settles a one-sided choice of neighbour. If the right block already forms a mutual pair with
// another, this block gives way; otherwise the right block is turned towards this one.
void MakeNeighboursAgree(NGBLOCK& block) {
    NGBLOCK* const right = block.rightNeighbour;
    if (!right || right->leftNeighbour == &block) return;
    if (right->leftNeighbour && right->leftNeighbour->rightNeighbour == right) {
        block.rightNeighbour = nullptr;
    } else {
        right->leftNeighbour = &block;
    }
}

/// The gap from which on two blocks are separate entries, judged by the gaps between their own words.
int GapLimit(const NGBLOCK& a, const NGBLOCK& b) {
    const bool textual = a.textual || b.textual;
    const int smallerSize = std::min(a.characterSize, b.characterSize);
    const int sizeSum = a.characterSize + b.characterSize;
    const int gapCount = a.gapCount + b.gapCount;
    // Single words have no gaps to go by, so the character size decides. Sizes 20 and 24 give a
    // limit of 30 if either block is text, and 11 between figures.
    if (gapCount == 0) return textual ? smallerSize + smallerSize / 2 : sizeSum / 4;

    int meanGap = (a.gapSum + b.gapSum) / gapCount;
    // One or two gaps are a weak sample, so an unusually wide one is capped.
    if (gapCount < 3) meanGap = std::min(meanGap, sizeSum);
    // Three gaps with a sum of 30 have a mean of 10, which gives a limit of 5 between figures, and
    // of 25 for text of size 20.
    return meanGap / 2 + (textual ? smallerSize : 0);
}

bool IsFigure(const NGBLOCK& block) {
    return block.candidate && block.counts.alphabetic <= block.counts.letters / 2 &&
           Width(block.rect) <= kMaxFigureWidth * block.characterSize;
}

// Each piece may stick out by up to one character size on either side. Where a piece is aligned,
// its common edge counts instead of its outermost one, so a single stray line does not spoil the
// match. An empty list would pass, so callers check the number of pieces first.
bool Spans(const NGBLOCK& figure, std::span<NGBLOCK* const> pieces) {
    return std::ranges::all_of(pieces, [&](const NGBLOCK* piece) {
        const int left = piece->alignment & kAlignedLeft ? piece->leftX : piece->rect.left;
        const int right = piece->alignment & kAlignedRight ? piece->rightX : piece->rect.right;
        return piece->candidate && left >= figure.rect.left - figure.characterSize &&
               right <= figure.rect.right + figure.characterSize;
    });
}

void PairPiecesBelow(const NGBLOCK& figure) {
    const std::vector<NGBLOCK*>& pieces = figure.below;
    if (pieces.size() < 2 || pieces.front()->textual || !Spans(figure, pieces)) return;
    // The list below runs from left to right, so consecutive entries are side by side and the
    // pairs form one chain.
    for (size_t i = 1; i < pieces.size(); ++i) Pair(*pieces[i - 1], *pieces[i]);
}

void PairPiecesAbove(const NGBLOCK& figure) {
    if (figure.above.size() != 2 || !Spans(figure, figure.above)) return;
    NGBLOCK* left = figure.above[0];
    NGBLOCK* right = figure.above[1];
    // The list above is in order of top, so the two may come in either order.
    if (right->rect.left < left->rect.left) std::swap(left, right);
    // Pairs made from the blocks below another figure take precedence and are not overwritten.
    if (!left->textual && !right->textual && !left->rightPartner && !right->leftPartner) Pair(*left, *right);
}

void AppendOnRight(NGBLOCK& joined, const NGBLOCK& piece) {
    const int left = joined.rect.left;
    joined.rect = Union(joined.rect, piece.rect);
    // The left edge remains that of the first piece, even if a later piece reaches further left.
    joined.rect.left = left;
    // The counts must be merged before `IsText` reads them. `AddWordsOf` adds the number of gaps
    // but not their sum, which follows separately.
    joined.AddWordsOf(piece);
    joined.gapSum += piece.gapSum;
    joined.textual = joined.IsText();
    joined.lines = std::max(joined.lines, piece.lines);
}

void Absorb(NGBLOCK& upper, const NGBLOCK& lower) {
    // A block that starts further right continues lines that `upper` has already counted, so its
    // line beginnings do not count.
    if (lower.rect.left < upper.rect.left + upper.characterSize) upper.capitalLines += lower.capitalLines;
    const int height = Height(lower.rect);
    const int sharedHeight = std::min(lower.rect.bottom, upper.rect.bottom) - lower.rect.top;
    // Lines at the height that both share are counted once, in proportion and rounded. If `lower`
    // has 2 lines in a height of 40 and shares 20 of it, (20 * 2 + 20) / 40 = 1 line is shared and
    // 1 is added.
    upper.lines += lower.lines - static_cast<int>((int64_t{sharedHeight} * lower.lines + height / 2) / height);
    upper.AddWordsOf(lower);
    upper.ExtendDownTo(lower);
}

/// Absorbs the later blocks that overlap the one at `index`, and tells whether there were any.
bool AbsorbLaterBlocks(std::vector<NGBLOCK*>& blocks, size_t index) {
    NGBLOCK& upper = *blocks[index];
    const size_t countBefore = blocks.size();
    for (size_t later = index + 1; later < blocks.size(); ++later) {
        const NGBLOCK& lower = *blocks[later];
        // Obstacles are not absorbed, and neither is a block that directly follows one in the
        // list.
        if (!lower.candidate || !blocks[later - 1]->candidate) continue;
        // The list is ordered by top, so no later block can overlap enough either. The bottom is
        // read afresh each time, since `upper` grows as it absorbs.
        if (lower.rect.top > upper.rect.bottom - kTolerance) break;
        if (!MeetsInX(upper.rect, lower.rect)) continue;
        Absorb(upper, lower);
        // Stepping back makes the loop look next at the block that has moved into the gap.
        blocks.erase(blocks.begin() + later--);
    }
    return blocks.size() != countBefore;
}

}  // namespace

void CNGTable::ClearSidePartners() {
    for (NGBLOCK* block : blocks) block->leftPartner = block->rightPartner = nullptr;
}

void CNGTable::PairSingleLineBlocks() {
    // Cleared even for a whole zone, so that the join that follows finds no old pairs.
    ClearSidePartners();
    if (IsWholeZone()) return;
    for (const NGBLOCK* upper : blocks) {
        if (!upper->candidate) continue;
        const std::vector<NGBLOCK*>& row = upper->below;
        for (size_t i = 1; i < row.size(); ++i) {
            if (ArePiecesOfOneLine(*row[i - 1], *row[i])) Pair(*row[i - 1], *row[i]);
        }
    }
}

void CNGTable::PairByGap() {
    ClearSidePartners();
    if (IsWholeZone()) return;
    // All neighbours are reconciled before any pair is made, because the loop below looks at left
    // neighbours only.
    for (NGBLOCK* block : blocks) MakeNeighboursAgree(*block);
    for (NGBLOCK* right : blocks) {
        NGBLOCK* const left = right->leftNeighbour;
        if (!left || left->lines > 2 || right->lines > 2) continue;
        // Between two single-line figures, a currency sign with something after it opens a new
        // amount, however small the gap.
        const bool startsNextAmount = !left->textual && !right->textual && left->lines <= 1 && right->lines <= 1 &&
                                      right->counts.letters >= 2 && IsCurrencySign(FirstLetter(*right).code);
        if (right->rect.left - left->rect.right < GapLimit(*left, *right) && !startsNextAmount) Pair(*left, *right);
    }
}

void CNGTable::PairSpanningBlocks() {
    ClearSidePartners();
    // Two full passes, because the second respects the partners that the first has set.
    for (const auto pairPieces : {PairPiecesBelow, PairPiecesAbove}) {
        for (const NGBLOCK* block : blocks) {
            if (IsFigure(*block)) pairPieces(*block);
        }
    }
}

std::vector<NGBLOCK*> CNGTable::JoinHorizontal() {
    // A null pointer ends a chain, and so does a block that some joined block has already taken in
    // or replaced.
    const auto isFree = [](const NGBLOCK* block) { return block && !block->absorbed && !block->replacement; };
    std::vector<NGBLOCK*> made;
    NGBLOCK* newHead = nullptr;
    for (NGBLOCK* block : blocks) {
        if (!isFree(block) || (!block->leftPartner && !block->rightPartner)) continue;
        NGBLOCK* first = block;
        // Bounded, since blocks without width can be each other's partners.
        for (size_t steps = 0; first->leftPartner && steps < blocks.size(); ++steps) first = first->leftPartner;
        if (!isFree(first)) continue;

        NGBLOCK& joined = StartJoinedBlock(*first);
        // The list is ordered by top and a joined block reaches up to its highest piece. If the
        // head of the list is one of the pieces, the result must become the new head, even when
        // the chain's leftmost piece stands further down.
        if (block == blocks.front()) {
            first->absorbed = true;
            newHead = &joined;
        }
        // The first piece already has its replacement, so a chain that leads back to it stops
        // there.
        for (NGBLOCK* piece = first->rightPartner; isFree(piece); piece = piece->rightPartner) {
            piece->absorbed = true;
            AppendOnRight(joined, *piece);
        }
        made.push_back(&joined);
    }
    // Inserted only now, since an insertion would invalidate the loop over the list.
    if (newHead) blocks.insert(blocks.begin(), newHead);
    ReplaceJoinedBlocks();
    return made;
}

void CNGTable::AbsorbOverlaps() {
    if (IsWholeZone()) return;
    // A block that has grown may now overlap others, so passes are repeated until one leaves the
    // number of blocks unchanged.
    for (size_t countBefore = 0; countBefore != blocks.size();) {
        countBefore = blocks.size();
        for (size_t index = 0; index < blocks.size();) {
            // After absorbing, the same block is tried again with its larger rectangle before the
            // next one has its turn.
            if (!blocks[index]->candidate || !AbsorbLaterBlocks(blocks, index)) ++index;
        }
    }
}

}  // namespace tav::borderless
