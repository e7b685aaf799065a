/*
 * Checks the region's rectangle algorithms against sets of pixels. Random shapes are combined,
 * queried, bridged and taken apart while a pixel model goes through the same steps, and the two
 * must agree. After each set operation the rectangles must also be sorted, free of overlaps and
 * consistent with the bounding box and the stack answer. Small fixed cases pin down edges,
 * overflow, refused removals, cached answers and the text dump.
 */
#include <algorithm>
#include <climits>
#include <cstring>

#include "shapes/pixel_model.h"

namespace tav::test {
namespace {

Pixels Common(Pixels a, const Pixels& b) {
    std::erase_if(a, [&](const Pixel& pixel) { return !b.contains(pixel); });
    return a;
}

Pixels Without(Pixels a, const Pixels& b) {
    for (const Pixel& pixel : b) a.erase(pixel);
    return a;
}

// Merging moves entries out of b, which is why both sets are taken by value.
Pixels Both(Pixels a, Pixels b) {
    a.merge(b);
    return a;
}

// Works on a copy of the shape, so these queries leave the caller's cached answers untouched. The
// assertions return only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void ExpectWellFormed(TOLV_Shape shape, const Pixels& model) {
    const Rects rects = RectsOf(shape);
    // Starting from the first rectangle keeps the zero rectangle out of the hull unless the region
    // is empty.
    RECT hull = rects.empty() ? RECT{} : rects.front();
    size_t area = 0;
    for (const RECT& rect : rects) {
        ASSERT_FALSE(IsEmpty(rect));
        hull = Union(hull, rect);
        area += Area(rect);
    }
    ASSERT_EQ(PixelsOf(rects), model);
    // The pixel set hides overlaps but the sum doesn't: {0,0,2,1} and {1,0,3,1} add up to 4 over 3
    // pixels.
    ASSERT_EQ(area, model.size()) << "rectangles overlap";
    ASSERT_TRUE(std::is_sorted(rects.begin(), rects.end()));
    ASSERT_EQ(shape.GetBoundRectangle(), hull);
    ASSERT_EQ(shape.IsPizzaBox(), IsStack(rects));
}

TEST(RectOperators, OrderAndMeasure) {
    const RECT square{0, 0, 10, 10}, beside{10, 0, 20, 10};
    // The top decides before the left side, and in the next line the bottom decides before the
    // right side.
    EXPECT_TRUE((RECT{9, 0, 10, 1} < RECT{0, 1, 1, 2}));
    EXPECT_TRUE((RECT{0, 0, 9, 1} < RECT{0, 0, 1, 2}));
    EXPECT_TRUE(square <= square && square >= square && !(square < square) && beside > square && beside != square);
    // Both sides are -5 here, and their product of 25 must not pass for an area.
    EXPECT_EQ(GetArea(RECT{5, 5, 0, 0}), 0);
    // 65536 * 32768 is 2^31, one more than a signed 32-bit number holds, so it wraps to the lowest
    // value.
    EXPECT_EQ(GetArea(RECT{0, 0, 65536, 32768}), INT32_MIN);
    EXPECT_TRUE(Inside(square, square));
    // Sharing the edge at x = 10 is enough not to be outside, yet the overlap below is empty and
    // resets the output rectangle.
    EXPECT_FALSE(Outside(square, beside));

    RECT overlap = square;
    EXPECT_FALSE(GetOverlapRect(square, beside, overlap));
    EXPECT_EQ(overlap, RECT{});
    float ratio;
    // The overlap is 5 by 10, which is 50 of the second rectangle's 100 pixels.
    EXPECT_FALSE(IsContain(square, {5, 0, 15, 10}, ratio));
    EXPECT_EQ(ratio, 0.5f);
    const RECT huge{0, 0, 65536, 65536};  // its area wraps to 0
    // An area of 0 can't serve as a divisor, so the answer is no with a ratio of 0, even for the
    // rectangle itself.
    EXPECT_FALSE(IsContain(huge, huge, ratio));
    EXPECT_EQ(ratio, 0.0f);
}

TEST(Region, SetOperationsMatchPixelSets) {
    RandomShapes random;
    for (int round = 0; round < 300; ++round) {
        TOLV_Shape shape;
        Pixels model;
        for (int step = 0; step < 10; ++step) {
            TOLV_Shape other = random.Below(2) ? random.Shape() : TOLV_Shape(random.Rect());
            const Pixels pixels = PixelsOf(other);
            // Numbers 3 and 4 both lead to a union, so growth is twice as likely as any other
            // operation.
            switch (random.Below(5)) {
                case 0:
                    shape.Remove(other, false);
                    model = Without(model, pixels);
                    break;
                case 1:
                    shape.InterSection(other);
                    // Intersecting with a shape that has nothing in common leaves the region as it
                    // was instead of emptying it, and the model follows that.
                    if (!Common(model, pixels).empty()) model = Common(model, pixels);
                    break;
                case 2:
                    shape.CreateSimmetricDifference(other);
                    model = Both(Without(model, pixels), Without(pixels, model));
                    break;
                default:
                    // Union reports whether it added a pixel, so the expected answer has to be
                    // taken from the model before it is updated.
                    ASSERT_EQ(shape.Union(other), !Without(pixels, model).empty());
                    model = Both(model, pixels);
            }
            ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shape, model));
            shape.IsPizzaBox();  // a cached answer must not outlive the next change
        }
    }
}

