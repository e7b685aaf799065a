/*
 * Reads machine print with an engine that takes the whole page in one call, without the callback
 * setup of OModule::Recognize. A fault during the call reloads the module, and the page gets an
 * error as its answer.
 */
#include "recognition/modules/kelvex.h"

#include <algorithm>
#include <tav/image.hpp>

#include "platform/fault_guard.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"

namespace tav {
namespace {

bool IsDotMatrix(tagFILLINGMETHOD method) { return method == FM_DOT_MATRIX_9 || method == FM_DOT_MATRIX_24; }

}  // namespace

OKelvx::OKelvx()
    : OModule({.fileName = "kelvx.dll",
               .row = TAV_MODULE_KELVEX,
               .methods = {FM_MACHINE_PRINT},
               .parametersKey = kKeyKelvexParams},
              &api_) {}

tagTAVERR OKelvx::Use() {
    TraceDetail("OKelvx::Use\n");
    return OModule::Use();
}

tagTAVERR OKelvx::RecognizeZones(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver, int mode) {
    if (!IsReady()) return NotReady();
    if (image.ZoneCount() == 0) return TAV_WARN_NO_ZONES;
    // One dot-matrix zone is enough to mark the whole page, and so is the default filling method.
    if (std::ranges::any_of(image.Zones(), IsDotMatrix, &CZone::fm) || IsDotMatrix(OcrData().defaultFillingMethod)) {
        dotMatrix = 1;
    }

    // Taking the flag also clears it, so it holds for one page. A page without zones returns
    // earlier and leaves it set.
    const BYTE dotted = std::exchange(dotMatrix, 0);
    const auto recognize = [&] {
        return api_.KelvxRec(image.Handle(), OcrData().checkHandle, &statistics, progress, deliver, dotted, mode);
    };
    return Guarded([&] { return Enter(recognize); },
                   [this] {
                       const tagTAVERR answer = FaultResult();  // before the new start, which is guarded too
                       // A stopped run ends here, before the module is loaded again.
                       ThrowIfStopped();
                       Release();
                       Use();
                       return answer;
                   });
}

}  // namespace tav
