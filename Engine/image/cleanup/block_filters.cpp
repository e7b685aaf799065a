// Filters and counts over those blocks of a page that its speckle map selects.
#include <optional>

#include "image/cleanup/speckle_map.h"
#include "image/cleanup/table_filter.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kBlocksPerWord = kWordPixels / kBlockSide;

/// Black, and in no black block of 2 x 3 or 3 x 2.
constexpr FilterTable kThinPixels =
    MakeFilterTable([](WindowCode window) { return window.IsBlack() && !window.Covers(0666, 0333, 0770, 0077); });

// A black pixel stays if it has three or more black neighbours or is the middle of a straight run
// of three, upright, level or diagonal. A white pixel turns black with six black neighbours, or
// with five that either form a U around it or include all four sides or all four corners.
constexpr FilterTable kWithoutSaltAndPepper = MakeFilterTable([](WindowCode window) {
    const int neighbours = window.BlackNeighbours();
    if (window.IsBlack()) return neighbours > 2 || window.Covers(0222, 0070, 0421, 0124);
    const bool inPocket = neighbours == 5 && window.Covers(0057, 0313, 0646, 0750);
    const bool surrounded = neighbours == 5 && window.Covers(0252, 0505);
    return neighbours >= 6 || surrounded || inPocket;
});

// A pixel stays black only if the 2 x 2 square with it in one fixed corner is all black. A line
// two pixels thick becomes one pixel thick, and a line of one pixel vanishes.
constexpr FilterTable kErodedBySquare = MakeFilterTable([](WindowCode window) { return window.Covers(0033); });

// The four masks are the 2 x 2 squares that contain the centre. Each solid square survives whole,
// so strokes of two pixels or more keep their thickness, unlike with kErodedBySquare. No white
// pixel turns black, since each mask needs the centre.
constexpr FilterTable kPixelsOfSquares =
    MakeFilterTable([](WindowCode window) { return window.Covers(0660, 0330, 0066, 0033); });

/// The pixels of the blocks whose map byte passes a test, for one row of the map at a time.
template <class Test>
class BlockSelection {
public:
    // Keeps a reference to the map, which must outlive the selection.
    BlockSelection(const LockedBitmap& map, int width, Test test)
        : map_(map), width_(width), test_(test), mask_(width) {}

    /// Lines must be asked for from the top.
    const WordLine& OfLine(int y) {
        // The row starts at -1, so the first line always loads. After that the mask is rebuilt
        // once for each row of blocks, and the returned reference shows the new row from then on.
        if (std::exchange(row_, y / kBlockSide) != y / kBlockSide) Load();
        return mask_;
    }

private:
    void Load() {
        const BYTE* blocks = map_.Row(row_);
        // One byte of 0xFF or 0 for each block covers its eight pixels of a line, which makes the
        // bytes a ready bit mask.
        bytes_.resize(PiecesOf(width_, kBlockSide));
        std::transform(blocks, blocks + bytes_.size(), bytes_.begin(),
                       [&](BYTE block) { return test_(block) ? 0xFF : 0; });
        mask_.Load(bytes_.data());
    }

    const LockedBitmap& map_;
    int width_;
    Test test_;
    std::vector<BYTE> bytes_;
    WordLine mask_;
    int row_ = -1;
};

auto OfClass(BYTE speckleClass) {
    return [speckleClass](BYTE block) { return block == speckleClass; };
}

/// Calls `add(x, y, count)` with the pixels of each marked block that a table accepts.
template <class Add>
void CountInMarkedBlocks(const LockedBitmap& map, const LockedBitmap& page, const BYTE* table, Add add) {
    const TableFilter filter(table);
    BlockSelection selection(map, page.Width(), IsMarked);
    // A block has 64 pixels at most, so its byte cannot overflow into that of the next block.
    std::vector<uint64_t> counts(PiecesOf(page.Width(), kWordPixels));  // a byte for each block
    SlideWindow(page, Border::RepeatBelowAndRight, [&](int y, const LineWindow& window) {
        const WordLine& marked = selection.OfLine(y);
        for (int word = 0; word < marked.WordCount(); ++word) {
            if (marked[word]) counts[word] += CountPixelsByByte(filter(window, word) & marked[word]);
        }
        if (y % kBlockSide != kBlockSide - 1 && y != page.Height() - 1) return;
        // Unmarked blocks are reported too, with a count of zero, so `add` should accumulate and
        // not assign.
        for (int x = 0; x < BlocksOf(page.Image()).cx; ++x) {
            add(x, y / kBlockSide, ByteOfWord(counts[x / kBlocksPerWord], x % kBlocksPerWord));
        }
        std::ranges::fill(counts, 0);
    });
}

