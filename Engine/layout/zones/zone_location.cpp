// Chooses a zoning engine for a page and runs it under the time-out.
#include <tav/diagnostics.h>
#include <tav/engine_module.h>
#include <tav/kernel.h>
#include <tav/recognition_settings.h>
#include <tav/zone_location.h>

#include <optional>
#include <tav/decomposition.hpp>
#include <tav/image.hpp>

#include "layout/zones/zone_origin.h"
#include "layout/zones/zone_worker.h"
#include "layout/zones/zoning_engines.h"
#include "platform/fault_guard.h"
#include "platform/process_data.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "platform/trace.h"
#include "platform/worker.h"
#include "preprocess/sequence/preprocess_worker.h"

using namespace tav;

namespace {

// Both limits are themselves allowed, and the horizontal and the vertical resolution must each lie
// within them.
constexpr int kLowestDpi = 75;
constexpr int kHighestDpi = 2400;
/// The reading order numbers graphics from above this.
constexpr int kHighestPlainSequence = 98;
/// How long an engine that was asked to stop at the time-out may take to do so.
constexpr int kOvertimeMs = 2000;

// One flag for each guarded step, so that a fault can be told by where it happened: in the zoning
// module, in the ordering of its zones, or elsewhere in the worker's job.
constexpr int kZoningModuleFaultFlag = 14;
constexpr int kZoneOrderFaultFlag = 38;
constexpr int kZoningJobFaultFlag = 42;

// Its turn also serves as the lock on zoning, which ZoneLocate holds for the whole call, with or
// without a time-out.
Worker zoneWorker({"begin ZoneLocateThread...\n", "Start ZoneLocateThread\n", "Stop ZoneLocateThread\n"});

tagTAVERR Record(tagTAVERR result) { return TavSetError(result, 0, ""); }

tagTAVERR Faulted(int flag) {
    Tav2SetGPFFlag(flag);
    return FaultResult();
}

IMG_DECOMP ChosenMethod() {
    IMG_DECOMP method = DECOMP_AUTO;
    OcrGetDecompMethod(&method);
    return method;
}

bool ForcesSingleColumn() {
    int force = 0;
    OcrGetForceSingleColumn(&force);
    return force != 0;
}

// Called by the engines while they work; a result other than TAV_OK comes from a stop request or
// from the client. The stop request is looked at first, so the client is not asked again once it
// is there. Without a client callback the work goes on.
tagTAVERR ZoneProgress(tagPROGRESSMONITOR* report) {
    if (IsStopRequested()) return TAV_ERR_CANCELLED;
    const LPCALLBACKFN callback = ClientProgressCallback();
    return callback ? static_cast<tagTAVERR>(AskCaller([&] { return callback(report); })) : TAV_OK;
}

// Runs the call between UseDecomposition and its counterpart. The guard is set up only after the
// first has succeeded, so a failed start is not undone.
template <class Call>
tagTAVERR WithDecomposition(Call call) {
    if (const tagTAVERR result = UseDecomposition()) return result;
    const ScopeExit unuse(UnuseDecomposition);
    return call();
}

// The kind both picks the fast or the full search and becomes the origin of the zones, whatever
// the result.
tagTAVERR LocateByDecomposition(CImage& image, const RECT* rect, ZoneOrigin kind) {
    return WithDecomposition([&] {
        DecompSetCallback(ZoneProgress);
        const auto locate = kind == ZoneOrigin::FastDecomposition ? DecompLocateFast : DecompLocate;
        const tagTAVERR result = locate(&image, ForcesSingleColumn(), rect);
        SetZoneOrigin(kind);
        return result;
    });
}

// Replaces the zones with those of the loaded module and then puts them in reading order. A fault
// while ordering sets only a flag, and the module's result is still returned.
tagTAVERR ZoneLocatePlinx(CImage& image, const RECT* rect) {
    if (!IsPlinxLoaded() || !CanPlinxLocate()) return TAV_ERR_MODULE_NOT_LOADED;
    // When this runs as the second attempt, the first engine may have left zones behind.
    image.FreeZoneBuffer();
    Trace("LocatePlinxZones...\n");
    const DWORD flags = ForcesSingleColumn() ? PLINX_SINGLE_COLUMN : PLINX_ANY_COLUMNS;
    const tagTAVERR result = Guarded([&] { return LocateWithPlinx(image.Handle(), rect, flags, ZoneProgress); },
                                     [] {
                                         // A stop comes first, so that no time goes into reloading
                                         // a module for work that is being given up.
                                         ThrowIfStopped();
                                         ReloadPlinx();
                                         return Faulted(kZoningModuleFaultFlag);
                                     });
    SetZoneOrigin(ZoneOrigin::OutsideEngine);
    // Zones that are out of order are still better than none.
    if (!RunsWithoutFault([&] { DecompRendRayZones(&image); })) Tav2SetGPFFlag(kZoneOrderFaultFlag);
    return result;
}

// Tries one engine and, if it fails, the other. With TRADEOFF_ACCURATE the module goes first, and
// if it is not loaded its error leads straight to decomposition. A cancelled run is not tried
// again.
tagTAVERR LocateAutomatically(CImage& image, const RECT* rect) {
    const auto locate = [&](bool withModule) {
        return withModule ? ZoneLocatePlinx(image, rect)
                          : LocateByDecomposition(image, rect, ZoneOrigin::Decomposition);
    };
    const bool moduleFirst = ChosenTradeOff() == TRADEOFF_ACCURATE;
    const tagTAVERR result = locate(moduleFirst);
    // The client's callback may have chosen a method meanwhile.
    const bool fallsBack = result != TAV_OK && result != TAV_ERR_CANCELLED && ChosenMethod() == DECOMP_AUTO;
    return fallsBack ? locate(!moduleFirst) : result;
}

tagTAVERR LocateByMethod(CImage& image, const RECT* rect) {
    switch (ChosenMethod()) {
        case DECOMP_AUTO:
            return LocateAutomatically(image, rect);
        case DECOMP_FAST:
            return LocateByDecomposition(image, rect, ZoneOrigin::FastDecomposition);
        // Runs the loaded module and has no fallback: its error goes to the caller.
        case DECOMP_STANDARD: {
            const tagTAVERR result = ZoneLocatePlinx(image, rect);
            // Also covers the early return for a module that is not loaded, which skips the same
            // step inside.
            SetZoneOrigin(ZoneOrigin::OutsideEngine);
            return result;
        }
        // A method without a case of its own is handled by the full decomposition.
        default:
            return LocateByDecomposition(image, rect, ZoneOrigin::Decomposition);
    }
}

tagTAVERR LocateAsianZones(CImage& image, const RECT* rect) {
    const tagTAVERR result = LocateWithAsian(image.Handle(), rect);
    // The zones are set to the Asian module and filling method even if the engine reported an
    // error, so what it left in the list is consistent.
    for (CZone& zone : image.Zones()) {
        zone.rm = RM_ASIAN;
        zone.fm = FM_ASIAN;
    }
    return result;
}

// Brings the high numbers of graphics back into line, each one after the zone before it in the
// list. Numbers 1, 2, 100, 101 become 1, 2, 3, 4; a high number on the first zone becomes 1.
// Numbers up to 98 stay.
void CloseUpSequenceNumbers(CImage& image) {
    int last = 0;
    for (CZone& zone : image.Zones()) {
        if (zone.seq > kHighestPlainSequence) zone.seq = last + 1;
        last = zone.seq;
    }
}

bool IsSupportedResolution(int dpi) { return dpi >= kLowestDpi && dpi <= kHighestDpi; }

// The work behind ZoneLocate, on the caller's thread or on the worker. A null image is refused
// here because ZoneLocate passes the handle's image on unchecked.
tagTAVERR LocateZones(CImage* image, const RECT* rect) {
    if (!image) return Record(TAV_ERR_NO_IMAGE);
    if (!IsSupportedResolution(image->Resolution().cx) || !IsSupportedResolution(image->Resolution().cy)) {
        return Record(TAV_ERR_IMG_RESOLUTION);
    }
    // From here on the old zones are gone, even if no engine turns out to be available; an
    // unsupported resolution leaves them in place.
    image->FreeZoneBuffer();

    const bool asian = OcrGetAnyFontEngineMode() == TAV_ENGINE_ASIAN;
    if (asian && !IsAsianLoaded()) return TAV_ERR_MODULE_NOT_LOADED;
    if (const tagTAVERR result = asian ? LocateAsianZones(*image, rect) : LocateByMethod(*image, rect)) {
        return Record(result);
    }
    // Only after a success, since the numbers of a failed run are not used.
    CloseUpSequenceNumbers(*image);
    return Record(image->ZoneCount() == 0 ? TAV_WARN_NO_ZONES : TAV_OK);
}

// Runs LocateZones on the worker under the time-out. A fault in it becomes an ordinary result, so
// it does not take the thread down.
JobOutcome LocateOnWorker(CImage* image, const RECT* rect) {
    // An abandoned job outlives the caller's rectangle.
    const std::optional<RECT> area = rect ? std::optional(*rect) : std::nullopt;
    const auto work = [image, area] {
        return Guarded([&] { return LocateZones(image, area ? &*area : nullptr); },
                       [] { return Faulted(kZoningJobFaultFlag); });
    };
    const auto askToStop = [] {
        AskPlinxToStop();
        return false;
    };
    return zoneWorker.Run({.work = work,
                           .timeOutMs = [milliseconds = EngineTimeOut()] { return milliseconds; },
                           .onTimeOut = askToStop,
                           .overtimeMs = kOvertimeMs,
                           .subject = image});
}

}  // namespace

