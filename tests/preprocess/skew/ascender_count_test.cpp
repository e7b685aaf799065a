/*
 * Builds pages of letter boxes with a chosen number of ascenders and descenders and checks which
 * way up the count says they lie. More ascenders mean upright, more descenders mean turned, and a
 * lead that is too small leaves it undecided.
 */
#include "preprocess/skew/ascender_count.h"

#include <gtest/gtest.h>

#include "support/rect_printing.h"

namespace tav {
namespace {

/// A level line of 16 letters at 300 dpi, 30 pixels high, with some that reach 16 pixels higher or lower than the
/// others.
Chain LineWith(int ascenders, int descenders, int top) {
    Chain line;
    for (int i = 0; i < 16; ++i) {
        const int x = 100 + 25 * i;
        if (i < ascenders) {
            // The first two numbers are the centre of the box. With top at 100, a plain letter
            // spans 100 to 130, this one 84 to 130, and a descender 100 to 146.
            line.push_back({x, top + 7, 20, 46});
        } else if (i >= 16 - descenders) {
            line.push_back({x, top + 23, 20, 46});
        } else {
            line.push_back({x, top + 15, 20, 30});
        }
    }
    return line;
}

/// Lines of up to 7 ascenders and 7 descenders, so that each of them counts.
std::vector<Chain> PageWith(int ascenders, int descenders) {
    std::vector<Chain> page;
    for (int top = 100; ascenders > 0 || descenders > 0; top += 100) {
        // With at most 7 of each, 2 of the 16 letters stay plain and neither kind reaches half the
        // line. Nine ascenders and 7 descenders give one line with 7 of each and one with 2
        // ascenders.
        const int a = std::min(ascenders, 7), d = std::min(descenders, 7);
        page.push_back(LineWith(a, d, top));
        ascenders -= a, descenders -= d;
    }
    return page;
}

TEST(AscenderCount, TheLeadThatDecidesShrinksWithTheNumberCounted) {
    const PageScale scale({300, 300});
    // Swapped counts give the opposite way with the same confidence. The confidence alone does not
    // tell the outcome: 9 against 7 decides at 20, while 8 against 0 stays undecided at 72.
    const struct {
        int ascenders, descenders;
        UpDown expected;
        int confidence;
    } cases[] = {
        {8, 0, UpDown::Undecided, 72},  {9, 0, UpDown::Upright, 90},      {12, 3, UpDown::Undecided, 48},
        {12, 2, UpDown::Upright, 60},   {2, 12, UpDown::Turned, 60},      {3, 12, UpDown::Undecided, 48},
        {9, 7, UpDown::Upright, 20},    {10, 8, UpDown::Undecided, 22},   {7, 9, UpDown::Turned, 20},
        {83, 69, UpDown::Upright, 182}, {82, 70, UpDown::Undecided, 177},
    };
    for (const auto& c : cases) {
        const UpDownVerdict verdict = UpDownByAscenders(PageWith(c.ascenders, c.descenders), scale);
        EXPECT_EQ(verdict.way, c.expected) << c.ascenders << " ascenders, " << c.descenders << " descenders";
        EXPECT_EQ(verdict.confidence, c.confidence) << c.ascenders << " ascenders, " << c.descenders << " descenders";
    }
}

TEST(AscenderCount, ALineWhereHalfTheLettersStickOutCountsForNothing) {
    const PageScale scale({300, 300});
    std::vector<Chain> page = PageWith(9, 0);
    // Eight of 16 letters is half the line, so these descenders are left out and the 9 ascenders
    // still win.
    page.push_back(LineWith(0, 8, 2000));
    EXPECT_EQ(UpDownByAscenders(page, scale).way, UpDown::Upright);
    // The same 8 descenders, split over two lines, do count: 9 against 8 is no sufficient lead.
    page.push_back(LineWith(0, 7, 2100));
    page.push_back(LineWith(0, 1, 2200));
    EXPECT_EQ(UpDownByAscenders(page, scale).way, UpDown::Undecided);

    const UpDownVerdict verdict = UpDownByAscenders(page, scale);
    // The line that was left out of the count still has its entry.
    ASSERT_EQ(verdict.lines.size(), page.size());
    EXPECT_EQ(verdict.lines.front().box, (RECT{90, 84, 485, 130}));
}

}  // namespace
}  // namespace tav
