#include "layout/pagescan/outline_edges.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "layout/pagescan/grid_scales.h"
#include "layout/pagescan/rule_pieces.h"
#include "layout/pagescan/tracing.h"

namespace tav {
namespace {

constexpr std::size_t kMostEdges = 64;
constexpr int kFullTurn = 4;
constexpr int kHalfTurn = 2;

enum Side { kLeftSide, kTopSide, kRightSide, kBottomSide };

Side SideOf(const OutlineEdge& edge) { return static_cast<Side>(edge.kind & 3); }
bool IsHorizontal(int kind) { return kind & 1; }

// ---- Finding the edges ----

/// A stretch of an outline that keeps its direction, but for the steps of a slight slant and for ragged pixels.
class StraightRun {
public:
    /// Begins with one move, whose direction is `kind`.
    StraightRun(POINT start, int kind) : start_(start), kind_(kind) {}

    /// Takes the next move, unless that ends the run.
    bool Take(int kind) {
        const int turn = kind - kind_;
        if (std::abs(turn) >= kHalfTurn) return false;
        int& oldest = turns_[moves_++ % kWindow];
        recentDeviation_ += turn - oldest;
        oldest = turn;
        deviation_ += turn;
        if (turn == 0) ++length_;
        return std::abs(recentDeviation_) <= kMostRecentDeviation && std::abs(deviation_) <= length_ / kWindow;
    }

    POINT Start() const { return start_; }
    int Kind() const { return kind_; }
    int Length() const { return length_; }

private:
    static constexpr int kWindow = 16;
    static constexpr int kMostRecentDeviation = 2;

    POINT start_;
    int kind_;
    int length_ = 1;     ///< the moves in the run's own direction
    int deviation_ = 0;  ///< the moves to the right of it, less those to the left
    int recentDeviation_ = 0;
    unsigned moves_ = 0;
    std::array<int, kWindow> turns_{};
};

class EdgeCollector {
public:
    EdgeCollector(const CDecomp& decomp, POINT start) : scales_(decomp), reduction_(decomp.reduction), at_(start) {}

    /// Gives whether the move continues the run under way.
    bool Add(POINT corner, ContourCode direction) {
        const int turn = (direction - kind_) & 3;
        kind_ += turn == 3 ? -1 : turn;
        const bool continues = run_ && run_->Take(kind_);
        if (!continues) {
            if (run_) Record(*run_);
            run_.emplace(at_, kind_);
        }
        at_ = corner;
        return continues;
    }

    OutlineEdges edges;

private:
    POINT OnPage(POINT p) const { return {p.x * reduction_.cx, p.y * reduction_.cy}; }

    void Record(const StraightRun& run) {
        const int inch = IsHorizontal(run.Kind()) ? scales_.InchX() : scales_.InchY();
        if (run.Length() < inch || edges.size() == kMostEdges) return;
        edges.push_back({OnPage(run.Start()), OnPage(at_), run.Kind()});
    }

    GridScales scales_;
    SIZE reduction_;
    POINT at_;
    int kind_ = CONTOUR_UP;  // a walk arrives at its start from below
    std::optional<StraightRun> run_;
};

// ---- Joining them ----

/// The edge with x and y exchanged if it is vertical, so that it can be treated as a horizontal one.
OutlineEdge LaidFlat(const OutlineEdge& e) {
    return IsHorizontal(e.kind) ? e : OutlineEdge{{e.start.y, e.start.x}, {e.end.y, e.end.x}, e.kind};
}

/// Whether the last edge runs on over the start of the first: the walk began in the middle of it.
bool EdgesAligned(const OutlineEdge& firstEdge, const OutlineEdge& lastEdge, int unit) {
    const OutlineEdge first = LaidFlat(firstEdge);
    const OutlineEdge last = LaidFlat(lastEdge);
    const auto [from, to] = std::minmax(last.start.x, last.end.x);
    return std::abs(first.start.y - last.end.y) <= unit / 15 && from <= first.start.x && first.start.x <= to;
}

/// The kind of edge `later` as it would be if the walk had met it after `earlier`, going round once more if need be.
int KindAfter(const OutlineEdges& edges, std::size_t earlier, std::size_t later) {
    return edges[later].kind + (later > earlier ? 0 : kFullTurn);
}

void JoinOutlineEdges(OutlineEdges& edges, int unit) {
    if (edges.back().kind == edges.front().kind + kFullTurn && EdgesAligned(edges.front(), edges.back(), unit)) {
        edges.erase(edges.begin());
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        std::optional<std::size_t> nearest;
        int nearestDistance = unit / 10;
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const int distance =
                std::abs(edges[i].end.x - edges[k].start.x) + std::abs(edges[i].end.y - edges[k].start.y);
            if (KindAfter(edges, i, k) != edges[i].kind || distance >= nearestDistance) continue;
            nearest = k;
            nearestDistance = distance;
        }
        if (!nearest) continue;
        edges[i].end = edges[*nearest].end;
        edges.erase(edges.begin() + *nearest);
        if (*nearest < i) --i;
    }
}

// ---- Bars ----

/// Adds the rule between an edge that runs right or down and one that runs back, where they lie close together.
void AddRuleBetween(CDecomp& decomp, const OutlineEdge& forthEdge, const OutlineEdge& backEdge) {
    const OutlineEdge forth = LaidFlat(forthEdge);
    const OutlineEdge back = LaidFlat(backEdge);
    const int from = std::max(forth.start.x, back.end.x);
    const int to = std::min(forth.end.x, back.start.x);
    if (std::abs(forth.start.y - back.end.y) >= decomp.unit / 10 || to - from < decomp.unit) return;

    const bool horizontal = IsHorizontal(forth.kind);
    const int lastRow = (horizontal ? decomp.height : decomp.width) - 1;
    const int middle = std::clamp((forth.start.y + forth.end.y + back.start.y + back.end.y) / 4, 1, lastRow);
    const RECT strip{from, middle - 1, to, middle + 1};
    AddRuleStrip(decomp, horizontal ? strip : Transposed(strip), horizontal ? kHorizontalRule : kVerticalRule);
}

void RuleLinesFromEdges(CDecomp& decomp, const OutlineEdges& edges) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const bool opposite = edges[std::max(i, k)].kind == edges[std::min(i, k)].kind + kHalfTurn;
            if (opposite) AddRuleBetween(decomp, edges[i], edges[k]);
        }
    }
}

