// Holds the sides of the smeared blocks against the characters that begin and end the text lines.
#include <algorithm>
#include <tav/image.hpp>
#include <tav/sort.hpp>
#include <tav/statistics.hpp>
#include <utility>

#include "platform/stop.h"
#include "preprocess/perspective/column_edges.h"
#include "preprocess/perspective/directions.h"

namespace tav {
namespace {

/// The angle of an edge that may not even support others. With kNoAngle it is still waiting for their support.
constexpr double kRejected = std::numeric_limits<double>::min();

// In pixels.
constexpr double kSearchMargin = 13;
constexpr double kOverhang = 7;
constexpr double kGateWidth = 8;
constexpr double kSameEdgeDistance = 47;

constexpr int kTrimmedPercent = 20;
constexpr double kNarrowestCharacters = 0.38;
// In body heights.
constexpr double kSmallestCharacterArea = 5;
constexpr double kWidestLinePitch = 3;

// In line ends.
constexpr int kFewestEnds = 3;
constexpr int kWeakEdge = 5;
constexpr int kRevivingSupport = 5;
/// Line ends that are so many of their heights apart are too sparse to make a weak edge alone.
constexpr double kSparseEnds = 2;

/// A line through points that come one by one. It is gated as soon as three of the first four agree.
class LineEndFit {
public:
    LineEndFit() { fit_.tolerance = kGateWidth; }

    bool Add(const CTPoint& point) {
        const int count = fit_.weight;
        if (count < kCandidates) candidates_[count] = point;
        if (count == kCandidates - 1 && !fit_.gated) DropWorstCandidate();
        if (count >= 2) fit_.Calc(fit_.gate);
        if (count == 2 && std::abs(SignedDistance(point, fit_.gate)) < kGateWidth) fit_.gated = 1;
        return fit_.Add(point, 1);
    }

    const CLMSX& Fit() const { return fit_; }

private:
    static constexpr int kCandidates = 4;

    void AddCandidates(CLMSX& fit, int count, int leftOut) const {
        for (int i = 0; i < count; ++i)
            if (i != leftOut) fit.Add(candidates_[i], 1);
    }

    /// The last candidate is not in the fit yet, and has to pass the gate.
    void DropWorstCandidate() {
        double dispersionWithout[kCandidates];
        for (int i = 0; i < kCandidates; ++i) {
            CLMSX others;
            AddCandidates(others, kCandidates, i);
            dispersionWithout[i] = others.Dispersion();
        }
        fit_.Init();
        AddCandidates(fit_, kCandidates - 1, std::ranges::min_element(dispersionWithout) - dispersionWithout);
        fit_.gated = 1;
    }

    CLMSX fit_;
    CTPoint candidates_[kCandidates];
};

/// The outline point that has the least value of some measure.
struct Extreme {
    void Offer(const CTPoint& candidate, double candidateValue) {
        if (!(candidateValue < value)) return;
        point = candidate;
        value = candidateValue;
    }

    CTPoint point;
    double value = kLargestDouble;
};

/// A page x that grows from an edge into its column, so that left and right edges are handled alike.
double Inward(EdgeSide side, double x) { return side == EDGE_LEFT ? x : -x; }
double OuterEnd(EdgeSide side, const BLCOMP& c) { return Inward(side, side == EDGE_LEFT ? c.xMin : c.xMax); }
double InnerEnd(EdgeSide side, const BLCOMP& c) { return Inward(side, side == EDGE_LEFT ? c.xMax : c.xMin); }

/// The outermost component of each text line along the edge. The components are sorted by their outer ends.
std::vector<const BLCOMP*> LineEndsBeside(const EdgeVector& edge, std::span<const BLCOMP> components) {
    const EdgeSide side = edge.side;
    const auto [outer, inner] = std::minmax({Inward(side, edge.p1.x), Inward(side, edge.p2.x)});
    const auto [top, bottom] = std::minmax(edge.p1.y, edge.p2.y);
    const CTLine line = Line(edge.p1, edge.p2);

    std::vector<const BLCOMP*> ends;
    for (const BLCOMP& component : components) {
        if (OuterEnd(side, component) <= outer - kSearchMargin) continue;
        if (OuterEnd(side, component) > inner + kSearchMargin) break;
        const double edgeX = (line.c - line.b * (component.yMin + component.yMax) / 2) / line.a;
        const bool liesOutside = Inward(side, edgeX) > InnerEnd(side, component) + kOverhang;
        if (liesOutside || component.yMin < top || component.yMax > bottom || component.firstPoint < 0) continue;
        const auto sharesLine = [&](const BLCOMP* end) {
            return component.yMin < end->yMax && end->yMin < component.yMax;
        };
        if (std::ranges::none_of(ends, sharesLine)) ends.push_back(&component);
    }
    return ends;
}

/// What the line ends beside one edge say about it.
class EdgeEvidence {
public:
    EdgeEvidence(const IMG3D& page, EdgeVector& edge) : page_(page), edge_(edge) {}

