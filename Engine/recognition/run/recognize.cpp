// The recognition of one page, from the client's call to the text-model file.
#include <tav/diagnostics.h>
#include <tav/spell.h>
#include <tav/text_model.h>
#include <tav/zones.h>

#include <atomic>
#include <string>
#include <tav/charcode.hpp>
#include <tav/image.hpp>
#include <tav/thresholds.hpp>

#include "platform/engine_call.h"
#include "platform/file.h"
#include "preprocess/loading/load_rules.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/run/page_reading.h"
#include "recognition/run/page_refinement.h"
#include "recognition/run/stopwatch.h"
#include "recognition/settings/outputs.h"

using namespace tav;

namespace {

constexpr int kRunsBetweenKumboRestarts = 25000;
constexpr int kDetectionFaultFlag = 99;

enum EmptyTextModel { kOrdinary = 0, kWithoutRecognition = 1, kWithoutLetters = 2 };
INT_THRESHOLD makeEmptyTextModel("_MakeEmptyATM", kOrdinary, nullptr, "enum:false,norec,dorec");

/// What was taken off the last page for the sake of that tunable.
LetterBuffer keptLetters;

/// Gives the refusal of a page that the text model cannot measure, with a text that names the limit.
tagTAVERR CheckPage(const CImage* image) {
    if (!image) return Recorded(TAV_ERR_NO_IMAGE);
    for (const int dpi : {image->XResolution(), image->YResolution()}) {
        if (dpi < kLowestLoadDpi || dpi > kHighestRecognitionDpi) return Recorded(TAV_ERR_IMG_RESOLUTION);
    }
    const std::string cause = BeyondRecognition(image->Size(), {image->XResolution(), image->YResolution()});
    return cause.empty() ? TAV_OK : TavSetError(TAV_ERR_IMG_TOO_LARGE, 0, cause.c_str());
}

void RestartKumboIfDue() {
    if (OcrData().workerRuns < kRunsBetweenKumboRestarts) return;
    Modules().kumbo.Release();
    Modules().kumbo.Use();
    OcrData().workerRuns = 0;
}

tagTAVERR PrepareZones(CImage& image) {
    if (image.ZoneCount() == 0) {
        if (const tagTAVERR result = TavLocateZones(image.Handle(), nullptr)) return result;
    }
    const auto detect = [&] { TavDetectFillingMethod(image.Handle(), nullptr); };
    if (OcrData().defaultFillingMethod == FM_DEFAULT && !RunsWithoutFault(detect)) Tav2SetGPFFlag(kDetectionFaultFlag);
    return TAV_OK;
}

/// The language of the spelling family, which engines and the spell check may change as they go.
class SpellLanguage {
public:
    SpellLanguage() {
        if (Modules().spelling.IsReady()) SpellGetLang(&language_);
    }

