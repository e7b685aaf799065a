// The module objects as zone location sees them.
#include "layout/zones/zoning_engines.h"

#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"

namespace tav {

LPCALLBACKFN ClientProgressCallback() { return OcrData().progressCallback; }

RMTRADEOFF ChosenTradeOff() { return OcrData().tradeOff; }

tagTAVERR UseDecomposition() { return Modules().decomposition.Use(); }

void UnuseDecomposition() { Modules().decomposition.Unuse(); }

bool IsPlinxLoaded() { return Modules().plinx.IsLoaded(); }

// The module's entries are optional, so being loaded does not prove that it can locate zones.
bool CanPlinxLocate() { return Modules().plinx.api.LocatePlinxZones != nullptr; }

tagTAVERR LocateWithPlinx(HIMG image, const RECT* rect, DWORD flags, LPCALLBACKFN progress) {
    if (!CanPlinxLocate()) return TAV_ERR_NOT_AVAILABLE;
    OPlinx& plinx = Modules().plinx;
    // Enter keeps the module's code in place during the call, and unwinds instead of returning a
    // result that comes too late.
    return plinx.Enter([&] { return plinx.api.LocatePlinxZones(image, 0, 0, 0, rect, flags, progress); });
}

void AskPlinxToStop() {
    // Called directly rather than through Enter, so it is not counted as a call inside and does
    // not unwind after a stop. A module without the entry is left to run.
    if (const auto& reset = Modules().plinx.api.LocatePlinxZonesReset) reset();
}

void ReloadPlinx() {
    // Release rather than Unuse, since a resident module must be unloaded too.
    Modules().plinx.Release();
    Modules().plinx.Use();
}

// Asks for more than loading: the module must also have its entries and have started.
bool IsAsianLoaded() { return Modules().asian.IsReady(); }

tagTAVERR LocateWithAsian(HIMG image, const RECT* rect) { return Modules().asian.Decomp(image, rect); }

}  // namespace tav