TEST(Region, QueriesMatchBruteForce) {
    RandomShapes random;
    for (int round = 0; round < 500; ++round) {
        TOLV_Shape shape = random.Shape(), other = random.Shape();
        const RECT rect = random.Rect();
        const Pixels pixels = PixelsOf(shape);
        const int inRect = Common(pixels, PixelsOf(Rects{rect})).size();
        const int inOther = Common(pixels, PixelsOf(other)).size();
        ASSERT_EQ(shape.GetArea(), std::ssize(pixels));
        ASSERT_EQ(shape.GetInterSectArea(rect), inRect);
        ASSERT_EQ(shape.GetInterSectArea(other), inOther);
        ASSERT_EQ(shape.IsIntersect(rect), inRect > 0);
        ASSERT_EQ(shape.IsIntersect(other), inOther > 0);
        // An empty shape counts as contained, since both sides are then 0.
        ASSERT_EQ(shape.IsContain(other), inOther == other.GetArea());
        float ratio;
        ASSERT_EQ(shape.IsContain(rect, ratio), inRect == Area(rect));
        ASSERT_NEAR(ratio, 1.0 * inRect / Area(rect), 0.00001);

        const POINT point{random.Below(kField), random.Below(kField)};
        ASSERT_EQ(shape.PtInShape(point), pixels.contains({point.x, point.y}));
        // INT_MAX stands for nothing found. A right or bottom of 0 does the same, because pixels
        // start at 0 and their exclusive ends at 1.
        int left = INT_MAX, right = 0, top = INT_MAX, bottom = 0, inRow = INT_MAX, inColumn = INT_MAX, any = INT_MAX;
        for (const auto& [x, y] : pixels) {
            const int dx = std::abs(x - point.x), dy = std::abs(y - point.y);
            if (dy == 0) left = std::min(left, x), right = std::max(right, x + 1), inRow = std::min(inRow, dx);
            if (dx == 0) top = std::min(top, y), bottom = std::max(bottom, y + 1), inColumn = std::min(inColumn, dy);
            // A pixel to the left or above is reached at its far edge, one step sooner: from x = 8
            // to pixel 5 the distance is 2, ending at x = 6.
            any = std::min(any, dx - (point.x > x) + dy - (point.y > y));
        }
        int low = INT_MAX, high = 0;
        ASSERT_EQ(shape.GetShapeExtent(point.y, low, high), right > 0);
        ASSERT_EQ(Pixel(low, high), Pixel(left, right));
        // The extents are reset because a miss must leave them at these starting values, which are
        // the model's own.
        low = INT_MAX, high = 0;
        ASSERT_EQ(shape.GetShapeExtentVert(point.x, low, high), bottom > 0);
        ASSERT_EQ(Pixel(low, high), Pixel(top, bottom));
        POINT moved = point;
        // The point is moved in place, so each query starts from a fresh copy. Here the distance
        // runs to the pixel itself, not to its edge.
        ASSERT_EQ(shape.GetNearestPointHorz(moved) ? std::abs(moved.x - point.x) : INT_MAX, inRow);
        moved = point;
        ASSERT_EQ(shape.GetNearestPointVert(moved) ? std::abs(moved.y - point.y) : INT_MAX, inColumn);
        moved = shape.GetNearestPoint(point);
        // For an empty region the point must come back unchanged.
        ASSERT_EQ(std::abs(moved.x - point.x) + std::abs(moved.y - point.y), pixels.empty() ? 0 : any);
    }
}

