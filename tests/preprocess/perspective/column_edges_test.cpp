// The support that column edges give each other and the clustering of their angles, held against the steps written
// out one by one.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "preprocess/perspective/column_edges.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// Results are compared exactly, so even the number of digits kept here can matter.
constexpr double kPi = 3.14159265359;

// Splits the angles into a low and a high group, weighted by support, and gives one direction for
// both. It may also turn the low angles by half a turn, so the caller's edges can change.
double ClusterAsWritten(std::vector<EdgeVector>& edges) {
    double total = 0, sum = 0;
    for (const EdgeVector& e : edges)
        if (e.angle != DBL_MAX) total += e.support, sum += e.support * e.angle;
    if (total == 0) return 0;
    double b = sum / total;
    double wL = 0, sL = 0, wH = 0, sH = 0;
    for (int round = 0; round < 7; ++round) {
        wL = sL = wH = sH = 0;
        for (const EdgeVector& e : edges) {
            if (e.angle == DBL_MAX) continue;
            // An angle equal to the border belongs to the high group; with all angles equal, one
            // group stays empty and the loop ends.
            if (e.angle < b)
                wL += e.support, sL += e.support * e.angle;
            else
                wH += e.support, sH += e.support * e.angle;
        }
        if (wL == 0 || wH == 0) break;
        const double next = (sL / wL + sH / wH) / 2;
        if (next == b) break;
        b = next;
    }
    // An empty group gets mean 0 and weight 0, so it adds nothing to the weighted means below.
    const double mL = wL ? sL / wL : 0, mH = wH ? sH / wH : 0, w = wL + wH;
    if (std::abs(mH - mL) < 0.7853981633975) return (wH * mH + wL * mL) / w;
    // Directions half a turn apart are the same line. Means of 0.05 and 3.10 differ by 3.05, but
    // 0.05 + kPi is 3.19, only 0.09 away, so the low group is moved up and both are averaged.
    if (std::abs(mH - (mL + kPi)) < 0.7853981633975) {
        for (EdgeVector& e : edges)
            if (e.angle < b) e.angle += kPi;
        return (wL * (mL + kPi) + wH * mH) / w;
    }
    return wH > wL ? mH : mL;
}

// Support is summed for all edges before an angle changes, so the result does not depend on which
// edge is judged first. DBL_MIN marks a rejected edge and DBL_MAX one that is waiting.
void SupportAsWritten(const IMG3D& page, std::vector<EdgeVector>& edges) {
    const double extent = page.horizontal ? page.image->Height() : page.image->Width();
    // Solves a x + b y = c for the coordinate across the edge, at position v along it.
    const auto at = [&](const CTLine& l, double v) { return page.horizontal ? (l.c - l.b * v) / l.a : (l.c - l.a * v) / l.b; };
    const double rejected = DBL_MIN;
    std::vector<int> support(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (edges[i].angle == rejected || edges[i].support < 2) continue;
        for (std::size_t j = 0; j < edges.size(); ++j) {
            if (j == i || edges[j].side != edges[i].side || edges[j].angle == rejected) continue;
            // Both ends must lie within 47 pixels, the limit included: upright lines at 300 and
            // 347 support each other, those at 300 and 348 do not.
            if (std::abs(at(edges[i].line, extent) - at(edges[j].line, extent)) <= 47 &&
                std::abs(at(edges[i].line, 0) - at(edges[j].line, 0)) <= 47)
                support[i] += edges[j].support;
        }
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EdgeVector& e = edges[i];
        // A waiting edge comes back with its own measure as its angle once its neighbours bring a
        // support of 5.
        if (e.angle == DBL_MAX && support[i] >= 5)
            e.angle = e.measure;
        else if (e.support <= 5 && support[i] == 0 && (e.support <= 3 || e.measure >= 2.0) && e.angle != rejected)
            e.angle = DBL_MAX;
    }
    // The clustering skips DBL_MAX alone; a DBL_MIN left here would count as an angle of nearly
    // zero.
    for (EdgeVector& e : edges)
        if (e.angle == rejected) e.angle = DBL_MAX;
}

/// Edges of both sides, some of them rejected or waiting, on lines of a few slants and places so that some lie within
/// the distance that makes them one edge.
std::vector<EdgeVector> RandomEdges(std::minstd_rand& random, int count) {
    const auto pick = [&](int below) { return static_cast<int>(random() % below); };
    std::vector<EdgeVector> edges(count);
    for (EdgeVector& e : edges) {
        e.side = pick(2) ? EDGE_RIGHT : EDGE_LEFT;
        e.support = 2 + pick(7);  // validated edges have two line ends at least
        e.measure = std::array{0.5, 1.9, 2.0, 2.5, 0.1}[pick(5)];
        const int kind = pick(5);
        // The angles run from -8 to 55 steps of kPi / 48, so some are below zero and some beyond
        // half a turn.
        e.angle = kind == 0 ? DBL_MIN : kind == 1 ? DBL_MAX : (pick(64) - 8) * kPi / 48;
        // x = (c - b y) / a and y = (c - a x) / b: both readings are defined.
        const double slant = (pick(9) - 4) * 0.01;
        const double place = 300.0 + std::array{0, 20, 47, 48, 94}[pick(5)];
        e.line = pick(3) ? CTLine{1, slant, place} : CTLine{slant, 1, place};
    }
    return edges;
}

TEST(ColumnEdges, SupportAndClusteringAreThoseOfTheStepsAsWritten) {
    const StartedLibrary library;
    const ImagePtr image = BlankImage({1200, 1700});
    std::minstd_rand random(35);
    int differing = 0, revived = 0, dropped = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        IMG3D page = {};
        page.image = image.get();
        page.horizontal = trial % 2;
        // Counts go from 0 to 13, which brings in the empty list as well.
        std::vector<EdgeVector> edges = RandomEdges(random, trial % 14), expected = edges;
        EdgeSupportTest(page, edges);
        SupportAsWritten(page, expected);
        for (std::size_t i = 0; i < edges.size(); ++i) {
            differing += edges[i].angle != expected[i].angle;
            revived += expected[i].angle == expected[i].measure;
            dropped += expected[i].angle == DBL_MAX;
        }
        const double angle = DominantAngle2(edges);
        differing += angle != ClusterAsWritten(expected);
        // The angles are compared a second time because the clustering may have turned some of
        // them by half a turn.
        for (std::size_t i = 0; i < edges.size(); ++i) differing += edges[i].angle != expected[i].angle;
    }
    EXPECT_EQ(differing, 0);
    // Without these floors, a run in which hardly any edge changed would pass as well.
    EXPECT_GT(revived, 100);
    EXPECT_GT(dropped, 1000);
}

}  // namespace
}  // namespace tav::test
