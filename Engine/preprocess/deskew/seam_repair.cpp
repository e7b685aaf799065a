/*
 * Undoes the one-pixel step that a shear leaves in small connected components, for column seams
 * and row seams alike. Repair takes a copy of the sheared page, goes through the seams in
 * ascending order and traces the components on each seam in that copy. RepairComponent measures
 * the part beyond the seam there, and ShiftSegment moves it on the page itself. A part beyond
 * several seams moves once at each of them, so positions from the copy must be corrected by the
 * moves already made.
 */
#include "preprocess/deskew/seam_repair.h"

#include <array>
#include <climits>
#include <cstring>

#include "preprocess/raster/components.h"

namespace tav {
namespace {

// The repair is written for row seams. An axis translates its lines (rows) and positions (columns) to the page.

struct RowSeams {
    static constexpr SIZE kTooLarge = {41, 44};
    static constexpr ContourCode kAlongFirstEdge = CONTOUR_UP, kAlongEndEdge = CONTOUR_DOWN;

    static POINT Convert(POINT point) { return point; }
    static RECT Convert(const RECT& rect) { return rect; }
    static int Runs(RawBitmap bitmap, int y, std::span<TAV_RUN> runs, const RECT& clip) {
        return GetRuns(bitmap.Row(y), runs.data(), runs.size(), clip.left, clip.right);
    }
    static POINT StartOf(TAV_RUN run, int y) { return {run.start, y}; }
    static constexpr auto Trace = TraceComponentArea;
    static void Walk(RawBitmap bitmap, POINT start, const RECT& clip, const auto& visit) {
        ContourWalk1(bitmap, start, clip, visit);
    }
};

struct ColumnSeams {
    // Lines are columns here, so cx bounds their number, while RepairComponent sizes its table by
    // cy. The table is large enough only as long as cx does not exceed cy.
    static constexpr SIZE kTooLarge = {41, 41};
    static constexpr ContourCode kAlongFirstEdge = CONTOUR_RIGHT, kAlongEndEdge = CONTOUR_LEFT;

