// The cell grid, through the Table functions and through CTable.
#include <gtest/gtest.h>
#include <tav/table.h>
#include <tav/zones.h>

#include <algorithm>
#include <random>
#include <set>
#include <tav/table.hpp>
#include <thread>

#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

using Rects = std::vector<RECT>;

// The corner lies off the origin, so page and table coordinates differ: x = 400 on the page is 300
// in the table.
constexpr RECT kZone{100, 200, 700, 500};
// A split or a moved line must stay at least this far from the neighbouring edges.
constexpr int kSnap = 18;  // at 300 dpi

// Each test starts with one table zone that holds a single cell. The Table functions take page
// coordinates, while the methods of CTable count from the zone's corner.
class TableGrid : public testing::Test {
protected:
    TableGrid() {
        AppendZone(*image_, kZone, ZONE_TYPE_TABLE);
        TableCreateTableInfo(page_, 0);
    }

    CTable& Table() { return *image_->Zone(0).Table(); }

    /// In table coordinates. The lines get the widths and styles 1, 2, 3 and so on.
    void Split(std::initializer_list<int> xs, std::initializer_list<int> ys) {
        // The mark runs on from xs to ys, so {100, 250, 400} and {80, 200} give the vertical lines
        // widths 1 to 3 and the horizontal ones 4 and 5. A test can thus tell a line by its width.
        BYTE mark = 0;
        const auto split = [&](int direction, int position) {
            ++mark;
            EXPECT_EQ(Table().SplitCells(direction, position, mark, mark), TAV_OK);
        };
        for (const int x : xs) split(TAV_SPLIT_VERTICAL, x);
        for (const int y : ys) split(TAV_SPLIT_HORIZONTAL, y);
    }

    tagTAVERR Merge(const RECT& rect) {
        Table().SelectCells(rect);
        const tagTAVERR result = Table().MergeCells();
        // Ends the selection even after a refused merge, so that it does not limit the next edit.
        Table().EndSelection();
        return result;
    }

    Rects CellRects() {
        Rects rects;
        for (const tagCELL_INFO& cell : Table().Cells()) rects.push_back(cell.rect);
        return rects;
    }

    /// Left, top, right and bottom.
    std::vector<int> BorderWidths(int index) {
        const tagCELL_INFO& cell = Table().Cells()[index];
        return {cell.leftBorder.width, cell.topBorder.width, cell.rightBorder.width, cell.bottomBorder.width};
    }

    /// The rectangles, and the border widths of each cell.
    std::pair<Rects, std::vector<std::vector<int>>> Describe() {
        std::vector<std::vector<int>> borders;
        for (int i = 0; i < Table().CellCount(); ++i) borders.push_back(BorderWidths(i));
        return {CellRects(), borders};
    }

    void ExpectSoundGrid();

    // Members are built in this order and destroyed in reverse, so this one outlives the image,
    // and page_ can take its handle from image_.
    StartedLibrary library_;
    ImagePtr image_ = BlankImage({1000, 800});
    HIMG page_ = image_->Handle();
};

