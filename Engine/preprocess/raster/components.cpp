// No pixel is labelled. A run that touches nothing in the row above may be the top of a component; a walk round the
// boundary from there gives up as soon as it finds an earlier pixel, and otherwise yields the box.
#include "preprocess/raster/components.h"

#include <tav/diagnostics.hpp>

#include <utility>

#include "preprocess/raster/locked_area.h"

namespace tav {
namespace {

// Finds connected components and hands the box of each to a callback, which can end the search by
// returning 0. The full search compares the runs of neighbouring rows and traces from those that
// touch nothing above; the stepped search reads only some rows and traces from every run there.
// Nothing records what was reported, so the rules for giving up a walk are what keep a component
// from being reported twice. TraceComponentArea and TraceComponentAreaColumn share BudgetedTrace
// and differ in what they count as earlier.
constexpr int kGiveUp = 1;
constexpr UINT kDefaultLimitInInches = 4;

// The three kinds of component: which pixels they are made of, and how those connect.

struct Ink : IsInkPixel {
    // Eight for ink and four for the background belong together: where two ink pixels touch only
    // at a corner they connect, and the background pixels on the other diagonal do not.
    static constexpr Connectivity kConnectivity = Connectivity::Eight;
    static constexpr WORD kBitsPerPixel = 1;

    int ListRuns(const BYTE* row, TAV_RUN* runs, const RECT& rect) const {
        return GetRuns(row, runs, RunCapacity(Width(rect)), rect.left, rect.right);
    }
};

// The pixel test and the run list must agree on every pixel, since the runs supply the starts for
// walks over the same kind of pixel.
struct Background {
    static constexpr Connectivity kConnectivity = Connectivity::Four;
    static constexpr WORD kBitsPerPixel = 1;

    bool operator()(const BYTE* row, int x) const { return !IsBitSet(row, x); }
    int ListRuns(const BYTE* row, TAV_RUN* runs, const RECT& rect) const {
        return GetRuns0(row, runs, RunCapacity(Width(rect)), rect.left, rect.right);
    }
};

struct DarkGray {
    static constexpr Connectivity kConnectivity = Connectivity::Eight;
    static constexpr WORD kBitsPerPixel = 8;
    // Exclusive: with level 128 a pixel of 127 belongs and one of 128 does not, and level 0
    // matches nothing.
    BYTE level;

