// Speckle44: the first look at a page, which marks the suspicious blocks of its map.
#include "image/cleanup/line_window.h"
#include "image/cleanup/speckle_map.h"

namespace tav {
namespace {

// Marks the blocks of a map that look speckled, by two tests in one pass down the page. For each
// line FindClosedSquares fills squares_, from which MarkSpecks picks small isolated ink, while
// CountChanges sums ink and changes by block until JudgeBand weighs a finished row of blocks.
// twoAbove_ and pendingSpecks_ carry state to the next line, so lines must come in order from the
// top. Results are added to what the map already holds.
constexpr int kSmallestPageSide = 4;
constexpr int kFirstLine = 2;
constexpr int kBlocksPerWord = kWordPixels / kBlockSide;

// With 10 black pixels the bound is 55 / 2 + 1 = 28, so 29 changes are needed. More ink lowers the
// bound, but from 62 black pixels on the answer is always no.
bool LooksSpeckled(int blackPixels, int isolatedChanges) {
    return (65 - blackPixels) / 2 + 1 < isolatedChanges && blackPixels < 62;
}

bool LooksThinAndDense(int blackPixels, int isolatedChanges) { return 5 * blackPixels + 1 < 3 * isolatedChanges; }

class SpeckSearch {
public:
    SpeckSearch(const LockedBitmap& map, const LockedBitmap& page)
        : map_(map),
          page_(page),
          countsSpecks_(WantsThreeWayAnalysis(page.Image().GetPreprocFlags(PREPROC_SIMPLE_DESPECKLE))),
          blocks_(BlocksOf(page.Image()).cx),
          twoAbove_(page.Width()),
          squares_(page.Width()),
          pendingSpecks_(page.Width()),
          blackCounts_(squares_.WordCount()),
          changeCounts_(squares_.WordCount()) {}

    void Run() {
        SlideWindow(page_, Border::White, [this](int y, const LineWindow& window) {
            if (y >= kFirstLine && y < page_.Height() - 1) {
                FindClosedSquares(window);
                MarkSpecks(y, window);
                CountChanges(window);
                if (y % kBlockSide == kBlockSide - 1) JudgeBand(y / kBlockSide);
            }
            twoAbove_ = window.above;
        });
        // The specks of the last searched line are still pending, as no later line follows to hand
        // them on.
        for (int word = 0; word < squares_.WordCount(); ++word) Mark(page_.Height() - 2, word, pendingSpecks_[word]);
    }

private:
    /// Finds, by their bottom-right pixels, the 2 x 2 squares whose ink has no direct neighbour outside the square.
    void FindClosedSquares(const LineWindow& window) {
        const auto& [top, bottom, below] = window;
        for (int word = 0; word < squares_.WordCount(); ++word) {
            const auto twoLeft = [word](const WordLine& line) {
                return line[word] >> 2 | line[word - 1] << (kWordPixels - 2);
            };
            // A black pixel leaks if a direct neighbour outside the square is black; diagonal
            // contact does not count. A square without ink is closed as well, which is why
            // MarkSpecks combines the squares with the ink.
            const PixelWord leaks = (top.Left(word) & (twoAbove_.Left(word) | twoLeft(top))) |
                                    (top[word] & (twoAbove_[word] | top.Right(word))) |
                                    (bottom.Left(word) & (below.Left(word) | twoLeft(bottom))) |
                                    (bottom[word] & (below[word] | bottom.Right(word)));
            squares_[word] = ~leaks & squares_.Inside(word);
        }
    }

    /// A line's specks are known once the squares above and below it have been found.
    void MarkSpecks(int y, const LineWindow& window) {
        for (int word = 0; word < squares_.WordCount(); ++word) {
            // A pixel lies in the squares that end at its own column or at the next. Right reads
            // into the following word, so squares_ must be complete for the line by now.
            const PixelWord covered = squares_[word] | squares_.Right(word);
            Mark(y - 1, word, pendingSpecks_[word] | (window.above[word] & covered));
            pendingSpecks_[word] = window.centre[word] & covered;
        }
    }

    void Mark(int y, int word, PixelWord specks) {
        if (!specks) return;
        BYTE* blocks = map_.Row(y / kBlockSide) + word * kBlocksPerWord;
        const uint64_t counts = CountPixelsByByte(specks);
        // The last word may have fewer than eight blocks: a page 70 pixels wide has 9, so word 1
        // writes only one.
        for (int i = 0; i < std::min(kBlocksPerWord, blocks_ - word * kBlocksPerWord); ++i) {
            const BYTE count = ByteOfWord(counts, i);
            blocks[i] = (blocks[i] | (count ? SPECKLE_MARK : 0)) + (countsSpecks_ ? count : 0);
        }
    }

    /// The counts of the eight blocks of a word are kept in its eight bytes.
    void CountChanges(const LineWindow& window) {
        const auto& [above, line, below] = window;
        for (int word = 0; word < line.WordCount(); ++word) {
            const PixelWord vertical = (line[word] ^ above[word]) & (line[word] ^ below[word]);
            const PixelWord horizontal = (line[word] ^ line.Left(word)) & (line[word] ^ line.Right(word));
            blackCounts_[word] += CountPixelsByByte(line[word]);
            // A lone black pixel adds 2, one for each direction. A block reaches at most 64 + 64 =
            // 128, so its byte never carries into the next.
            changeCounts_[word] += CountPixelsByByte(vertical) + CountPixelsByByte(horizontal);
        }
    }

    /// The first block of a row is not judged.
    void JudgeBand(int row) {
        BYTE* blocks = map_.Row(row);
        for (int x = 1; x < blocks_; ++x) {
            const int black = ByteOfWord(blackCounts_[x / kBlocksPerWord], x % kBlocksPerWord);
            const int changes = ByteOfWord(changeCounts_[x / kBlocksPerWord], x % kBlocksPerWord);
            blocks[x] |= (LooksSpeckled(black, changes) ? SPECKLE_MARK : 0) |
                         (LooksThinAndDense(black, changes) ? SPECKLE_THIN_MARK : 0);
        }
        std::ranges::fill(blackCounts_, 0);
        std::ranges::fill(changeCounts_, 0);
    }

    const LockedBitmap& map_;
    const LockedBitmap& page_;
    const bool countsSpecks_;
    const int blocks_;
    WordLine twoAbove_;
    WordLine squares_;
    WordLine pendingSpecks_;
    // Sized from squares_, which must therefore be declared earlier.
    std::vector<uint64_t> blackCounts_;
    std::vector<uint64_t> changeCounts_;
};

}  // namespace
}  // namespace tav

tagTAVERR Speckle44(CImage* map, CImage* page) {
    using namespace tav;
    return WithMapAndPage(map, page, [](const LockedBitmap& lockedMap, const LockedBitmap& lockedPage) {
        // A smaller page leaves the map untouched and still counts as success.
        const bool largeEnough = std::min(lockedPage.Width(), lockedPage.Height()) >= kSmallestPageSide;
        if (largeEnough) SpeckSearch(lockedMap, lockedPage).Run();
    });
}
