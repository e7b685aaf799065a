// The drivers that take pages from the image source to a document.
#include <tav/documents.h>
#include <tav/image_settings.h>
#include <tav/kfm_module.h>
#include <tav/preprocess.h>
#include <tav/recognition.h>
#include <tav/recognition_spelling.h>
#include <tav/scanner.h>
#include <tav/zones.h>

#include "API/drivers/loaded_page.h"
#include "API/files/private_folder.h"
#include "platform/fault_guard.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr char kKfmFile[] = "Kfm12.dll";
constexpr int kPastLastPage = -1;

tagTAVERR ZonePage(HIMG image, const char* zoneFile) {
    return zoneFile ? TavLoadZones(image, zoneFile) : TavLocateZones(image, nullptr);
}

/// A page with nothing to read does not end a document.
bool IsZoningHarmless(tagTAVERR result) {
    return result == TAV_OK || result == TAV_ERR_IMG_RESOLUTION || result == TAV_WARN_NO_ZONES;
}

bool IsRecognitionHarmless(tagTAVERR result) {
    return IsRecognised(result) || IsZoningHarmless(result) || result == TAV_WARN_NO_TEXT;
}

tagTAVERR ProcessOnePage(const char* document, const char* zoneFile) {
    LoadedPage page;
    if (const tagTAVERR result = page.Load(); !page.Handle()) return result;
    if (const tagTAVERR error = TavPreprocessImg(page.Handle())) return error;
    if (const tagTAVERR error = ZonePage(page.Handle(), zoneFile)) return error;
    const tagTAVERR result = TavRecognize(page.Handle(), nullptr);
    page.Free();
    return IsRecognised(result) ? TavConvert2Doc(nullptr, document) : result;
}

tagTAVERR RunKfm(IMG_SOURCE source, const char* document, PROC_CALLBACKFN* callback, const char* zoneFile) {
    if (!FileExists(HomeFile(kKfmFile))) return TAV_ERR_NOT_AVAILABLE;
    Module module;
    decltype(kfm_main)* run;
    if (const tagTAVERR error = module.LoadInternal(kKfmFile)) return error;
    if (module.Bind({{"kfm_main", &run}}) != TAV_OK) return TAV_ERR_NOT_AVAILABLE;

    char imageFile[kFileNameSize + 1] = "";
    TavGetImgFileName(imageFile, kFileNameSize);
    HCHK check = nullptr;
    OcrSpellSetupHCHK(nullptr);
    OcrGetActualHCHK(&check);
    const KFM_JOB job{nullptr, source == IMG_SOURCE_FILE ? imageFile : nullptr, document, module.Handle()};
    return Guarded([&] { return run(KFM_JOB_NAMES, &job, callback, check, zoneFile); },
                   FaultResult);
}

/// All pages of one source on their way into one document.
class DocumentJob {
public:
    DocumentJob(IMG_SOURCE source, PROC_CALLBACKFN* callback, const char* zoneFile)
        : source_(source), callback_(callback), zoneFile_(zoneFile) {}

    tagTAVERR Run(const char* document) {
        if (const tagTAVERR error = NameTextModel()) return error;
        Trace("%s\n", source_ == IMG_SOURCE_MEMORY ? "memory" : source_ == IMG_SOURCE_FILE ? "file" : "scanner");
        const Outcome last = RecognisePages();
        if (last == Outcome::kZoningFailed) return TavSetError(result_, 0, zoneFile_ ? zoneFile_ : "");
        if (!FileExists(textModel_)) return result_;
        if (last == Outcome::kDone) return Convert(document);

        const KeptError failure;
        Convert(document);
        return result_;
    }

private:
    enum class Outcome { kDone, kNotLoaded, kFailed, kZoningFailed };

    tagTAVERR NameTextModel() {
        if (const tagTAVERR error = folder_.Create()) return error;
        if (const tagTAVERR error =
                TavGetTmpFileName(folder_.Path().c_str(), "UT", nullptr, textModel_, kFileNameSize)) {
            return error;
        }
        Trace("\tunlink\n");
        RemoveFile(textModel_);
        return TAV_OK;
    }

