/*
 * Fills the protected buffers of CDecompZones by hand and checks how words are cut to a rectangle
 * and to table cells, and that freeing the buffers leaves no table to ask about.
 */
#include <gtest/gtest.h>

#include <tav/decomp_zones.hpp>

#include "support/rect_printing.h"

namespace tav::test {
namespace {

/// A table of two cells with one line of two words; the second word reaches into the first cell.
class FilledBuffers : public CDecompZones {
public:
    FilledBuffers() {
        dpi_ = {300, 300};
        boxes_ = {{110, 110, 200, 140}, {290, 110, 400, 140}};
        lines_ = {{.state = 0, .boxCount = 2, .firstBox = 0, .rect = {110, 110, 400, 140}}};
        regions_.push_back({{100, 100, 500, 200}, 'T', 0, 1, TablePtr(ImgNewTable({400, 100}, dpi_, 1))});
        // The position counts from the table's left edge at 100, so the cells meet at 300 on the
        // page and the second word starts 10 pixels before that.
        regions_[0].table->SplitCells(TAV_SPLIT_VERTICAL, 200, 1, 1);
    }
};

TEST(DecompZones, ClipsWordsToRectanglesAndCellsUntilFreed) {
    FilledBuffers zones;
    ZTLInfo text;
    // The first word ends at 200, 6 pixels inside; the second is cut from 400 to 350.
    zones.GetZoneTextLines({194, 0, 350, 300}, &text);
    ASSERT_EQ(text.lineCount, 1);
    ASSERT_EQ(text.lines[0].boxCount, 1) << "the first word reaches in by no more than the margin";
    EXPECT_EQ(text.boxes[0].rect, (RECT{290, 110, 350, 140}));
    zones.FreeZoneTextLines(&text);

    TableWordSeg_t words;
    zones.GetTableWordSegs(0, &words);
    ASSERT_EQ(words.cellCount, 2);
    EXPECT_EQ(words.cells[0].flags, DC_CELL_RIGHT_BORDER | DC_CELL_WORD_PAST_RIGHT);
    EXPECT_EQ(words.cells[1].flags, DC_CELL_LEFT_BORDER | DC_CELL_WORD_PAST_LEFT);
    EXPECT_EQ(words.segments[words.cells[1].firstSegment].rect, (RECT{300, 110, 400, 140}));
    zones.FreeTableWordSegs(&words);

    EXPECT_TRUE(zones.IsGriddedTable(0));
    zones.FreeDecompBuffers();
    EXPECT_FALSE(zones.IsGriddedTable(0));
    zones.GetTableWordSegs(0, &words);
    EXPECT_EQ(words.cells, nullptr);
}

}  // namespace
}  // namespace tav::test