// Cells that lie in the zone, do not overlap and add up to its area must tile it without a gap.
// The lines that the splitter functions list must then match the cells' edges.
void TableGrid::ExpectSoundGrid() {
    int count;
    ASSERT_EQ(TableGetCellNumber(page_, 0, &count), TAV_OK);
    Rects rects;
    int64_t area = 0;
    std::set<int> tops, lefts;
    for (int i = 0; i < count; ++i) {
        tagCELL_INFO cell;
        ASSERT_EQ(TableGetCellInfo(page_, 0, i, &cell), TAV_OK);
        ASSERT_TRUE(Contains(kZone, cell.rect) && !IsEmpty(cell.rect));
        for (const RECT& other : rects) ASSERT_FALSE(Overlaps(other, cell.rect));
        int hit, side;
        // The right edge is exclusive, so right - 1 is the last column of the cell. With no
        // tolerance, the point must hit this very cell.
        ASSERT_EQ(TableGetPointInfo(page_, 0, cell.rect.right - 1, cell.rect.top, 0, 0, &hit, &side), TAV_OK);
        ASSERT_EQ(hit, i);
        rects.push_back(cell.rect);
        area += Area(cell.rect);
        tops.insert(cell.rect.top);
        lefts.insert(cell.rect.left);
    }
    ASSERT_EQ(area, Area(kZone));

    // The splitters leave out the zone's own left and top edges, which are therefore put in first.
    // The sets are sorted and free of duplicates, so each line must be listed once and in
    // ascending order.
    std::vector<int> xs{kZone.left}, ys{kZone.top};
    TableStartNextVSplitter(page_, 0);
    for (int x, top, bottom; TableGetNextVSplitter(page_, 0, &x, &top, &bottom) == TAV_OK;) xs.push_back(x);
    TableStartNextHSplitter(page_, 0);
    int y;
    while (TableGetNextHSplitter(page_, 0, &y) == TAV_OK) ys.push_back(y);
    // Asking again after the end must give the same answer.
    ASSERT_EQ(TableGetNextHSplitter(page_, 0, &y), TAV_ERR_IMG_NO_MORE);
    ASSERT_TRUE(std::ranges::equal(xs, lefts) && std::ranges::equal(ys, tops));
}

TEST_F(TableGrid, RandomEditsKeepTheZoneTiled) {
    int merges = 0, moves = 0;
    for (unsigned seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
        // A new table and generator for each seed keep one round from depending on the edits of
        // another.
        TableCreateTableInfo(page_, 0);
        for (int step = 0; step < 30; ++step) {
            // The corner lies in the zone, but the area may reach past its right and bottom edges.
            const int x = kZone.left + below(Width(kZone)), y = kZone.top + below(Height(kZone));
            const RECT area{x, y, x + 1 + below(200), y + 1 + below(100)};
            const int vertical = below(2);
            switch (below(6)) {
                case 0:
                    TableSelectCells(page_, 0, &area);
                    break;
                case 1:
                    merges += TableMergeCells(page_, 0) == TAV_OK;
                    break;
                case 2:
                case 3:
                    // The side is TAV_SIDE_TOP - 1 or + 1 for a vertical line and TAV_SIDE_TOP or
                    // + 2 for a horizontal one. This relies on the sides being numbered in the
                    // order left, top, right, bottom.
                    moves += TableMoveBorder(page_, 0, below(Table().CellCount()),
                                             TAV_SIDE_TOP - vertical + 2 * below(2), vertical ? x : y) == TAV_OK;
                    break;
                default:
                    TableSplitCells(page_, 0, vertical, vertical ? x : y, 1, 1);
            }
            // A failed ASSERT only leaves ExpectSoundGrid; the wrapper makes it end the test as
            // well.
            ASSERT_NO_FATAL_FAILURE(ExpectSoundGrid());
        }
    }
    // Refused edits also leave the grid sound, so the test counts only if enough merges and moves
    // took place.
    EXPECT_GT(std::min(merges, moves), 100);
}

TEST_F(TableGrid, RefusesBadArguments) {
    Split({300}, {});
    const int textZone = AppendZone(*image_, {0, 0, 50, 50});
    int n = 5;
    tagCELL_INFO cell{};
    EXPECT_EQ(TableGetCellNumber(nullptr, 0, &n), TAV_ERR_IMG_HANDLE);
    // n was 5 before, so this shows that a failed call clears the count.
    EXPECT_EQ(n, 0);
    for (const int zone : {-1, textZone, textZone + 1}) EXPECT_EQ(TableSortCells(page_, zone), TAV_ERR_ARGUMENT);
    // The split left two cells, so 2 is the first index past the end.
    for (const int index : {-1, 2}) {
        EXPECT_EQ(TableGetCellInfo(page_, 0, index, &cell), TAV_ERR_ARGUMENT);
        EXPECT_EQ(TableSelectCell(page_, 0, index), TAV_ERR_ARGUMENT);
        EXPECT_EQ(TableMoveBorder(page_, 0, index, TAV_SIDE_RIGHT, 350), TAV_ERR_ARGUMENT);
        EXPECT_EQ(TableDragBorder(page_, 0, index, TAV_SIDE_RIGHT, &n, &n, &n, &n, &n), TAV_ERR_ARGUMENT);
    }
    EXPECT_EQ(TableMoveBorder(page_, 0, 0, TAV_SIDE_LEFT, 150), TAV_ERR_ARGUMENT) << "an outer edge";
    // The right cell would be 17 pixels wide, one less than kSnap.
    EXPECT_EQ(TableMoveBorder(page_, 0, 0, TAV_SIDE_RIGHT, kZone.right - kSnap + 1), TAV_ERR_ARGUMENT);
    EXPECT_EQ(TableGetNextHSplitter(page_, 0, nullptr), TAV_ERR_ARGUMENT);
    // The width of this rectangle does not fit an int.
    cell.rect = {INT32_MIN, 200, 300, 300};
    EXPECT_EQ(TableInsertCell(page_, 0, &cell), TAV_ERR_ARGUMENT);
    // None of the refused calls may have changed the grid.
    EXPECT_EQ(CellRects(), (Rects{{0, 0, 300, 300}, {300, 0, 600, 300}}));
}