    void Add(const BLCOMP& component) {
        Extreme outermost;
        int index = component.firstPoint;
        do {
            const CTPoint point(page_.points[index].x, page_.points[index].y);
            const CTPoint onPage = ToObject(*page_.transform, point);
            outermost.Offer(point, Inward(edge_.side, onPage.x));
            topmost_.Offer(point, onPage.y);
            bottommost_.Offer(point, -onPage.y);
            index = page_.points[index].next;
        } while (index != component.firstPoint);

        if (!ends_.Add(outermost.point)) {
            ++misses_;
            return;
        }
        edge_.p1 = topmost_.point;
        edge_.p2 = bottommost_.point;
        heights_.Add(component.yMax - component.yMin);
        areas_.Add((component.yMax - component.yMin) * (component.xMax - component.xMin));
    }

    void Judge() {
        const int count = ends_.Fit().weight;
        if (count <= 1) {
            edge_.angle = kRejected;
            return;
        }
        double direction;
        ends_.Fit().Calc(edge_.line, direction);
        for (CTPoint* end : {&edge_.p1, &edge_.p2})
            *end = Intersection(edge_.line, DirectionLine({edge_.line.a, edge_.line.b}, *end));
        edge_.support = count;

        const double length = Distance(edge_.p1, edge_.p2), pitch = length / count;
        const double height = heights_.Get(kTrimmedPercent, 1, kTrimmedPercent, 1);
        const double area = areas_.Get(kTrimmedPercent, 1, kTrimmedPercent, 1);
        edge_.angle = kQuarterTurn - direction;
        // The angle of an edge that cannot stand alone waits in its measure.
        edge_.measure = count < kFewestEnds ? std::exchange(edge_.angle, kNoAngle) : length / (count * height);

        const bool areNoCharacters =
            area / (height * height) < kNarrowestCharacters || area < kSmallestCharacterArea * page_.bodyHeight;
        const bool areNoLines = pitch > kWidestLinePitch * page_.bodyHeight || pitch < page_.bodyHeight;
        if (count < misses_ || areNoCharacters || areNoLines) edge_.angle = kRejected;
    }

private:
    const IMG3D& page_;
    EdgeVector& edge_;
    LineEndFit ends_;
    int misses_ = 0;
    Extreme topmost_, bottommost_;
    CMeanf heights_, areas_;
};

void FitEdges(IMG3D& page, std::span<EdgeVector> edges, EdgeSide side) {
    const std::span components(page.components, page.componentCount);
    QSortItems(components,
               [&](const BLCOMP& a, const BLCOMP& b) { return OuterEnd(side, a) < OuterEnd(side, b) ? -1 : 0; });
    for (EdgeVector& edge : edges) {
        if (edge.side != side) continue;
        ThrowIfStopped();
        EdgeEvidence evidence(page, edge);
        for (const BLCOMP* end : LineEndsBeside(edge, components)) evidence.Add(*end);
        evidence.Judge();
    }
}

/// Whether the two stay close together from one border of the picture to the other.
bool AreOneEdge(const IMG3D& page, const CTLine& first, const CTLine& second) {
    const auto position = [&](const CTLine& line, double at) {
        return page.horizontal ? (line.c - line.b * at) / line.a : (line.c - line.a * at) / line.b;
    };
    const auto meetAt = [&](double at) {
        return std::abs(position(first, at) - position(second, at)) <= kSameEdgeDistance;
    };
    return meetAt(0) && meetAt(page.horizontal ? page.image->Height() : page.image->Width());
}

}  // namespace

void EdgeSupportTest(const IMG3D& page, std::span<EdgeVector> edges) {
    for (EdgeVector& edge : edges) {
        if (edge.angle == kRejected) continue;
        int support = 0;
        for (const EdgeVector& other : edges) {
            if (&other != &edge && other.side == edge.side && other.angle != kRejected &&
                AreOneEdge(page, edge.line, other.line))
                support += other.support;
        }
        const bool isWeak = edge.support <= kFewestEnds || (edge.support <= kWeakEdge && edge.measure >= kSparseEnds);
        if (edge.angle == kNoAngle && support >= kRevivingSupport) {
            edge.angle = edge.measure;
        } else if (support == 0 && isWeak) {
            edge.angle = kNoAngle;
        }
    }
    for (EdgeVector& edge : edges)
        if (edge.angle == kRejected) edge.angle = kNoAngle;
}

void ValidateEdgeVectors(IMG3D& page, std::span<EdgeVector> edges) {
    FitEdges(page, edges, EDGE_LEFT);
    FitEdges(page, edges, EDGE_RIGHT);
    EdgeSupportTest(page, edges);
}

}  // namespace tav
