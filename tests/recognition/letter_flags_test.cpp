// Initials and indexes on letters placed by hand.
#include <gtest/gtest.h>
#include <tav/codepages.h>
#include <tav/documents.h>

#include <tav/letter.hpp>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// Letters are gathered in letters_ and copied to a fresh blank page for a pass, so a test can
// adjust boxes and baselines by index first.
class LetterFlags : public testing::Test {
protected:
    /// Appends a line of 10-point letters, 20 pixels high and apart, and gives the index of its first.
    size_t Line(int left, int baseline, std::u16string_view text) {
        const size_t first = letters_.size();
        // A space moves the position on but adds no letter; the next letter records it. Indexes
        // therefore skip spaces: in "H2SO4 H2O" the last digit has index 6, not 7.
        for (size_t i = 0; i < text.size(); ++i, left += 20) {
            if (text[i] == u' ') continue;
            tagLETTER& letter = letters_.emplace_back();
            SetBox(letter, {left, baseline - 20, left + 18, baseline});
            letter.baseline = 20;
            letter.pointSize = 10;
            letter.code = U2I(text[i]);
            letter.spaces = i > 0 && text[i - 1] == u' ';
        }
        // The text needs at least one letter other than a space, as the mark goes on the last one
        // added.
        letters_.back().layout = TAV_LETTER_LINE_END;
        return first;
    }

    // Shifts the top alone. The baseline is measured from the top, so it moves along unless the
    // caller corrects it.
    void Move(size_t first, size_t count, int down) {
        for (size_t i = first; i < first + count; ++i) letters_[i].top += down;
    }

    /// The letters on which the pass has set a mark, each followed by its sign.
    std::string Flagged(tagTAVERR (*pass)(HIMG)) {
        const ImagePtr page = BlankImage({1000, 1000});
        AttachLetters(*page, letters_);
        EXPECT_EQ(pass(page->Handle()), TAV_OK);
        std::string flagged;
        for (const tagLETTER& letter : page->Letters()) {
            const char sign = letter.marks & TAV_MARK_DROP_CAP         ? 'v'
                              : letter.marks & TAV_MARK_RAISED_INITIAL ? '+'
                              : IsSuperscript(letter)                  ? '^'
                              : IsSubscript(letter)                    ? '_'
                                                                       : 0;
            if (sign) flagged += {static_cast<char>(I2U(letter.code)), sign};
        }
        return flagged;
    }

    const StartedLibrary library_;
    std::vector<tagLETTER> letters_;
};

TEST_F(LetterFlags, ADropCapNeedsTheTextBesideIt) {
    // The capital spans x from 100 to 170. The third line may start up to 60 pixels to its right
    // (230, not 231), and a start at 99, left of the capital, rules it out.
    for (const auto& [indent, expected] : {std::pair{180, "Ov"}, {230, "Ov"}, {231, ""}, {99, ""}}) {
        letters_.clear();
        Line(160, 100, u"Once upon a time");
        // From 80 to 180 the capital reaches the baseline of the third line; the fourth runs below
        // it.
        SetBox(letters_[0], {100, 80, 170, 180});
        Line(180, 140, u"there was a page");
        Line(indent, 180, u"with three lines");
        Line(100, 220, u"and one more.");
        EXPECT_EQ(Flagged(FlagDropCapLetters), expected) << indent;
    }
}

TEST_F(LetterFlags, ARaisedInitialIsOverTwoAndAHalfTimesAsHigh) {
    // Against letters 20 high, 52 is 2.6 times and 50 exactly 2.5 times, so the limit itself does
    // not qualify.
    for (const auto& [height, expected] : {std::pair{52, "O+"}, {50, ""}}) {
        letters_.clear();
        for (const int baseline : {100, 200}) {  // the last line is not examined
            const size_t first = Line(100, baseline, u"Once upon a time");
            SetBox(letters_[first], {70, baseline - height, 118, baseline});
        }
        EXPECT_EQ(Flagged(FlagDropCapLetters), expected);
    }
}

TEST_F(LetterFlags, IndexesAreFoundInWordsOfFourLettersAndAsWholeWords) {
    const size_t formulas = Line(100, 100, u"H2SO4 H2O");
    for (const size_t digit : {1, 4, 6}) {
        Move(formulas + digit, 1, 6);
        letters_[formulas + digit].baseline -= 6;  // still that of the line
    }
    Move(Line(100, 200, u"some high word") + 4, 4, -8);
    Move(Line(100, 300, u"KitvaneTM") + 7, 2, -11);
    Move(Line(100, 400, u"areax2") + 5, 1, -3);
    // The 2 of "H2O" gets no mark, the word having three letters, and neither does the 2 of
    // "areax2", raised by just 3 pixels.
    EXPECT_EQ(Flagged(FlagIndexLetters), "2_4_h^i^g^h^T^M^");
}

}  // namespace
}  // namespace tav::test
