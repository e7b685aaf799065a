/*
 * Supplies operations shared by the stages of a page decomposition: scales, progress reports and
 * access to the lines and boxes of a region. InitScales sets the reduction that mark lookups
 * depend on, so it has to run before them. Regions refer to lines, and lines to boxes, by index
 * and count; the spans handed out point straight into those vectors and go stale when one is
 * reallocated.
 */
#include "layout/decomposition/decomp.h"

#include <algorithm>
#include <tav/image.hpp>

#include "layout/pagescan/reduced_bitmap.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kProgressStep = 8;

constexpr int kImplausiblyLowDpi = 50;
constexpr int kHighestPlausibleDpi = 2400;
constexpr int kAssumedDpi = 300;
constexpr int kSmallestUnit = 200;
constexpr int kLargestUnit = 600;

constexpr int kReduction = 4;
constexpr int kFaxReductionY = 2;  // keeps the reduced pixels square

/// The items from `first` up to `end`, as far as they exist.
template <class Items>
auto Range(Items& items, int first, int end) {
    // A range past the end shrinks instead of failing: of 10 items, 8 to 15 gives the last two. An
    // end before the start gives an empty span.
    const int from = std::clamp<int>(first, 0, items.size());
    const int to = std::clamp<int>(end, from, items.size());
    return std::span(items).subspan(from, to - from);
}

template <class Decomp>
auto LinesOfRegion(Decomp& decomp, const DECOMPREGION& region) {
    return Range(decomp.lines, region.firstLine, region.firstLine + region.lineCount);
}

template <class Decomp>
auto BoxesOfRegion(Decomp& decomp, const DECOMPREGION& region) {
    const auto lines = LinesOfRegion(decomp, region);
    if (lines.empty()) return Range(decomp.boxes, 0, 0);
    return Range(decomp.boxes, lines.front().firstBox, lines.back().firstBox + lines.back().boxCount);
}

}  // namespace

CDecomp::CDecomp(CImage& target) : target(target), regions(kMaxRegions) {}

// Defined here because the header merely declares ReducedBitmap, which unique_ptr must see
// complete to delete.
CDecomp::~CDecomp() = default;

void CDecomp::Progress() {
    ThrowIfStopped();
    if (!progressCallback || progressPercent > 100) return;
    tagPROGRESSMONITOR report{TAV_PROCESS_LOCATE_ZONES, progressPercent, {}};
    progressCallback(&report);
    // 100 is never skipped, and is the last report.
    const int next = progressPercent + kProgressStep;
    // From 96 the next report is 100, not 104; after it the value becomes 108, which silences
    // further reports.
    progressPercent = progressPercent < 100 ? std::min(next, 100) : next;
}

void CDecomp::Progress(int percent) {
    if (progressPercent <= 100) progressPercent = percent;
    Progress();
}

void CDecomp::InitScales(CImage& image) {
    page = &image;
    dpi = {std::max(image.XResolution(), 1), std::max(image.YResolution(), 1)};  // the stages divide by it
    const bool plausible = dpi.cx > kImplausiblyLowDpi && dpi.cx <= kHighestPlausibleDpi;
    // 72 dpi is plausible and is raised to 200, whereas 40 dpi is not and gives 300.
    unit = std::clamp<int>(plausible ? dpi.cx : kAssumedDpi, kSmallestUnit, kLargestUnit);
    // A fax page of 200 by 100 dpi is reduced by 4 and 2, which makes 50 dpi both ways.
    reduction = {kReduction, dpi.cx >= 2 * int64_t{dpi.cy} ? kFaxReductionY : kReduction};
    grid = {image.Width() / reduction.cx, image.Height() / reduction.cy};
    width = grid.cx * reduction.cx;
    height = grid.cy * reduction.cy;
}

bool CDecomp::AnyMarkInPageRect(const RECT& rect) const {
    return marks && marks->AnyInkInRect(ToGrid(rect, reduction));
}

std::span<DECOMPLINE> CDecomp::LinesOf(const DECOMPREGION& region) { return LinesOfRegion(*this, region); }

std::span<const DECOMPLINE> CDecomp::LinesOf(const DECOMPREGION& region) const { return LinesOfRegion(*this, region); }

std::span<DECOMPBOX> CDecomp::BoxesOf(const DECOMPLINE& line) {
    // Unlike the range of a region, this one is not clamped, so the line's indices must lie within
    // boxes.
    return std::span(boxes).subspan(line.firstBox, line.boxCount);
}

std::span<const DECOMPBOX> CDecomp::BoxesOf(const DECOMPLINE& line) const {
    return std::span(boxes).subspan(line.firstBox, line.boxCount);
}

std::span<DECOMPBOX> CDecomp::BoxesOf(const DECOMPREGION& region) { return BoxesOfRegion(*this, region); }

std::span<const DECOMPBOX> CDecomp::BoxesOf(const DECOMPREGION& region) const { return BoxesOfRegion(*this, region); }

}  // namespace tav
