#include "preprocess/perspective/column_edges.h"

#include <algorithm>
#include <tav/image.hpp>
#include <tav/sort.hpp>
#include <utility>

#include "preprocess/perspective/directions.h"

namespace tav {
namespace {

constexpr int kClusteringRounds = 7;
constexpr double kEdgeAngleTolerance = 0.392;
constexpr double kFirstGate = 0.33;
constexpr double kSecondGate = 0.15;
/// Once the accepted edges lie so many pixels apart, their own fit is a better gate than the first one.
constexpr double kSpreadForOwnGate = 133;
/// Edges that lie closer together do not show where they meet.
constexpr double kSmallestSpread = 333;
/// The line ends that it takes to believe in exactly parallel edges.
constexpr int kSupportOfParallels = 7;

static_assert(sizeof(EdgeVector) == 128);

bool HasAngle(const EdgeVector& edge) { return edge.angle != kNoAngle; }

/// Makes a first fit through all edges, and brings those to the front that suit it best for their support.
CTLine RankEdges(const Pencil& columns, std::span<EdgeVector> edges) {
    CLMSX fit;
    fit.Init(0, 0, kFirstGate);
    int bestSupport = 0;
    for (EdgeVector& edge : edges) {
        if (!HasAngle(edge)) continue;
        edge.fitPoint = columns.Sample(edge.line, edge.angle);
        fit.Add(edge.fitPoint, edge.support);
        bestSupport = std::max(bestSupport, edge.support);
    }
    CTLine line;
    fit.Calc(line);
    for (EdgeVector& edge : edges) {
        edge.measure = HasAngle(edge) ? std::abs(SignedDistance(edge.fitPoint, line)) * bestSupport / edge.support
                                      : kLargestDouble;
    }
    QSortItems(edges, [](const EdgeVector& a, const EdgeVector& b) { return a.measure < b.measure ? -1 : 0; });
    return line;
}

bool FitColumnVanishingPoint(IMG3D& page, std::span<EdgeVector> edges) {
    const Pencil columns = Pencil::OfColumns(page.centre, page.verticalEdgeAngle);
    CLMSX fit;
    fit.Init(RankEdges(columns, edges), kSecondGate);
    ValueRange offsets;
    for (EdgeVector& edge : edges) {
        if (!HasAngle(edge)) break;
        if (!fit.Add(edge.fitPoint, edge.support)) {
            edge.angle = kNoAngle;
            continue;
        }
        offsets.Add(edge.fitPoint.x);
        if (offsets.Span() > kSpreadForOwnGate) fit.Calc(fit.gate);
    }

    double slope, intercept;
    if (!fit.Calc(slope, intercept) || fit.Dispersion() > kMaxPencilDispersion) return false;
    if (slope == 0 && fit.weight < kSupportOfParallels) return false;
    const bool areParallel = slope == 0 || offsets.Span() < kSmallestSpread;
    page.edgeVanishingPoint = areParallel ? columns.DirectionAt(fit.sx / fit.weight, slope, intercept)
                                          : columns.VanishingPoint(slope, intercept);
    return true;
}

bool FindEdgeVanishingPoint(IMG3D& page, std::span<EdgeVector> edges) {
    if (edges.empty()) return false;
    ValidateEdgeVectors(page, edges);
    page.verticalEdgeAngle = DominantAngle2(edges);
    return ClipAngles(edges, &EdgeVector::angle, kEdgeAngleTolerance, page.verticalEdgeAngle) &&
           FitColumnVanishingPoint(page, edges);
}

}  // namespace

double DominantAngle2(std::span<EdgeVector> edges) {
    AngleGroup all;
    for (const EdgeVector& edge : edges)
        if (HasAngle(edge)) all.Add(edge.angle, edge.support);
    if (all.IsEmpty()) return 0;

    double boundary = all.Mean();
    AngleGroup low, high;
    for (int round = 0; round < kClusteringRounds; ++round) {
        low = high = {};
        for (const EdgeVector& edge : edges)
            if (HasAngle(edge)) (edge.angle < boundary ? low : high).Add(edge.angle, edge.support);
        if (low.IsEmpty() || high.IsEmpty()) break;
        const double previous = std::exchange(boundary, (low.Mean() + high.Mean()) / 2);
        if (boundary == previous) break;
    }

    if (std::abs(high.Mean() - low.Mean()) < kEighthTurn) return JointMean(high, low, 0);
    if (std::abs(high.Mean() - (low.Mean() + kHalfTurn)) < kEighthTurn) {
        for (EdgeVector& edge : edges)
            if (edge.angle < boundary) edge.angle += kHalfTurn;
        return JointMean(high, low, kHalfTurn);
    }
    return (high.weight > low.weight ? high : low).Mean();
}

tagTAVERR FindColumnEdges(IMG3D& page, std::vector<EdgeVector>& edges) {
    CImage blocks;
    if (const tagTAVERR result = SmearQuarterImage(page, blocks)) return result;
    page.verticalEdgeAngle = Folded(-page.textAngle);
    edges = CollectEdgeVectors(page, blocks);
    // Only once the outlines are traced: the caller may see the blocks, but the search is the same without.
    if ((page.options & IMG3D_SHOW_SMEAR) && page.sourceImage) page.sourceImage->Attach(blocks);
    page.noCorrection = !FindEdgeVanishingPoint(page, edges) || (page.options & IMG3D_KEEP_EDGES);
    return TAV_OK;
}

}  // namespace tav