    bool operator()(const BYTE* row, int x) const { return row[x] < level; }
    int ListRuns(const BYTE* row, TAV_RUN* runs, const RECT& rect) const {
        // No capacity is passed here, so the caller's array must have room for the fullest row.
        return GetGrayRuns(row, runs, rect.left, rect.right, level);
    }
};

// The two overloads let SegmentRows serve both callback types; this one drops the step count.
int Report(ComponentCallback callback, const RECT& box, POINT start, int, void* user) {
    return callback(&box, start.x, start.y, user);
}

int Report(ComponentStepsCallback callback, const RECT& box, POINT start, int steps, void* user) {
    return callback(&box, start.x, start.y, steps, user);
}

/// The length of the outer boundary and the box, or 0 when `start` is not the component's first pixel.
template <class Kind>
int TraceComponentBox(const PixelRegion<Kind>& region, POINT start, RECT& box) {
    // The top is never updated, because a move that rises above start.y ends the walk.
    RECT reach = {start.x, start.y, start.x, start.y};
    int steps = 0;
    const int gaveUp = WalkFrom<Hand::Right, Kind::kConnectivity>(region, start).Run([&](const Move& move) {
        ++steps;
        // Each side of the box can only grow on a move towards it, so one comparison per move is
        // enough.
        switch (move.direction) {
            case CONTOUR_UP:
                // Take a U whose arms begin on the same row: the walk from the right arm climbs
                // the left one at a smaller x and gives up, so the U is reported from its left arm
                // only.
                return move.y < start.y || (move.y == start.y && move.x < start.x) ? kGiveUp : 0;
            case CONTOUR_RIGHT:
                reach.right = std::max(reach.right, move.x);
                return 0;
            case CONTOUR_DOWN:
                reach.bottom = std::max(reach.bottom, move.y);
                return 0;
            default:
                reach.left = std::min(reach.left, move.x);
                return 0;
        }
    });
    // Set even when the walk gave up, so the caller must look at the result first.
    box = reach;
    return gaveUp ? 0 : steps;
}

/// Calls `candidate(x)` for each run that touches no run of the row above, until it answers false.
template <Connectivity kConnectivity, class Candidate>
bool MergeRowRuns(std::span<const TAV_RUN> runs, std::span<const TAV_RUN> runsAbove, Candidate candidate) {
    // Runs are half-open. Below [0, 3), a run [3, 5) touches at a corner: with reach 1 it counts
    // as connected, with reach 0 it does not.
    constexpr int kReach = kConnectivity == Connectivity::Eight ? 1 : 0;
    auto above = runsAbove.begin();
    // Both lists ascend, so `above` only moves forward. It stays on a run that may touch the next
    // one as well.
    for (const TAV_RUN& run : runs) {
        while (above != runsAbove.end() && above->end + kReach <= run.start) ++above;
        const bool touches = above != runsAbove.end() && above->start < run.end + kReach;
        if (!touches && !candidate(run.start)) return false;
    }
    return true;
}

// Returns 0 if the callback ended the search and 1 after the last row.
template <class Kind, class Callback>
int SegmentRows(const PixelRegion<Kind>& region, std::span<TAV_RUN> buffer, Callback callback, void* user) {
    const RECT& rect = region.clip;
    TAV_RUN* current = buffer.data();
    // The halves take turns, so the runs of the row above stay intact while the next row is
    // listed.
    TAV_RUN* previous = current + buffer.size() / 2;
    std::span<const TAV_RUN> runsAbove;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::span<const TAV_RUN> runs(current, region.test.ListRuns(region.bitmap.Row(y), current, rect));
        const bool goOn = MergeRowRuns<Kind::kConnectivity>(runs, runsAbove, [&](int x) {
            RECT box;
            const int steps = TraceComponentBox(region, {x, y}, box);
            // A walk that gave up does not stop the search; only a callback that returns 0 does.
            return steps == 0 || Report(callback, box, {x, y}, steps, user);
        });
        if (!goOn) return 0;
        runsAbove = runs;
        std::swap(current, previous);
    }
    return 1;
}

template <class Kind, class Callback>
int SegmentImage(CImage* image, const RECT* rect, Kind kind, Callback callback, void* user) {
    return WithLockedArea(image, Kind::kBitsPerPixel, rect, [&](RawBitmap bitmap, const RECT& area) {
        // Room for two rows. The cast comes before the doubling, so the product is formed in
        // size_t.
        const std::size_t capacity = 2 * static_cast<std::size_t>(RunCapacity(Width(area)));
        const auto buffer = AllocateArray<TAV_RUN>(capacity);
        if (!buffer) return SetImgErrorCode(TAV_ERR_MEMORY);
        return SegmentRows(PixelRegion<Kind>{bitmap, area, kind}, {buffer.get(), capacity}, callback, user);
    });
}

/// Sums up the box and the area of a walk that has a budget of moves.
class BudgetedTrace {
public:
    BudgetedTrace(POINT start, UINT limit) : box_{start.x, start.y, start.x, start.y}, limit_(limit) {}

    int Add(const Move& move, bool belongsToAnotherStart) {
        // Giving up comes before any summing. With limit 5 the fifth move gives up, so a boundary
        // of four edges still passes.
        if (belongsToAnotherStart || ++steps_ >= limit_) return kGiveUp;
        ExtendTo(box_, move);
        area_ += move.AreaShare();
        return 0;
    }

