#include <tav/charset.h>
#include <tav/codepages.h>

#include <bit>
#include <cstdio>
#include <string>

#include "language/selection/handle.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"
#include "platform/stores/registry.h"
#include "platform/trace.h"
#include "textout/convert/document_draft.h"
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

/// Selects the export code page that a format needs, if it needs one, for a scope. A format for DOS writes in a DOS
/// code page: in the export page when that is one, else in Code Page 437, whose letters DOS shows by default.
class SpecialPageScope {
public:
    explicit SpecialPageScope(const TextFormat& format) : switched_(NeedsOwnPage(format)) {
        constexpr const char* kNames[] = {nullptr, "Wordperfect", "Unicode", "EBCDIC", "Windows ANSI"};
        if (!switched_) return;
        const char* name = format.iSpecCodePage != SpecialCodePage::None
                               ? kNames[static_cast<int>(format.iSpecCodePage)]
                               : "Code Page 437";
        if (const tagTAVERR error = ChrSetExport(name)) TraceDetail("Error: ChrSetExport (%s) = %04X\n", name, error);
    }
    SpecialPageScope(const SpecialPageScope&) = delete;
    SpecialPageScope& operator=(const SpecialPageScope&) = delete;

    ~SpecialPageScope() {
        if (switched_ && ChrSetExportI(page_) == TAV_OK) DefaultHandle()->exportSet.variant = variant_;
    }

private:
    static bool NeedsOwnPage(const TextFormat& format) {
        if (format.iSpecCodePage != SpecialCodePage::None) return true;
        const CODEPAGEINFO* exportPage = DefaultHandle()->exportSet.page;
        return format.codePageKind == OUT_CODEPAGE_DOS && (!exportPage || exportPage->kind != CHR_KIND_DOS);
    }

    const bool switched_;
    // The page's name would not tell which variant of the WordPerfect set it was.
    const int page_ = DefaultHandle()->exportPage;
    const BYTE variant_ = DefaultHandle()->exportSet.variant;
};

/// The checks that every conversion begins with.
const TextFormat& PrepareConversion(const TxtIO& txt, const TXTCONVERT* job) {
    if (!job || !job->ATMName || !job->DocName) FailText(TAV_ERR_TXT_ARGUMENT);
    TraceDetail("ATMName = \"%s\", DocName = \"%s\", SusChar = %04X\n", job->ATMName, job->DocName, job->SusChar);
    if (txt.Converters.empty()) FailText(TAV_ERR_TXT_NO_CONVERTER);
    if (!txt.CurrentFormat()) FailText(TAV_ERR_TXT_ARGUMENT);
    // The document would take the place of what it is made from.
    if (NameOneFile(job->ATMName, job->DocName)) {
        FailText(
            TAV_ERR_TXT_ARGUMENT,
            std::string(job->DocName) + ": the document would replace the file that it is made from, " + job->ATMName);
    }
    return *txt.CurrentFormat();
}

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
    DraftFile copy(copyPath);
    if (source.Open(intermediate, TAV_OPEN_READ) != TAV_OK || copy.Open() != TAV_OK) return;
    char block[kCopyBlockSize];
    while (const size_t size = source.ReadSome(block, sizeof block)) {
        if (copy.Write(block, size) != TAV_OK) return;
    }
    copy.Finish();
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

/// The intermediate document is gone afterwards, whatever the outcome. A converter that has found the medium full says
/// so as the direct ones do, since its result alone would not tell it from any other failure to write.
void ICF2DOC(TxtIO& txt, const TextFormat& format, DocumentDraft& document, const std::string& intermediate) {
    const ScopeExit removeInput([&] {
        if (FileExists(intermediate)) TraceDetail("Info :Remainded file: %s, removed.\n", intermediate.c_str());
        RemoveFile(intermediate);
    });
    const std::string argument = PictureProgressArgument();
    const char* const arguments[] = {argument.c_str(), nullptr};
    const CONVERTER_FROM_INTERMEDIATE* convert = txt.converter.IntermediateEntry(format.module);
    TavSetError(TAV_OK, 0, "");
    const int result = convert(intermediate.c_str(), document.Path(), format.id.c_str(), arguments, WRITINGDOC);
    if (!CountsAsSuccess(result, format)) {
        if (TavGetLastError(nullptr, nullptr, 0) == TAV_ERR_DISK_FULL) FailText(TAV_ERR_DISK_FULL, document.Document());
        FailText(static_cast<tagTAVERR>(static_cast<unsigned>(result) + TAV_ERR_TXT_CONVERTER), document.Document(),
                 result);
    }
    document.Finish();
}

void ConvertDirectly(TxtIO& txt, const TextFormat& format, const TXTCONVERT& job, DocumentDraft& document,
                     const std::string& model) {
    const tagTAVERR result = txt.converter.DirectEntry(format.module)(
        model.c_str(), document.Path(), format.id.c_str(), WRITINGDOC, &job, &txt.ODocu, &txt.OPara, &txt.OChar,
        &txt.OMark);
    if (result != TAV_OK) document.NameDocumentInFailure();
    RequireSuccess(result);
    document.Finish();
}

void ConvertTextModel(TxtIO& txt, const TXTCONVERT* job) {
    const TextFormat format = PrepareConversion(txt, job);
    DocumentDraft document(job->DocName);
    // A text model that is there but no file, such as a named pipe, would be "not found" or wait for a writer.
    RequireSuccess(RefuseWhatIsNoFile(job->ATMName, TAV_ERR_FILE_OPEN));
    const SpecialPageScope specialPage(format);

    TempFile marked;
    TempFile intermediate;
    RequireSuccess(marked.Create(kTempPrefix));
    RequireSuccess(intermediate.Create(kTempPrefix));
    const std::string markedName = MarkedModelName(job->ATMName, marked);
    const ScopeExit removeMarked([&] { RemoveFile(markedName); });

    const std::string model = InsertMarks(txt, job->ATMName, markedName);
    if (format.Call == Route::Direct) return ConvertDirectly(txt, format, *job, document, model);

    const tagTAVERR result = ATM2ICF(model, intermediate.Path(), job->ATMName);
    if (result != TAV_WARN_TXT_NO_IMAGES) RequireSuccess(result);
    CopyForInspection(intermediate.Path());
    ICF2DOC(txt, format, document, intermediate.Keep());
}

void ConvertIntermediate(TxtIO& txt, const TXTCONVERT* job) {
    const TextFormat format = PrepareConversion(txt, job);
    if (format.Call == Route::Direct) FailText(TAV_ERR_TXT_ARGUMENT, "Direct call does not support!");
    DocumentDraft document(job->DocName);
    const SpecialPageScope specialPage(format);
    ICF2DOC(txt, format, document, job->ATMName);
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
