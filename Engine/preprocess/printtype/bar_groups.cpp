// A barcode is a row of many parallel bars with little else among them.
#include <cstdlib>

#include "preprocess/printtype/outline_shapes.h"

namespace tav::printtype {
namespace {

constexpr std::size_t kMaxGroups = 64;
constexpr int kFewestBars = 7;
/// So many tall upright bars need no further proof.
constexpr int kManyBars = 15;

// The first box stays at the front while the group is gathered, as every later bar is compared
// with it.
struct BarGroup {
    BarKind kind;
    Boxes boxes;
};

/// Whether the bar starts within a tenth of an inch of where the first one does, measured along that.
bool BarsAligned(const Bar& bar, const RECT& first, SIZE dpi) {
    const bool isRising = bar.kind == BarKind::SteepRising || bar.kind == BarKind::FlatRising;
    if ((bar.kind == BarKind::Upright || bar.kind == BarKind::SteepRising) && bar.box.top > first.bottom) return false;
    const bool isFalling = bar.kind == BarKind::SteepFalling || bar.kind == BarKind::FlatFalling;
    // (dx, dy) is the line along which the bars should start, taken from the first box. Upright
    // bars have dx = 0, which leaves only the tops to compare: at 300 dpi they must differ by less
    // than 30 pixels. Level bars compare their left edges likewise, and slanting ones their
    // distance from the diagonal. 64 bits hold the products.
    const int64_t dx = bar.kind == BarKind::Upright ? 0 : isFalling ? -Width(first) : Width(first);
    const int64_t dy = bar.kind == BarKind::Level ? 0 : Height(first);
    const int offsetX = isRising ? first.right - bar.box.right : first.left - bar.box.left;
    return std::abs(dy * (bar.box.top - first.top) + dx * offsetX) < std::abs(dx) * (dpi.cx / 10) + dy * (dpi.cy / 10);
}

// Each bar joins the first group of its kind that it lines up with. A bar that would need a 65th
// group ends the search, and of equal groups the earliest wins. `bars` must not be empty, or there
// is no group to return.
BarGroup LargestGroup(std::span<const Bar> bars, SIZE dpi) {
    std::vector<BarGroup> groups;
    for (const Bar& bar : bars) {
        const auto group = std::ranges::find_if(groups, [&](const BarGroup& candidate) {
            return candidate.kind == bar.kind && BarsAligned(bar, candidate.boxes.front(), dpi);
        });
        if (group != groups.end()) {
            group->boxes.push_back(bar.box);
        } else if (groups.size() < kMaxGroups) {
            groups.push_back({bar.kind, {bar.box}});
        } else {
            break;
        }
    }
    return *std::ranges::max_element(groups, {}, [](const BarGroup& group) { return group.boxes.size(); });
}

/// Whether the bars are dense enough, to tell them from the stems of a line of text.
bool MiddleRowCoverage(const LockedBitmap& area, const RECT& extent) {
    const RowRuns runs(area.Row(extent.top + Height(extent) / 2), extent.left, extent.right);
    int ink = 0;
    // Adds up only the first half of the runs, five out of nine, yet compares them with a seventh
    // of the full width. A row with too many runs to list passes as dense.
    for (int i = 0; i < (runs.size() + 1) / 2; ++i) ink += runs[i].end - runs[i].start;
    return runs.Overflowed() || ink > Width(extent) / 7;
}

}  // namespace

// Expects boxes sorted by `edge`. Measures from edge to edge, not the white between: lefts of 10,
// 22 and 30 give 8. Fewer than two boxes give `limit` back.
int MinBoxGap(const Boxes& boxes, LONG RECT::*edge, int limit) {
    for (std::size_t i = 1; i < boxes.size(); ++i) limit = std::min(limit, boxes[i].*edge - boxes[i - 1].*edge);
    return limit;
}

bool BarcodeTest(const LockedBitmap& area, std::span<const Bar> bars, const Boxes& components, SIZE dpi) {
    if (bars.empty()) return false;
    auto [kind, boxes] = LargestGroup(bars, dpi);
    const int count = static_cast<int>(boxes.size());
    if (count < kFewestBars) return false;

    const auto edge = IsStanding(kind) ? &RECT::left : &RECT::top;
    SortBy(boxes, edge);
    const RECT extent = Union(boxes.front(), boxes.back());
    if (count >= kManyBars && Height(extent) > dpi.cy / 3 && kind == BarKind::Upright) return true;

    const int pitch = MinBoxGap(boxes, edge, IsStanding(kind) ? area.Width() : area.Height());
    const auto inside = std::ranges::count_if(components, [&](const RECT& box) {
        return Contains(extent, box) && std::max(Width(box), Height(box)) > dpi.cx / 30;
    });
    // At 300 dpi some neighbours must start less than 50 pixels apart. Ten bars tolerate up to 20
    // further components of more than 10 pixels among them.
    if (pitch >= dpi.cx / 6 || count <= std::ssize(bars) / 10 || inside - count > 2 * count) return false;

    const bool mayBeText = kind == BarKind::Upright || (kind == BarKind::SteepRising && Height(extent) < dpi.cy / 6);
    return !mayBeText || MiddleRowCoverage(area, extent);
}

}  // namespace tav::printtype
