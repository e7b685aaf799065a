/*
 * Reads a page with each engine that its zones call for, one after another on the calling thread.
 * A plan is first drawn from the zones; then the modules run in a fixed order, votes through their
 * routes and the rest through their module objects, and plug-ins come last. The letters of the
 * passes gather in the manager's buffer, which is emptied once at the start. A result that does
 * not allow going on ends the run, and a fault becomes a result at the entry point.
 */
#include "recognition/run/passes.h"

#include <tav/diagnostics.h>

#include <bitset>
#include <set>

#include "platform/fault_guard.h"
#include "platform/trace.h"
#include "recognition/manager/engine_choice.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/plugins/ocr_plug_in.h"
#include "recognition/routes/routes.h"
#include "recognition/run/zone_snapshot.h"

namespace tav {
namespace {

constexpr int kPassesFaultFlag = 34010;

// This order, not that of the zones, decides who reads first: a page with an OMR zone before a
// Core zone is still read by Core first. A module that is missing here would be planned but not
// run.
constexpr tagRECOGNITIONMODULE kPassOrder[] = {RM_VOTE_3,     RM_VOTE_2,    RM_CORE,        RM_KUMBO,   RM_KELVEX,
                                               RM_DOT_MATRIX, RM_HANDPRINT, RM_HANDPRINT_2, RM_BARCODE, RM_OMR,
                                               RM_BRAILLE,    RM_MATRIX,    RM_BARCODE_2D,  RM_ASIAN};

struct PassPlan {
    std::bitset<RM_NONE> needed;
    bool needsPlugIns = false;
    int passCount = 0;
};

PassPlan PlanPasses(const CImage& image) {
    PassPlan plan;
    std::set<std::pair<int, int>> passes;
    for (const CZone& zone : image.Zones()) {
        if (zone.fm >= FM_NONE) {
            plan.needsPlugIns = true;
        } else if (zone.rm >= RM_AUTO && zone.rm < RM_NONE) {
            // For these two modules each filter is a pass of its own. Two Kumbo zones with filters
            // 1 and 2 count as two passes, while two Core zones with the same filters count as
            // one.
            const bool passPerFilter = zone.rm == RM_KUMBO || zone.rm == RM_DOT_MATRIX;
            passes.emplace(zone.rm, passPerFilter ? zone.filter : 0);
            // A module runs only if at least one of its zones is not skipped.
            if (!IsSkipped(zone)) plan.needed.set(zone.rm);
        }
    }
    plan.passCount = static_cast<int>(passes.size());
    return plan;
}

bool IsVote(tagRECOGNITIONMODULE module) { return module == RM_VOTE_2 || module == RM_VOTE_3; }

/// The passes whose result, also a success, becomes the last error.
bool RecordsResult(tagRECOGNITIONMODULE module) { return module >= RM_BARCODE && module <= RM_BRAILLE; }

/// Whether the later passes still run after this result of a module.
bool GoesOnAfter(tagRECOGNITIONMODULE module, tagTAVERR result) {
    // Short of a cancellation, a failed dot-matrix pass lets the others run, and the next module's
    // result then replaces its own.
    if (module == RM_DOT_MATRIX) return result != TAV_ERR_CANCELLED;
    return result == TAV_OK || (module == RM_BARCODE && IsPassWarning(result));
}

tagTAVERR RunVote(tagRECOGNITIONMODULE module, CImage& image, STATISTIC& statistics) {
    return (module == RM_VOTE_3 ? ThreeEngineRoute : TwoEngineRoute)(image, statistics, CollectLetters);
}

/// The module is loaded. Kumbo and Kelvex stay so.
tagTAVERR RunEngine(tagRECOGNITIONMODULE module, CImage& image, STATISTIC& statistics) {
    OModule& engine = *ModuleObjectOf(module);
    engine.progress = OcrProgress;
    if (module == RM_KUMBO) {
        OKumbo& kumbo = Modules().kumbo;
        // Set afresh for each pass, because KumboRec leaves the mode of its caller on the same
        // object.
        kumbo.mode = KUMBO_MODE_PLAIN;
        kumbo.grouped = false;
        return kumbo.RecognizeZones(image, statistics, CollectLetters);
    }
    if (module == RM_KELVEX) return Modules().kelvex.RecognizeZones(image, statistics, CollectLetters);
    const tagTAVERR result = engine.Recognize(image, statistics, CollectLetters);
    engine.Unuse();
    return RecordsResult(module) ? Recorded(result) : result;
}

tagTAVERR RunAllPasses(CImage& image, STATISTIC& statistics) {
    OCRGLOBALDATA& data = OcrData();
    const PassPlan plan = PlanPasses(image);
    data.letters.Clear();
    data.runningMethod = FM_NONE;
    data.passCount = plan.passCount;
    data.passesRun = 0;

    tagTAVERR result = TAV_OK;
    for (const tagRECOGNITIONMODULE module : kPassOrder) {
        ThrowIfStopped();
        if (!plan.needed[module]) continue;
        // A vote goes to its route without a Use here, as it is no single module to load.
        if (IsVote(module)) {
            result = RunVote(module, image, statistics);
        } else if (ModuleAvailable(module)) {
            // A module that is available but fails to load ends the page, whereas an unavailable
            // one is passed over and the earlier result stands.
            if (const tagTAVERR failure = ModuleObjectOf(module)->Use()) return TavSetError(failure, 0, nullptr);
            result = RunEngine(module, image, statistics);
        } else {
            continue;
        }
        if (!GoesOnAfter(module, result)) return result;
    }
    if (!plan.needsPlugIns) return result;
    const tagTAVERR plugInResult = RunPlugInPass(image, statistics, OcrProgress);
    // The first trouble wins, except over a cancellation. After TAV_WARN_NO_BARCODE a successful
    // plug-in pass still answers that warning, but a cancelled one answers TAV_ERR_CANCELLED.
    return result == TAV_OK || plugInResult == TAV_ERR_CANCELLED ? plugInResult : result;
}

}  // namespace

tagTAVERR PassDispatch(CImage& image, STATISTIC& statistics) {
    return Guarded([&] { return RunAllPasses(image, statistics); },
                   [] {
                       TraceDetail("GPF\n");
                       Tav2SetGPFFlag(kPassesFaultFlag);
                       return FaultResult();
                   });
}

}  // namespace tav