/// Writes the result of a filter into the blocks of one class.
class ClassWriter {
public:
    /// What those blocks of the page become when there is a second image.
    enum class PageGets { Result, Black };

    // The page is blackened only if there is a second image to take the result; otherwise the
    // result must go into the page itself.
    ClassWriter(const LockedBitmap& map, const LockedBitmap& page, const LockedBitmap* second, BYTE speckleClass,
                PageGets pageGets)
        : page_(page),
          second_(second),
          blackensPage_(second && pageGets == PageGets::Black),
          inClass_(map, page.Width(), OfClass(speckleClass)),
          unclassed_(map, page.Width(), OfClass(SPECKLE_NONE)),
          columns_(page.Width()) {
        columns_.Fill(kAllPixels);
    }

    /// Leaves the first and the last byte of each line alone.
    void SpareOuterBytes() {
        std::vector<BYTE> inner(PiecesOf(page_.Width(), kBlockSide), 0xFF);
        // With a single byte in the line, front and back are the same and nothing would be
        // written.
        inner.front() = inner.back() = 0;
        columns_.Load(inner.data());
    }

    template <class Filter>
    void WriteLine(int y, const LineWindow& window, const Filter& filter) {
        const int width = page_.Width();
        const WordLine& inClass = inClass_.OfLine(y);
        for (int word = 0; word < inClass.WordCount(); ++word) {
            // Unclassed blocks of the second image are cleared in every word, so this stands
            // before the test that skips words without a block of the class. Blocks of other
            // classes stay as they are, which lets several filters share one second image.
            if (second_) MergeWord(second_->Row(y), width, word, 0, unclassed_.OfLine(y)[word] & columns_[word]);
            const PixelWord mask = inClass[word] & columns_[word];
            if (!mask) continue;
            const PixelWord result = filter(window, word);
            // The second image gets the negative of the result.
            if (second_) MergeWord(second_->Row(y), width, word, ~result, mask);
            MergeWord(page_.Row(y), width, word, blackensPage_ ? kAllPixels : result, mask);
        }
    }

private:
    using Selection = BlockSelection<decltype(OfClass(0))>;

    const LockedBitmap& page_;
    const LockedBitmap* second_;
    bool blackensPage_;
    Selection inClass_;
    Selection unclassed_;
    WordLine columns_;
};

/// WithMapAndPage() with a second image, which may be null: `work(map, page, second)`.
template <class Work>
tagTAVERR WithSecondImage(CImage* map, CImage* page, CImage* second, WORD depth, SIZE size, Work work) {
    // Declared out here so that the second image stays locked for the whole of `work`.
    std::optional<LockedBitmap> lockedSecond;
    if (second) {
        if (second->BitsPerPixel() != depth) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
        // The second image may be larger than needed but not smaller.
        if (!Contains(second->Bounds(), RectOf(size))) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        if (!lockedSecond.emplace(*second)) return GetImgErrorCode();
    }
    return WithMapAndPage(map, page, [&](const LockedBitmap& lockedMap, const LockedBitmap& lockedPage) {
        work(lockedMap, lockedPage, second ? &*lockedSecond : nullptr);
    });
}

void FilterByTable(const LockedBitmap& map, const LockedBitmap& page, const LockedBitmap* second, const BYTE* table,
                   BYTE speckleClass) {
    // Without a block of the class the walk over the page is saved, and neither image is touched.
    if (!AnyBlock(map, OfClass(speckleClass))) return;
    const TableFilter filter(table);
    ClassWriter writer(map, page, second, speckleClass, ClassWriter::PageGets::Black);
    SlideWindow(page, Border::RepeatBelowAndRight,
                [&](int y, const LineWindow& window) { writer.WriteLine(y, window, filter); });
}

// `map` and `counts` may be the same image: the selection reads a row of blocks at its first line,
// and the counts are added after its last, so they cannot change what is selected.
void AddCountsToMap(const LockedBitmap& map, const LockedBitmap& page, const LockedBitmap& counts, const BYTE* table) {
    if (!AnyBlock(map, IsMarked)) return;
    CountInMarkedBlocks(map, page, table, [&](int x, int y, int count) { counts.Row(y)[x] += count; });
}

void ErodeCoarse(const LockedBitmap& map, const LockedBitmap& page, const LockedBitmap* second) {
    ClassWriter writer(map, page, second, SPECKLE_COARSE, ClassWriter::PageGets::Result);
    // Black beyond the top and bottom keeps the erosion from eating into black that touches those
    // edges.
    SlideWindow(page, Border::BlackAboveAndBelow, [&](int y, const LineWindow& window) {
        writer.WriteLine(y, window, [](const LineWindow& lines, int word) { return lines.Eroded8(word); });
    });
}

