/*
 * Runs the page tools that clear, invert, erode and move zones, and compares what they leave with
 * an answer worked out here by a plainer way. Pixel tools are checked bit by bit against an
 * untouched copy or a simple rule for each pixel. The template tests lay zones around the blocks
 * of one form, draw the same form elsewhere on the page, and ask that the zones follow. The tests
 * share a fixture that holds a started library for the length of one test.
 */
#include <gtest/gtest.h>
#include <tav/page_tools.h>

#include <algorithm>
#include <random>
#include <tav/locked_bitmap.hpp>
#include <tav/table.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// Copies the whole bitmap, line padding included, while `bitmap` is still alive, so that the
// result can be compared after the image has changed.
std::vector<BYTE> Pixels(CImage& image) {
    const LockedBitmap bitmap(image);
    return {bitmap.Bits(), bitmap.Bits() + bitmap.LineSize() * bitmap.Height()};
}

class ZoneTools : public testing::Test {
    StartedLibrary library_;
};

TEST_F(ZoneTools, ClearingKeepsExactlyThePixelsInTheChosenZones) {
    // The fixed seed makes a failure come back with the same rectangles.
    std::mt19937 random(7);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (const WORD depth : {1, 8, 24}) {
        CImage image;
        ASSERT_TRUE(image.Create({3000, 60}, {300, 300}, depth));
        ZONE_SWEEP* sweep = nullptr;
        // Without a zone there is nothing to sweep, and the call is refused.
        EXPECT_EQ(ImgClearInit(image.Handle(), FM_MACHINE_PRINT, &sweep), TAV_ERR_ARGUMENT);

        std::vector<RECT> kept;
        for (int i = 0; i < 24; ++i) {
            // Rectangles may reach beyond each edge of the page. The first starts at -3 and is at
            // least 5 high, so the sweep begins in the middle of a zone. Odd ones are 1 to 6
            // pixels wide, which puts both their edges into the same byte or into neighbours at
            // one bit per pixel.
            const int left = between(-20, 2990), top = i == 0 ? -3 : between(0, 55);
            const RECT rect = {left, top, left + between(1, i % 2 ? 6 : 900), top + between(5, 25)};
            AppendZone(image, {0, 0, 1, 1}, i % 6 == 4 ? ZONE_TYPE_GRAPHICS : ZONE_TYPE_TEXT);
            image.Zone(i).rect = rect;
            if (i % 6 == 5) image.SetZoneFM(i, FM_BARCODE);
            // Of six zones in a row, the first four are text for the machine-print module and must
            // keep their pixels. The fifth is graphics and the sixth belongs to the barcode
            // module, so 16 of the 24 count.
            if (i % 6 < 4) kept.push_back(rect);
        }
        ASSERT_EQ(ImgClearInit(image.Handle(), FM_MACHINE_PRINT, &sweep), TAV_OK);
        int wrongBits = 0;
        for (int y = 0; y < image.Height(); ++y) {
            // The row starts with all its bits set, so a bit that is still set afterwards was
            // spared by the sweep.
            std::vector<BYTE> row(image.LineSize(), 0xFF);
            // The call is told no line number: the sweep counts for itself, and rows must be
            // handed over one by one from the top.
            ImgClearLine(sweep, row.data());
            for (int x = 0; x < image.Width(); ++x) {
                const bool inside = std::ranges::any_of(kept, [&](const RECT& r) { return Contains(r, POINT{x, y}); });
                // Bits count from the most significant one. At 24 bits, pixel 2 owns bits 48 to
                // 71, and bit 48 is the top bit of byte 6.
                for (int bit = x * depth; bit < (x + 1) * depth; ++bit)
                    wrongBits += (row[bit / 8] >> (7 - bit % 8) & 1) != inside;
            }
        }
        EXPECT_EQ(wrongBits, 0) << depth;
        ImgClearQuit(sweep);
    }
}

TEST_F(ZoneTools, AColumnBecomesARow) {
    const BYTE bits[10] = {0x20, 0, 0xFF, 0xDF, 0, 0, 0, 0, 0, 0x20};
    BYTE row[3] = {0xFF, 0xFF, 0xFF};
    ColumnToRow(bits, 2, 10, 1, row);
    EXPECT_EQ(std::vector(row, row + 3), (std::vector<BYTE>{0xA0, 0x40, 0xFF}));
}

