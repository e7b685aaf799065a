// Kelvex reads the lines slightly widened, and so makes other mistakes than Core and Kumbo.
#include <tav/engine_module.h>
#include <tav/kernel.h>

#include "reader/reader.h"

using namespace tav::engine;

namespace {

constexpr double kStretch = 1.05;

}  // namespace

tagTAVERR KelvxInit() { return TAV_OK; }
tagTAVERR KelvxQuit() { return QuitReader(); }

/// The dot-matrix flag speaks for the whole page; the reader goes by the filling method of each zone instead.
tagTAVERR KelvxRec(HIMG image, HCHK, STATISTIC* statistics, LPCALLBACKFN progress, TAV_LETTER_CALLBACK deliver, BYTE,
                   int mode) {
    const DWORD start = TavGetTimeMSec();
    Delivery delivery(deliver, progress, TAV_PROCESS_RECOGNIZE_2);
    const ZoneChoice zones = ZonesOf(mode == KELVEX_MODE_BESIDE_KUMBO ? RM_KUMBO : RM_KELVEX);
    const tagTAVERR result = ReadImage(image, zones, {.engine = RM_KELVEX, .stretch = kStretch}, delivery);
    delivery.AddTo(*statistics);
    statistics->engineTime += static_cast<int32_t>(TavGetTimeMSec() - start);
    return result;
}