    void Restore() const {
        if (Modules().spelling.IsReady()) SpellSetLang(language_);
    }

private:
    int language_ = LANG_NONE;
};

tagTAVERR Traced(tagTAVERR result) {
    TraceDetail("%x\n", result);
    return result;
}

tagTAVERR RefineAndSort(CImage& image, STATISTIC& statistics) {
    if (const tagTAVERR result = MergePdfText(image)) return result;
    CheckAgainstTrainingTree(image);
    if (const tagTAVERR result = ReviseZones(image, statistics)) return result;
    return OcrAtmSort(image.Handle());
}

tagTAVERR SpellAndWrite(CImage& image, const char* textModelFile, STATISTIC& statistics) {
    const tagTAVERR spelt = OcrSpellAll(image.Handle(), &statistics, OcrData().checkHandle);
    for (tagLETTER& letter : image.Letters()) ReplaceCharacter(letter, CHR_SOFT_HYPHEN, '-'_chr);
    keptLetters = makeEmptyTextModel != kOrdinary ? LetterBuffer::DetachFrom(image) : LetterBuffer();
    if (!WritesTextModel(textModelFile)) return spelt;
    TraceDetail("OcrWriteAtm... ");
    return Traced(OcrWriteAtm(image.Handle(), textModelFile));
}

/// The refinement may take away every letter that the engines read, as the consolidation does with the print that
/// they find in a photograph. Such a page is as blank as one on which they found nothing, and answers the same. The
/// letters that `_MakeEmptyATM` keeps aside are not taken away.
bool LostAllLetters(const CImage& image) { return image.Letters().empty() && keptLetters.IsEmpty(); }

tagTAVERR RecognizeZonedPage(CImage& image, const char* textModelFile, STATISTIC& statistics) {
    OCRGLOBALDATA& data = OcrData();
    std::atomic_ref(data.abortRequested) = false;
    const Stopwatch stopwatch;
    const ScopeExit finish([&] {
        statistics.totalTime += stopwatch.Milliseconds();  // The time in callbacks has been taken off already.
        data.runningMethod = FM_NONE;
        data.passCount = data.passesRun = 0;
    });

    const SpellLanguage spellLanguage;
    const PageReading reading = ReadPage(image, textModelFile, statistics);
    if (reading.result != TAV_OK) return Traced(reading.result);
    spellLanguage.Restore();
    if (InAsianMode()) return TAV_OK;

    if (const tagTAVERR failure = RefineAndSort(image, statistics)) return Traced(failure);
    tagTAVERR result = SpellAndWrite(image, textModelFile, statistics);
    spellLanguage.Restore();
    if (result == TAV_OK && !reading.warningText.empty()) {
        result = TavSetError(reading.warning, 0, reading.warningText.c_str());
    } else if (result == TAV_OK) {
        result = reading.warning;
    }
    if (result == TAV_OK && LostAllLetters(image)) {
        statistics.characters = statistics.words = statistics.rejected = 0;
        result = Recorded(TAV_WARN_NO_TEXT);
    }
    api_trace(kTraceDetailLeave, "OcrRecognize End nChars:%d, rc: %x\n", static_cast<int>(image.Letters().size()),
              result);
    return result;
}

}  // namespace

tagTAVERR TavRecognize(HIMG image, const char* textModelFile) {
    Trace("TavRecognize(HIMG = %p, LPCSTR = %s)\n", image, api_trace_str(textModelFile));
    if (textModelFile) Trace("pAtmName=%s\n", textModelFile);
    APIGLOBALDATA& process = ProcessData();
    if (!process.initialised) return TAV_ERR_INIT;
    const std::atomic_ref busy(process.busy);
    if (busy.exchange(true)) {
        Trace("TavBusy\n");
        return TAV_ERR_BUSY;
    }
    const ScopeExit endBusy([&] { busy = false; });
    return RunEngineCall(EngineCall::kPlain, [&] {
        if (makeEmptyTextModel != kWithoutRecognition)
            return OcrRecognize(image, textModelFile, &process.statistics, 0);
        return AtmConvert(image, textModelFile, 0);
    });
}

tagTAVERR OcrRecognize(HIMG handle, const char* textModelFile, STATISTIC* clientStatistics, int) {
    Recorded(TAV_OK);
    api_trace(kTraceDetailEnter, "OcrRecognize\n");
    STATISTIC unwanted{};
    STATISTIC& statistics = clientStatistics ? *clientStatistics : unwanted;
    statistics.characters = statistics.words = statistics.rejected = statistics.engineTime = statistics.totalTime = 0;

    CImage* image = handle ? CImage::CheckHandle(handle) : nullptr;
    if (const tagTAVERR refusal = CheckPage(image)) return refusal;
    // The page is appended to the text model once it is read, which would then find a folder or a pipe in its place.
    if (WritesTextModel(textModelFile)) {
        if (const tagTAVERR refusal = RefuseWhatIsNoFileToAppendTo(textModelFile, TAV_ERR_FILE_CREATE)) return refusal;
    }
    OcrReleaseLetters(handle);
    RestartKumboIfDue();
    if (const tagTAVERR failure = PrepareZones(*image)) return Recorded(failure);
    return RecognizeZonedPage(*image, textModelFile, statistics);
}

tagTAVERR OcrGetEATMLetters(tagLETTER** letters, LONG* count) {
    return Give(letters, keptLetters.Letters().data(), count, keptLetters.Count());
}

tagTAVERR OcrFreeEATMLetters() {
    keptLetters = {};
    return TAV_OK;
}
