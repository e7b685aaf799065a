// What zone location needs of the recognition manager, which owns the module objects and defines these functions.
// The settings of zone location are in <tav/recognition_settings.h>.
#pragma once

#include <tav/engine_types.h>
#include <tav/types.h>

namespace tav {

/// The callback of OcrSetCallback, or null.
LPCALLBACKFN ClientProgressCallback();

RMTRADEOFF ChosenTradeOff();

/// Every use of the library's own page decomposition stands between these two.
tagTAVERR UseDecomposition();
void UnuseDecomposition();

bool IsPlinxLoaded();
/// Whether the loaded module has the entry LocatePlinxZones.
bool CanPlinxLocate();
/// Calls that entry, without a guard. `flags` is a PLINX_ value of <tav/engine_module.h>.
tagTAVERR LocateWithPlinx(HIMG image, const RECT* rect, DWORD flags, LPCALLBACKFN progress);
/// Calls LocatePlinxZonesReset when it is bound.
void AskPlinxToStop();
/// Unloads the module and loads it again. Code in which an abandoned worker is stuck stays in memory.
void ReloadPlinx();

bool IsAsianLoaded();
/// Hands the settings to the Asian module and has it locate the zones, without a guard.
tagTAVERR LocateWithAsian(HIMG image, const RECT* rect);

}  // namespace tav
