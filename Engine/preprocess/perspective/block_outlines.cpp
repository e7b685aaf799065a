// Smears the columns of a page into blocks, and picks the sides of their outlines that may be column edges.
#include <algorithm>
#include <array>
#include <tav/components.hpp>
#include <tav/contours.hpp>
#include <tav/despeckle.hpp>
#include <tav/image.hpp>

#include "platform/rect.h"
#include "preprocess/perspective/column_edges.h"
#include "preprocess/perspective/directions.h"
#include "preprocess/perspective/outline_polygon.h"
#include "preprocess/raster/chain_codes.h"

namespace tav {
namespace {

// A pixel and its two neighbours in one direction, as bits of the index of a 3 x 3 filter.
constexpr int kUpAndDown = 0x92;
constexpr int kLeftAndRight = 0x38;
constexpr int kRisingDiagonal = 0x54;
constexpr int kFallingDiagonal = 0x111;

constexpr int kFewestPasses = 3;
/// The body heights from which on it takes a further pass to close the gaps between the lines.
constexpr int kHeightsForMorePasses[] = {9, 16, 23, 30, 37};
constexpr int kSlopeUnit = 100;

constexpr double kAngleWindow = kGeometryPi / 8;
constexpr int kSmallestBlock = 7;
constexpr int kBorderMargin = 13;
constexpr double kNearlyVertical = 0.09;
constexpr double kNearlyHorizontal = 1.480796326795;
/// A side of so many body heights is no part of a notch.
constexpr int kLongSide = 11;
constexpr std::size_t kNotchReach = 3;

tagTAVERR Thicken(CImage& image, int neighbours) {
    std::array<BYTE, 512> table;
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = i & neighbours ? 255 : 0;
    return ImgCustomFilt9(image.Handle(), table.data());
}

int IntDistance(POINT a, POINT b) { return static_cast<int>(Distance(a.x, a.y, b.x, b.y)); }

/// From the downward vertical, towards the right.
double AngleOf(POINT step, bool isTextHorizontal) {
    const bool pointsBack =
        isTextHorizontal ? step.y < 0 || (step.y == 0 && step.x < 0) : step.x < 0 || (step.x == 0 && step.y < 0);
    return Folded(pointsBack ? std::atan2(-step.x, -step.y) : std::atan2(step.x, step.y));
}

bool IsNear(double angle, double expected) {
    const double low = expected - kAngleWindow, high = expected + kAngleWindow;
    if (low < -kQuarterTurn) return angle <= high || angle >= low + kHalfTurn;
    if (high > kQuarterTurn) return angle <= high - kHalfTurn || angle >= low;
    return low <= angle && angle <= high;
}

/// Such a side shows where the picture was cut off, and not where the text ends.
bool FollowsBorder(const PolygonSide& side, double angle, SIZE page) {
    const auto nearBorder = [](int a, int b, int extent) {
        return std::min(a, b) < kBorderMargin || std::max(a, b) > extent - kBorderMargin;
    };
    return (std::abs(angle) < kNearlyVertical && nearBorder(side.start.x, side.End().x, page.cx)) ||
           (std::abs(angle) > kNearlyHorizontal && nearBorder(side.start.y, side.End().y, page.cy));
}

/// The number of sides that make a notch with the first one, which the last of them runs back along; 0 for no notch.
std::size_t NotchLength(std::span<const PolygonSide> sides, int bodyHeight) {
    const PolygonSide& first = sides.front();
    const int length = IntDistance(first.start, first.End());
    if (length >= kLongSide * bodyHeight) return 0;
    for (std::size_t i = 1; i <= kNotchReach && i < sides.size(); ++i) {
        const PolygonSide& back = sides[i];
        if (IntDistance(first.start, back.End()) < length + bodyHeight &&
            IntDistance(first.End(), back.start) < 2 * bodyHeight &&
            std::abs(length - IntDistance(back.start, back.End())) < bodyHeight)
            return i;
    }
    return 0;
}

EdgeVector EdgeOf(const PolygonSide& side, double angle, const CTransform& transform) {
    EdgeVector edge = {};
    edge.line = {0, 0, 0};  // no line until line ends are fitted to it
    edge.angle = angle;
    edge.p1 = ToObject(transform, CTPoint(side.start.x, side.start.y));
    edge.p2 = ToObject(transform, CTPoint(side.End().x, side.End().y));
    // Outlines run clockwise.
    edge.side = edge.p1.y < edge.p2.y ? EDGE_RIGHT : EDGE_LEFT;
    return edge;
}

void AddEdges(const IMG3D& page, std::span<const PolygonSide> outline, std::vector<EdgeVector>& edges) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const double angle = AngleOf(outline[i].step, page.horizontal);
        if (!IsNear(angle, page.verticalEdgeAngle) || FollowsBorder(outline[i], angle, page.image->Size())) continue;
        const std::size_t notch = NotchLength(outline.subspan(i), page.bodyHeight);
        if (notch == 0) edges.push_back(EdgeOf(outline[i], angle, *page.transform));
        i += notch;
    }
}

}  // namespace

tagTAVERR SmearQuarterImage(const IMG3D& page, CImage& blocks) {
    const SIZE size = {page.image->Width() / kBlockScale, page.image->Height() / kBlockScale};
    blocks.GetImageArea(page.image, nullptr, &size, IMG_STRETCH_OR);

    // Straight and diagonal passes take turns like the steps of a drawn line, so that the smear runs across the text.
    const bool isLevel = std::abs(page.textAngle) < kEighthTurn;
    const int slope = TruncatedToInt(std::abs(kSlopeUnit * std::tan(page.textAngle)));
    const int step = isLevel ? slope : kSlopeUnit, period = isLevel ? kSlopeUnit : slope;
    const int straight = isLevel ? kUpAndDown : kLeftAndRight;
    const int diagonal = page.textAngle >= 0 ? kRisingDiagonal : kFallingDiagonal;
    const auto passes = kFewestPasses + std::ranges::count_if(kHeightsForMorePasses,
                                                              [&](int height) { return page.bodyHeight >= height; });
    for (int pass = 0, drift = 0; pass < passes; ++pass) {
        drift += step;
        const bool isDiagonal = drift > period / 2;
        if (isDiagonal) drift -= period;
        if (const tagTAVERR result = Thicken(blocks, isDiagonal ? diagonal : straight)) return result;
    }
    return TAV_OK;
}

std::vector<EdgeVector> CollectEdgeVectors(const IMG3D& page, CImage& blocks) {
    std::vector<EdgeVector> edges;
    std::vector<BYTE> codes;
    if (!blocks.IsBitmap()) return edges;
    ForEachComponent(blocks, nullptr, [&](const RECT& box, POINT start, int boundaryLength) {
        if (Width(box) < kSmallestBlock && Height(box) < kSmallestBlock) return true;
        codes.resize(boundaryLength + 1);
        const int count = ImageContur(&blocks, start, codes.data(), static_cast<int>(codes.size()), &box);
        if (count <= 0) return false;
        AddEdges(page, OutlinePolygon(ChainTo8Dir(std::span(codes).first(count)), start), edges);
        return true;
    });
    return edges;
}

}  // namespace tav
