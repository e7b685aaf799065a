// Mark reading. A zone holds one box, which reads as "1" when there is enough ink in it and as "0" otherwise.
#include <tav/engine_module.h>

#include <cmath>
#include <numbers>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>

#include "support/delivery.h"

using tav::operator""_chr;
using namespace tav::engine;

namespace {

/// The share of ink from which a box is marked, by sensitivity.
constexpr double kMarkedShares[] = {0.04, 0.08, 0.14, 0.22};
/// From this share on a box is filled, not ticked.
constexpr double kFilledShare = 0.85;
/// A row or column with this much ink is a side of the frame.
constexpr double kFrameSideShare = 0.6;
/// A frame lies within the outer fifth of its box.
constexpr int kFrameDepthDivisor = 5;
/// A speck has less ink within this distance than the thinnest line would.
constexpr int kSpeckReach = 5;
/// A round frame is looked for in so many directions from its centre, and may be broken in a few.
constexpr int kRingDirections = 32;
constexpr int kMostRingGaps = 3;
/// It may stray from the ellipse by a twentieth of its size.
constexpr int kRingSlackDivisor = 20;

struct {
    LPCALLBACKFN progress = nullptr;
    bool fillTakesBack = false;
    OMR_FRAME frame = OMR_FRAME_AUTO;
    int sensitivity = OMR_SENSE_NORMAL;
} settings;

/// The box around the ink, without specks that lie apart from the rest.
Box InkedBox(const Ink& ink) {
    Box inked;
    for (const Run& run : ink.Runs()) {
        const Box around = run.Bounds().Grown(kSpeckReach, kSpeckReach).Within(ink.Area());
        const double pixels = ink.Share(around) * around.Width() * around.Height();
        if (pixels > 2 * kSpeckReach) inked.Include(run.Bounds());
    }
    return inked;
}

/// Whether ink runs all along the ellipse that fits the box.
bool IsRing(const Ink& ink, const Box& box) {
    const int reach = std::max(1, std::min(box.Width(), box.Height()) / kRingSlackDivisor);
    int gaps = 0;
    for (int direction = 0; direction < kRingDirections; ++direction) {
        const double angle = 2 * std::numbers::pi * direction / kRingDirections;
        const int x = box.left + static_cast<int>((box.Width() - 1) * (1 + std::cos(angle)) / 2);
        const int y = box.top + static_cast<int>((box.Height() - 1) * (1 + std::sin(angle)) / 2);
        gaps += ink.Share(Box(x, y, x + 1, y + 1).Grown(reach, reach)) == 0;
    }
    return gaps <= kMostRingGaps;
}

/// The box around a ring, or around the outermost rows and columns that are full enough to be sides of a frame; empty
/// without all four.
Box FindFrame(const Ink& ink, const Box& inked) {
    Box rows, columns;
    for (int y = inked.top; y < inked.bottom; ++y) {
        if (const Box row(inked.left, y, inked.right, y + 1); ink.Share(row) >= kFrameSideShare) rows.Include(row);
    }
    for (int x = inked.left; x < inked.right; ++x) {
        const Box column(x, inked.top, x + 1, inked.bottom);
        if (ink.Share(column) >= kFrameSideShare) columns.Include(column);
    }
    const Box frame = IsRing(ink, inked) ? inked : rows.Within(columns);
    const bool spansInk = 2 * frame.Width() > inked.Width() && 2 * frame.Height() > inked.Height();
    const bool isNoSpeck = 4 * frame.Height() > ink.Area().Height();
    return spansInk && isNoSpeck ? frame : Box();
}

/// The part of the zone in which a mark counts.
Box MarkingArea(const Ink& ink) {
    if (settings.frame == OMR_FRAME_NO) return ink.Area();
    const Box inked = InkedBox(ink);
    Box frame = FindFrame(ink, inked);
    if (frame.IsEmpty() && settings.frame == OMR_FRAME_YES) frame = inked;  // a broken one
    if (frame.IsEmpty()) return ink.Area();
    return frame.Grown(-frame.Width() / kFrameDepthDivisor, -frame.Height() / kFrameDepthDivisor);
}

tagLETTER ReadMark(const PageZone& zone, const Page& page) {
    const double share = zone.ink.Share(MarkingArea(zone.ink));
    const double threshold = kMarkedShares[settings.sensitivity];
    const bool marked = share >= threshold && !(settings.fillTakesBack && share >= kFilledShare);
    tagLETTER letter = MakeLetter(marked ? '1'_chr : '0'_chr, zone.ink.Area(), zone.index, page);
    tav::SetUncertainty(letter, static_cast<int>(100 * std::max(0.0, 1 - std::abs(share - threshold) / threshold)));
    tav::SetEngine(letter, RM_OMR);
    return letter;
}

}  // namespace

tagTAVERR OmrInit() { return TAV_OK; }
tagTAVERR OmrQuit() { return TAV_OK; }
int GetOMRVersion() { return kModuleVersion; }

tagTAVERR OmrSetCallback(LPCALLBACKFN progress) {
    settings.progress = progress;
    return TAV_OK;
}

tagTAVERR OmrSetCorrection(BOOL fill) {
    settings.fillTakesBack = fill;
    return TAV_OK;
}

tagTAVERR OmrSetFrame(OMR_FRAME frame) {
    settings.frame = frame;
    return TAV_OK;
}

tagTAVERR OmrSetSensit(int sensitivity) {
    if (sensitivity < OMR_SENSE_NORMAL || sensitivity > OMR_SENSE_LOWEST) return TAV_ERR_ARGUMENT;
    settings.sensitivity = sensitivity;
    return TAV_OK;
}

tagTAVERR OmrRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver) {
    Page page;
    if (const tagTAVERR error = CopyPage(image, ZonesOf(RM_OMR), page)) return error;
    Delivery delivery(deliver, settings.progress);
    for (std::size_t i = 0; i < page.zones.size(); ++i) {
        if (const tagTAVERR cancelled = delivery.Report(i, page.zones.size())) return cancelled;
        tagLETTER letter = ReadMark(page.zones[i], page);
        if (const tagTAVERR refusal = delivery.Line({&letter, 1})) return refusal;
    }
    delivery.AddTo(counters);
    return TAV_OK;
}