TEST_F(ZoneTools, InverseZonesAreInvertedAndRestored) {
    TestPage page({1000, 400}, 300);
    page.Line({100, 100}, "Black on white paper");
    page.Line({100, 300}, "White on a black band");
    const ImagePtr plain = ToImage(page), image = ToImage(page);
    const RECT band = {50, 220, 900, 350};
    image->InvertRect(&band);
    AppendZone(*image, {50, 20, 900, 150});
    AppendZone(*image, band);
    // The first zone is not inverse but carries a stale mark. Applying must take the mark away and
    // keep the spell-check flag beside it; otherwise the undo would invert a zone that had not
    // been touched.
    image->SetZoneReserved(0, ZONE_INVERTED + int{ZONE_SPELL_CHECK});
    const std::vector<BYTE> before = Pixels(*image);

    ASSERT_EQ(ImgInvertZones(image->Handle(), FM_MACHINE_PRINT, INVERT_ZONES_APPLY), TAV_OK);
    // Only the band differed from the plain page, so equality shows that it was turned back and
    // that the first zone was not.
    EXPECT_TRUE(Pixels(*image) == Pixels(*plain));
    EXPECT_EQ(image->Zone(0).reserved, ZONE_SPELL_CHECK);
    ASSERT_EQ(ImgInvertZones(image->Handle(), FM_MACHINE_PRINT, INVERT_ZONES_UNDO), TAV_OK);
    EXPECT_TRUE(Pixels(*image) == before);
    EXPECT_EQ(image->Zone(1).reserved & ZONE_INVERTED, 0);
    EXPECT_EQ(ImgInvertZones(ToImage(page, 8)->Handle(), 0, 0), TAV_ERR_IMG_DEPTH);
}

TEST_F(ZoneTools, OnlyAnAreaFullOfSpecksIsEroded) {
    TestPage page({400, 120}, 300);
    page.Line({30, 80}, "Shaded text", {.bold = true});
    const RECT area = {13, 5, 390, 110};
    for (const bool speckled : {false, true}) {
        // The specks go onto the same page, so the turns differ in nothing else. The clean page
        // has to come through unchanged.
        if (speckled) page.Speckle(500);
        const ImagePtr source = ToImage(page), image = ToImage(page);
        ASSERT_EQ(ImgFiltRect(image->Handle(), &area), TAV_OK);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 400; ++x) {
                int black = 0;
                // Counts the black pixels in the square of nine around the point, from (x - 1, y -
                // 1) at i = 0 to (x + 1, y + 1) at i = 8. A point survives with seven or more. The
                // square may stick out over the page's edge, but those points lie outside the
                // area, where the count is not used.
                for (int i = 0; i < 9; ++i) black += source->GetPixel(x - 1 + i % 3, y - 1 + i / 3);
                const bool erased = speckled && Contains(Inflated(area, -1, -1), POINT{x, y}) && black < 7;
                ASSERT_EQ(image->GetPixel(x, y), erased ? 0 : source->GetPixel(x, y)) << x << ", " << y;
            }
        }
    }
}

// Draws the same blocks in the same order whatever the shift, so block i of one form matches block
// i of another. The table comes last, as block 4.
TestPage Form(POINT shift) {
    TestPage page({1600, 1300}, 300);
    page.Line({200 + shift.x, 250 + shift.y}, "Jonathan Appleby");
    page.Line({900 + shift.x, 270 + shift.y}, "12 March 1998");
    page.Line({220 + shift.x, 480 + shift.y}, "Gardener", {.face = Typeface::Sans});
    page.Paragraph(Shifted({700, 450, 1300, 700}, shift.x, shift.y), Prose(30));
    page.Table(Shifted({200, 850, 1300, 1090}, shift.x, shift.y),
               {{"Apples", "240"}, {"Pears", "315"}, {"Quinces", "82"}});
    return page;
}

