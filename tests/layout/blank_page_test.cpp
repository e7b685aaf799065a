/*
 * Draws a series of pages of 900 by 1200 pixels and checks which of them ImgIsEmpty calls empty.
 * The cases come close to each other on purpose, so that together they bracket the limits between
 * dirt and content. Grey text and a null handle are checked apart from the table.
 */
#include <gtest/gtest.h>
#include <tav/page_tools.h>

#include <functional>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

TEST(BlankPage, DirtAndShadowsDoNotCountButAnyTextDoes) {
    const StartedLibrary library;
    const auto border = [](TestPage& page) {
        // White over black leaves a frame 30 pixels wide on the left, 25 at the top, 20 on the
        // right and 40 at the bottom.
        page.Fill({0, 0, 900, 1200}, 0);
        page.Fill({30, 25, 880, 1160}, 255);
    };
    const struct {
        const char* name;
        std::function<void(TestPage&)> draw;
        int empty;
    } cases[] = {
        {"white", [](TestPage&) {}, 1},
        {"black", [](TestPage& page) { page.Invert(); }, 1},
        {"specks", [](TestPage& page) { page.Speckle(400, 2); }, 1},
        {"border", border, 1},
        {"one small mark",
         [](TestPage& page) {
             page.Fill({400, 400, 420, 420}, 0);
         },
         1},
        {"two small marks",
         [](TestPage& page) {
             page.Fill({400, 400, 420, 420}, 0);
             // This second mark alone turns the empty page of the case before into one with
             // content.
             page.Fill({500, 700, 515, 712}, 0);
         },
         0},
        {"one large mark",
         [](TestPage& page) {
             // Four times the area of the small mark, and enough by itself.
             page.Fill({400, 400, 440, 440}, 0);
         },
         0},
        {"text in the centre",
         [](TestPage& page) {
             page.Line({300, 600}, "The end");
         },
         0},
        {"text in the top margin",
         [](TestPage& page) {
             page.Line({300, 55}, "Page 12");
         },
         0},
        {"text in the right margin",
         [](TestPage& page) {
             page.Line({842, 600}, "17");
         },
         0},
        {"text cut by the edge",
         [](TestPage& page) {
             // The text of the top margin case, 35 pixels higher.
             page.Line({300, 20}, "Page 12");
         },
         1},
        {"blots among specks in the margin",
         [](TestPage& page) {
             // Single pixels in a grid of 3, with every other row shifted by one.
             for (int y = 10; y < 58; y += 3)
                 for (int x = 100 + y % 2; x < 800; x += 3) page.Fill({x, y, x + 1, y + 1}, 0);
             // Two blots of the size that counts in the middle of a page do not count among these
             // specks.
             for (const int x : {300, 500}) page.Fill({x, 25, x + 20, 45}, 0);
         },
         1},
    };
    for (const auto& test : cases) {
        TestPage page({900, 1200}, 300);
        test.draw(page);
        // Neither answer is -1, so a call that sets nothing fails the comparison.
        int empty = -1;
        EXPECT_EQ(ImgIsEmpty(ToImage(page)->Handle(), &empty), TAV_OK) << test.name;
        EXPECT_EQ(empty, test.empty) << test.name;
    }

    TestPage gray({900, 1200}, 300);
    gray.Line({300, 600}, "The end", {.ink = 80});
    int empty = -1;
    EXPECT_EQ(ImgIsEmpty(ToImage(gray, 8)->Handle(), &empty), TAV_OK);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(ImgIsEmpty(nullptr, &empty), TAV_ERR_IMG_HANDLE);
}

}  // namespace
}  // namespace tav::test