TEST_F(TableGrid, ASplitNearAnEdgeOnlySetsItsBorder) {
    // At 17 pixels from the edge no cell is cut, but the edge takes the width, and 200 arrives as
    // 128. At 18 pixels, two lines further down, the cell is split.
    EXPECT_EQ(TableSplitCells(page_, 0, TAV_SPLIT_VERTICAL, kZone.left + kSnap - 1, 200, 1), TAV_ERR_IMG_NO_MORE);
    EXPECT_EQ(TableSplitCells(page_, 0, TAV_SPLIT_VERTICAL, kZone.right - kSnap + 1, 7, 1), TAV_ERR_IMG_NO_MORE);
    EXPECT_EQ(TableSplitCells(page_, 0, TAV_SPLIT_VERTICAL, kZone.left + kSnap, 3, 1), TAV_OK);
    EXPECT_EQ(BorderWidths(0), (std::vector{128, 0, 3, 0}));
    EXPECT_EQ(BorderWidths(1), (std::vector{3, 0, 7, 0}));
}

TEST_F(TableGrid, ASelectionLimitsASplitUnlessRowLinesRunAcross) {
    Split({300}, {});
    Table().SetCellReference(0, 40);
    Table().SelectCell(0);
    // Only the selected left cell is cut. The callback derives the new cell's reference from that
    // of the old one, 40 + 1.
    Table().SplitCells(TAV_SPLIT_HORIZONTAL, 100, 2, 1, [](void*, int reference) { return reference + 1; });
    EXPECT_EQ(CellRects(), (Rects{{0, 0, 300, 100}, {300, 0, 600, 300}, {0, 100, 300, 300}}));
    EXPECT_EQ(Table().Cells()[2].reference, 41);

    const CTable::RowLineStage stage(true);
    // The mode belongs to a thread, so switching it off in another one must leave it on here.
    std::thread([] { CTable::SetRowLineMode(false); }).join();
    EXPECT_EQ(Table().MergeCells(), TAV_ERR_IMG_NO_MORE) << "two rows, but not their whole width";
    // The line now cuts both columns, turning 3 cells into 5, but only the left column, which was
    // selected, gets the width of 5.
    Table().SplitCells(TAV_SPLIT_HORIZONTAL, 200, 5, 1);
    ASSERT_EQ(Table().CellCount(), 5);
    EXPECT_EQ(Table().Cells()[3].topBorder.width, 5);
    EXPECT_EQ(Table().Cells()[4].topBorder.width, 0);
}