    // After giving up, the result is 0 and `box` is left as it was. An area beyond 32 bits is
    // clamped, so it cannot wrap round and change its sign.
    int Finish(int walkResult, RECT& box) const {
        if (walkResult == kGiveUp) return 0;
        box = box_;
        return static_cast<int>(std::clamp<int64_t>(area_, INT32_MIN, INT32_MAX));
    }

private:
    RECT box_;
    int64_t area_ = 0;
    UINT steps_ = 0;
    UINT limit_;
};

// With step 10 from row 0, a component on rows 5 to 25 is found at row 10; at row 20 its walk
// climbs back to row 10 and gives up. One on rows 11 to 19 is missed.
int ImageSegmentationStepRows(RawBitmap bitmap, const RECT& rect, int step, UINT limit, ComponentCallback callback,
                              void* user) {
    const auto runs = AllocateArray<TAV_RUN>(RunCapacity(Width(rect)));
    if (!runs) return SetImgErrorCode(TAV_ERR_MEMORY);
    // Counted in 64 bits, so that adding a large step past the last row cannot overflow.
    for (int64_t row = rect.top; row < rect.bottom; row += step) {
        const int y = static_cast<int>(row);
        const int count = Ink().ListRuns(bitmap.Row(y), runs.get(), rect);
        for (const TAV_RUN& run : std::span(runs.get(), count)) {
            RECT box;
            // For the first row, y - step lies above the area and rules nothing out. Only a
            // positive area counts, as 0 means that the walk gave up and the sum can also be
            // negative.
            const bool found = TraceComponentArea(bitmap, {run.start, y}, rect, y - step, limit, box) > 0;
            if (found && !callback(&box, run.start, y, user)) return 0;
        }
    }
    return 1;
}

}  // namespace

int TraceComponentArea(RawBitmap bitmap, POINT start, const RECT& clip, int previousRow, UINT limit, RECT& box) {
    BudgetedTrace trace(start, limit);
    const int result = ContourWalk1(bitmap, start, clip, [&](const Move& move) {
        // At the previous sampled row the component has already had its turn; further left on this
        // row, an earlier run has.
        const bool metEarlier = move.y <= previousRow || (move.y == start.y && move.x < start.x);
        return trace.Add(move, move.direction == CONTOUR_UP && metEarlier);
    });
    return trace.Finish(result, box);
}

int TraceComponentAreaColumn(RawBitmap bitmap, POINT start, const RECT& clip, int previousColumn, UINT limit,
                             RECT& box) {
    BudgetedTrace trace(start, limit);
    const int result = ContourWalkColumn(bitmap, start, clip, [&](const Move& move) {
        // In the start's own column only a place above the start counts as earlier, whatever
        // previousColumn is.
        const bool metEarlier =
            (move.x < start.x && move.x <= previousColumn) || (move.x == start.x && move.y < start.y);
        return trace.Add(move, move.direction == CONTOUR_LEFT && metEarlier);
    });
    return trace.Finish(result, box);
}

}  // namespace tav

int ImageSegmentation(CImage* image, const RECT* rect, ComponentCallback callback, void* user) {
    return tav::SegmentImage(image, rect, tav::Ink(), callback, user);
}

int ImageSegmentation(CImage* image, const RECT* rect, ComponentStepsCallback callback, void* user) {
    return tav::SegmentImage(image, rect, tav::Ink(), callback, user);
}

// Background connects along edges only, so two areas that meet at a corner are reported
// separately.
int ImageSegmentation0(CImage* image, const RECT* rect, ComponentCallback callback, void* user) {
    return tav::SegmentImage(image, rect, tav::Background(), callback, user);
}

int ImageSegmentation0(CImage* image, const RECT* rect, ComponentStepsCallback callback, void* user) {
    return tav::SegmentImage(image, rect, tav::Background(), callback, user);
}

int ImageSegmentationGray(CImage* image, const RECT* rect, BYTE level, ComponentStepsCallback callback, void* user) {
    return tav::SegmentImage(image, rect, tav::DarkGray{level}, callback, user);
}

int ImageSegmentationStep(CImage* image, const RECT* rect, ComponentCallback callback, int step, UINT limit,
                          void* user) {
    return tav::WithLockedArea(image, 1, rect, [&](tav::RawBitmap bitmap, const RECT& area) {
        // A step of 0 would keep the search on the same row for ever.
        if (step < 1) return SetImgErrorCode(TAV_ERR_ARGUMENT);
        const UINT resolutions = static_cast<UINT>(image->XResolution()) + image->YResolution();
        // A limit of 0 selects the default: resolutions of 300 and 300 give 600 * 4 = 2400 moves.
        const UINT budget = limit ? limit : resolutions * tav::kDefaultLimitInInches;
        return tav::ImageSegmentationStepRows(bitmap, area, step, budget, callback, user);
    });
}
