#include <sys/stat.h>
#include <tav/charset.h>
#include <tav/codepages.h>

#include <bit>
#include <cstdio>
#include <string>

#include "language/selection/handle.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"
#include "platform/stores/registry.h"
#include "platform/trace.h"
#include "textout/convert/marks.h"
#include "textout/formats/name_prefix.h"
#include "textout/intermediate/atm_to_icf.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr char kTempPrefix[] = "RT";
constexpr char kStorageSeparator = '|';
constexpr size_t kCopyBlockSize = 2048;

/// Results of converters that have written their document all the same.
constexpr int kOutsideConverterWarning = 12;
constexpr int kHtmlConverterWarning = 5;

int WRITINGDOC(int percent) {
    return TxtBlock().ReportProgress(TAV_PROCESS_WRITE_DOCUMENT, __func__, percent) != TAV_OK;
}

int CONVERTINGIMAGE(int percent) {
    TxtBlock().ReportProgress(TAV_PROCESS_CONVERT_IMAGE, __func__, percent);
    return 0;
}

/// Selects the export code page that a format needs, if it needs one, for a scope.
class SpecialPageScope {
public:
    explicit SpecialPageScope(SpecialCodePage special) : switched_(special != SpecialCodePage::None) {
        constexpr const char* kNames[] = {nullptr, "Wordperfect", "Unicode", "EBCDIC", "Windows ANSI"};
        if (!switched_) return;
        const char* name = kNames[static_cast<int>(special)];
        if (const tagTAVERR error = ChrSetExport(name)) TraceDetail("Error: ChrSetExport (%s) = %04X\n", name, error);
    }
    SpecialPageScope(const SpecialPageScope&) = delete;
    SpecialPageScope& operator=(const SpecialPageScope&) = delete;

    ~SpecialPageScope() {
        if (switched_ && ChrSetExportI(page_) == TAV_OK) DefaultHandle()->exportSet.variant = variant_;
    }

private:
    const bool switched_;
    // The page's name would not tell which variant of the WordPerfect set it was.
    const int page_ = DefaultHandle()->exportPage;
    const BYTE variant_ = DefaultHandle()->exportSet.variant;
};

