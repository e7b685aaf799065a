// Mark reading. A zone holds one box, which reads as "1" when there is enough ink in it and as "0" otherwise.
#include <tav/engine_module.h>

#include <cmath>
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

struct {
    LPCALLBACKFN progress = nullptr;
    bool fillTakesBack = false;
    OMR_FRAME frame = OMR_FRAME_AUTO;
    int sensitivity = OMR_SENSE_NORMAL;
} settings;

/// The box around the outermost rows and columns that are full enough to be sides of a frame; empty without all four.
Box FindFrame(const Ink& ink, const Box& inked) {
    Box rows, columns;
    for (int y = inked.top; y < inked.bottom; ++y) {
        if (const Box row(inked.left, y, inked.right, y + 1); ink.Share(row) >= kFrameSideShare) rows.Include(row);
    }
    for (int x = inked.left; x < inked.right; ++x) {
        const Box column(x, inked.top, x + 1, inked.bottom);
        if (ink.Share(column) >= kFrameSideShare) columns.Include(column);
    }
    const Box frame = rows.Within(columns);
    const bool spansInk = 2 * frame.Width() > inked.Width() && 2 * frame.Height() > inked.Height();
    const bool isNoSpeck = 4 * frame.Height() > ink.Area().Height();
    return spansInk && isNoSpeck ? frame : Box();
}

/// The part of the zone in which a mark counts.
Box MarkingArea(const Ink& ink) {
    if (settings.frame == OMR_FRAME_NO) return ink.Area();
    Box inked;
    for (const Run& run : ink.Runs()) inked.Include(run.Bounds());
    Box frame = FindFrame(ink, inked);
    if (frame.IsEmpty() && settings.frame == OMR_FRAME_YES) frame = inked;  // a round one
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
