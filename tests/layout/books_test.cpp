/*
 * These tests draw double pages in memory and check the two steps of splitting a book scan:
 * finding the gutter and cutting there. GutterOf derives the gutter from zones that the test
 * supplies, while DetectBook finds the zones itself. Cut runs ImgCutInTwo and keeps the halves in
 * the fixture. The cut remembers a page size from one call to the next, so the fixture resets it
 * after each test; without that, the widths would depend on which test ran before.
 */
#include <gtest/gtest.h>
#include <tav/page_tools.h>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// The middle of the fold is (1030 + 1070) / 2 = 1050, the gutter expected wherever the fold is
// drawn.
constexpr RECT kFold = {1030, 0, 1070, 1400};

// The left text ends at 900 and the right text begins at 1150, so the blank between them has its
// middle at 1025 and holds the whole fold. Justified lines bring the ink out to both edges of a
// block, which these numbers rely on.
TestPage Spread(bool leftText, bool rightText, bool fold) {
    TestPage page({2000, 1400}, 300);
    if (leftText) page.Paragraph({150, 150, 900, 1250}, Prose(300), {.justified = true});
    if (rightText) page.Paragraph({1150, 150, 1880, 1250}, Prose(300, 5), {.justified = true});
    if (fold) page.Fill(kFold, 0);
    return page;
}

class Books : public testing::Test {
protected:
    ~Books() override { ImgResetBookSize(); }

    // The halves come back as handles that are really CImage pointers. The members take ownership
    // of them, which frees the halves of the previous cut. The handles start uninitialised, so
    // ImgCutInTwo has to write both of them even when it fails; null then leaves the member empty.
    tagTAVERR Cut(CImage& spread, int gutter, int pages, int contentLeft = 0, int contentRight = 0) {
        HIMG left, right;
        const tagTAVERR result = ImgCutInTwo(gutter, pages, contentLeft, contentRight, spread.Handle(), &left, &right);
        left_.reset(reinterpret_cast<CImage*>(left));
        right_.reset(reinterpret_cast<CImage*>(right));
        return result;
    }

    /// The gutter that the zones of the page's blocks leave, or the zones given.
    static BOOK_GUTTER GutterOf(const TestPage& page, std::initializer_list<RECT> zones = {}) {
        const ImagePtr image = ToImage(page);
        AppendTrueZones(*image, page);
        for (const RECT& zone : zones) AppendZone(*image, zone);
        BOOK_GUTTER gutter = {};
        ZONE_SWEEP* sweep = nullptr;
        EXPECT_EQ(ImgClear_TextZone_Init(image->Handle(), FM_MACHINE_PRINT, &sweep), TAV_OK);
        // EXPECT does not end the function, so a failed start is caught here and the zeroed record
        // is returned.
        if (!sweep) return gutter;
        CutPages(&gutter, image.get(), sweep);
        ImgClear_TextZone_Quit(sweep);
        return gutter;
    }

    StartedLibrary library_;
    ImagePtr left_, right_;
};

TEST_F(Books, TheGutterIsTheFoldOrElseTheBlankBesideTheText) {
    // With a fold its middle counts, even if only one page has text. Without one it is the middle
    // of the blank between two texts, 1025, or for a single right page a place 105 pixels left of
    // its text, 1150 - 105 = 1045.
    const struct {
        bool left, right, fold;
        int x, pages;
    } cases[] = {
        {true, true, true, 1050, BOOK_BOTH_PAGES},
        {true, true, false, 1025, BOOK_BOTH_PAGES},
        {true, false, true, 1050, BOOK_LEFT_PAGE},
        {false, true, false, 1045, BOOK_RIGHT_PAGE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const TestPage page = Spread(test.left, test.right, test.fold);
        const BOOK_GUTTER gutter = GutterOf(page);
        EXPECT_NEAR(gutter.x, test.x, 8);
        EXPECT_EQ(gutter.pages, test.pages);
    }
}

// The columns looked at beside the text would reach beyond the edge of a narrow page.
TEST_F(Books, OnANarrowPageTheGutterIsLookedForWithinIt) {
    TestPage page({200, 400}, 300);
    for (const int y : {100, 160, 220, 280}) page.Line({45, y}, "Ink");
    const BOOK_GUTTER gutter = GutterOf(page);
    // Only the range is checked: the gutter lies right of the words and still inside the page,
    // which is 200 pixels wide.
    EXPECT_GE(gutter.x, gutter.contentRight);
    EXPECT_LT(gutter.x, 200);
    EXPECT_EQ(gutter.pages, BOOK_LEFT_PAGE);
}

// Without any content the pages have no edges, and a band beside them would be cut off as a page of its own.
TEST_F(Books, ZonesWithoutWordsOrPicturesGiveNoGutter) {
    TestPage page({2000, 1400}, 300);
    // The speck of 2 x 2 pixels lies in the first of the two zones, so the page is not blank, yet
    // it has neither a word nor a picture that could give the content an edge.
    page.Fill({300, 300, 302, 302}, 0);
    const BOOK_GUTTER gutter = GutterOf(page, {{150, 150, 900, 1250}, {1150, 150, 1880, 1250}});
    EXPECT_EQ(gutter.x, BOOK_NO_GUTTER);
}

TEST_F(Books, DetectionFindsTheZonesItself) {
    for (const int depth : {1, 8}) {
        for (const bool rightText : {true, false}) {
            BOOK_GUTTER gutter;
            // The image is a temporary that lives until the call has returned, so its handle is
            // valid just long enough.
            ASSERT_EQ(DetectBook(ToImage(Spread(true, rightText, true), depth)->Handle(), &gutter), TAV_OK);
            EXPECT_NEAR(gutter.x, 1050, 8);
            EXPECT_EQ(gutter.pages, rightText ? BOOK_BOTH_PAGES : BOOK_LEFT_PAGE);
        }
    }
}

TEST_F(Books, ABadHandleLeavesACleanRecord) {
    // The sevens make a field that the failing call leaves untouched show up below.
    BOOK_GUTTER gutter = {7, 7, 7, 7};
    EXPECT_EQ(DetectBook(nullptr, &gutter), TAV_ERR_IMG_HANDLE);
    EXPECT_EQ(gutter.x, BOOK_NO_GUTTER);
    // The OR of the three fields is 0 only if each of them is 0.
    EXPECT_EQ(gutter.pages | gutter.contentLeft | gutter.contentRight, 0);
}

TEST_F(Books, UnresizedHalvesMakeUpTheSpread) {
    TestPage page({301, 60}, 300);
    page.Line({10, 45}, "Across the fold");
    // With -1 for both sizes the halves keep the widths the cut gives them, here 133 + 168 = 301.
    ImgSetBookSize(-1, -1);
    // At one bit per pixel column 133 lies inside a byte (133 = 16 * 8 + 5), so the right half has
    // to be shifted and cannot be copied byte by byte.
    for (const int depth : {1, 8, 24}) {
        const ImagePtr spread = ToImage(page, depth);
        ASSERT_EQ(Cut(*spread, 133, BOOK_BOTH_PAGES), TAV_OK);
        ASSERT_EQ(left_->Width(), 133);
        ASSERT_EQ(right_->Width(), 168);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 301; ++x)
                ASSERT_EQ(x < 133 ? left_->GetPixel(x, y) : right_->GetPixel(x - 133, y), spread->GetPixel(x, y));
    }
}