    /// The outcome of the last page.
    Outcome RecognisePages() {
        for (int number = 0;; ++number) {
            if (number > 0 && IsAtEndOfFile()) return Outcome::kDone;
            const Outcome outcome = RecognisePage();
            // The client may put a better image into memory when it is asked, or end there.
            const bool mayGoOn =
                outcome == Outcome::kDone || (outcome == Outcome::kNotLoaded && source_ == IMG_SOURCE_MEMORY);
            if (!mayGoOn) return outcome;
            if (!WantsAnotherPage(number)) return Outcome::kDone;
        }
    }

    bool IsAtEndOfFile() const {
        int page = 0;
        return source_ == IMG_SOURCE_FILE && TavGetImgFilePage(&page) == TAV_OK && page == kPastLastPage;
    }

    Outcome RecognisePage() {
        if (source_ != IMG_SOURCE_MEMORY) Trace(".");
        TraceStep("\tTavImgLoad...");
        LoadedPage page;
        result_ = page.Load();
        if (!page.Handle() || (source_ == IMG_SOURCE_SCANNER && result_ != TAV_OK)) return Outcome::kNotLoaded;

        TraceStep(" Ok\n\tTavImgPreprocess...");
        result_ = TavPreprocessImg(page.Handle());
        if (result_ != TAV_OK) return Outcome::kFailed;

        TraceStep(" Ok\n\tTavLocateZones... ");
        result_ = ZonePage(page.Handle(), zoneFile_);
        if (!IsZoningHarmless(result_)) return Outcome::kZoningFailed;

        TraceStep(" Ok\n\tTavRecognize... ");
        result_ = TavRecognize(page.Handle(), textModel_);
        if (!IsRecognitionHarmless(result_)) return Outcome::kFailed;
        TraceStep(" Ok\n");
        return Outcome::kDone;
    }

    bool SourceMayHaveMore() const {
        if (source_ != IMG_SOURCE_SCANNER) return source_ == IMG_SOURCE_FILE;
        int feeder = KEV_FEEDER_UNUSED;
        TavGetScanADF(&feeder);
        return feeder == KEV_FEEDER_LOADED;
    }

    bool WantsAnotherPage(int number) const {
        const bool more = SourceMayHaveMore();
        if (!callback_) {
            TraceStep("\tNo callback; break\n");
            return more;
        }
        TraceStep("\tcall Callback... ");
        TavSetError(result_, number, "");
        const bool wanted = callback_(more) != 0;
        TraceStep(wanted ? "\t (while)\n" : "\tbreak: 0\n");
        return wanted;
    }

    tagTAVERR Convert(const char* document) const {
        TraceStep("\tTavConvert2Doc...");
        const tagTAVERR result = TavConvert2Doc(textModel_, document);
        TraceStep("\tOK\n");
        return result;
    }

    /// Only the steps of pages in memory are traced.
    void TraceStep(const char* text) const {
        if (source_ == IMG_SOURCE_MEMORY) Trace("%s", text);
    }

    const IMG_SOURCE source_;
    PROC_CALLBACKFN* const callback_;
    const char* const zoneFile_;
    PrivateFolder folder_;
    char textModel_[kFileNameSize] = "";
    tagTAVERR result_ = TAV_OK;  ///< of the latest step
};

}  // namespace

tagTAVERR TavProcessPage(const char* document, const char* zoneFile) {
    Trace("TavProcessPage(LPCSTR = %s, LPCSTR = %s)\n", api_trace_str(document), api_trace_str(zoneFile));
    if (!document) return api_trace_return(TAV_ERR_ARGUMENT);
    return TavSetError(api_trace_return(ProcessOnePage(document, zoneFile)), 0, "");
}

tagTAVERR TavProcessPages(const char* document, PROC_CALLBACKFN* callback, const char* zoneFile) {
    Trace("TavProcessPages(LPCSTR = %s,PROC_CALLBACKFN * = %p, LPCSTR pTemplate= %p)\n", api_trace_str(document),
          reinterpret_cast<void*>(callback), zoneFile);
    if (!document) return api_trace_return(TAV_ERR_ARGUMENT);
    IMG_SOURCE source = IMG_SOURCE_FILE;
    OUTPUTLEVEL level = OL_FULL_FORMAT;
    TavGetImgSource(&source);
    OcrGetOutputLevel(&level);
    if (level >= OL_TRUE_PAGE) return api_trace_return(RunKfm(source, document, callback, zoneFile));
    if (source < IMG_SOURCE_SCANNER || source > IMG_SOURCE_MEMORY) return api_trace_return(TAV_OK);
    return api_trace_return(DocumentJob(source, callback, zoneFile).Run(document));
}