TEST_F(ZoneTools, ATemplateIsMovedOntoAShiftedForm) {
    const TestPage master = Form({0, 0});
    for (const bool withGrid : {false, true}) {
        for (const POINT shift : {POINT{40, 25}, {-63, -48}, {0, 0}}) {
            SCOPED_TRACE(testing::Message() << shift.x << ", " << shift.y << (withGrid ? " with a grid" : ""));
            const TestPage page = Form(shift);
            const ImagePtr image = ToImage(page);
            // The margins of 8 and 6 pixels are smaller than the shifts tried, 40 and 25 or 63 and
            // 48, so a zone left in its place could not hold its block.
            for (const TrueBlock& block : master.Blocks()) AppendZone(*image, Inflated(block.box, 8, 6));
            if (withGrid) {
                CTable* const table = ImgNewTable(SizeOf(image->Zone(4).rect), {300, 300}, 8);
                // The grid follows the drawn table, 1100 by 240 pixels, with the zone's margins
                // before it: the columns part at 8 + 550 = 558, the rows at 6 + 80 = 86 and 6 +
                // 160 = 166.
                table->SplitCells(true, 558, 1, 1);
                for (const int y : {86, 166}) table->SplitCells(false, y, 1, 1);
                image->Attach(4, table);
            }
            // A template that already fits is answered with TAV_ERR_IMG_NO_MORE, and its zones
            // must still hold their blocks.
            EXPECT_EQ(ImgAutoZonePosition(image->Handle()), shift.x == 0 ? TAV_ERR_IMG_NO_MORE : TAV_OK);
            for (int i = 0; i < image->ZoneCount(); ++i)
                EXPECT_TRUE(Contains(image->Zone(i).rect, page.Blocks()[i].box))
                    << testing::PrintToString(image->Zone(i).rect) << testing::PrintToString(page.Blocks()[i].box);
        }
    }
}

TEST_F(ZoneTools, ZonesOverBlankPaperFitWhereverTheirEdgesMeetNoCharacter) {
    // One zone over a word, two over blank paper, and one inside a black panel that shows no white above or below it,
    // so that three of the four items agree on the vertical shift. The blank zones fit at every sideways shift, and
    // with the word's zone they make the majority.
    const POINT shift = {30, 20};
    TestPage page({1600, 1300}, 300);
    const RECT word = page.Line({220 + shift.x, 480 + shift.y}, "Gardener").box;
    page.Fill({900 + shift.x, 300 + shift.y, 1400 + shift.x, 1000 + shift.y}, 0);
    const ImagePtr image = ToImage(page);
    // Moves the word's zone back by the shift, to where a template of the unshifted form would
    // have it.
    const RECT wordZone = Shifted(Inflated(word, 8, 6), -shift.x, -shift.y);
    for (const RECT& zone : {wordZone, RECT{200, 800, 600, 860}, RECT{200, 1000, 600, 1060}, RECT{1000, 500, 1200, 560}})
        AppendZone(*image, zone);
    ASSERT_EQ(ImgAutoZonePosition(image->Handle()), TAV_OK);
    EXPECT_TRUE(Contains(image->Zone(0).rect, word)) << testing::PrintToString(image->Zone(0).rect);
    // The vertical shift is settled exactly by the items that agree on it. Sideways, the check
    // asks only that the zone holds the word.
    EXPECT_EQ(image->Zone(0).rect.top, wordZone.top + shift.y);
}

TEST_F(ZoneTools, AZoneThatReachesThePageEdgeStillReachesItWhenMovedAlongIt) {
    const POINT shift = {0, 25};
    const TestPage master = Form({0, 0}), page = Form(shift);
    const ImagePtr image = ToImage(page);
    for (const TrueBlock& block : master.Blocks()) AppendZone(*image, Inflated(block.box, 8, 6));
    // Stretched to the page's edge at 1600. As the form moves straight down, the right edge has to
    // stay at 1600 while top and bottom go down by 25.
    image->Zone(3).rect.right = image->Width();
    const RECT expected = Shifted(image->Zone(3).rect, shift.x, shift.y);
    ASSERT_EQ(ImgAutoZonePosition(image->Handle()), TAV_OK);
    EXPECT_EQ(image->Zone(3).rect, expected);
}

TEST_F(ZoneTools, ATemplateStaysWhereItIsOnABlankPage) {
    const ImagePtr image = BlankImage({1600, 1300});
    const RECT zone = {200, 200, 600, 260};
    // Asked first without a zone and then with one: neither gives anything to line up, and the
    // zone must not drift.
    EXPECT_EQ(ImgAutoZonePosition(image->Handle()), TAV_ERR_IMG_NO_MORE);
    AppendZone(*image, zone);
    EXPECT_EQ(ImgAutoZonePosition(image->Handle()), TAV_ERR_IMG_NO_MORE);
    EXPECT_EQ(image->Zone(0).rect, zone);
}

}  // namespace
}  // namespace tav::test
