// The exported walks round one outline: each joins a boundary walk to a consumer of its moves.
#include <tav/contours.hpp>

#include "preprocess/raster/boundary_walk.h"
#include "preprocess/raster/locked_area.h"

namespace tav {
namespace {

// Returned by a callback to end its walk, which hands the value on to whoever started it.
constexpr int kStop = 1;

// Gives the client the byte and mask of the pixel on the ink side of each move, and passes the
// client's answer back to the walk. The row offset is widened before the multiplication, so it
// cannot overflow an int.
auto ClientCallback(BYTE* bits, int bytesPerLine, Hand inkSide, ContourMoveCallback callback, void* user) {
    return [=](const Move& move) {
        const POINT ink = move.Pixel(inkSide);
        BYTE* byte = bits + std::ptrdiff_t{ink.y} * bytesPerLine + (ink.x >> 3);
        return callback(move.x, move.y, byte, PixelMask(ink.x), move.direction, bytesPerLine, user);
    };
}

// Marks where each run of a row starts and ends, from the vertical moves alone. A move carries the
// corner it arrives at: for the run [3, 6) of row 2, the upward move arrives at (3, 2) and the
// downward one at (6, 3), so bits 3 and 6 of row 2 are set.
auto SpanMarkCallback(BYTE* marks, std::ptrdiff_t bytesPerLine) {
    return [=](const Move& move) {
        // An end at the right edge of a full line has no bit in its own row. With 4 bytes per
        // line, x = 32 gives 32 / 8 = 4 and is dropped; FindNextSetBitPair reads a missing end as
        // the row's length.
        if (move.x / 8 >= std::abs(bytesPerLine)) return 0;
        if (move.direction == CONTOUR_UP) SetBit(marks + move.y * bytesPerLine, move.x);
        if (move.direction == CONTOUR_DOWN) SetBit(marks + (move.y - 1) * bytesPerLine, move.x);
        return 0;
    };
}

// Marks, in each column, the first row of a stretch of ink and the row after its last. The latter
// lies one below the ink, so `marks` needs a row below the lowest pixel of the outline.
auto ColumnMarkCallback(BYTE* marks, std::ptrdiff_t bytesPerLine) {
    return [=](const Move& move) {
        if (move.direction == CONTOUR_RIGHT) SetBit(marks + move.y * bytesPerLine, move.x - 1);
        if (move.direction == CONTOUR_LEFT) SetBit(marks + move.y * bytesPerLine, move.x);
        return 0;
    };
}

// Empties `box` when the callback is made, not when the walk starts, and then grows it in place,
// so `box` has to outlive the walk.
auto BoxCallback(RECT& box, POINT start) {
    box = {start.x, start.y, start.x, start.y};
    return [&box](const Move& move) {
        ExtendTo(box, move);
        return 0;
    };
}

/// Sums the area and its first moments along the outline.
class MomentCallback {
public:
    // A run [a, b) of row r adds b * r for its right side and takes off a * r for its left, which
    // leaves r once for each pixel. The run [3, 6) of row 2 gives 12 - 6 = 6, three pixels in row
    // 2. Horizontal moves do the same for the columns.
    int operator()(const Move& move) {
        const int64_t x = move.x;
        const int64_t y = move.y;
        area_ += move.AreaShare();
        switch (move.direction) {
            case CONTOUR_UP:
                momentY_ -= x * y;
                break;
            case CONTOUR_DOWN:
                momentY_ += x * (y - 1);
                break;
            case CONTOUR_RIGHT:
                momentX_ -= (x - 1) * y;
                break;
            default:
                momentX_ += x * y;
                break;
        }
        return 0;
    }

