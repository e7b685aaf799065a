/*
 * Runs HistAnal over drawn pages and checks its row counts, text line peaks, score and kind. Score
 * sizes the row buffer to the height of the area, then leaves the results in the fixture's
 * members, which the test reads after the call. A rendered paragraph is held against a pixel count
 * and its true baselines, and a table of plain rectangles against fixed scores.
 */
#include <gtest/gtest.h>

#include <tav/row_profile.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

class RowProfile : public testing::Test {
protected:
    int Score(CImage& image, const RECT& area) {
        rows_.assign(Height(area), 0);
        return HistAnal(&image, &area, rows_.data(), peaks_, std::size(peaks_), count_, kind_);
    }

    StartedLibrary library_;
    std::vector<DWORD> rows_;
    PEEK peaks_[64];
    int count_ = -1;
    int kind_ = -1;
};

TEST_F(RowProfile, CountsEveryRowAndFindsEachLineOfAParagraph) {
    TestPage page({1400, 900}, 300);
    page.Paragraph({100, 100, 1300, 800}, Prose(300));
    const ImagePtr image = ToImage(page);
    // The area cuts the paragraph at both sides, and neither 103 nor 1001 is a multiple of 8, so
    // counting whole bytes of a packed row would not match the pixel sum.
    const RECT area = {103, 50, 1001, 850};
    EXPECT_GT(Score(*image, area), 0);
    EXPECT_EQ(kind_, PROFILE_NORMAL);

    for (int y = area.top; y < area.bottom; ++y) {
        DWORD ink = 0;
        for (int x = area.left; x < area.right; ++x) ink += image->GetPixel(x, y);
        ASSERT_EQ(rows_[y - area.top], ink) << y;
    }
    const std::vector<TrueRun> lines = page.Lines();
    ASSERT_EQ(count_, std::ssize(lines));
    // Peaks are measured from the top of the area: with top 50, a lineBottom of 100 means page row
    // 150.
    for (int i = 0; i < count_; ++i) EXPECT_NEAR(area.top + peaks_[i].lineBottom, lines[i].baseline, 3);
}

TEST_F(RowProfile, ScoresAreasThatAreNoText) {
    const struct {
        std::vector<RECT> ink;
        int score, kind;
    } cases[] = {
        {{}, 0, PROFILE_EMPTY},
        {{{0, 0, 600, 1000}}, -5, PROFILE_NORMAL},
        {{{0, 100, 600, 200}}, 1, PROFILE_NORMAL},   // too low to judge
        {{{0, 0, 200, 1000}}, -5, PROFILE_NORMAL},   // no peak
        {{{0, 100, 300, 500}}, -1, PROFILE_NORMAL},  // one peak of more than an inch
        {{{0, 100, 300, 300}}, 0, PROFILE_SINGLE_LINE},
        {{{0, 100, 600, 300}, {0, 500, 600, 700}}, 0, PROFILE_THICK_LINES},  // no plain line at all
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const ImagePtr image = BlankImage({600, 1000});
        for (const RECT& rect : test.ink) image->SetRect(&rect);
        EXPECT_EQ(Score(*image, image->Bounds()), test.score);
        EXPECT_EQ(kind_, test.kind);
    }
}

}  // namespace
}  // namespace tav::test