TEST_F(TableGrid, MergesAndBordersRespectSpanningCells) {
    Split({200, 400}, {150});
    ASSERT_EQ(Merge({0, 0, 400, 150}), TAV_OK);
    EXPECT_EQ(Merge({0, 0, 10, 300}), TAV_ERR_IMG_NO_MORE) << "an L";

    const int underSpan = 2;
    // The cell above spans two columns, so its lower border cannot change over one of them. The
    // call succeeds but leaves the width alone; set from the spanning cell, it reaches both cells
    // below.
    EXPECT_EQ(Table().SetBorderWidth(underSpan, TAV_SIDE_TOP, 9, 1), TAV_OK);
    EXPECT_NE(BorderWidths(underSpan)[1], 9);
    Table().SetBorderWidth(0, TAV_SIDE_BOTTOM, 9, 1);
    EXPECT_EQ(BorderWidths(underSpan)[1], 9);
    EXPECT_EQ(BorderWidths(underSpan + 1)[1], 9);

    int done;
    Table().DeleteHSplitter(150, done);
    EXPECT_FALSE(done);
    // Once the line at 200 is gone, the cell below is as wide as the spanning one, and the line at
    // 150 can be removed.
    Table().DeleteVSplitter(200, 0, 300);
    Table().DeleteHSplitter(150, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(CellRects(), (Rects{{0, 0, 400, 300}, {400, 0, 600, 300}}));
}

TEST_F(TableGrid, ADraggedLineEndsWithTheSelection) {
    Split({200, 400}, {100, 200});
    const auto drag = [&](int cell) {
        std::vector<int> v(5);
        EXPECT_EQ(TableDragBorder(page_, 0, cell, TAV_SIDE_RIGHT, &v[0], &v[1], &v[2], &v[3], &v[4]), TAV_OK);
        return v;
    };
    // The values are the line's x, its top and bottom, and the limits of x. The neighbouring lines
    // at 100 and 500 hold it to 118 and 482.
    EXPECT_EQ(drag(3), (std::vector{300, 200, 500, 100 + kSnap, 500 - kSnap}));
    // The rectangle touches the first two rows, so the line ends at 200 in the table, which is 400
    // on the page.
    Table().SelectCells({0, 0, 10, 200});
    EXPECT_EQ(drag(3), (std::vector{300, 200, 400, 100 + kSnap, 500 - kSnap}));
}

TEST_F(TableGrid, ListsBordersAndRows) {
    Split({300}, {100});
    Table().SetBorderWidth(2, TAV_SIDE_TOP, 6, 4);
    Table().SetBorderWidth(3, TAV_SIDE_TOP, 7, 1);
    Rects segments;
    POINT start, end;
    BYTE width;
    TableStartNextBorder(page_, 0);
    while (TableGetNextBorder(page_, 0, &start, &end, &width) == TAV_OK) {
        segments.push_back({start.x, start.y, end.x, end.y});
    }
    EXPECT_EQ(segments,
              (Rects{{400, 200, 400, 300}, {100, 300, 400, 300}, {400, 300, 400, 500}, {400, 300, 700, 300}}));
    // The call that ended the loop left the width of the last border in place.
    EXPECT_EQ(width, 7);

    int y, left, right, first;
    BYTE styles;
    Table().StartPrevHSplitter();
    ASSERT_EQ(Table().GetPrevHSplitter(y, left, right, first, styles), TAV_OK);
    // The walk starts at the lowest inner line. Its first cell is 2, and its styles join the 4 and
    // the 1 of its two parts.
    EXPECT_EQ((std::vector<int>{y, left, right, first, styles}), (std::vector{100, 0, 600, 2, 5}));
    EXPECT_EQ(Table().GetPrevHSplitter(y, left, right, first, styles), TAV_OK);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(Table().GetPrevHSplitter(y, left, right, first, styles), TAV_ERR_IMG_NO_MORE);

    int cell, side;
    // A point 2 pixels outside still hits the left side with a tolerance of 4; one 4 pixels
    // outside does not.
    EXPECT_EQ(Table().GetPointInfo({-2, 150}, 4, 4, &cell, &side), TAV_OK);
    EXPECT_EQ(std::pair(cell, side), std::pair(2, int{TAV_SIDE_LEFT}));
    EXPECT_EQ(Table().GetPointInfo({-4, 150}, 4, 4, &cell, &side), TAV_ERR_IMG_NO_MORE);
}

TEST_F(TableGrid, FollowsItsZone) {
    Split({33, 300, 500}, {});
    const RECT narrower{110, 200, 610, 450};
    image_->ResizeZone(0, &narrower);
    // The zone's left edge moved by 10, so the lines move to 23, 290 and 490. The last is only 10
    // pixels from the new right edge and is dropped.
    EXPECT_EQ(CellRects(), (Rects{{0, 0, 23, 250}, {23, 0, 290, 250}, {290, 0, 500, 250}}));
    const RECT larger{0, 0, 750, 500};
    image_->RescaleZone(0, &larger);
    // Widths grow by 750 / 500 and heights by 500 / 250: 23 becomes 34.5, rounded to 35, and 290
    // becomes 435.
    EXPECT_EQ(CellRects(), (Rects{{0, 0, 35, 500}, {35, 0, 435, 500}, {435, 0, 750, 500}}));

    // A table without width gives no ratio to scale by; it ends up as one cell that fills the
    // zone.
    image_->Attach(0, ImgNewTable({0, 50}, {300, 300}, 1));
    image_->RescaleZone(0, &kZone);
    EXPECT_EQ(CellRects(), (Rects{{0, 0, 600, 300}}));
}

TEST_F(TableGrid, KeepsItsRulingWhenThePageIsTurned) {
    Split({100, 250, 400}, {80, 200});
    const auto upright = Describe();
    ImageRotate(image_.get(), IMG_ROTATE_RIGHT);
    // The lower left cell comes to the top left. Its upper line of width 5 is now on the right and
    // its right line of width 1 at the bottom.
    EXPECT_EQ(CellRects()[0], (RECT{0, 0, 100, 100}));
    EXPECT_EQ(BorderWidths(0), (std::vector{0, 0, 5, 1}));
    for (int turn = 1; turn < 4; ++turn) ImageRotate(image_.get(), IMG_ROTATE_RIGHT);
    EXPECT_EQ(Describe(), upright);

    for (const auto mirror :
         {IMG_ROTATE_MIRROR_NO, IMG_ROTATE_MIRROR_RIGHT, IMG_ROTATE_MIRROR_DOWN, IMG_ROTATE_MIRROR_LEFT}) {
        ImageRotate(image_.get(), mirror);
        EXPECT_EQ(BorderWidths(0)[0] + BorderWidths(0)[1], 0) << "inner borders face inward after " << mirror;
        // Each of these turns undoes itself when it is done twice.
        ImageRotate(image_.get(), mirror);
        EXPECT_EQ(Describe(), upright) << mirror;
    }

    ASSERT_EQ(Merge({0, 0, 250, 80}), TAV_OK);
    ImageRotate(image_.get(), IMG_ROTATE_RIGHT);
    EXPECT_EQ(Table().CellCount(), 12) << "the merged cell spans a row line now, and is cut there";
    // Cell 2 is the upper part of the merged cell, and the cut through it carries no line.
    EXPECT_EQ(BorderWidths(2)[3], 0);
}

TEST_F(TableGrid, AZoneFileKeepsTheGridButNotColoursAndReferences) {
    Split({100, 250, 400}, {80, 200});
    const auto saved = Describe();
    Table().SetCellColor(0, {TAV_COLOR_RGB, 10, 20, 30});
    Table().SetCellReference(0, 7);
    const TempFolder folder;
    ASSERT_EQ(TavSaveZones(page_, folder.Path("grid.zon").c_str()), TAV_OK);
    // Removes the zones, so that what is compared below can only come from the file.
    TavDeleteAllZone(page_);

    ASSERT_EQ(TavLoadZones(page_, folder.Path("grid.zon").c_str()), TAV_OK);
    ASSERT_EQ(image_->ZoneCount(), 1);
    // Describe follows this pointer, so the test must stop here if the zone came back without a
    // table.
    ASSERT_TRUE(image_->Zone(0).Table());
    EXPECT_EQ(Describe(), saved);
    TAV_COLOR colour;
    Table().GetCellColor(0, &colour);
    EXPECT_EQ(colour.kind, TAV_COLOR_DEFAULT);
    EXPECT_EQ(Table().Cells()[0].reference, TAV_NO_CELL_REFERENCE);
}

}  // namespace
}  // namespace tav::test
