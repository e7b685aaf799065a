// OcrTypeDetection: measures the zones and has their kind of print decided.
#include <tav/print_type.hpp>

#include "preprocess/printtype/print_statistics.h"

using namespace tav;
using namespace tav::printtype;

namespace {

constexpr int kLowestDpi = 100;
constexpr int kHighestDpi = 2400;

// Histogram sizes and pixel thresholds derive from the resolution, so an absurd value would upset
// them all. 72 is replaced, while 100 and 2400 are kept.
int Plausible(int dpi) { return dpi < kLowestDpi || dpi > kHighestDpi ? kUsualDpi : dpi; }

tagTAVERR OcrTypeDetectZones(CImage& page, std::span<const CZone* const> zones, bool isOneZone,
                             tagFILLINGMETHOD& method) {
    PrintStatistics statistics({Plausible(page.XResolution()), Plausible(page.YResolution())});
    for (const CZone* zone : zones) {
        if (HasNoExtent(*zone)) continue;
        CImage copy;
        const tagTAVERR copied = CopyZone(page, *zone, copy);
        if (copied == TAV_ERR_MEMORY) return copied;
        // Running out of memory fails the call, but another failed copy just ends the gathering,
        // and the zones measured so far decide.
        if (copied != TAV_OK) break;

        const LockedBitmap area(copy);
        if (!area) continue;
        statistics.AddArea(area);
        // AddArea must have run on this area, since it fills the bars and components tested here.
        if (isOneZone && BarcodeTest(area, statistics.bars, statistics.components, statistics.dpi)) {
            method = FM_BARCODE;
            return TAV_OK;
        }
    }
    method = OcrTypeDecide(statistics, isOneZone);
    return TAV_OK;
}

}  // namespace

tagTAVERR OcrTypeDetection(CImage* image, tagFILLINGMETHOD* method) {
    CImage* const bilevel = GetBinImg(image);
    if (!bilevel) return GetImgErrorCode();
    // `isOneZone` is true when `method` is null, and only then is a barcode looked for.
    return DetectInZones(*image, *bilevel, method, [&](std::span<const CZone* const> zones, tagFILLINGMETHOD& answer) {
        return OcrTypeDetectZones(*bilevel, zones, !method, answer);
    });
}