TEST_F(Books, TheFirstCutSetsTheWidthOfAllPages) {
    TestPage page({500, 100}, 300);
    page.Fill({0, 0, 500, 100}, 90);
    const ImagePtr spread = ToImage(page, 8);
    // The content runs from 50 to 470, which is 150 pixels left of the gutter and 270 right of it.
    // The wider side decides, and both pages become 290 wide. The left page keeps its 200 pixels
    // against the gutter and gets 290 - 200 = 90 white columns at its outer edge.
    ASSERT_EQ(Cut(*spread, 200, BOOK_BOTH_PAGES, 50, 470), TAV_OK);
    EXPECT_EQ(left_->Width(), 290);
    EXPECT_EQ(left_->GetPixel(89, 50), 255);
    EXPECT_EQ(left_->GetPixel(90, 50), 90);
    EXPECT_EQ(right_->GetPixel(289, 99), 90);

    // Right of 400 only 100 pixels of the spread are left. The page still gets the remembered
    // width of 290, and it is white from column 100 on.
    ASSERT_EQ(Cut(*spread, 400, BOOK_RIGHT_PAGE), TAV_OK);
    EXPECT_EQ(left_, nullptr);
    EXPECT_EQ(right_->Width(), 290);
    EXPECT_EQ(right_->GetPixel(100, 50), 255);

    // A negative width other than the -1 used above makes the cut fail, and then neither half may
    // be handed out.
    ImgSetBookSize(-5, 0);
    EXPECT_EQ(Cut(*spread, 200, BOOK_BOTH_PAGES), TAV_ERR_MEMORY);
    EXPECT_TRUE(!left_ && !right_);
}

TEST_F(Books, ACutChecksItsArgumentsFirst) {
    TestPage page({500, 100}, 300);
    const ImagePtr spread = ToImage(page, 8);
    const ImagePtr unmeasured = ToImage(page, 8);
    unmeasured->SetResolution({0, 0});
    const struct {
        const char* what;
        CImage* image;
        int gutter;
        // The first row also fixes the order of the checks: without a gutter there is nothing to
        // cut, and the call succeeds before it looks at the image, which is null there.
        tagTAVERR result;
    } cases[] = {{"no gutter", nullptr, BOOK_NO_GUTTER, TAV_OK},
                 {"a bad handle", nullptr, 200, TAV_ERR_IMG_HANDLE},
                 {"a gutter left of the image", spread.get(), -2, TAV_ERR_IMG_RECT},
                 {"a gutter right of the image", spread.get(), 501, TAV_ERR_IMG_RECT},
                 {"no resolution to measure the page by", unmeasured.get(), 200, TAV_ERR_IMG_RESOLUTION}};
    for (const auto& [what, image, gutter, result] : cases) {
        // Both handles start out non-null, so the check below proves that the call clears them in
        // every one of these cases.
        HIMG left = spread->Handle(), right = spread->Handle();
        EXPECT_EQ(ImgCutInTwo(gutter, BOOK_BOTH_PAGES, 0, 0, image ? image->Handle() : nullptr, &left, &right), result)
            << what;
        EXPECT_TRUE(!left && !right) << what;
    }
    HIMG left = nullptr;
    EXPECT_EQ(ImgCutInTwo(200, BOOK_BOTH_PAGES, 0, 0, spread->Handle(), &left, nullptr), TAV_ERR_POINTER);
}

}  // namespace
}  // namespace tav::test
