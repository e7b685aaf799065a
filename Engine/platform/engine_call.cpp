#include "platform/engine_call.h"

#include <tav/diagnostics.h>

namespace tav {
namespace {

constexpr int kEngineCallFaultFlag = 34;

}  // namespace

tagTAVERR RecoverFromEngineFault() {
    const tagTAVERR answer = FaultResult();  // before the reset, whose guards may catch something else
    int value = 0;
    TavGetLastError(&value, nullptr, 0);
    Tav2SetGPFFlag(kEngineCallFaultFlag);
    api_reset_after_fault();
    return TavSetError(answer, value, nullptr);
}

}  // namespace tav