/// The dilation follows the erosion one line behind. It starts from two lines that have not been eroded.
void OpenFine(const LockedBitmap& map, const LockedBitmap& page, const LockedBitmap* second) {
    constexpr int kFirstLine = 2;
    constexpr int kLinesLeftAtBottom = 3;
    // Such a page is left as it is: up to eight pixels across, sparing the outer bytes would leave
    // nothing to write.
    if (page.Width() <= kBlockSide || page.Height() <= kBlockSide) return;

    ClassWriter writer(map, page, second, SPECKLE_FINE, ClassWriter::PageGets::Result);
    writer.SpareOuterBytes();
    const WordLine blank(page.Width());
    LineWindow eroded = {blank, blank, blank};
    SlideWindow(page, Border::White, [&](int y, const LineWindow& window) {
        // The two swaps move each line up by one and bring the oldest buffer to the bottom, where
        // the next line overwrites it; no line is copied.
        std::swap(eroded.above, eroded.centre);
        std::swap(eroded.centre, eroded.below);
        for (int word = 0; word < blank.WordCount(); ++word) {
            eroded.below[word] = y <= kFirstLine ? window.centre[word] : window.Eroded8(word);
        }
        if (y - 1 < kFirstLine || y - 1 >= page.Height() - kLinesLeftAtBottom) return;
        writer.WriteLine(y - 1, eroded, [](const LineWindow& lines, int word) { return lines.Dilated8(word); });
    });
}

}  // namespace
}  // namespace tav

using namespace tav;

// The class selects one of two jobs. SPECKLE_NONE counts the accepted pixels of marked blocks into
// an 8-bit image with a pixel for each block, which is the map itself if `second` is null. Any
// other class filters the blocks of that class, with `second` as an optional 1-bit image of the
// page's size.
tagTAVERR CustomFilt9(CImage* map, CImage* page, CImage* second, const BYTE* table, BYTE speckleClass) {
    using Bitmap = const LockedBitmap;
    if (speckleClass == SPECKLE_NONE) {
        return WithSecondImage(
            map, page, second ? second : map, 8, BlocksOf(*page),
            [=](Bitmap& blocks, Bitmap& pixels, Bitmap* counts) { AddCountsToMap(blocks, pixels, *counts, table); });
    }
    return WithSecondImage(map, page, second, 1, page->Size(), [=](Bitmap& blocks, Bitmap& pixels, Bitmap* inverted) {
        FilterByTable(blocks, pixels, inverted, table, speckleClass);
    });
}

// `tables` must hold three tables in the order of the fields below. Each takes its own walk over
// the page, and the counts are added to what the areas already hold.
tagTAVERR CustomFilt9_2(CImage* map, CImage* page, SP* areas, const BYTE* tables) {
    return WithMapAndPage(map, page, [=](const LockedBitmap& blocks, const LockedBitmap& pixels) {
        const BYTE* table = tables;
        for (const auto field : {&SP::holes, &SP::lonePixels, &SP::blackPixels}) {
            CountInMarkedBlocks(blocks, pixels, table,
                                [&](int x, int y, int count) { AreaOfBlock(areas, *map, x, y).*field += count; });
            table += FILTER_TABLE_SIZE;
        }
    });
}

// Adds the thin pixels of each marked block to its map byte. `clean` is set only if both images
// could be locked, so callers check the error first.
tagTAVERR Speckle6(CImage* map, CImage* page, int* clean) {
    return WithMapAndPage(map, page, [=](const LockedBitmap& blocks, const LockedBitmap& pixels) {
        *clean = !AnyBlock(blocks, IsMarked);
        AddCountsToMap(blocks, pixels, blocks, kThinPixels.data());
    });
}

tagTAVERR Erosion2(CImage* map, CImage* page, CImage* second) {
    return CustomFilt9(map, page, second, kWithoutSaltAndPepper.data(), SPECKLE_SALT_AND_PEPPER);
}

tagTAVERR BlockFilt(CImage* map, CImage* page, CImage* second) {
    return CustomFilt9(map, page, second, kPixelsOfSquares.data(), SPECKLE_SALT_AND_PEPPER);
}

// Thins what it keeps, while EroDil8 dilates again after its erosion in blocks of the same class.
tagTAVERR Erosion3(CImage* map, CImage* page, CImage* second) {
    return CustomFilt9(map, page, second, kErodedBySquare.data(), SPECKLE_FINE);
}

tagTAVERR EroDil8(CImage* map, CImage* page, CImage* second) {
    return WithSecondImage(map, page, second, 1, page->Size(), OpenFine);
}

tagTAVERR Erosion8(CImage* map, CImage* page, CImage* second) {
    return WithSecondImage(map, page, second, 1, page->Size(), ErodeCoarse);
}
