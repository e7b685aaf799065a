// Joins blocks that lie under each other into columns.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tables/borderless/ng_table.h"

namespace tav::borderless {
namespace {

constexpr int kMaxSizeDifference = 4;
// The widest gaps within a column, in character sizes.
constexpr int kMaxTextGap = 7;
constexpr int kMaxFigureGap = 12;

/// Blocks from the top down, each of which may continue the one before.
using Chain = std::vector<NGBLOCK*>;

/// The candidate under `upper`, when each is the other's only neighbour on that side.
NGBLOCK* SoleBlockBelow(const NGBLOCK& upper) {
    if (!upper.candidate || upper.below.size() != 1) return nullptr;
    NGBLOCK* const lower = upper.below.front();
    return lower->candidate && lower->above.size() == 1 ? lower : nullptr;
}

int LineHeight(const NGBLOCK& block) { return Height(block.rect) / std::max(block.lines, 1); }

bool AreStacked(const NGBLOCK& upper, const NGBLOCK& lower) {
    const int slack = upper.characterSize / 2;
    return upper.textual == lower.textual && std::abs(upper.rect.left - lower.rect.left) <= slack &&
           std::abs(upper.rect.right - lower.rect.right) <= slack &&
           lower.rect.top - upper.rect.bottom <= LineHeight(upper) + LineHeight(lower);
}

/// Whether `other` reaches into the column of a side neighbour of `block`.
bool ReachesNeighbourOf(const NGBLOCK& block, const NGBLOCK& other) {
    return (block.leftNeighbour && block.leftNeighbour->rect.right > other.rect.left) ||
           (block.rightNeighbour && block.rightNeighbour->rect.left < other.rect.right);
}

bool GapFits(const NGBLOCK& upper, const NGBLOCK& lower) {
    const int gap = lower.rect.top - upper.rect.bottom;
    if (upper.textual) return lower.textual && gap <= kMaxTextGap * upper.characterSize;
    if (!lower.textual) return gap <= kMaxFigureGap * upper.characterSize;
    // Text does not continue a close column of single figures.
    return upper.lines < 3 || 3 * upper.lines <= 2 * upper.WordCount() || 2 * upper.characterSize <= LineHeight(upper);
}

bool MayContinue(const NGBLOCK& upper, const NGBLOCK& lower) {
    return std::abs(upper.characterSize - lower.characterSize) <= kMaxSizeDifference &&
           !ReachesNeighbourOf(upper, lower) && !ReachesNeighbourOf(lower, upper) && GapFits(upper, lower);
}

Chain ChainFrom(NGBLOCK* block) {
    Chain chain;
    for (; block; block = block->chainNext) chain.push_back(block);
    return chain;
}

void CutChain(Chain& chain, size_t length) {
    chain.resize(std::max<size_t>(length, 1));
    chain.back()->chainNext = nullptr;
}

void CutAtFirstConflict(Chain& chain) {
    for (size_t member = 2; member < chain.size(); ++member) {
        for (size_t earlier = 0; earlier + 1 < member; ++earlier) {
            if (ReachesNeighbourOf(*chain[earlier], *chain[member])) return CutChain(chain, member);
            if (ReachesNeighbourOf(*chain[member], *chain[earlier])) return CutChain(chain, earlier);
        }
    }
}

bool AreClose(int a, int b) { return std::abs(a - b) < kTolerance; }

/// When only the lower block's outer edge is in line, that becomes the position of its alignment.
bool LineUp(int upperX, int& lowerX, int lowerEdge) {
    if (!AreClose(upperX, lowerX) && AreClose(upperX, lowerEdge)) lowerX = lowerEdge;
    return AreClose(upperX, lowerX);
}

void MarkChainAlignment(const Chain& chain) {
    for (size_t i = 1; i < chain.size(); ++i) {
        NGBLOCK& upper = *chain[i - 1];
        NGBLOCK& lower = *chain[i];
        const unsigned shared = upper.alignment & lower.alignment;
        if (shared & kAlignedLeft && LineUp(upper.leftX, lower.leftX, lower.rect.left)) {
            upper.linkAlignment |= kAlignedLeft;
        }
        if (shared & kAlignedRight && LineUp(upper.rightX, lower.rightX, lower.rect.right)) {
            upper.linkAlignment |= kAlignedRight;
        }
        if (upper.textual == lower.textual && AreClose(upper.middleX, lower.middleX)) {
            upper.linkAlignment |= shared & (kAlignedDecimal | kAlignedCenter);
        }
    }
}

/// The members of a chain from `first` to `last` that line up in one way.
struct AlignedRun {
    size_t first = 0;
    size_t last = 0;
    int lines = 0;
};

AlignedRun BestRun(const Chain& chain) {
    AlignedRun best;
    for (const Alignment alignment : {kAlignedLeft, kAlignedRight, kAlignedDecimal, kAlignedCenter}) {
        AlignedRun run{.lines = chain.front()->lines};
        for (size_t i = 1; i < chain.size(); ++i) {
            if (chain[i - 1]->linkAlignment & alignment) {
                run = {run.first, i, run.lines + chain[i]->lines};
                if (run.lines > best.lines) best = run;
            } else {
                run = {i, i, chain[i]->lines};
            }
        }
    }
    return best;
}

/// Makes partners of the best run, and tells whether the part of the chain above it is still to be examined.
bool CutChainToBestRun(Chain& chain) {
    const AlignedRun run = BestRun(chain);
    if (run.lines == 0) return false;
    unsigned shared = ~0u;
    for (size_t i = run.first; i < run.last; ++i) {
        chain[i]->belowPartner = std::exchange(chain[i]->chainNext, nullptr);
        shared &= chain[i]->linkAlignment;
    }
    chain[run.first]->alignment = shared;
    chain[run.last]->chainNext = nullptr;
    if (run.first == 0) return false;
    CutChain(chain, run.first);
    return true;
}

/// The alignment positions of a column: the means over the lines of its blocks.
class MeanPositions {
public:
    void Add(const NGBLOCK& block) {
        left_ += int64_t{block.lines} * block.leftX;
        right_ += int64_t{block.lines} * block.rightX;
        middle_ += int64_t{block.lines} * block.middleX;
    }
    void StoreIn(NGBLOCK& column) const {
        const int lines = std::max(column.lines, 1);
        column.leftX = static_cast<int>(left_ / lines);
        column.rightX = static_cast<int>(right_ / lines);
        column.middleX = static_cast<int>(middle_ / lines);
    }

private:
    int64_t left_ = 0;
    int64_t right_ = 0;
    int64_t middle_ = 0;
};

void AppendBelow(NGBLOCK& column, const NGBLOCK& lower) {
    column.ExtendDownTo(lower);
    column.AddWordsOf(lower);
    column.gapSum += lower.gapSum;
    column.capitalLines += lower.capitalLines;
    column.textual = column.IsText();
    column.lines += lower.lines;
}

}  // namespace

void CNGTable::PairStackedBlocks() {
    for (NGBLOCK* upper : blocks) {
        NGBLOCK* const lower = SoleBlockBelow(*upper);
        upper->belowPartner = lower && AreStacked(*upper, *lower) ? lower : nullptr;
    }
}

void CNGTable::ChainColumns() {
    for (NGBLOCK* upper : blocks) {
        NGBLOCK* const lower = SoleBlockBelow(*upper);
        upper->chainNext = lower && MayContinue(*upper, *lower) ? lower : nullptr;
        upper->belowPartner = nullptr;
        upper->linkAlignment = 0;
    }
    for (NGBLOCK* head : blocks) {
        if (!head->chainNext) continue;
        Chain chain = ChainFrom(head);
        do {
            CutAtFirstConflict(chain);
            MarkChainAlignment(chain);
        } while (CutChainToBestRun(chain));
    }
}

void CNGTable::JoinVertical() {
    for (NGBLOCK* head : blocks) {
        if (!head->belowPartner || head->absorbed) continue;
        NGBLOCK& column = StartJoinedBlock(*head);
        MeanPositions positions;
        positions.Add(*head);
        for (NGBLOCK* lower = head->belowPartner; lower; lower = lower->belowPartner) {
            if (std::exchange(lower->absorbed, true)) continue;
            AppendBelow(column, *lower);
            positions.Add(*lower);
        }
        positions.StoreIn(column);
    }
    ReplaceJoinedBlocks();
}

}  // namespace tav::borderless
