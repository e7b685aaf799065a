// Words to blocks: a run of words in one line, grown downward for as long as the next line lies closely under it.
#include <algorithm>
#include <cstdlib>
#include <tav/image.hpp>
#include <tav/sort.hpp>

#include "platform/rect.h"
#include "platform/stop.h"
#include "tables/borderless/ng_table.h"
#include "tables/letters/letter_groups.h"

namespace tav::borderless {
namespace {

constexpr int kMinBlockSide = 3;
constexpr int kMinWordGap = 5;
constexpr WCHAR kPlusMinus = 0x5F2B;

// The widest gaps inside a block, in character sizes.
constexpr int kGapAfterCurrency = 6;
constexpr int kGapAfterSign = 2;
constexpr int kPlainGap = 1;

/// Neighbouring words of one line.
using Segment = std::vector<NGWORD*>;

// The segment must not be empty.
RECT BoundsOf(const Segment& segment) {
    RECT bounds = segment.front()->rect;
    for (const NGWORD* word : segment) bounds = Union(bounds, word->rect);
    return bounds;
}

// The mark means "in the block being grown, or in the line now being tried for it"; AllLinksTaken
// reads it.
void SetTaken(const Segment& segment, bool taken) {
    for (NGWORD* word : segment) word->taken = taken;
}

bool AllLinksTaken(const Segment& segment, std::vector<NGWORD*> NGWORD::*links) {
    // A word without links passes, while one link to a word outside the block is enough to fail.
    return std::ranges::all_of(segment,
                               [&](const NGWORD* word) { return std::ranges::all_of(word->*links, &NGWORD::taken); });
}

/// Builds the block that starts with one word.
class BlockGrower {
public:
    BlockGrower(const CNGTable& page, NGWORD& first) : page_(page), first_(first) {
        const tagLETTER& letter = page.FirstLetter(first);
        // Used where the letter has no point size: the average of the mean letter width and the
        // word's height. A word 60 wide and 20 high with 6 letters gives (10 + 20) / 2 = 15. The
        // word must have at least one letter.
        const int estimate = (Width(first.rect) / first.counts.letters + Height(first.rect)) / 2;
        block_.candidate = true;
        block_.characterSize = letter.pointSize ? SizeInPixels(letter, page.dpi.cx) : estimate;
        maxLineGap_ = letter.pointSize ? SizeInPixels(letter, page.dpi.cy) : estimate;
    }

    NGBLOCK Grow() {
        Segment segment = FirstSegment();
        block_.rect = BoundsOf(segment);
        while (!segment.empty()) {
            Append(segment);
            segment = SegmentUnder(segment);
        }
        // The marks are cleared for the next block to be grown, whereas inBlock stays set and
        // keeps the words from starting another.
        SetTaken(block_.words, false);
        return std::move(block_);
    }

private:
    // Measured in character sizes. The wider limits hold only for a one-letter word in front of a
    // figure, so that a sign set apart from its amount stays with it: with a character size of 10,
    // a currency sign is joined across a gap of 59 but not of 60.
    int GapLimit(const NGWORD& left, const NGWORD& right) const {
        if (left.counts.letters != 1 || !right.IsNumeric()) return kPlainGap;
        const WCHAR code = page_.FirstLetter(left).code;
        if (IsCurrencySign(code)) return kGapAfterCurrency;
        const bool isSign = code == '+'_chr || code == CHR_HYPHEN || code == CHR_SOFT_HYPHEN || code == kPlusMinus;
        return isSign ? kGapAfterSign : kPlainGap;
    }

    bool TooFarApart(const NGWORD& left, const NGWORD& right) const {
        return !page_.IsWholeZone() &&
               left.rect.right + GapLimit(left, right) * block_.characterSize <= right.rect.left;
    }

