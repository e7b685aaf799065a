// The walk along the boundary of a region, which all component and contour routines share.
//
// It moves on the lattice of pixel corners, one pixel edge at a time; corner (x, y) is the top-left corner of pixel
// (x, y). Each move is handed to a visitor, `int visit(const Move&)`, whose answer, unless 0, ends the walk and becomes
// its result. A walk that closes gives 0, and so does one that makes no move because its start is not on a boundary.
// Pixels are read as the walk reaches them, so a visitor may change them.
#pragma once

#include <tav/contours.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/rect.h"
#include "preprocess/raster/runs.h"

namespace tav {

/// The rows of a bitmap of any depth.
struct RawBitmap {
    const BYTE* bits;
    std::ptrdiff_t bytesPerLine;

    const BYTE* Row(int y) const { return bits + y * bytesPerLine; }
};

/// The clip of a walk that is known to stay inside its bitmap.
struct NoClip {};
constexpr bool Contains(NoClip, POINT) { return true; }

struct IsInkPixel {
    bool operator()(const BYTE* row, int x) const { return IsBitSet(row, x); }
};

/// The pixels inside `clip` that pass a test, `bool test(row, x)`.
template <class Test = IsInkPixel, class Clip = RECT>
struct PixelRegion {
    RawBitmap bitmap;
    Clip clip;
    Test test = {};

    /// `rowOffset` is that of the pixel's row, which a walk carries along.
    bool Has(POINT pixel, std::ptrdiff_t rowOffset) const {
        return Contains(clip, pixel) && test(bitmap.bits + rowOffset, pixel.x);
    }
    bool Has(POINT pixel) const { return Has(pixel, pixel.y * bitmap.bytesPerLine); }
};

/// The side on which a walk keeps its region. With the region on the right it goes clockwise round the outside.
enum class Hand { Right, Left };

/// Whether pixels that touch only at a corner belong together.
enum class Connectivity { Eight, Four };

constexpr Hand Opposite(Hand hand) { return hand == Hand::Right ? Hand::Left : Hand::Right; }

constexpr ContourCode Turned(ContourCode direction, Hand towards) {
    return static_cast<ContourCode>((direction + (towards == Hand::Right ? 1 : 3)) & 3);
}

/// The change of position that a move makes.
constexpr POINT StepOf(ContourCode direction) {
    constexpr POINT kSteps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    return kSteps[direction];
}

/// From a corner to the pixel on one side of the edge that leaves it in `direction`.
constexpr POINT AheadOf(ContourCode direction, Hand side) {
    constexpr POINT kAheadOnTheRight[] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
    return kAheadOnTheRight[side == Hand::Right ? direction : Turned(direction, Hand::Left)];
}

/// One edge walked, and the corner reached.
struct Move {
    int x;
    int y;
    ContourCode direction;

    /// The pixel on one side of the edge just walked.
    constexpr POINT Pixel(Hand side) const {
        const POINT step = StepOf(direction);
        const POINT offset = AheadOf(direction, side);
        return {x - step.x + offset.x, y - step.y + offset.y};
    }

    /// Summed over a closed walk, this is the enclosed area; negative when the walk goes counter-clockwise.
    constexpr int AreaShare() const { return direction == CONTOUR_DOWN ? x : direction == CONTOUR_UP ? -x : 0; }
};

/// Grows a box to reach the corner.
constexpr void ExtendTo(RECT& box, const Move& move) { box = Union(box, {move.x, move.y, move.x, move.y}); }

template <Hand kHand, Connectivity kConnectivity, class Region>
class BoundaryWalk {
public:
    /// Stands at the corner that `arrival` reaches; the walk closes with that same move.
    BoundaryWalk(const Region& region, Move arrival)
        : region_(region), arrival_(arrival), at_(arrival), rowOffset_(arrival.y * region.bitmap.bytesPerLine) {}

    bool StartsOnBoundary() const {
        return region_.Has(arrival_.Pixel(kHand)) && !region_.Has(arrival_.Pixel(Opposite(kHand)));
    }

