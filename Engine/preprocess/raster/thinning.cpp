// Thinning by peeling: walks go round a component and its holes, and delete each pixel on the way whose neighbours hold
// together without it.
#include <tav/image_settings.h>
#include <tav/thinning.h>

#include <bit>
#include <bitset>
#include <optional>
#include <tav/locked_bitmap.hpp>

#include "preprocess/raster/neighbourhoods.h"

using namespace tav;

namespace {

constexpr BYTE kMayDelete = 255;
constexpr int kMostThinnedHoles = 100;
constexpr int kStopWalk = 1;

/// The stretches of set bits round a clockwise code.
constexpr int CountArcs(BYTE clockwise) {
    // A bit is kept when it is set and the one before it on the ring is clear, so each stretch
    // counts once. 0x83 gives 1, as the rotation closes the ring; 0xFF has no beginning and gives
    // 0.
    return std::popcount(static_cast<BYTE>(clockwise & ~std::rotl(clockwise, 1)));
}

constexpr bool AreOneGroup(BYTE clockwise) {
    // Two direct neighbours touch across the corner between them, whether that is ink or not.
    const BYTE direct = clockwise & 0x55;
    const BYTE joined = clockwise | (std::rotl(direct, 1) & std::rotr(direct, 1));
    // The corners filled in turn 0x05 into 0x07, one arc instead of two. The full ring needs its
    // own test because CountArcs gives 0 for it; an empty ring fails both.
    return joined == 0xFF || CountArcs(joined) == 1;
}

template <class Rule>
constexpr NeighbourTable DeletionTable(Rule mayDelete) {
    NeighbourTable table = {};
    for (int code = 0; code < 256; ++code) table[code] = mayDelete(kClockwiseOfRasterCode[code]) ? kMayDelete : 0;
    return table;
}

// A pixel with a single neighbour is the end of a line and stays, or thinning would eat lines up
// from their ends.
constexpr NeighbourTable kThinningTable = DeletionTable([](BYTE n) { return std::popcount(n) >= 2 && AreOneGroup(n); });
// Takes tips instead. 0x05 counts as two arcs here, so a corner pixel that links two strokes
// stays.
constexpr NeighbourTable kEndTable = DeletionTable([](BYTE n) { return std::popcount(n) <= 3 && CountArcs(n) == 1; });

// Deletes directly in the bitmap that `ink_` views, so each test sees the deletions before it. The
// table is only pointed to and must outlive the peeler.
class Peeler {
public:
    Peeler(BYTE* bits, std::ptrdiff_t bytesPerLine, const RECT& clip, const BYTE* table)
        : bits_(bits), ink_{{bits, bytesPerLine}, clip}, table_(table) {}

    // An outside walk starts on ink with none to its left, a hole walk on a blank pixel in the
    // clip with ink to its left.
    bool CanStart(POINT start, bool holeWalk) const {
        return Contains(ink_.clip, start) && ink_.Has(start) != holeWalk &&
               ink_.Has({start.x - 1, start.y}) == holeWalk;
    }

    /// Tells whether a pixel was deleted, and moves `start` to where the next walk must begin.
    bool ThinningWalk(POINT& start, bool holeWalk) {
        deleted_ = 0;
        holeWalk ? WalkHole(start) : WalkOutside(start);
        return deleted_ > 0;
    }

    /// A walk round the outside in which the start pixel goes with the rest of its layer, and so leaves no spur.
    bool PeelOutside(POINT& start) {
        const POINT first = start;
        const bool belongsToLayer = MayDelete(start);
        const bool peeled = ThinningWalk(start, /*holeWalk=*/false);

        const BYTE neighbours = kClockwiseOfRasterCode[CodeOf(start)];
        // One neighbour is enough here, though kThinningTable asks for two. With none AreOneGroup
        // is false, so the last pixel of a component stays and countr_zero below finds a set bit.
        if (!belongsToLayer || start != first || !AreOneGroup(neighbours)) return peeled;
        Toggle(start);
        const POINT step = kClockwiseNeighbours[std::countr_zero(neighbours)];
        RECT box;
        start.y += step.y;
        start.x =
            Kontur1l(bits_, static_cast<int>(ink_.bitmap.bytesPerLine), start.x + step.x, start.y, &ink_.clip, &box);
        return true;
    }

private:
    BYTE CodeOf(POINT pixel) const { return RawNeighbourCode(ink_.bitmap, pixel, ink_.clip); }
    bool MayDelete(POINT pixel) const { return table_[CodeOf(pixel)] == kMayDelete; }
    void Toggle(POINT pixel) { pBitcomp(bits_ + pixel.y * ink_.bitmap.bytesPerLine, pixel.x); }