    /// Whether `right` is a second figure after `figure`, rather than the amount that a sign in `left` belongs to.
    bool IsNextFigure(const NGWORD& figure, const NGWORD& left, const NGWORD& right) const {
        return !page_.IsWholeZone() && figure.IsNumeric() && right.IsNumeric() && GapLimit(left, right) == kPlainGap;
    }

    bool DifferInSize(const NGWORD& a, const NGWORD& b) const {
        const int sizeA = page_.FirstLetter(a).pointSize;
        const int sizeB = page_.FirstLetter(b).pointSize;
        // An unknown size, stored as 0, differs from nothing, and a difference of 1 is tolerated.
        return sizeA != 0 && sizeB != 0 && std::abs(sizeA - sizeB) > 1;
    }

    Segment FirstSegment() const {
        Segment segment{&first_};
        while (NGWORD* next = segment.back()->next) {
            const NGWORD& last = *segment.back();
            const bool breaks = TooFarApart(last, *next) || IsNextFigure(last, last, *next) ||
                                next->rect.left < last.rect.left || DifferInSize(last, *next);
            // In a whole zone none of the breaks count, and the segment runs to the end of the
            // linked words.
            if (breaks && !page_.IsWholeZone()) break;
            segment.push_back(next);
        }
        return segment;
    }

    /// A figure continues a block only in line with a figure above it.
    bool MayFollow(const NGWORD& lower, const Segment& upper) const {
        if (page_.IsWholeZone() || !lower.IsNumeric()) return true;
        // The line above must itself begin with a figure, and the left or the right edge must
        // agree with that of the whole block so far.
        return upper.front()->IsNumeric() && (std::abs(lower.rect.left - block_.rect.left) <= kTolerance ||
                                              std::abs(lower.rect.right - block_.rect.right) <= kTolerance);
    }

    NGWORD* SegmentStart(NGWORD* word) const {
        for (; word->previous; word = word->previous) {
            const NGWORD& left = *word->previous;
            const bool underBlock = left.rect.right >= block_.rect.left;
            // A wide gap stops the walk to the left only when the word beyond it ends before the
            // block begins. A wide gap under the block is passed over on purpose, so that
            // SegmentFrom meets it and can refuse the line.
            if ((!underBlock && TooFarApart(left, *word)) || IsNextFigure(left, left, *word)) break;
        }
        return word;
    }

    /// Empty when the line parts, under the block, where it cannot be joined: at a wide gap or between two figures.
    Segment SegmentFrom(NGWORD* start) const {
        Segment segment{start};
        while (NGWORD* next = segment.back()->next) {
            const NGWORD& last = *segment.back();
            if (TooFarApart(last, *next) || IsNextFigure(last, last, *next)) {
                // For a block from 100 to 200, a word that follows a wide gap and starts at 180
                // makes the line unusable, while one at 240 just ends the segment.
                return next->rect.left <= block_.rect.right ? Segment() : segment;
            }
            // A line that begins with a figure holds one figure of the block's column.
            if (!page_.IsWholeZone() && start->IsNumeric() && next->IsNumeric()) break;
            segment.push_back(next);
        }
        return segment;
    }

    bool FitsUnder(const Segment& lower, const Segment& upper) const {
        const RECT bounds = BoundsOf(lower);
        // The bottom of the block is that of its last line, so this limits the gap between two
        // successive lines.
        if (block_.rect.bottom + maxLineGap_ < bounds.top || DifferInSize(*upper.front(), *lower.front())) return false;
        const RECT grown = Union(block_.rect, bounds);
        // The union is tested, not the new line alone, so a block cannot spread across one already
        // in the list. Zone obstacles take part if they were added before the blocks are built.
        return std::ranges::none_of(page_.blocks, [&](const NGBLOCK* other) { return Overlaps(other->rect, grown); }) &&
               AllLinksTaken(upper, &NGWORD::below) && AllLinksTaken(lower, &NGWORD::above);
    }