    template <class Visitor>
    int Run(Visitor&& visit) {
        if (!StartsOnBoundary()) return 0;
        do {
            int answer = 0;
            switch (at_.direction) {
                case CONTOUR_UP:
                    answer = MoveOn<CONTOUR_UP>(visit);
                    break;
                case CONTOUR_RIGHT:
                    answer = MoveOn<CONTOUR_RIGHT>(visit);
                    break;
                case CONTOUR_DOWN:
                    answer = MoveOn<CONTOUR_DOWN>(visit);
                    break;
                default:
                    answer = MoveOn<CONTOUR_LEFT>(visit);
                    break;
            }
            if (answer) return answer;
        } while (at_.direction != arrival_.direction || at_.x != arrival_.x || at_.y != arrival_.y);
        return 0;
    }

private:
    // Directions are template arguments so that each turn compiles to a few instructions with constant offsets.
    template <ContourCode kHeading, class Visitor>
    [[gnu::always_inline]] int MoveOn(Visitor& visit) {
        constexpr Hand kOutside = Opposite(kHand);
        const bool turnsOutwards =
            HasAhead<kHeading, kOutside>() && (kConnectivity == Connectivity::Eight || HasAhead<kHeading, kHand>());
        if (turnsOutwards) return Go<Turned(kHeading, kOutside)>(visit);
        if (HasAhead<kHeading, kHand>()) return Go<kHeading>(visit);
        return Go<Turned(kHeading, kHand)>(visit);
    }

    template <ContourCode kHeading, Hand kSide>
    [[gnu::always_inline]] bool HasAhead() const {
        constexpr POINT kOffset = AheadOf(kHeading, kSide);
        return region_.Has({at_.x + kOffset.x, at_.y + kOffset.y},
                           rowOffset_ + kOffset.y * region_.bitmap.bytesPerLine);
    }

    template <ContourCode kDirection, class Visitor>
    [[gnu::always_inline]] int Go(Visitor& visit) {
        constexpr POINT kStep = StepOf(kDirection);
        at_ = {at_.x + kStep.x, at_.y + kStep.y, kDirection};
        rowOffset_ += kStep.y * region_.bitmap.bytesPerLine;
        return visit(Move{at_.x, at_.y, kDirection});
    }

    const Region region_;
    const Move arrival_;
    Move at_;
    std::ptrdiff_t rowOffset_;
};

/// The walk that closes by moving up into the top-left corner of `start`.
template <Hand kHand = Hand::Right, Connectivity kConnectivity = Connectivity::Eight, class Region>
auto WalkFrom(const Region& region, POINT start) {
    return BoundaryWalk<kHand, kConnectivity, Region>(region, {start.x, start.y, CONTOUR_UP});
}

/// With the ink on the right, from the first pixel of a run.
template <class Visitor>
int ContourWalk1(RawBitmap bitmap, POINT start, const RECT& clip, Visitor&& visit) {
    return WalkFrom(PixelRegion<>{bitmap, clip}, start).Run(visit);
}

/// With the ink on the left, from the background pixel just after a run. `clip` is a RECT or NoClip.
template <class Clip, class Visitor>
int ContourWalk0(RawBitmap bitmap, POINT start, const Clip& clip, Visitor&& visit) {
    return WalkFrom<Hand::Left>(PixelRegion<IsInkPixel, Clip>{bitmap, clip}, start).Run(visit);
}

/// With the ink on the right, from the corner at the bottom-left of a vertical run: `start` is the pixel below it.
template <class Visitor>
int ContourWalkColumn(RawBitmap bitmap, POINT start, const RECT& clip, Visitor&& visit) {
    using Walk = BoundaryWalk<Hand::Right, Connectivity::Eight, PixelRegion<>>;
    return Walk({bitmap, clip}, {start.x, start.y, CONTOUR_LEFT}).Run(visit);
}

}  // namespace tav