bool IsDeviceOrPipe(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

/// The checks that every conversion begins with. It leaves no file of the document's name, unless that is a device
/// such as "/dev/null", which is written to as it is.
const TextFormat& PrepareConversion(const TxtIO& txt, const TXTCONVERT* job) {
    if (!job || !job->ATMName || !job->DocName) FailText(TAV_ERR_TXT_ARGUMENT);
    TraceDetail("ATMName = \"%s\", DocName = \"%s\", SusChar = %04X\n", job->ATMName, job->DocName, job->SusChar);
    if (txt.Converters.empty()) FailText(TAV_ERR_TXT_NO_CONVERTER);
    if (!txt.CurrentFormat()) FailText(TAV_ERR_TXT_ARGUMENT);

    if (!IsMemoryPath(job->DocName) && FileExists(job->DocName) && !IsDeviceOrPipe(job->DocName)) {
        RemoveFile(job->DocName);
        if (FileExists(job->DocName)) FailText(TAV_ERR_TXT_REPLACE, job->DocName);
    }
    return *txt.CurrentFormat();
}

/// Takes away what a converter wrote when it fails, so that no cut document is left behind. It guards the converter's
/// call alone, and only a name that is free when the call begins, so that it removes nothing but what was made during
/// the call: the conversion has removed a plain file of the name before, while a device, a link and a memory file that
/// were there stay as they are.
class UnfinishedDocument {
public:
    explicit UnfinishedDocument(const char* path) : path_(path), wasFree_(!HoldsAnything(path_)) {}
    UnfinishedDocument(const UnfinishedDocument&) = delete;
    UnfinishedDocument& operator=(const UnfinishedDocument&) = delete;

    ~UnfinishedDocument() {
        if (finished_ || !wasFree_ || !HoldsFile(path_)) return;
        TraceDetail("Info :Unfinished document: %s, removed.\n", path_.c_str());
        RemoveFile(path_);
    }

    void Finished() { finished_ = true; }

private:
    /// Whether anything is there under the name, a link that leads nowhere too.
    static bool HoldsAnything(const std::string& path) {
        struct stat status;
        return IsMemoryPath(path) ? FileExists(path) : lstat(path.c_str(), &status) == 0;
    }

    /// Whether the name is that of a memory file or a plain file, not a link or a device.
    static bool HoldsFile(const std::string& path) {
        struct stat status;
        return IsMemoryPath(path) ? FileExists(path) : lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    const std::string path_;
    const bool wasFree_;
    bool finished_ = false;
};

/// The marked copy of a text model in a storage is made in that storage, where its image names have their meaning.
std::string MarkedModelName(std::string_view modelName, TempFile& onDisk) {
    static unsigned copiesInStorages = 0;
    const size_t storageEnd = modelName.find(kStorageSeparator, 1);
    if (!modelName.starts_with(kStorageSeparator) || storageEnd == std::string_view::npos) return onDisk.Keep();
    onDisk.Remove();
    return std::string(modelName.substr(0, storageEnd + 1)) + "AtmTxtTmp" + std::to_string(++copiesInStorages);
}

/// Keeps the intermediate document for a developer who has named a file for it in the registry.
void CopyForInspection(const std::string& intermediate) {
    const auto wanted = RegistryKey(RegistryRoot::Machine, "Software\\Tulvarine").Value("ICF file");
    if (!wanted || wanted->text.size() >= TAV_MAX_PATH) return;
    const std::string name = wanted->text.substr(wanted->text.find_last_of("/\\") + 1);
    const std::string copyPath = std::string(FolderOf(intermediate)) + name;
    if (name.empty() || copyPath == intermediate) return;

    File source;
    File copy;
    if (source.Open(intermediate, TAV_OPEN_READ) != TAV_OK || copy.Open(copyPath, TAV_OPEN_WRITE) != TAV_OK) return;
    char block[kCopyBlockSize];
    while (const size_t size = source.ReadSome(block, sizeof block)) {
        if (copy.Write(block, size) != TAV_OK) return;
    }
}

std::string PictureProgressArgument() {
    std::string argument = "/SUBDISP=";
    for (const BYTE byte : std::bit_cast<std::array<BYTE, sizeof(CONVERTER_PROGRESS)>>(&CONVERTINGIMAGE)) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        argument += digits;
    }
    return argument;
}

bool CountsAsSuccess(int result, const TextFormat& format) {
    return result == 0 || (result == kOutsideConverterWarning && IsOutsideConverter(format.module)) ||
           (result == kHtmlConverterWarning && BeginsWith(format.name, "HTML"));
}

/// The intermediate document is gone afterwards, whatever the outcome.
void ICF2DOC(TxtIO& txt, const TextFormat& format, const TXTCONVERT& job, const std::string& intermediate) {
    const ScopeExit removeInput([&] {
        if (FileExists(intermediate)) TraceDetail("Info :Remainded file: %s, removed.\n", intermediate.c_str());
        RemoveFile(intermediate);
    });
    const std::string argument = PictureProgressArgument();
    const char* const arguments[] = {argument.c_str(), nullptr};
    UnfinishedDocument document(job.DocName);
    const int result = txt.converter.IntermediateEntry(format.module)(intermediate.c_str(), job.DocName,
                                                                      format.id.c_str(), arguments, WRITINGDOC);
    if (!CountsAsSuccess(result, format)) {
        FailText(static_cast<tagTAVERR>(static_cast<unsigned>(result) + TAV_ERR_TXT_CONVERTER), job.DocName, result);
    }
    document.Finished();
}

void ConvertDirectly(TxtIO& txt, const TextFormat& format, const TXTCONVERT& job, const std::string& model) {
    UnfinishedDocument document(job.DocName);
    RequireSuccess(txt.converter.DirectEntry(format.module)(model.c_str(), job.DocName, format.id.c_str(), WRITINGDOC,
                                                            &job, &txt.ODocu, &txt.OPara, &txt.OChar, &txt.OMark));
    document.Finished();
}

void ConvertTextModel(TxtIO& txt, const TXTCONVERT* job) {
    const TextFormat format = PrepareConversion(txt, job);
    const SpecialPageScope specialPage(format.iSpecCodePage);

    TempFile marked;
    TempFile intermediate;
    RequireSuccess(marked.Create(kTempPrefix));
    RequireSuccess(intermediate.Create(kTempPrefix));
    const std::string markedName = MarkedModelName(job->ATMName, marked);
    const ScopeExit removeMarked([&] { RemoveFile(markedName); });

    const std::string model = InsertMarks(txt, job->ATMName, markedName);
    if (format.Call == Route::Direct) return ConvertDirectly(txt, format, *job, model);

    const tagTAVERR result = ATM2ICF(model, intermediate.Path(), job->ATMName);
    if (result != TAV_WARN_TXT_NO_IMAGES) RequireSuccess(result);
    CopyForInspection(intermediate.Path());
    ICF2DOC(txt, format, *job, intermediate.Keep());
}

void ConvertIntermediate(TxtIO& txt, const TXTCONVERT* job) {
    const TextFormat format = PrepareConversion(txt, job);
    if (format.Call == Route::Direct) FailText(TAV_ERR_TXT_ARGUMENT, "Direct call does not support!");
    const SpecialPageScope specialPage(format.iSpecCodePage);
    ICF2DOC(txt, format, *job, job->ATMName);
}

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR TxtConvert(const TXTCONVERT* job) {
    const tagTAVERR result = TextResultOf([&] { ConvertTextModel(StartedTxtIO(), job); });
    TraceDetail("TxtConvert(%p) = %04X\n", job, result);
    return result;
}

tagTAVERR ICFConvert(const TXTCONVERT* job) {
    const tagTAVERR result = TextResultOf([&] { ConvertIntermediate(StartedTxtIO(), job); });
    TraceDetail("ICFConvert(%p) = %04X\n", job, result);
    return result;
}