// The mutex is recursive, so a thread that already has the turn can call ZoneLocate without
// blocking itself.
std::unique_lock<std::recursive_mutex> tav::HoldZoning() { return zoneWorker.TakeTurn(); }

void tav::ZoneThreadQuit() {
    TraceDetail("ZoneThreadQuit\n");
    zoneWorker.Quit();
}

tagTAVERR ZoneLocate(HIMG handle, const RECT* rect) {
    Trace("OcrLocateZones\n");
    CImage* image = CImage::CheckHandle(handle);
    const auto turn = HoldZoning();
    // Without a time-out there is nothing to watch, so the work is done on the caller's own
    // thread.
    if (EngineTimeOut() == kNoTimeOut) return LocateZones(image, rect);

    const JobOutcome outcome = LocateOnWorker(image, rect);
    // The worker is given up before the module that it may still be running in is loaded anew.
    if (outcome.timedOut) {
        ZoneThreadQuit();
        Trace("LocatePlinxZones timeout\n");
        ReloadPlinx();
    }
    // After a time-out a stuck engine may still be changing the zones.
    Trace("OcrLocateZones End: %d, %x\n", image && !outcome.timedOut ? image->ZoneCount() : 0, outcome.result);
    return outcome.result;
}

tagTAVERR ZoneLocateTable(HIMG handle, int zone, int force) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return Record(TAV_ERR_NO_IMAGE);
    // No zones means no table to look for, which counts as success.
    if (image->ZoneCount() == 0) return TAV_OK;
    return Record(WithDecomposition([&] { return DecompLocateTable(image, zone, force); }));
}
