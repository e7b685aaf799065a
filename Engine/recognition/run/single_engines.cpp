/*
 * Lets one engine work on an image by itself, through calls that take an image handle. The Core,
 * Kumbo and Kelvex calls empty the manager's letter buffer, have the engine fill it through
 * CollectLetters, and attach the outcome to the image. They share that buffer and the module
 * objects with the page recognition, so whatever they set on a module stays there until someone
 * sets it again. The Plinx and Asian calls leave the letters to their modules.
 */
#include "recognition/run/single_engines.h"

#include <tav/documents.h>
#include <tav/text_model.h>

#include <tav/image.hpp>
#include <utility>

#include "platform/fault_guard.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/run/stopwatch.h"

using namespace tav;

namespace {

/// Of all page recognitions by Plinx in this process.
int plinxMilliseconds = 0;


/// Keeps a module loaded for a scope.
class Residence {
public:
    // Remembers the former flag, so scopes may nest: an inner one finds 1 and puts back 1, and the
    // outer one restores what was there at first.
    explicit Residence(OModule& module) : module_(module), before_(std::exchange(module.resident, 1)) {}
    // Only the flag goes back; nothing is unloaded here.
    ~Residence() { module_.resident = before_; }

private:
    OModule& module_;
    const BOOL before_;
};

}  // namespace

tagTAVERR tav::RecognizeWith(OModule& engine, CImage& image) {
    STATISTIC statistics{};
    OcrData().letters.Clear();
    engine.progress = OcrProgress;
    const tagTAVERR result = engine.Recognize(image, statistics, CollectLetters);
    // The caller has done the Use; the release comes before the result is checked, so that a
    // failure releases the engine too.
    engine.Unuse();
    if (result != TAV_OK) return result;
    TavPutStatistics(&statistics);
    OcrData().letters.AttachTo(image);
    return TAV_OK;
}

tagTAVERR ZorrelRec(HIMG handle, int) {
    OCore& core = Modules().core;
    // A Core that has not been started is no failure: the answer is TAV_OK before the handle is
    // even looked at.
    if (!core.HasStarted()) return TAV_OK;
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if (const tagTAVERR result = core.Use()) return Recorded(result);
    core.api.CoreSetTextTopWindow(1);
    return RecognizeWith(core, *image);
}

tagTAVERR KumboRec(HIMG handle, int mode, LPCALLBACKFN progress) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    OKumbo& kumbo = Modules().kumbo;
    kumbo.progress = progress;
    // Only the low eight bits arrive, so a mode of 257 reaches the engine as 1.
    kumbo.mode = static_cast<BYTE>(mode);
    STATISTIC statistics{};
    OcrData().letters.Clear();
    const tagTAVERR result = kumbo.RecognizeZones(*image, statistics, CollectLetters);
    // Unlike RecognizeWith, this attaches whatever was collected, also after a failure.
    OcrData().letters.AttachTo(*image);
    return result;
}

tagTAVERR KumboQuit() {
    OKumbo& kumbo = Modules().kumbo;
    // A resident module would stay loaded through Unuse, so the flag is lowered for that one call
    // and then put back for later loads.
    const BOOL resident = std::exchange(kumbo.resident, 0);
    kumbo.Unuse();  // which does nothing on a thread other than the one that has loaded it
    kumbo.resident = resident;
    return TAV_OK;
}

tagTAVERR SetKumboPriority(int, int) { return TAV_OK; }

tagTAVERR KelvexRec(HIMG handle, int dotMatrix, LPCALLBACKFN progress) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    OKelvx& kelvex = Modules().kelvex;
    kelvex.progress = progress;
    kelvex.dotMatrix = static_cast<BYTE>(dotMatrix);
    STATISTIC statistics{};
    LetterBuffer& letters = OcrData().letters;
    letters.Clear();
    const tagTAVERR result = kelvex.RecognizeZones(*image, statistics, CollectLetters);
    // These three results leave the image's letters alone. After other failures the letters read
    // so far are still attached, and the answer is then that of the sorting.
    if (result == TAV_ERR_EXCEPTION || result == TAV_ERR_MEMORY || result == TAV_ERR_CANCELLED) return result;
    if (letters.IsEmpty()) return TAV_WARN_NO_TEXT;
    letters.AttachTo(*image);
    const auto sort = [&] { return AtmSort(handle); };
    return Guarded(sort, FaultResult);
}

tagTAVERR PlinxRecognize2(HIMG image, HIMG secondImage, const int32_t values[2], HCHK check, int32_t third,
                          int32_t fourth, LPCALLBACKFN progress) {
    Trace("PlinxRecognize2...\n");
    ModuleObjects& all = Modules();
    if (!all.plinx.CanRecognize()) return TAV_ERR_NOT_AVAILABLE;
    if (!values) return TAV_ERR_POINTER;
    // Keeps the three engines from being unloaded while Plinx reads the page; the flags return to
    // their former values at the end of the call.
    const Residence core(all.core), kumbo(all.kumbo), kelvex(all.kelvex);
    // A caller that passes no callback gets the one the client has set, and one without a check
    // handle gets the manager's.
    if (!progress) TavGetCallback(&progress);
    if (!check) check = OcrData().checkHandle;

    const Stopwatch stopwatch;
    Trace("PlinxRecognize...\n");
    const auto recognize = [&] {
        const PlinxEntries& api = all.plinx.api;
        api.InitRecognition();
        const tagTAVERR result =
            api.RecognizePage(image, secondImage, values[0], values[1], check, third, fourth, progress);
        api.ShutdownRecognition();
        return result;
    };
    const tagTAVERR result = Guarded(recognize, FaultResult);
    // Adds up over calls, and counts faulted ones: after 300 ms and 200 ms the trace shows 500.
    plinxMilliseconds += stopwatch.Milliseconds();
    Trace("End PlinxRecognize...:%d, time:%d\n", result, plinxMilliseconds);
    Trace("End PlinxRecognize2\n");
    return result;
}

tagTAVERR OcrAsianDetectSkewAndOrientation(HIMG image, int* slope, int* rotation) {
    return Modules().asian.Analyse(image, slope, rotation);
}

tagTAVERR OcrAsnProcessPages(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third) {
    return Modules().asian.ProcessPages(first, second, third);
}
