/*
 * Checks the outline classes against plain pixel sets. Random regions are flood filled, and the
 * traced nodes or points must give back the same pixels, the same split and hole answers and the
 * same pieces. Growing and shrinking are held against a pixel-by-pixel dilation and erosion. The
 * remaining tests edit small fixed shapes whose results can be worked out by hand. Coordinates
 * grow to the right and downwards.
 */
#include <algorithm>

#include "shapes/pixel_model.h"

namespace tav::test {
namespace {

using Points = std::vector<POINT>;

const Rects kLetterL = {{0, 0, 10, 10}, {0, 10, 20, 20}};
// Four bars around an empty 10 by 10 middle, so the area is 900 - 100 = 800.
const Rects kRing = {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}};

Points NodesOf(TOLV_PolyShape& shape) {
    // The pointer pair selects the vector's range constructor, so the result is a copy that later
    // edits of the shape leave alone.
    const TOLV_PolyShape::Node* nodes = shape.GetNodeArray();
    return {nodes, nodes + shape.GetNodeCount()};
}

Points PointsOf(TOLV_PolygonShape& shape) {
    const POINT* points = shape.GetPointArray();
    return {points, points + shape.GetPointCount()};
}

TOLV_PolyShape OutlineOf(const Points& points) {
    TOLV_PolyShape shape;
    for (const POINT& point : points) shape.AddNode({point, -1});
    return shape;
}

// Looks for two pixels that meet only at a corner. With (0,0) and (1,1) set and (0,1) and (1,0)
// clear, touches(1) holds for (0,0). Looking downwards is enough, because one pixel of such a pair
// is the upper one.
bool HasCornerContact(const Pixels& pixels) {
    return std::ranges::any_of(pixels, [&](const Pixel& pixel) {
        const auto [x, y] = pixel;
        const auto touches = [&](int dx) { return pixels.contains({x + dx, y + 1}) && !pixels.contains({x + dx, y}); };
        return !pixels.contains({x, y + 1}) && (touches(-1) || touches(1));
    });
}

bool HasHole(const Pixels& pixels) {
    // The margin of one pixel joins everything outside the region into a single piece, even where
    // the region reaches the edge of the field. A second piece of background is therefore
    // enclosed.
    Pixels background = PixelsOf(Rects{{-1, -1, kField + 1, kField + 1}});
    for (const Pixel& pixel : pixels) background.erase(pixel);
    return PiecesOf(background).size() > 1;
}

/// The pixels around which a box meets the region (or lies wholly inside it).
Pixels Morphed(const Pixels& pixels, int dx, int dy, bool dilate) {
    Pixels result;
    // The scan is wider than the field by the reach of the box, since dilation can set pixels out
    // there. With reach 2 and 1 the box is 5 by 3, so a lone pixel grows to 15 and erodes to none.
    for (const auto& [x, y] : PixelsOf(Rects{{-dx, -dy, kField + dx, kField + dy}})) {
        const Pixels box = PixelsOf(Rects{Inflated({x, y, x + 1, y + 1}, dx, dy)});
        const auto isSet = [&](const Pixel& pixel) { return pixels.contains(pixel); };
        if (dilate ? std::ranges::any_of(box, isSet) : std::ranges::all_of(box, isSet)) result.emplace(x, y);
    }
    return result;
}

TEST(Outline, TracingMatchesFloodFill) {
    RandomShapes random;
    // These count how often the random shapes hit each special case; the check after the loop
    // fails if one came up 20 times or fewer.
    int holed = 0, split = 0, touching = 0;
    for (int round = 0; round < 1500; ++round) {
        TOLV_PolyShape outline(random.Shape());
        const Pixels pixels = PixelsOf(outline);
        const std::set<Pixels> pieces = PiecesOf(pixels);
        ASSERT_EQ(outline.IsSplitted(), pieces.size() > 1);
        split += outline.IsSplitted();
        holed += outline.IsHoled();

        // A single closed line of nodes can describe just one piece without holes, so the round
        // trip is limited to such regions.
        if (!outline.IsSplitted() && !outline.IsHoled() && !pixels.empty()) {
            ASSERT_EQ(PixelsOf(OutlineOf(NodesOf(outline))), pixels);
            TOLV_PolygonShape polygon(outline), rebuilt;
            rebuilt.SetShape(polygon.GetPointArray(), static_cast<int>(PointsOf(polygon).size()));
            ASSERT_EQ(PixelsOf(rebuilt), pixels);
        }
        // Flood fill separates pieces that touch at a corner, while extraction can keep them
        // together, so the comparisons below don't apply to them.
        if (HasCornerContact(pixels)) {
            ++touching;
            continue;
        }
        if (pieces.size() == 1) {
            ASSERT_EQ(outline.IsHoled(), HasHole(pixels));
            TOLV_PolygonShape polygon(outline);
            // The count is dropped. The call makes sure the stack question is asked after the
            // points have been requested, as is done with the nodes below.
            polygon.GetPointCount();
            ASSERT_EQ(polygon.IsPizzaBox(), IsStack(RectsOf(outline)));
            outline.GetNodeCount();
            ASSERT_EQ(outline.IsPizzaBox(), polygon.IsPizzaBox());
        }
        STL_EXT_SHAPE_LIST<TOLV_Shape> list;
        ASSERT_EQ(outline.ExtractShapes2(list), std::ssize(pieces));
        // A piece has to equal a whole flood-filled piece, but the order of extraction is left
        // open.
        for (TOLV_Shape& piece : list) ASSERT_TRUE(pieces.contains(PixelsOf(piece)));
    }
    EXPECT_GT(std::min({holed, split, touching}), 20);
}

TEST(Outline, InflateAndDeflateAreDilationAndErosion) {
    RandomShapes random;
    for (int round = 0; round < 100; ++round) {
        TOLV_PolyShape outline(random.Shape());
        if (outline.IsHoled() || outline.IsSplitted() || outline.IsShapeEmpty()) continue;
        // Taken before the offset, which changes the outline in place.
        const Pixels pixels = PixelsOf(outline);
        TOLV_PolygonShape polygon(outline);
        const bool grow = round % 2;
        grow ? outline.InflateShape(2, 1) : outline.DeflateShape(2, 1);
        grow ? polygon.InflateShape(2, 1) : polygon.DeflateShape(2, 1);
        ASSERT_EQ(PixelsOf(outline), Morphed(pixels, 2, 1, grow));
        ASSERT_EQ(PixelsOf(polygon), PixelsOf(outline));
    }
}

TEST(Outline, CornerContactSplitsTheRegion) {
    // The two pairs cover both diagonals through the point (10,10).
    for (const Rects& rects : {Rects{{0, 0, 10, 10}, {10, 10, 20, 20}}, Rects{{10, 0, 20, 10}, {0, 10, 10, 20}}}) {
        TOLV_PolyShape outline(ShapeOf(rects));
        const auto [left, top, right, bottom] = rects.front();
        // The nodes go round the first rectangle only, clockwise on the screen from its top left
        // corner.
        EXPECT_EQ(NodesOf(outline), (Points{{left, top}, {right, top}, {right, bottom}, {left, bottom}}));
        EXPECT_TRUE(outline.IsSplitted());
        EXPECT_FALSE(outline.IsHoled());
        STL_EXT_SHAPE_LIST<TOLV_Shape> pieces;
        EXPECT_EQ(outline.ExtractShapes2(pieces), 1) << "the first piece reaches across the corner";
        EXPECT_EQ(RectsOf(pieces.front()), RectsOf(outline));
    }
}

TEST(Outline, NodesAreEditedInEitherDirection) {
    TOLV_PolyShape outline = OutlineOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_EQ(RectsOf(outline), (Rects{{0, 0, 10, 10}}));
    // The nodes were given counterclockwise and come back in reverse, so the indexes below refer
    // to this order.
    EXPECT_EQ(NodesOf(outline), (Points{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    outline.SetNode(2, {{0, 20}, -1});
    // Four nodes end at index 3, so this call must change nothing. The other edits give (10,0),
    // (10,10), (20,10), (20,20), (0,20), (0,0), which is the letter L.
    outline.SetNode(4, {{99, 99}, -1});
    outline.InsertAfterNode(1, {{20, 10}, -1});
    outline.InsertBeforeNode(3, {{20, 20}, -1});
    EXPECT_EQ(RectsOf(outline), kLetterL);
    // The corner is a real node of the outline, not the bounding box's corner at (20,0).
    EXPECT_EQ(*outline.GetCornerPoint(TAV_CORNER_TOP_RIGHT), (POINT{10, 0}));
    EXPECT_EQ(*outline.GetCornerPoint(TAV_CORNER_BOTTOM_RIGHT), (POINT{20, 20}));
    EXPECT_FALSE(outline.MoveNodeWithRect(0, 1, 0, nullptr)) << "these nodes name no rectangle";

    TOLV_PolyShape square = OutlineOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // Nothing has read this shape since its nodes were added counterclockwise, and it must still
    // grow rather than shrink.
    square.InflateShape(1, 1);
    EXPECT_EQ(RectsOf(square), (Rects{{-1, -1, 11, 11}}));
}

TEST(Outline, MoveNodeSweepsSnapsAndUndoes) {
    TOLV_PolyShape square(TOLV_Shape(RECT{0, 0, 10, 10}));
    RECT changed;
    EXPECT_TRUE(square.MoveNode(1, 5, 0, &changed, 0));
    EXPECT_EQ(changed, (RECT{10, 0, 15, 10}));
    // Node 1 has gone from (10,0) to (15,0) and now goes to (20,4), which shifts the right side
    // and the top together.
    EXPECT_TRUE(square.MoveNode(1, 5, 4, nullptr, 0));
    EXPECT_EQ(RectsOf(square), (Rects{{0, 4, 20, 10}}));

    TOLV_PolyShape letter(ShapeOf(kLetterL));
    // The inner corner goes from x = 10 to 18. That is 2 short of the side at 20 and within the
    // tolerance of 3, so it snaps there and the notch disappears.
    EXPECT_TRUE(letter.MoveNode(2, 8, 0, nullptr, 3));
    EXPECT_EQ(RectsOf(letter), (Rects{{0, 0, 20, 20}}));

    const Rects bracket = {{0, 0, 30, 10}, {0, 10, 10, 20}, {0, 20, 30, 30}};
    TOLV_PolyShape outline(ShapeOf(bracket));
    // Moving the inner side from 10 to 0 would use up the stem and leave two separate bars, so the
    // move is refused and the shape keeps its rectangles.
    EXPECT_FALSE(outline.MoveNode(3, -10, 0, nullptr, 0));
    EXPECT_EQ(RectsOf(outline), bracket);
}

TEST(Outline, MoveNodeWithRectMovesSides) {
    const struct {
        int node, dx, dy;
        Rects expected;
        RECT changed;
    } cases[] = {
        {1, 15, 0, {{0, 0, 25, 10}, {0, 10, 20, 20}}, {10, 0, 25, 10}},
        {2, -15, 0, {{0, 10, 20, 20}}, {0, 0, 10, 10}},
        {2, 0, 4, {{0, 0, 10, 14}, {0, 14, 20, 20}}, {0, 10, 20, 14}},
    };
    // The first case widens the upper rectangle from 10 to 25. The second pushes its side to -5,
    // past its left side at 0, so the rectangle vanishes. The third lowers the shared edge from 10
    // to 14.
    for (const auto& each : cases) {
        TOLV_PolyShape outline(ShapeOf(kLetterL));
        RECT changed;
        EXPECT_TRUE(outline.MoveNodeWithRect(each.node, each.dx, each.dy, &changed));
        EXPECT_EQ(RectsOf(outline), each.expected);
        EXPECT_EQ(changed, each.changed);
        EXPECT_EQ(outline.GetBoundRectangle(), Union(each.expected.front(), each.expected.back()));
    }
}

TEST(Polygon, RunsCounterClockwiseAndMovesItsPoints) {
    Points points = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    TOLV_PolygonShape polygon;
    polygon.SetShape(points.data(), 4);
    // Index 1 of the given array was (0,10), so indexes into that array don't carry over to
    // GetPoint.
    EXPECT_EQ(polygon.GetPoint(1), (POINT{10, 0}));
    EXPECT_EQ(polygon.GetCornerPoint(TAV_CORNER_BOTTOM_LEFT), (POINT{0, 10}));
    EXPECT_TRUE(polygon.MovePoint(1, 5, 0, nullptr, 0));
    EXPECT_TRUE(polygon.MovePointWithRect(3, -2, -3, nullptr));
    EXPECT_FALSE(polygon.MovePoint(4, 5, 0, nullptr, 0));
    EXPECT_EQ(RectsOf(polygon), (Rects{{-2, -3, 15, 10}}));

    // Clockwise points are taken as an empty shape, unlike the nodes of TOLV_PolyShape, which work
    // in either direction.
    std::ranges::reverse(points);
    polygon.SetShape(points.data(), 4);
    EXPECT_TRUE(polygon.IsShapeEmpty());
}

TEST(Polygon, OffsetKeepsHolesAndRefreshesThePoints) {
    TOLV_PolygonShape ring(ShapeOf(kRing));
    // Only the outer border shows up in the points. Reading them before the offset also proves
    // that the offset doesn't leave old ones behind.
    EXPECT_EQ(PointsOf(ring), (Points{{0, 0}, {0, 30}, {30, 30}, {30, 0}}));
    ring.Offset(5, 5);
    EXPECT_EQ(PointsOf(ring).front(), (POINT{5, 5}));
    EXPECT_EQ(ring.GetBoundRectangle(), (RECT{5, 5, 35, 35}));
    EXPECT_EQ(ring.GetArea(), 800);
    EXPECT_TRUE(ring.IsHoled());
}

}  // namespace
}  // namespace tav::test