    /// Empty where the block ends.
    Segment SegmentUnder(const Segment& upper) const {
        // The first word with a link downward supplies the seed, from which the line is followed
        // to both sides.
        const auto linked = std::ranges::find_if(upper, [](const NGWORD* word) { return !word->below.empty(); });
        if (linked == upper.end() || !MayFollow(*(*linked)->below.front(), upper)) return {};
        const Segment lower = SegmentFrom(SegmentStart((*linked)->below.front()));
        if (lower.empty() || page_.IsWholeZone()) return lower;
        // FitsUnder counts the new line's words as taken, so they are marked before the test and
        // released again if it fails.
        SetTaken(lower, true);
        if (FitsUnder(lower, upper)) return lower;
        SetTaken(lower, false);
        return {};
    }

    void Append(const Segment& segment) {
        for (NGWORD* word : segment) word->inBlock = word->taken = true;
        block_.words.insert(block_.words.end(), segment.begin(), segment.end());
        const RECT bounds = BoundsOf(segment);
        block_.rect = Union(block_.rect, bounds);
        // The union would keep the bottom of an earlier, deeper line, but FitsUnder has to measure
        // from the line just added.
        block_.rect.bottom = bounds.bottom;
    }

    const CNGTable& page_;
    NGWORD& first_;
    NGBLOCK block_;
    int maxLineGap_;
};

bool IsObstacle(const CZone& zone) {
    return zone.type == ZONE_TYPE_LARGE_GRAPHICS || zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_IGNORED ||
           zone.type == ZONE_TYPE_TABLE;
}

// Adds to the block's totals without clearing them, so a second run over the same block would
// count everything twice.
void CountLines(NGBLOCK& block, const CNGTable& page) {
    int64_t bottomSum = 0;
    int wordsInLine = 0;
    int previousRight = 0;
    for (NGWORD* word : block.words) {
        if (wordsInLine == 0 || bottomSum / wordsInLine < word->rect.top) {
            ++block.lines;
            // Anything but a lower-case letter counts here, digits included.
            block.capitalLines += !ChrIsLower(page.FirstLetter(*word).code);
            bottomSum = wordsInLine = 0;
        } else if (const int gap = word->rect.left - previousRight; gap >= kMinWordGap) {
            // Reached only within a line, so the jump back to the start of the next line does not
            // enter the sum. Gaps below kMinWordGap, negative ones included, are left out of both
            // the sum and the count.
            block.gapSum += gap;
            ++block.gapCount;
        }
        // Numbers start at 0; LinesByNumber groups the words by them.
        word->line = block.lines - 1;
        block.counts += word->counts;
        bottomSum += word->rect.bottom;
        ++wordsInLine;
        previousRight = word->rect.right;
    }
    block.textual = block.IsText();
}

}  // namespace

void CNGTable::BuildBlocks() {
    for (NGWORD& word : words) {
        if (word.inBlock) continue;
        ThrowIfStopped();
        NGBLOCK block = BlockGrower(*this, word).Grow();
        // The words of a block dropped for its size remain marked inBlock, so they are not tried
        // again.
        if (IsWholeZone() || (Width(block.rect) >= kMinBlockSide && Height(block.rect) >= kMinBlockSide)) {
            // The list points into pool_, so pool_ must keep its elements in place as it grows.
            blocks.push_back(&pool_.emplace_back(std::move(block)));
        }
    }
}

void CNGTable::AddZoneObstacles(const CImage& image) {
    if (!IsPageScope()) return;
    for (const CZone& pageZone : image.Zones()) {
        if (!IsObstacle(pageZone)) continue;
        blocks.push_back(&pool_.emplace_back());
        blocks.back()->rect = pageZone.rect;
    }
}

void CNGTable::SortBlocks() {
    QSortItems(blocks, [](const NGBLOCK* a, const NGBLOCK* b) { return a->rect.top - b->rect.top; });
}

void CNGTable::CountBlockLines() {
    for (NGBLOCK* block : blocks) CountLines(*block, *this);
}

}  // namespace tav::borderless