    // Swapping the coordinates is its own inverse, so the same call leads from page to axis and
    // back.
    static POINT Convert(POINT point) { return {point.y, point.x}; }
    static RECT Convert(const RECT& rect) { return Transposed(rect); }
    static int Runs(RawBitmap bitmap, int x, std::span<TAV_RUN> runs, const RECT& clip) {
        return GetColumnRuns(bitmap.bits, x, bitmap.bytesPerLine, runs.data(), clip.top, clip.bottom);
    }
    static POINT StartOf(TAV_RUN run, int x) { return {x, run.end}; }
    static constexpr auto Trace = TraceComponentAreaColumn;
    static void Walk(RawBitmap bitmap, POINT start, const RECT& clip, const auto& visit) {
        ContourWalkColumn(bitmap, start, clip, visit);
    }
};

/// A component that crosses more seams is left as it is.
constexpr int kMostSeamsCrossed = 3;

/// What a component spans in one line.
struct Extent {
    int first = INT_MAX;
    int end = 0;
};

}  // namespace

// clip_ is computed from bitmap_, so bitmap_ must stay declared before it. The bitmap is held by
// reference and has to outlive this object.
SeamRepair::SeamRepair(const ShearArea& area, Slope slope)
    : bitmap_(area.bitmap),
      clip_{area.left, 0, area.right, bitmap_.Height()},
      falls_(slope.drop > 0),
      unrepaired_(static_cast<std::size_t>(bitmap_.LineSize()) * bitmap_.Height()) {}

// With a positive drop, ShearColumns leaves the columns beyond a seam one row higher than those
// before it, so they go back down. ShearRows leaves the rows beyond a seam further right, hence
// the opposite sign there.
void SeamRepair::SeamRepairColumns(const Seams& seams) { Repair<ColumnSeams>(seams, falls_ ? 1 : -1); }

void SeamRepair::SeamRepairRows(const Seams& seams) { Repair<RowSeams>(seams, falls_ ? -1 : 1); }

template <class Axis>
void SeamRepair::Repair(const Seams& seams, int direction) {
    const std::size_t lineSize = bitmap_.LineSize();
    // The constructor only allocates the copy. It is filled here, so this must run after the shear
    // that gave the seams.
    for (int y = 0; y < bitmap_.Height(); ++y) std::memcpy(&unrepaired_[y * lineSize], bitmap_.Row(y), lineSize);

    const RECT area = Axis::Convert(clip_);
    const SIZE dpi = bitmap_.Image().Resolution();
    const UINT longestOutline = 4 * (static_cast<UINT>(dpi.cx) + dpi.cy);
    std::vector<TAV_RUN> runs(RunCapacity(Width(area)));
    // The first seam is the start of the area and has no step. ShearColumns can also list seams
    // past the right edge, and these end the loop.
    for (int i = 1; i < std::ssize(seams) && seams[i] < area.bottom; ++i) {
        const int tooEarly = i >= kMostSeamsCrossed ? seams[i - kMostSeamsCrossed] : -1;
        for (const TAV_RUN run : std::span(runs).first(Axis::Runs(Unrepaired(), seams[i], runs, clip_))) {
            const POINT start = Axis::StartOf(run, seams[i]);
            RECT box;
            if (Axis::Trace(Unrepaired(), start, clip_, tooEarly, longestOutline, box) <= 0) continue;
            if (Width(box) < Axis::kTooLarge.cx && Height(box) < Axis::kTooLarge.cy)
                RepairComponent<Axis>(box, start, seams, i, direction);
        }
    }
}

template <class Axis>
void SeamRepair::RepairComponent(const RECT& box, POINT start, const Seams& seams, int index, int direction) {
    const int seam = seams[index], lastSeam = seams.size() - 1;
    const int top = Axis::Convert(box).top, bottom = Axis::Convert(box).bottom;
    if (seam <= top || seam >= bottom) return;
    const int firstCrossed = std::ranges::upper_bound(seams, top) - seams.begin();
    // With seams at 0, 100, 110, 120, 130 and 140 and a top of 95, firstCrossed is 1. A bottom of
    // 130 passes, as three seams are crossed, but one of 131 does not.
    if (firstCrossed >= lastSeam || seams[std::min(firstCrossed + kMostSeamsCrossed, lastSeam)] < bottom) return;

    // A line that gets no edge keeps an end of 0 and is skipped below.
    std::array<Extent, Axis::kTooLarge.cy> extents;
    Axis::Walk(Unrepaired(), start, box, [&](const Move& move) {
        const auto [position, line] = Axis::Convert(move.Pixel(Hand::Right));
        if (line < seam) return 0;
        Extent& extent = extents[line - seam];
        if (move.direction == Axis::kAlongFirstEdge) extent.first = std::min(extent.first, position);
        if (move.direction == Axis::kAlongEndEdge) extent.end = std::max(extent.end, position + 1);
        return 0;
    });

    // At each earlier seam of the component, these lines have moved once already.
    const int moved = direction * (index - firstCrossed);
    // With a direction of -1, a firstCrossed of 4 and an index of 6, moved is -2: an extent of 50
    // to 60 in the copy is now at 48 to 58 on the page.
    for (int line = seam; line < bottom; ++line) {
        const Extent& extent = extents[line - seam];
        if (extent.first < extent.end) ShiftSegment<Axis>(line, extent.first + moved, extent.end + moved, direction);
    }
}

/// Moves the pixels [first, end) of a line by one, and draws the pixel behind them along.
template <class Axis>
void SeamRepair::ShiftSegment(int line, int first, int end, int direction) {
    const RECT area = Axis::Convert(clip_);
    const int low = std::max(direction < 0 ? first - 1 : first, area.left);
    const int high = std::min(direction < 0 ? end - 1 : end, area.right - 1);
    // For a first of 10, an end of 13 and a direction of -1, positions 9 to 12 take pixels 10 to
    // 13 in ascending order. For a direction of 1, positions 13 down to 10 take pixels 12 down to
    // 9. The reverse order would read pixels that were just written.
    for (int done = 0; done <= high - low; ++done) {
        const int position = direction < 0 ? low + done : high - done;
        const POINT to = Axis::Convert(POINT{position, line}), from = Axis::Convert(POINT{position - direction, line});
        const bool ink = Contains(clip_, from) && bitmap_.IsBlack(from.x, from.y);
        BYTE& byte = bitmap_.Row(to.y)[to.x >> 3];
        byte = ink ? byte | PixelMask(to.x) : byte & ~PixelMask(to.x);
    }
}

}  // namespace tav
