// The dot-matrix engine joins the dots of a nine-pin printer into strokes, and reads those.
#include <tav/engine_module.h>

#include <atomic>

#include "reader/reader.h"

using namespace tav::engine;

namespace {

constexpr BYTE kQualityPoor = 0;
/// A reading is good with at most one suspicious letter in so many.
constexpr int kLettersPerDoubt = 10;

std::atomic<LPCALLBACKFN> progressCallback = nullptr;
std::atomic<BYTE> lastQuality = kQualityPoor;

bool IsDotMatrixZone(const tagZONE& zone) { return zone.rm == RM_DOT_MATRIX && zone.fm == FM_DOT_MATRIX_9; }

}  // namespace

tagTAVERR DotInit() { return TAV_OK; }
tagTAVERR DotQuit() { return QuitReader(); }
int DotGetVer() { return kModuleVersion; }
tagTAVERR DotSetHCHK(HCHK) { return TAV_OK; }

tagTAVERR DotSetCallback(LPCALLBACKFN progress) {
    progressCallback = progress;
    return TAV_OK;
}

tagTAVERR DotRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver) {
    Delivery delivery(deliver, progressCallback);
    const tagTAVERR result = ReadImage(image, IsDotMatrixZone, {.engine = RM_DOT_MATRIX, .vouches = true}, delivery);
    delivery.AddTo(counters);
    const bool good = delivery.Letters() > 0 && delivery.Suspicious() * kLettersPerDoubt <= delivery.Letters();
    lastQuality = good ? BYTE{DOT_QUALITY_GOOD} : kQualityPoor;
    return result;
}

tagTAVERR DotGetRecQuality(BYTE* quality) {
    *quality = lastQuality;
    return TAV_OK;
}