    void BeginWalk() {
        heading_ = CONTOUR_UP;
        idleMoves_ = 0;
    }

    /// A move round a convex corner stays with the pixel of the move before.
    bool ReachesNewPixel(const Move& move, Hand hand) {
        // Stores the new heading even when the answer is no, so the walks call it ahead of their
        // other conditions.
        return move.direction != Turned(std::exchange(heading_, move.direction), hand);
    }

    bool Peel(POINT pixel) {
        if (!MayDelete(pixel)) return false;
        Toggle(pixel);
        ++deleted_;
        // The limit concerns idle moves only: in a clip of 10 by 10 pixels, the 401st move in a
        // row without a deletion ends the walk.
        idleMoves_ = 0;
        return true;
    }

    void WalkOutside(POINT& start) {
        std::optional<POINT> furtherLeft;
        const auto visit = [&](const Move& move) {
            const POINT pixel = move.Pixel(Hand::Right);
            // A downward move on the row of the start, but left of it, shows that the component
            // has another run there; the walk is begun again from that run.
            if (move.direction == CONTOUR_DOWN && pixel.y == start.y && move.x < start.x) {
                furtherLeft = pixel;
                return kStopWalk;
            }
            if (ReachesNewPixel(move, Hand::Right) && pixel != start) Peel(pixel);
            return IsStranded() ? kStopWalk : 0;
        };
        for (;;) {
            BeginWalk();
            ContourWalk1(ink_.bitmap, start, ink_.clip, visit);
            if (!furtherLeft) return;
            // The walk may already have deleted this pixel. It is put back and taken off the
            // count, because the search for the run's start has to begin on ink. Every restart
            // lies further left, so the loop ends.
            if (!ink_.Has(*furtherLeft)) {
                Toggle(*furtherLeft);
                --deleted_;
            }
            start.x = FindRunStartLeft(ink_.bitmap.Row(start.y), furtherLeft->x, ink_.clip.left);
            furtherLeft.reset();
        }
    }

    // Once the ink left of the start is deleted, the edge where the walk began is gone, and the
    // walk stops. The start then slides left through blank pixels until it meets ink or the clip,
    // ready for the next round.
    void WalkHole(POINT& start) {
        const POINT lastPixel = {start.x - 1, start.y};
        BeginWalk();
        ContourWalk0(ink_.bitmap, start, ink_.clip, [&](const Move& move) {
            const POINT pixel = move.Pixel(Hand::Left);
            const bool endsWalk = ReachesNewPixel(move, Hand::Left) && Peel(pixel) && pixel == lastPixel;
            return endsWalk || IsStranded() ? kStopWalk : 0;
        });
        while (start.x > ink_.clip.left && !ink_.Has({start.x - 1, start.y})) --start.x;
    }

    /// A caller's table may cut the walk off from its start. It would then circle for ever, longer than any outline.
    bool IsStranded() { return ++idleMoves_ > 4 * Area(ink_.clip); }

    BYTE* bits_;
    PixelRegion<> ink_;
    const BYTE* table_;
    ContourCode heading_ = CONTOUR_UP;
    int deleted_ = 0;
    int64_t idleMoves_ = 0;  ///< since the walk began or last deleted a pixel
};

int RunThinningWalk(Peeler peeler, POINT start, bool holeWalk, int* startX, int* startY) {
    const bool deleted = peeler.CanStart(start, holeWalk) && peeler.ThinningWalk(start, holeWalk);
    *startX = start.x;
    *startY = start.y;
    return deleted;
}

bool IsEndPoint(RawBitmap bitmap, POINT pixel, const RECT& clip) {
    return std::popcount(RawNeighbourCode(bitmap, pixel, clip)) <= 1;
}

}  // namespace