TEST(Region, SegmentsAndPointsCountEdgesAsInside) {
    TOLV_Shape shape = ShapeOf({{0, 0, 10, 10}, {20, 0, 30, 10}});
    const std::pair<RECT, float> cases[] = {{{2, 5, 8, 5}, 1},     {{5, 5, 25, 5}, 0.5f}, {{10, 10, 10, 10}, 1},
                                            {{10, 5, 10, 15}, .5}, {{15, 5, 15, 5}, 0},   {{10, 5, 20, 5}, 0}};
    // From 5 to 25 the segment is covered for 5 + 5 of its 20 units, giving 0.5. The one from 10
    // to 20 only touches the rectangles with its ends and gets 0, whereas a single point on a
    // corner gets 1.
    for (const auto& [segment, expected] : cases) {
        float ratio;
        EXPECT_EQ(shape.IsContain(segment, ratio), expected == 1);
        EXPECT_EQ(ratio, expected);
    }
}

TEST(Region, ExtensionsAndStripExtent) {
    TOLV_Shape tee = ShapeOf({{0, 0, 30, 10}, {10, 10, 20, 20}});
    RECT left{}, right{};
    // The bar sticks out on both sides of the stem. The stem has no such parts, and index 2 is
    // past the last rectangle.
    EXPECT_EQ(tee.GetExtension(0, left, right, true), TAV_EXTENSION_BOTH);
    EXPECT_EQ((Rects{left, right}), (Rects{{0, 0, 10, 10}, {20, 0, 30, 10}}));
    EXPECT_EQ(tee.GetExtension(1, left, right, false), TAV_EXTENSION_NONE);
    EXPECT_EQ(tee.GetExtension(2, left, right, false), TAV_EXTENSION_NONE);

    int top = 0, bottom = 0;
    // The strip from 12 to 17 lies over the stem and reaches 20. The one from 5 to 15 is only
    // partly over it and stops at 10, and the one at 30 starts on the exclusive right edge.
    EXPECT_TRUE(tee.GetShapeExtentVert(12, 5, top, bottom));
    EXPECT_EQ(bottom, 20);
    EXPECT_TRUE(tee.GetShapeExtentVert(5, 10, top, bottom));
    EXPECT_EQ(bottom, 10);
    EXPECT_FALSE(tee.GetShapeExtentVert(30, 5, top, bottom));
}

TEST(Region, UnionMissesNoPixelOfALargeRectangle) {
    const RECT page{0, 0, 2550, 3300};
    TOLV_Shape shape(page);
    // Only 2 of 8,415,000 pixels are missing. A coverage ratio judged with a small tolerance would
    // call the page complete, and the union would add nothing.
    shape.Remove({100, 100, 102, 101}, false);
    EXPECT_TRUE(shape.Union(page));
    EXPECT_EQ(RectsOf(shape), Rects{page});
}