    // Divides towards zero: columns 3 and 4 sum to 7, and 7 / 2 gives 3. With no area the two
    // centres stay as the caller had them.
    int AreaAndCentroid(int* centerX, int* centerY) const {
        if (area_ != 0) {
            *centerX = static_cast<int>(momentX_ / area_);
            *centerY = static_cast<int>(momentY_ / area_);
        }
        return static_cast<int>(area_);
    }

private:
    int64_t area_ = 0;
    int64_t momentX_ = 0;
    int64_t momentY_ = 0;
};

// FindRunStartLeft takes the pixel itself for ink without a test, so the result may be background.
// A pixel outside the clip comes back unchanged, and no row is read for it.
POINT RunStartOf(RawBitmap bitmap, POINT pixel, const RECT& clip) {
    return Contains(clip, pixel) ? POINT{FindRunStartLeft(bitmap.Row(pixel.y), pixel.x, clip.left), pixel.y} : pixel;
}

/// Walks from the run of `pixel`, and starts afresh whenever the outline shows a run further left on that row.
int TraceFromLeftmostRun(RawBitmap bitmap, POINT pixel, const RECT& clip, RECT& box) {
    for (;;) {
        const POINT start = RunStartOf(bitmap, pixel, clip);
        const auto extendBox = BoxCallback(box, start);
        const auto leftmostCallback = [&](const Move& move) {
            // A downward move has ink to the west, so one that passes the start's row further left
            // is the end of an earlier run. With start.x = 10 and a move at x = 6, the search goes
            // on from pixel 5. If the start lies right of a hole, the walk goes round the hole,
            // whose left side is such a move and leads out of it.
            const bool endsEarlierRun = move.direction == CONTOUR_DOWN && move.y == start.y + 1 && move.x < start.x;
            if (!endsEarlierRun) return extendBox(move);
            pixel.x = move.x - 1;
            return kStop;
        };
        if (ContourWalk1(bitmap, start, clip, leftmostCallback) != kStop) return start.x;
    }
}

/// Returns `use(walk)` for the walk from `start` over the ink of an image, once all that has been checked.
template <Hand kHand, class Use>
int WithImageWalk(CImage* image, POINT start, const RECT* clip, Use use) {
    return WithLockedArea(image, 1, clip, [&](RawBitmap bitmap, const RECT& area) {
        if (!Contains(Inflated(area, 1, 1), start)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
        auto walk = WalkFrom<kHand>(PixelRegion<>{bitmap, area}, start);
        return walk.StartsOnBoundary() ? use(walk) : SetImgErrorCode(TAV_ERR_ARGUMENT);
    });
}

template <Hand kHand>
int ContourBox(CImage* image, POINT start, RECT& box, const RECT* clip) {
    return WithImageWalk<kHand>(image, start, clip, [&](auto& walk) {
        walk.Run(BoxCallback(box, start));
        return 1;
    });
}

template <Hand kHand>
int ContourCodes(CImage* image, POINT start, BYTE* codes, int capacity, const RECT* clip) {
    return WithImageWalk<kHand>(image, start, clip, [=](auto& walk) {
        int count = 0;
        const int overflow = walk.Run([&](const Move& move) {
            // Keeps one entry for CONTOUR_END. A single pixel has 4 moves: capacity 5 holds them,
            // while capacity 4 stops at the fourth and returns -1 without an end code.
            if (count + 1 >= capacity) return kStop;
            codes[count++] = move.direction;
            return 0;
        });
        if (overflow) return -1;
        codes[count] = CONTOUR_END;
        return count;
    });
}

// Counts on past `capacity` without storing, so a negative result tells the caller the length; the
// buffer needs one entry more than that. No end code is written.
int ContourCodesGray(RawBitmap bitmap, BYTE value, POINT start, BYTE* codes, int capacity, const RECT& clip) {
    if (!Contains(clip, start)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const auto hasValue = [value](const BYTE* row, int x) { return row[x] == value; };
    auto walk = WalkFrom(PixelRegion<decltype(hasValue)>{bitmap, clip, hasValue}, start);
    if (!walk.StartsOnBoundary()) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    int count = 0;
    walk.Run([&](const Move& move) {
        if (count < capacity) codes[count] = move.direction;
        ++count;
        return 0;
    });
    return count < capacity ? count : -count;
}

}  // namespace
}  // namespace tav

using namespace tav;

int Kontur1x(BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, ContourMoveCallback callback, void* user) {
    return ContourWalk1({bits, bytesPerLine}, {x, y}, *clip,
                        ClientCallback(bits, bytesPerLine, Hand::Right, callback, user));
}

int Kontur0x(BYTE* bits, int bytesPerLine, int x, int y, ContourMoveCallback callback, void* user) {
    return ContourWalk0({bits, bytesPerLine}, {x, y}, NoClip(),
                        ClientCallback(bits, bytesPerLine, Hand::Left, callback, user));
}

int Kontur1k(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, BYTE* marks) {
    return ContourWalk1({bits, bytesPerLine}, {x, y}, *clip, SpanMarkCallback(marks, bytesPerLine));
}

int Kontur0k(const BYTE* bits, int bytesPerLine, int x, int y, BYTE* marks) {
    return ContourWalk0({bits, bytesPerLine}, {x, y}, NoClip(), SpanMarkCallback(marks, bytesPerLine));
}

int Kontur1h(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, BYTE* marks) {
    return ContourWalk1({bits, bytesPerLine}, {x, y}, *clip, ColumnMarkCallback(marks, bytesPerLine));
}

int Kontur0h(const BYTE* bits, int bytesPerLine, int x, int y, BYTE* marks) {
    return ContourWalk0({bits, bytesPerLine}, {x, y}, NoClip(), ColumnMarkCallback(marks, bytesPerLine));
}

int Kontur0r(const BYTE* bits, int bytesPerLine, int x, int y, RECT* box) {
    return ContourWalk0({bits, bytesPerLine}, {x, y}, NoClip(), BoxCallback(*box, {x, y}));
}

int Kontur1l(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, RECT* box) {
    // The clip is copied because `box` may be the same rectangle, which is overwritten at the
    // start of each round while the clip is still in use.
    return TraceFromLeftmostRun({bits, bytesPerLine}, {x, y}, RECT(*clip), *box);
}

int Kontur1ts(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, int* centerX, int* centerY) {
    MomentCallback moments;
    ContourWalk1({bits, bytesPerLine}, {x, y}, *clip, moments);
    return moments.AreaAndCentroid(centerX, centerY);
}

int Kontur0ts(const BYTE* bits, int bytesPerLine, int x, int y, int* centerX, int* centerY) {
    MomentCallback moments;
    ContourWalk0({bits, bytesPerLine}, {x, y}, NoClip(), moments);
    return moments.AreaAndCentroid(centerX, centerY);
}

int ImageSegment1(CImage* image, POINT start, RECT* box, const RECT* clip) {
    return ContourBox<Hand::Right>(image, start, *box, clip);
}

int ImageSegment0(CImage* image, POINT start, RECT* box) { return ContourBox<Hand::Left>(image, start, *box, nullptr); }

int ImageSegment1l(CImage* image, POINT pixel, RECT* box, const RECT* clip) {
    return WithLockedArea(image, 1, clip, [&](RawBitmap bitmap, const RECT& area) {
        // RunStartOf also steps left from a background pixel that directly follows a run, so such
        // a pixel is accepted and stands for that run.
        const bool onInk = PixelRegion<>{bitmap, area}.Has(RunStartOf(bitmap, pixel, area));
        return onInk ? TraceFromLeftmostRun(bitmap, pixel, area, *box) : SetImgErrorCode(TAV_ERR_ARGUMENT);
    });
}

int ImageContur(CImage* image, POINT start, BYTE* codes, int capacity, const RECT* clip) {
    return ContourCodes<Hand::Right>(image, start, codes, capacity, clip);
}

int ImageContur0(CImage* image, POINT start, BYTE* codes, int capacity) {
    return ContourCodes<Hand::Left>(image, start, codes, capacity, nullptr);
}

int ImageConturC(CImage* image, BYTE value, POINT start, BYTE* codes, int capacity, const RECT* clip) {
    return WithLockedArea(image, 8, clip, [&](RawBitmap bitmap, const RECT& area) {
        return ContourCodesGray(bitmap, value, start, codes, capacity, area);
    });
}

int ImageConturC(const tagIMAGE& image, BYTE value, POINT start, BYTE* codes, int capacity, const RECT* clip) {
    if (image.bitsPerPixel != 8) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    const RECT bounds = RectOf(image.size);
    // The clip is cut to the image; when nothing is left, no start lies in it and the call fails.
    return ContourCodesGray({image.bits, image.lineSize}, value, start, codes, capacity,
                            clip ? Intersection(*clip, bounds) : bounds);
}
