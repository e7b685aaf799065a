// The order of a page's letters by zones and by cells.
#include <gtest/gtest.h>
#include <tav/table.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <tav/letter_order.hpp>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// The letters gather in letters_ in the order of writing. Write attaches the whole list again
// after each addition, so a call after a sort would put the unsorted letters back into the image.
class LetterOrder : public testing::Test {
protected:
    /// Letters of 20 by 30 pixels from (x, y) on; a blank separates words, and the text ends a line.
    void Write(int x, int y, std::string_view text, int zone = 0) {
        // A blank moves x on without leaving a letter: in "ab cd" from x = 110, c stands at 185.
        for (size_t i = 0; i < text.size(); ++i, x += 25) {
            if (text[i] == ' ') continue;
            tagLETTER letter{};
            SetBox(letter, {x, y, x + 20, y + 30});
            letter.code = AsciiCode(text[i]);
            letter.zone = static_cast<WORD>(zone);
            letter.pointSize = 10;
            letter.spaces = i > 0 && text[i - 1] == ' ';
            letter.layout = i + 1 == text.size() ? TAV_LETTER_LINE_END : text[i + 1] == ' ' ? TAV_LETTER_WORD_END : 0;
            letters_.push_back(letter);
        }
        AttachLetters(*image_, letters_);
    }

    /// With "/" for the end of a line, "|" for that of a cell and "#" for that of a zone.
    std::string Text() const {
        std::string text;
        for (const tagLETTER& letter : image_->Letters()) {
            // After the mark of a line, cell or zone the text ends in no letter, so no blank is
            // added there.
            if (HasSpaceBefore(letter) && !text.empty() && std::isalpha(text.back())) text += ' ';
            text += static_cast<char>(letter.code);
            // A letter that ends a line may end its cell and zone as well; the widest end is the
            // one shown.
            if (EndsLine(letter)) text += EndsZone(letter) ? '#' : EndsCell(letter) ? '|' : '/';
        }
        return text;
    }

    // The split at x = 300 has to part the texts of the tests below: d ends at 230 and e begins at
    // 335.
    void AppendTwoCellTable() {
        const int zone = AppendZone(*image_, {100, 100, 900, 300}, ZONE_TYPE_TABLE);
        TableCreateTableInfo(image_->Handle(), zone);
        TableSplitCells(image_->Handle(), zone, TAV_SPLIT_VERTICAL, 300, 1, 1);
    }

    StartedLibrary library_;
    ImagePtr image_ = BlankImage({1000, 1000});
    std::vector<tagLETTER> letters_;
};

TEST_F(LetterOrder, ShuffledLettersAreSortedStablyByZone) {
    for (int zone = 0; zone < 4; ++zone) {
        AppendZone(*image_, {0, zone * 200, 1000, zone * 200 + 150});
        Write(10, zone * 200 + 50, "abcdefgh klmnopq", zone);
    }
    std::ranges::shuffle(letters_, std::mt19937(7));
    AttachLetters(*image_, letters_);
    SortLettersByZones(image_.get());

    // Sorting by zone alone keeps the shuffled order within a zone. The left edges differ there,
    // so comparing them shows whether the library's sort swapped two letters.
    std::ranges::stable_sort(letters_, {}, [](const tagLETTER& letter) { return letter.zone; });
    EXPECT_TRUE(std::ranges::equal(image_->Letters(), letters_, [](const tagLETTER& a, const tagLETTER& b) {
        return a.zone == b.zone && a.left == b.left;
    }));
    // Four zones give three ends, since the last letter of the page is not marked as ending its
    // zone.
    EXPECT_EQ(std::ranges::count_if(image_->Letters(), EndsZone), 3);
}

TEST_F(LetterOrder, LettersMoveToTheZonesThatHoldThem) {
    AppendZone(*image_, {0, 0, 1000, 100}, ZONE_TYPE_TABLE);
    AppendZone(*image_, {0, 90, 1000, 300});
    Write(10, 200, "b", 1);
    Write(10, 900, "y", 9);  // in no zone at all
    // x was written after y but comes before it in the result, as 8 is below 9.
    Write(50, 900, "x", 8);
    Write(10, 10, "s", 1);  // far from its zone
    Write(10, 70, "t", 1);  // touches its zone, but the next letter is of the table
    Write(50, 70, "u", 0);
    SortLettersByZones(image_.get());
    EXPECT_EQ(Text(), "s/t/u#b#x#y/");
}

TEST_F(LetterOrder, InterleavedCellsComeApart) {
    AppendTwoCellTable();
    Write(110, 120, "ab cd    ef gh");
    Write(110, 200, "kl       mn");
    std::vector<int> parallel(letters_.size());
    std::iota(parallel.begin(), parallel.end(), 0);

    ASSERT_EQ(SortLettersByCells(image_.get(), 1, parallel.data()), 1);
    EXPECT_EQ(Text(), "ab cd/kl|ef gh/mn|");
    // Each entry is the old place of the letter that now stands there: k and l, at 8 and 9, move
    // up behind d.
    EXPECT_EQ(parallel, (std::vector{0, 1, 2, 3, 8, 9, 4, 5, 6, 7, 10, 11}));
    EXPECT_EQ(image_->Letters().back().cell, 1);
}

TEST_F(LetterOrder, WithoutCellsThePiecesOfALineComeTogether) {
    AppendTwoCellTable();
    Write(400, 118, "ef");
    Write(400, 200, "mn");
    Write(110, 120, "ab");
    Write(110, 203, "kl");
    // The pieces of a line differ by two or three pixels in height. The line ends that Write gave
    // b and l must go when the pieces join.
    ASSERT_EQ(SortLettersByCells(image_.get(), 0, nullptr), 1);
    EXPECT_EQ(Text(), "ab ef/kl mn|");
}

TEST_F(LetterOrder, ALetterInNoCellFailsTheSort) {
    AppendTwoCellTable();
    Write(110, 120, "ab");
    // These letters carry the table's zone number but begin 200 pixels below its bottom.
    Write(110, 500, "cd");
    EXPECT_EQ(SortLettersByCells(image_.get(), 1, nullptr), 0);
}

}  // namespace
}  // namespace tav::test
