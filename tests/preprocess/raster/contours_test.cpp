/*
 * Tests walks along single outlines and the search for all outlines of a bitmap. Coordinates of a
 * walk are pixel corners, and the codes 0 to 3 mean up, right, down and left. The walks are
 * checked on small drawn shapes with known results. The full search is checked on random pictures:
 * OutlineModel builds the expected tree from flood fills, while Tracing turns the reported
 * contours into the same Outline form and verifies their codes on the way.
 */
#include <tav/contours.hpp>

#include <map>

#include "preprocess/raster/pictures.h"

namespace tav::test {
namespace {

using Codes = std::vector<BYTE>;

class ContourWalks : public testing::Test {
protected:
    // The ring closes only across corners and has a hole of one pixel at (2, 2).
    ContourWalks() { Paint(image, Picture({"......", ".##...", ".#.#..", ".##...", "......"}), 1); }

    CImage image;
};

TEST_F(ContourWalks, CodesGoClockwiseFromARunStartAndTheOtherWayFromARunEnd) {
    Codes codes(13);
    // The buffer needs room for the 12 codes and the closing 255, which is why 13 is enough and 12
    // fails below.
    EXPECT_EQ(ImageContur(&image, {1, 1}, codes.data(), 13, nullptr), 12);
    EXPECT_EQ(codes, (Codes{1, 1, 2, 1, 2, 3, 2, 3, 3, 0, 0, 0, 255}));
    EXPECT_EQ(ImageContur0(&image, {3, 1}, codes.data(), 13), 12);
    EXPECT_EQ(codes, (Codes{3, 3, 2, 2, 2, 1, 1, 0, 1, 0, 3, 0, 255}));
    // This run end borders the hole, so the walk goes round its four sides.
    EXPECT_EQ(ImageContur0(&image, {2, 2}, codes.data(), 13), 4);
    EXPECT_EQ(ImageContur(&image, {1, 1}, codes.data(), 12, nullptr), -1);

    CImage gray;
    Paint(gray, GridOf(image), 8);
    // ImageConturC reports a full buffer as the negated size, where ImageContur gives -1.
    EXPECT_EQ(ImageConturC(&gray, 1, {1, 1}, codes.data(), 12, nullptr), -12);
    EXPECT_EQ(ImageConturC(&gray, 1, {1, 1}, codes.data(), 13, nullptr), 12);
}

TEST_F(ContourWalks, EachMoveNamesTheInkPixelBesideIt) {
    const LockedBitmap bitmap(image);
    const RECT clip = image.Bounds();
    // Gathers the visited pixels as one mask for each byte. Pixels 1 and 2 of a row give 0x40 |
    // 0x20 = 0x60. A return of 0 lets the walk continue.
    const ContourMoveCallback erase = [](int, int, BYTE* byte, int mask, int, int, void* erased) {
        EXPECT_TRUE(*byte & mask);
        (*static_cast<std::map<BYTE*, int>*>(erased))[byte] |= mask;
        return 0;
    };
    std::map<BYTE*, int> clockwise, counterClockwise;
    EXPECT_EQ(Kontur1x(bitmap.Bits(), image.LineSize(), 1, 1, &clip, erase, &clockwise), 0);
    EXPECT_EQ(Kontur0x(bitmap.Bits(), image.LineSize(), 3, 1, erase, &counterClockwise), 0);
    EXPECT_EQ(clockwise, (std::map<BYTE*, int>{{bitmap.Row(1), 0x60}, {bitmap.Row(2), 0x50}, {bitmap.Row(3), 0x60}}));
    EXPECT_EQ(counterClockwise, clockwise);

    // A result other than 0 ends the walk and becomes its return value.
    const ContourMoveCallback stop = [](int, int, BYTE*, int, int, int, void*) { return 7; };
    EXPECT_EQ(Kontur1x(bitmap.Bits(), image.LineSize(), 1, 1, &clip, stop, nullptr), 7);
}

TEST_F(ContourWalks, MarksBoundTheSpansOfRowsAndColumns) {
    const LockedBitmap bitmap(image);
    const RECT clip = image.Bounds();
    const auto marksOf = [&](auto walk) {
        CImage marks;
        marks.Create(image.Size(), image.Resolution(), 1);
        // The temporary lock lasts until the end of this full expression and so covers the walk;
        // keeping just the pointer would outlive it.
        walk(LockedBitmap(marks).Bits());
        return GridOf(marks);
    };
    // A span is marked at its first pixel and one past its last, ignoring the hole: row 2 has ink
    // at 1 and 3, so the marks are at 1 and 4. The shape needs a free column on the right for
    // this, and a free row below for the column marks.
    const PixelGrid spans = Picture({"......", ".#.#..", ".#..#.", ".#.#..", "......"});
    const PixelGrid columns = Picture({"......", ".##...", "...#..", "...#..", ".##..."});
    EXPECT_EQ(marksOf([&](BYTE* marks) { Kontur1k(bitmap.Bits(), image.LineSize(), 1, 1, &clip, marks); }), spans);
    EXPECT_EQ(marksOf([&](BYTE* marks) { Kontur0k(bitmap.Bits(), image.LineSize(), 3, 1, marks); }), spans);
    EXPECT_EQ(marksOf([&](BYTE* marks) { Kontur1h(bitmap.Bits(), image.LineSize(), 1, 1, &clip, marks); }), columns);
    EXPECT_EQ(marksOf([&](BYTE* marks) { Kontur0h(bitmap.Bits(), image.LineSize(), 3, 1, marks); }), columns);
}

TEST_F(ContourWalks, AreaAndCentroidIncludeTheHole) {
    Paint(image, Picture({"........", "...####.", "...#..#.", "...####.", "........"}), 1);
    const LockedBitmap bitmap(image);
    const RECT clip = image.Bounds();
    POINT center = {};
    // The frame is 4 by 3 with a hole of 2, and all 12 pixels count. Their mean column is 4.5,
    // reported as 4. Walking the other way negates the area but not the centre.
    EXPECT_EQ(Kontur1ts(bitmap.Bits(), image.LineSize(), 3, 1, &clip, &center.x, &center.y), 12);
    EXPECT_EQ(center, (POINT{4, 2}));
    center = {};
    EXPECT_EQ(Kontur0ts(bitmap.Bits(), image.LineSize(), 7, 1, &center.x, &center.y), -12);
    EXPECT_EQ(center, (POINT{4, 2}));
}

TEST_F(ContourWalks, TheLeftmostRunIsFoundAcrossArmsAndHoles) {
    Paint(image, Picture({".....###", ".#...#.#", ".#######"}), 1);
    RECT box;
    // The left side of this run faces the hole at (6, 1), so its own edge belongs to the hole's
    // outline and not to the outer one.
    EXPECT_EQ(ImageSegment1l(&image, {7, 1}, &box, nullptr), 1);
    EXPECT_EQ(box, (RECT{1, 0, 8, 3}));
}

TEST_F(ContourWalks, TheImageEdgeIsBackgroundAndABadStartIsRefused) {
    Paint(image, Picture({"###", "###"}), 1);
    RECT box;
    // The run ends at x = 3, one past the last column, where there is no pixel to read.
    EXPECT_EQ(ImageSegment0(&image, {3, 0}, &box), 1);
    EXPECT_EQ(box, image.Bounds());
    const RECT tooWide = {0, 0, 4, 2};
    EXPECT_EQ(FailureOf(ImageSegment1(&image, {0, 0}, &box, &tooWide)), TAV_ERR_IMG_RECT);
    // A start inside a run is no run start.
    EXPECT_EQ(FailureOf(ImageSegment1(&image, {1, 1}, &box, nullptr)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(FailureOf(ImageSegment0(&image, {0, 900}, &box)), TAV_ERR_ARGUMENT);
}

/// An outline, with its codes left out.
struct Outline {
    // The corner on the bottom edge of the box where the outline is closed.
    POINT start;
    RECT box;
    // Counts everything within the outline, including holes and the islands in them.
    int area;
    std::vector<Outline> children;

    bool operator==(const Outline&) const = default;
};

/// The outlines of a picture by flood fill: everything outside `area` is background.
class OutlineModel {
public:
    // The frame is one pixel wider than the area on each side. Its corner is therefore background,
    // which makes the outside blob 0 even when ink touches the edge; the area's first pixel lies
    // at (1, 1) of the frame.
    OutlineModel(const PixelGrid& grid, const RECT& area) : origin_{area.left - 1, area.top - 1} {
        const RECT frame = {0, 0, Width(area) + 2, Height(area) + 2};
        owner_ = MakeGrid(SizeOf(frame), [&](int x, int y) {
            return Contains(area, POINT{x + origin_.x, y + origin_.y}) && grid[y + origin_.y][x + origin_.x];
        });
        // Both fills need the plain 0 and 1 values, so they run before the grid is overwritten
        // with blob numbers. Background comes first, and numbers from firstInk_ on are ink.
        blobs_ = FloodFill(owner_, frame, 0, false);
        firstInk_ = blobs_.size();
        for (const Blob& blob : FloodFill(owner_, frame, 1, true)) blobs_.push_back(blob);
        for (std::size_t i = 0; i < blobs_.size(); ++i) {
            for (const POINT p : blobs_[i].pixels) owner_[p.y][p.x] = static_cast<int>(i);
        }
    }

    /// The pixel above a blob's first one belongs to the blob round it. Blob 0 is the outside.
    std::vector<Outline> Inside(int parent = 0) const {
        std::vector<Outline> outlines;
        for (std::size_t i = 1; i < blobs_.size(); ++i) {
            // Row 0 of the frame belongs wholly to blob 0, so any other blob has a row above it.
            if (owner_[blobs_[i].first.y - 1][blobs_[i].first.x] == parent) outlines.push_back(OutlineOf(i));
        }
        std::ranges::sort(outlines, {}, [](const Outline& o) { return std::pair(o.start.y, o.start.x); });
        return outlines;
    }

private:
    Outline OutlineOf(std::size_t index) const {
        const Blob& blob = blobs_[index];
        const POINT last = std::ranges::max(blob.pixels, {}, [](POINT p) { return std::pair(p.y, p.x); });
        // An ink outline starts at the right end of the last run in its bottom row, a hole at the
        // left end of that run. The loop moves back over the hole's pixels and stops at the ink
        // beside them.
        int x = last.x + 1;
        while (index < firstInk_ && owner_[last.y][x - 1] == static_cast<int>(index)) --x;
        Outline outline = {{x + origin_.x, last.y + 1 + origin_.y},
                           Shifted(blob.box, origin_.x, origin_.y),
                           static_cast<int>(blob.pixels.size()),
                           Inside(static_cast<int>(index))};
        // The children's areas already include their own children, so one level of adding is
        // enough.
        for (const Outline& child : outline.children) outline.area += child.area;
        return outline;
    }

    POINT origin_;
    PixelGrid owner_;
    std::vector<Blob> blobs_;
    std::size_t firstInk_;
};

struct Tracing {
    // Held by reference, so the grid must outlive the tracing.
    const PixelGrid& grid;
    RECT area;
    std::vector<Outline> outlines{};

    bool IsInk(POINT p) const { return Contains(area, p) && grid[p.y][p.x]; }

    /// Also checks that the codes keep the ink on their right and come back to their start.
    Outline Read(const Contour& contour) const {
        // Both tables are indexed by code; kRight is the offset from a corner to the pixel on the
        // right of the step. The pixel on the left is the right one of the previous code: going
        // up, code 0 uses entry 3, (-1, -1).
        constexpr POINT kStep[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, kRight[] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
        Outline outline = {
            {contour.x, contour.bottom}, {contour.left, contour.top, contour.right, contour.bottom}, contour.area, {}};
        POINT at = outline.start;
        for (const BYTE* code = contour.firstCode; code <= contour.lastCode; ++code) {
            const POINT right = kRight[*code], left = kRight[(*code + 3) % 4];
            EXPECT_TRUE(IsInk({at.x + right.x, at.y + right.y}) && !IsInk({at.x + left.x, at.y + left.y}));
            at = {at.x + kStep[*code].x, at.y + kStep[*code].y};
        }
        EXPECT_EQ(at, outline.start);
        for (const Contour* child = contour.firstChild; child; child = child->nextSibling) {
            outline.children.push_back(Read(*child));
        }
        return outline;
    }

    static int Collect(const Contour* contour, void* self) {
        auto& tracing = *static_cast<Tracing*>(self);
        // The contour is copied into an Outline during the callback, so no pointer to it is kept.
        tracing.outlines.push_back(tracing.Read(*contour));
        return 0;
    }
};

void Flatten(const std::vector<Outline>& tree, std::vector<Outline>& all) {
    for (const Outline& outline : tree) {
        all.push_back({outline.start, outline.box, outline.area, {}});
        Flatten(outline.children, all);
    }
}

TEST(AllContours, EqualAFloodFillInOrderNestingAndAreas) {
    std::mt19937 random(4);
    const auto byClosing = [](const Outline& outline) { return std::pair(outline.start.y, outline.start.x); };
    for (int trial = 0; trial < 200; ++trial) {
        const SIZE size = {70, 40};
        const PixelGrid grid = RandomInk(size, 25 + trial % 10 * 5, random);
        const RECT area = trial % 2 ? RandomRect(size, random) : RectOf(size);
        CImage image;
        Paint(image, grid, 1);
        const std::vector<Outline> tree = OutlineModel(grid, area).Inside();
        std::vector<Outline> all;
        Flatten(tree, all);
        std::ranges::sort(all, {}, byClosing);

        Tracing flat = {grid, area}, nested = {grid, area};
        // The flat list is compared unsorted, so the order of the reports counts too. Both modes
        // return the number of all outlines, though the tree mode passes just the outermost ones
        // to the callback.
        ASSERT_EQ(ImageSegmentContour(&image, &area, CONTOUR_MODE_FLAT, Tracing::Collect, &flat), all.size());
        ASSERT_EQ(ImageSegmentContour(&image, &area, CONTOUR_MODE_TREE, Tracing::Collect, &nested), all.size());
        ASSERT_TRUE(flat.outlines == all) << trial;
        // What lies under an arch is held back until the arch turns out to be open.
        std::ranges::sort(nested.outlines, {}, byClosing);
        ASSERT_TRUE(nested.outlines == tree) << trial;
    }
}

TEST(AllContours, ARawBitmapCanTraceItsBackgroundAndTheCallbackCanStop) {
    BYTE bits[] = {0x00, 0x20, 0x50, 0x20, 0x00};
    const tagIMAGE diamond = {bits, {5, 5}, 1, {300, 300}, 1};
    const ContourCallback goOn = [](const Contour*, void*) { return 0; };
    // Four pixels touching at corners form one ring: an outer outline and a hole. Traced as 0, the
    // background joins through those corners into one shape, and the four pixels become separate
    // holes, which makes 5.
    EXPECT_EQ(ImageSegmentContour(diamond, 1, nullptr, CONTOUR_MODE_FLAT, goOn, nullptr), 2u);
    EXPECT_EQ(ImageSegmentContour(diamond, 0, nullptr, CONTOUR_MODE_FLAT, goOn, nullptr), 5u);

    int calls = 0;
    const ContourCallback stopAtSecond = [](const Contour*, void* count) -> int {
        return ++*static_cast<int*>(count) == 2;
    };
    // The outline at which the callback stops is still counted.
    EXPECT_EQ(ImageSegmentContour(diamond, 0, nullptr, CONTOUR_MODE_FLAT, stopAtSecond, &calls), 2u);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace tav::test
