// The engine for fixed fonts such as OCR-A and OCR-B, which the line reader takes as ordinary print.
#include <tav/engine_module.h>

#include <atomic>

#include "reader/reader.h"

using namespace tav::engine;

namespace {

std::atomic<LPCALLBACKFN> progressCallback = nullptr;

}  // namespace

tagTAVERR MatrInit() { return TAV_OK; }
tagTAVERR MatrQuit() { return QuitReader(); }
int MatrGetVer() { return kModuleVersion; }
tagTAVERR MatrSetHCHK(HCHK) { return TAV_OK; }
tagTAVERR MatrSetParams(const char*) { return TAV_OK; }

tagTAVERR MatrSetCallback(LPCALLBACKFN progress) {
    progressCallback = progress;
    return TAV_OK;
}

tagTAVERR MatrRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver) {
    Delivery delivery(deliver, progressCallback);
    const tagTAVERR result = ReadImage(image, ZonesOf(RM_MATRIX), {.engine = RM_MATRIX}, delivery);
    delivery.AddTo(counters);
    return result;
}