TEST(Region, EmptyResultsAndOperationsWithItself) {
    TOLV_Shape empty, inverted(RECT{10, 10, 0, 0}), copy(empty);
    EXPECT_TRUE(copy == empty && inverted == empty);
    EXPECT_EQ(copy.GetSize(), SIZE{});

    TOLV_Shape shape = ShapeOf({{0, 10, 20, 20}, {0, 0, 10, 10}});
    // Through this alias an operation reads the very rectangles it is changing.
    TOLV_Shape& same = shape;
    shape = same;
    shape.InterSection(same);
    EXPECT_FALSE(shape.Union(same));
    // The rectangles were handed over with the lower one first and come back from the top down.
    EXPECT_EQ(RectsOf(shape), (Rects{{0, 0, 10, 10}, {0, 10, 20, 20}}));
    shape.Remove(same, false);
    EXPECT_TRUE(shape == empty);
}

TEST(Region, RemovalVariants) {
    TOLV_Shape bar(RECT{0, 0, 30, 10});
    EXPECT_FALSE(bar.Remove({10, 0, 20, 10}, true));
    TOLV_Shape cuts = ShapeOf({{0, 0, 30, 2}, {0, 4, 30, 6}});
    // The first cut alone would only trim the top, but the second would split the bar. The whole
    // removal is refused, and the first cut must not remain.
    EXPECT_FALSE(bar.Remove(cuts, true));
    EXPECT_EQ(RectsOf(bar), (Rects{{0, 0, 30, 10}}));

    bar.RemoveAbove(2);
    bar.RemoveBelow(8);
    TOLV_Shape notch(RECT{0, 0, 10, 3});
    // The bar now spans 2 to 8 in height. The notch grows to {-2,-1,12,4}, which takes the upper
    // left part up to x = 12 and y = 4.
    bar.RemoveWithInflated(notch, 2, 1);
    EXPECT_EQ(RectsOf(bar), (Rects{{12, 2, 30, 4}, {0, 4, 30, 8}}));
}

TEST(Region, MovesForgetTheCachedStackAnswer) {
    TOLV_Shape steps = ShapeOf({{0, 0, 10, 10}, {12, 10, 20, 20}});
    EXPECT_FALSE(steps.IsPizzaBox());
    // Each left side moves out by 5, so the lower one goes from 12 to 7 and now lies under the
    // upper rectangle, which ends at 10.
    steps.IncLeftSide(5);
    EXPECT_TRUE(steps.IsPizzaBox());
    steps.IncTopSide(5);
    steps.MoveTo(0, 0);
    steps.ConvertRects(
        steps,
        [](POINT& p, SIZE by, unsigned) {
            p = {p.x * by.cx, p.y * by.cy};
        },
        {2, 1}, 0);
    // Before the conversion the rectangles are {0,0,15,15} and {12,15,25,25}, as only the top one
    // grew upwards; the callback then doubles each x.
    EXPECT_EQ(RectsOf(steps), (Rects{{0, 0, 30, 15}, {24, 15, 50, 25}}));
    EXPECT_EQ(steps.GetBottomRight(), (POINT{50, 25}));
}

TEST(Stacks, GapsAreBridged) {
    const struct {
        Rects source;
        LONG leftLimit, rightLimit;
        Rects expected;
    } cases[] = {
        {{{0, 0, 10, 10}, {20, 0, 30, 10}}, INT_MIN, INT_MAX, {{0, 0, 30, 10}}},
        {{{0, 0, 10, 10}, {0, 20, 10, 30}}, INT_MIN, INT_MAX, {{0, 0, 10, 30}}},
        {{{0, 0, 10, 10}, {20, 20, 30, 30}}, 15, 25, {{0, 0, 10, 10}, {15, 10, 25, 20}, {20, 20, 30, 30}}},
        {{{2, 1, 6, 5}, {6, 8, 10, 12}}, INT_MIN, INT_MAX, {{2, 1, 6, 5}, {2, 5, 10, 8}, {6, 8, 10, 12}}},
        {{{1, 2, 5, 6}, {12, 6, 13, 7}}, INT_MIN, INT_MAX, {{1, 2, 5, 6}, {12, 6, 13, 7}}},
    };
    // A bridge fills the rows between two rectangles and spans both, cut to the limits: 0 to 30
    // becomes 15 to 25 in the third case. In the last case there are no rows between them, so
    // nothing is added and the result is no stack.
    for (const auto& each : cases) {
        TOLV_Shape shape = ShapeOf(each.source);
        shape.ConvertToPizzaBox(each.leftLimit, each.rightLimit);
        EXPECT_EQ(shape.IsPizzaBox(), IsStack(each.expected));
        EXPECT_EQ(RectsOf(shape), each.expected);
    }
}

