#include "platform/engine_call.h"

#include <tav/diagnostics.h>

namespace tav {
namespace {

constexpr int kEngineCallFaultFlag = 34;

}  // namespace

tagTAVERR RecoverFromEngineFault() {
    int value = 0;
    TavGetLastError(&value, nullptr, 0);
    Tav2SetGPFFlag(kEngineCallFaultFlag);
    api_reset_after_fault();
    return TavSetError(FaultResult(), value, nullptr);
}

}  // namespace tav
