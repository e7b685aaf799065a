// The steps of a recognition that the text model and the spelling do.
#include <tav/diagnostics.h>
#include <tav/spell.h>
#include <tav/text_model.h>
#include <tav/text_output.h>

#include <mutex>
#include <tav/image.hpp>

#include "platform/fault_guard.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"

using namespace tav;

namespace {

enum FaultFlag { kWritingFault = 37, kSpellingFault = 39, kSortingFault = 40, kReadingFault = 40 };

/// The text model cannot sort one page while it writes another, as the page pipeline would have it.
std::mutex textModelInUse;

// Turns a fault in the step into a flag and a result. The sorting and writing steps take their
// lock outside the step, so it is released in the ordinary way after a fault as well.
template <class Step>
tagTAVERR RunStep(FaultFlag flag, const Step& step) {
    return Guarded(step, [flag] {
        TraceDetail("GPF\n");
        Tav2SetGPFFlag(flag);
        return FaultResult();
    });
}

bool IsK7Format() {
    char start[2] = {};
    const tagTAVERR result = TxtGetTextformat(start, sizeof start);
    // Compares exactly two characters by length, so the buffer needs no closing null. A format
    // that cannot be asked for counts as not K7.
    return result == TAV_OK && EqualsIgnoringCase({start, sizeof start}, "K7");
}

/// The file is made empty and stays, so that nobody else can take its name before the page is appended.
tagTAVERR RenewTempTextModel() {
    // The previous temporary file goes first. If the new one cannot be created, the error is
    // returned and no new name is stored.
    RemoveTempTextModel();
    TempFile file;
    if (const tagTAVERR result = file.Create("FT")) return result;
    OcrData().tempTextModelFile = file.Keep();
    return TAV_OK;
}

}  // namespace

tagTAVERR OcrAtmSort(HIMG handle) {
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    // Checked before the lock is taken, so a page with nothing to sort does not wait for another
    // that is being written.
    if (!OcrData().sortsLetters || image->Letters().empty()) return TAV_OK;
    TraceDetail("AtmSort... ");
    const std::lock_guard lock(textModelInUse);
    return RunStep(kSortingFault, [&] { return AtmSort(handle); });
}

tagTAVERR OcrSpellAll(HIMG image, STATISTIC* statistics, HCHK check) {
    TraceDetail("SpellAll... ");
    if (!IsModuleStarted(TAV_MODULE_SPELLING)) {
        TraceDetail("No Spell module!!!\n");
        return TAV_ERR_NOT_AVAILABLE;
    }
    const tagTAVERR result = RunStep(kSpellingFault, [&] { return ChkText(image, check); });
    TraceDetail("%x\n", result);
    // The rejected words are asked for even when the check has failed, while the answer remains
    // that of the check.
    SpellGetRejectWordNum(image, &OcrData().rejectedWords);
    // With spell checking off the count stays 0 and no earlier figure survives.
    if (statistics) statistics->correctedWords = 0;
    if (statistics && OcrData().spellChecking) {
        SpellGetCorrWordNum(&statistics->correctedWords, nullptr, nullptr, nullptr);
    }
    return result;
}

tagTAVERR OcrWriteAtm(HIMG image, const char* textModelFile) {
    if (!textModelFile) {
        if (const tagTAVERR result = RenewTempTextModel()) return result;
        // Points into the manager's string, which must not change until the page is written.
        textModelFile = OcrData().tempTextModelFile.c_str();
    }
    TraceDetail("AtmConvert... ");
    const std::lock_guard lock(textModelInUse);
    return RunStep(kWritingFault, [&] { return AtmConvert(image, textModelFile, IsK7Format()); });
}

tagTAVERR OcrReadAtm(HIMG image, const char* textModelFile, int) {
    return RunStep(kReadingFault, [&] { return AtmReadAtm(textModelFile, 0, image); });
}