TEST(Stacks, StackingCoversAndExtractionPartitions) {
    RandomShapes random;
    for (int round = 0; round < 500; ++round) {
        TOLV_Shape shape = random.Shape();
        const Pixels pixels = PixelsOf(shape);

        STL_EXT_SHAPE_LIST<TOLV_Shape> stacks;
        shape.ExtractShapes(stacks);
        Pixels all;
        size_t area = 0;
        for (TOLV_Shape& stack : stacks) {
            ASSERT_TRUE(IsStack(RectsOf(stack)));
            all = Both(all, PixelsOf(stack));
            area += stack.GetArea();
        }
        ASSERT_EQ(all, pixels);
        // Together with the equal pixel sets, the equal sum shows that no pixel went into two
        // stacks.
        ASSERT_EQ(area, pixels.size());

        // The shift of -10 to 10 rows can put the rectangle above, within or below the shape, with
        // or without a gap.
        const RECT added = Shifted(random.Rect(), 0, random.Below(21) - 10);
        shape.Insert(added, 1, INT_MIN, INT_MAX);
        // The shape's own pixels are part of the model because Insert may add bridges; what is
        // checked is that no old or added pixel is lost.
        ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shape, Both(PixelsOf(shape), Both(pixels, PixelsOf(Rects{added})))));
        const Rects bands = RectsOf(shape);
        for (size_t i = 1; i < bands.size(); ++i) ASSERT_EQ(bands[i].top, bands[i - 1].bottom);
    }
}

TEST(Dump, TextAndShortBuffers) {
    const TOLV_PolygonShape polygon{TOLV_PolygonShape(TOLV_Shape(RECT{0, 0, 10, 10}))};
    const TOLV_PolygonShape traced(polygon);
    std::string text;
    traced.Dump(text);
    EXPECT_TRUE(text.starts_with("TOLV_PolygonShape [0x08"));
    // The text between the opening and the bracket is not compared. After the start, the nodes are
    // listed as steps from one to the next, which add up to zero.
    EXPECT_EQ(text.substr(text.find(']')),
              "] bounding rect is: [LTRB][0,0,10,10]\n"
              "  FIsBaseChanged=0  FIsBaseUpdate=0  FIsPizzaBoxComputed=0  FIsPizzaBox=0  FIsReduced=0\n"
              "  FIsHoledShape=0  FIsSplittedShape=0  FIsPolygonChanged=0  FIsPolygonUpdate=0\n"
              "  Dumping rectangles [1]\n  [LTRB][0,0,10,10]\n"
              "  Dumping nodes [4]\n  Start[0,0]\n  [0,10]\n  [10,0]\n  [0,-10]\n  [-10,0]\n");
    for (unsigned size : {0, 1, 20}) {
        // The extra character shows whether Dump writes past the size it was given.
        std::string buffer(size + 1, '#');
        traced.Dump(buffer.data(), size);
        // Size 20 yields 19 characters and the terminator, size 1 the terminator alone. Size 0
        // must write nothing, and it is handled apart because size - 1 would wrap around.
        EXPECT_EQ(buffer, size == 0 ? "#" : text.substr(0, size - 1) + '\0' + '#');
    }
}

}  // namespace
}  // namespace tav::test