int Vekonyitas(BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, POINT* holes, int capacity, int* holeCount,
               int x, int y, int* startX, int* startY, BOOL prune) {
    if (!PixelRegion<>{{bits, bytesPerLine}, *rect}.Has({x, y})) return TAV_THIN_FAILED;
    RECT box;
    POINT start = {Kontur1l(bits, bytesPerLine, x, y, rect, &box), y};
    konturtkeszit(bits, marks, bytesPerLine, rect, start.x, start.y);
    if (lyukelem(bits, marks, bytesPerLine, rect, holes, capacity, /*keepSmallHoles=*/false, holeCount) != TAV_THIN_OK)
        return TAV_THIN_FAILED;
    if (prune) Peeler(bits, bytesPerLine, *rect, kEndTable.data()).PeelOutside(start);

    Peeler peeler(bits, bytesPerLine, *rect, kThinningTable.data());
    std::bitset<kMostThinnedHoles> finished;
    for (bool deleted = true; deleted;) {
        // Outside and holes lose a layer each in turn, until a whole round deletes nothing.
        deleted = peeler.PeelOutside(start);
        for (int i = 0; i < std::min(*holeCount, kMostThinnedHoles); ++i) {
            if (finished[i]) continue;
            // A hole is retired after its first walk without a deletion. The walk moves holes[i]
            // itself, in the caller's array.
            finished[i] = !peeler.ThinningWalk(holes[i], /*holeWalk=*/true);
            deleted |= !finished[i];
        }
    }
    *startX = start.x;
    *startY = start.y;
    return TAV_THIN_OK;
}

int Vekony(int x, int y, BOOL holeWalk, const RECT* rect, WORD bytesPerLine, BYTE* bits, BOOL tipsOnly, int* startX,
           int* startY) {
    const NeighbourTable& table = tipsOnly ? kEndTable : kThinningTable;
    return RunThinningWalk({bits, bytesPerLine, *rect, table.data()}, {x, y}, holeWalk, startX, startY);
}

int Thinning(CImage* image, int x, int y, BOOL holeWalk, const RECT* rect, const BYTE* table, int* startX,
             int* startY) {
    if (image->BitsPerPixel() != 1) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    RECT clip;
    if (!GetRectOrImage(image, rect, &clip)) return 0;
    const LockedBitmap bitmap(*image);
    if (!bitmap) return 0;
    const Peeler peeler(bitmap.Row(0), bitmap.Stride(), clip, table);
    // Tested here as well, because RunThinningWalk returns the same 0 for an unfit start and for a
    // walk without deletions.
    if (!peeler.CanStart({x, y}, holeWalk)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    return RunThinningWalk(peeler, {x, y}, holeWalk, startX, startY);
}

int VKeres(int x, int y, const RECT* rect, WORD bytesPerLine, const BYTE* bits, int* endX, int* endY) {
    const RawBitmap bitmap = {bits, bytesPerLine};
    std::optional<POINT> found;
    ContourWalk1(bitmap, {x, y}, *rect, [&](const Move& move) {
        const POINT pixel = move.Pixel(Hand::Right);
        const bool isEnd = IsEndPoint(bitmap, pixel, *rect);
        // The first pixel passed on a move to the right stands by for outlines without an end,
        // such as a ring; an end point replaces it and stops the walk.
        if (isEnd || (!found && move.direction == CONTOUR_RIGHT)) found = pixel;
        return isEnd ? kStopWalk : 0;
    });
    *endX = found ? found->x : x;
    *endY = found ? found->y : y;
    return 0;
}

int VKeres2(int x, int y, const RECT* rect, WORD bytesPerLine, const BYTE* bits, POINT* points, int capacity) {
    const RawBitmap bitmap = {bits, bytesPerLine};
    int count = 0;
    ContourWalk1(bitmap, {x, y}, *rect, [&](const Move& move) {
        const POINT pixel = move.Pixel(Hand::Right);
        // The walk can pass an end point on several moves in a row, which make one entry.
        if (!IsEndPoint(bitmap, pixel, *rect) || (count > 0 && points[count - 1] == pixel)) return 0;
        if (count >= capacity) return kStopWalk;
        points[count++] = pixel;
        return 0;
    });
    return count;
}
