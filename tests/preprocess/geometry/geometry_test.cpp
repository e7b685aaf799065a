/*
 * Checks points, lines, a line fit and plane transforms against values that can be worked out by
 * hand. A point is either finite or a direction at infinity, and a line holds a, b and c of a*x +
 * b*y = c. Small helpers build directions, map points from xy to uv and compare results, so that a
 * test states one input and its expected image. The tests share no state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <tav/transform.hpp>

namespace {

CTPoint Direction(double dx, double dy) {
    CTPoint point;
    point.Infinite(dx, dy);
    return point;
}

CTPoint ToImage(const CTransform& transform, const CTPoint& point) {
    CTPoint mapped;
    transform.XY2UV(&point, &mapped);
    return mapped;
}

// The infinite flag is compared first, so a direction never passes for a finite point with the
// same coordinates.
void ExpectAt(const CTPoint& point, const CTPoint& expected) {
    EXPECT_EQ(point.infinite, expected.infinite);
    EXPECT_NEAR(point.x, expected.x, 1e-6);
    EXPECT_NEAR(point.y, expected.y, 1e-6);
}

TEST(Geometry, LinesMeetAtAPointOrAtInfinity) {
    ExpectAt(Intersection(Line({0, 0}, {4, 2}), Line({6, 0}, Direction(0, 1))), {6, 3});
    // The first line is y = x + 5 and the second x = 2, which gives y = 7.
    ExpectAt(Intersection(Line(Direction(1, 1), {0, 5}), {1, 0, 2}), {2, 7});
    // x = 0 and x = 3 are parallel and meet in the upright direction.
    ExpectAt(Intersection({1, 0, 0}, {2, 0, 6}), Direction(0, 1));
    EXPECT_EQ(Distance({1, 1}, {4, 5}), 5);
    EXPECT_EQ(Distance({1, 1}, Direction(4, 5)), std::numeric_limits<double>::max());
}

void ExpectLine(const CTLine& line, double a, double b, double c) {
    EXPECT_EQ(line.a, a);
    EXPECT_EQ(line.b, b);
    EXPECT_EQ(line.c, c);
}

TEST(Geometry, ANewLineIsLevelWhileHorizonsAndGatesStartUpright) {
    ExpectLine(CTLine(), 0, 1, 0);
    const CTransform identity;
    ExpectLine(identity.xyHorizon, 1, 0, 0);
    ExpectLine(identity.uvHorizon, 1, 0, 0);
    ExpectLine(CLMSX().gate, 1, 0, 0);
}

TEST(Geometry, TheOrthogonalFitFindsUprightLinesAndHonoursItsGate) {
    CLMSX fit;
    // The gate is 2x = 10, that is x = 5, with a reach of 2: x = 3 and 7 lie exactly on the edge
    // and are taken, 8 is refused.
    fit.Init({2, 0, 10}, 2);
    for (const int y : {0, 10, 20})
        for (const int x : {3, 7, 8}) EXPECT_EQ(fit.Add(x, y, 1), x != 8);
    CTLine line;
    double angle = 0;
    ASSERT_EQ(fit.Calc(line, angle), 1);
    EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(line.c / line.a, 5, 1e-9);
    // Each accepted point is 2 from the line, so the mean square is 4.
    EXPECT_NEAR(fit.Dispersion(), 4, 1e-9);

    fit.Init();
    fit.Add(1, 9, 2);
    fit.Add(50, 3, 1);
    fit.Sub(50, 3, 1);
    // A single remaining point gives no direction, so Calc returns 0, yet the line is level
    // through y = 9.
    EXPECT_EQ(fit.Calc(line), 0);
    EXPECT_EQ(line.c, 9);
}

TEST(Transform, AffineMappingsCompose) {
    CTransform turn, shear, fit;
    turn.Rot2D(0, 1, {10, 10});
    shear.Nyirx(0.5, 100);
    const RECT from = {0, 0, 100, 50}, to = {0, 0, 300, 300};
    fit.Stretch(&from, &to);
    // The right operand acts first: the turn takes (20, 10) to (10, 20), then the shear adds 0.5 *
    // (20 - 100) to x.
    ExpectAt(ToImage(shear * turn, {20, 10}), {-30, 20});
    ExpectAt(ToImage(fit, {100, 25}), {300, 150});

    fit.Stretch(0.5, 0, 0);
    POINT point = {5, -5};
    fit.Object2Image(&point);
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, -2);
}

TEST(Transform, PerspectivesSendThePageAxesToTheirVanishingPoints) {
    const CTPoint fixed(500, 400), below(700, 9000);
    for (const CTPoint vanish : {CTPoint(6000, 100), CTPoint(-4000, 900)}) {
        CTransform one, two;
        ASSERT_EQ(one.Rot3D(vanish, fixed), 1);
        ASSERT_EQ(two.Rot3D(vanish, below, fixed), 1);
        ExpectAt(ToImage(two, Direction(0, 1)), below);
        for (const CTransform& transform : {one, two}) {
            ExpectAt(ToImage(transform, Direction(1, 0)), vanish);
            ExpectAt(ToImage(transform, fixed), fixed);
            EXPECT_NEAR(ToImage(transform, {501, 400}).x, 501, 0.02);
            EXPECT_NEAR(ToImage(transform, {500, 401}).y, 401, 0.02);
            ExpectAt(ToImage(Inverse(transform) * transform, {123, 456}), {123, 456});
            EXPECT_TRUE(transform.CheckUV(fixed));
            // Twice as far out as the vanishing point lies beyond the horizon, where no page point
            // is visible.
            EXPECT_FALSE(transform.CheckUV({2 * vanish.x, vanish.y}));

            int projective, xMin, xMax;
            double a, b, c, d, e;
            transform.LineTransform(50, projective, a, b, c, d, e, xMin, xMax);
            ExpectAt(ToImage(transform, {70, 50}), {(a + b * 70) / (70 + e), (c + d * 70) / (70 + e)});
            EXPECT_TRUE(projective && xMin < 70 && 70 < xMax);

            const CTLine row(0, 1, 50);
            CTLine image;
            transform.Line2UV(&row, &image);
            // Rows share the direction (1, 0), so the image of each must pass through its
            // vanishing point.
            EXPECT_NEAR(image.a * vanish.x + image.b * vanish.y, image.c, 1e-6);
        }
    }
}

TEST(Transform, APerspectiveOnDirectionsAloneTakesTheOriginAsVisible) {
    struct Refitted : CTransform {
        using CTransform::Inverse;
    } transform;
    ASSERT_EQ(transform.Rot3D({19000, 2500}, {800, -11000}, {1250, 1650}), 1);
    // Keeps the sides that Rot3D found, before the anchors become directions and the sides are
    // zeroed.
    const CTransform atTheFixedPoint = transform;
    transform.anchorCount = CTransform::kMaxAnchors;
    for (auto* anchors : {&transform.xyAnchor, &transform.uvAnchor})
        for (CTPoint& anchor : *anchors) anchor = Direction(30000, 0);
    transform.uvSide = transform.xySide = 0;
    ASSERT_EQ(transform.Inverse(), 1);
    EXPECT_EQ(transform.uvSide, atTheFixedPoint.uvSide);
    EXPECT_EQ(transform.xySide, atTheFixedPoint.xySide);
}

}  // namespace