// ---- Boxes ----

/// The x of a vertical edge, or the y of a horizontal one.
int PositionOf(const OutlineEdge& edge) { return (LaidFlat(edge).start.y + LaidFlat(edge).end.y) / 2; }

/// Whether `next` leaves `edge` near its end, towards the inside of a box.
bool TurnsCorner(const OutlineEdge& edge, const OutlineEdge& next, int slack) {
    const auto inOrder = [](int a, int b, int c) { return a <= b && b <= c; };
    const int at = PositionOf(edge);
    switch (SideOf(edge)) {
        case kLeftSide:
            return inOrder(edge.end.y - slack, next.start.y, edge.start.y) &&
                   inOrder(next.start.x, at + slack, next.end.x);
        case kTopSide:
            return inOrder(edge.start.x, next.start.x, edge.end.x + slack) &&
                   inOrder(next.start.y, at + slack, next.end.y);
        case kRightSide:
            return inOrder(edge.start.y, next.start.y, edge.end.y + slack) &&
                   inOrder(next.end.x, at - slack, next.start.x);
        case kBottomSide:
            return inOrder(edge.end.x - slack, next.start.x, edge.start.x) &&
                   inOrder(next.end.y, at - slack, next.start.y);
    }
    return false;
}

/// The box that four edges close, beginning with a left one.
std::optional<RECT> FollowBox(const OutlineEdges& edges, std::size_t leftEdge, int slack) {
    std::array<int, 4> positions;
    std::size_t current = leftEdge;
    for (int& position : positions) {
        position = PositionOf(edges[current]);
        const auto follows = [&](std::size_t k) {
            return KindAfter(edges, current, k) == edges[current].kind + 1 &&
                   TurnsCorner(edges[current], edges[k], slack);
        };
        std::size_t next = 0;
        while (next < edges.size() && !follows(next)) ++next;
        if (next == edges.size()) return {};
        current = next;
    }
    if (current != leftEdge) return {};
    return RECT{positions[kLeftSide], positions[kTopSide], positions[kRightSide], positions[kBottomSide]};
}

bool BoxesFromEdges(CDecomp& decomp, const OutlineEdges& edges) {
    bool made = false;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (SideOf(edges[i]) != kLeftSide) continue;
        const std::optional<RECT> box = FollowBox(edges, i, decomp.unit / 5);
        if (!box || Width(*box) < decomp.unit || Height(*box) < decomp.unit) continue;
        const int index = decomp.InsertRectRegion(*box);
        if (index == kNoRegion) continue;
        decomp.regions[index].type = RegionType::Graphics;
        made = true;
    }
    return made;
}

}  // namespace

OutlineEdges CollectContourSegments(const CDecomp& decomp, ReducedBitmap& ink, POINT start) {
    EdgeCollector collector(decomp, start);
    WalkBlob(ink, start, [&](POINT corner, ContourCode direction) {
        collector.Add(corner, direction);
        return true;
    });
    // A second lap lets the run that is under way at the start come to its own end.
    WalkBlob(ink, start, [&](POINT corner, ContourCode direction) { return collector.Add(corner, direction); });
    return std::move(collector.edges);
}

bool AnalyseOutline(CDecomp& decomp, OutlineEdges edges, bool boxesToo) {
    if (edges.empty()) return false;
    JoinOutlineEdges(edges, decomp.unit);
    RuleLinesFromEdges(decomp, edges);
    return boxesToo && BoxesFromEdges(decomp, edges);
}

}  // namespace tav
