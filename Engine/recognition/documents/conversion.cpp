// The manager's way to the text output: the conversion into a document, and its formats and parameters.
#include <tav/diagnostics.h>
#include <tav/documents.h>

#include <atomic>

#include "platform/fault_guard.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"

using namespace tav;

namespace {

constexpr int kConversionFaultFlag = 37;

/// A conversion without a text model takes the temporary one, which holds the last page recognised without a text
/// model since the last such conversion: each such recognition writes it anew, unless it fails or finds no zone.
constexpr char kNoTextModel[] =
    "no page has been recognised into the temporary text model since the last conversion without a text model";

// Calls the function only while the text model module is started, and otherwise returns
// TAV_ERR_NOT_AVAILABLE. Pointers are handed on without a check of their own.
template <class Function, class... Arguments>
tagTAVERR WithTextModel(Function function, Arguments... arguments) {
    return IsModuleStarted(TAV_MODULE_TEXT_MODEL) ? function(arguments...) : TAV_ERR_NOT_AVAILABLE;
}

// When the text model module is not started, this counts as success and nothing is converted,
// unlike in WithTextModel. When a fault is caught, the second function traces it, sets the flag
// and supplies the result.
tagTAVERR Convert(const TXTCONVERT& job) {
    if (!IsModuleStarted(TAV_MODULE_TEXT_MODEL)) return TAV_OK;
    return Guarded([&] { return TxtConvert(&job); },
                   [] {
                       TraceDetail("GPF\n");
                       Tav2SetGPFFlag(kConversionFaultFlag);
                       return FaultResult();
                   });
}

}  // namespace

tagTAVERR OcrConvert2Doc(const char* textModelFile, const char* document) {
    OCRGLOBALDATA& data = OcrData();
    Recorded(TAV_OK);
    // An abort asked for during an earlier operation must not carry over into this one.
    std::atomic_ref(data.abortRequested) = false;
    if (data.modules[TAV_MODULE_TEXT_OUTPUT].version == 0) return Recorded(TAV_ERR_MODULE_START);

    // The string also decides the next check, so an empty name from the caller ends in the same
    // error as a missing temporary model. It has to live until Convert returns, because the job
    // holds only a pointer to its characters.
    const std::string source = textModelFile ? textModelFile : data.tempTextModelFile;
    if (source.empty()) return TavSetError(TAV_ERR_TXT_ARGUMENT, 0, kNoTextModel);
    TraceDetail("OcrConvert2Doc...\n");
    const tagTAVERR result = Convert({source.c_str(), document, data.rejectionSymbol});
    TraceDetail("%x\n", result);
    // This happens whatever the result, so after a failed conversion the page has to be recognised
    // again before another try without a file name. A file named by the caller is left alone.
    if (!textModelFile) RemoveTempTextModel();
    return TavSetError(result, 0, nullptr);
}

tagTAVERR OcrGetFirstTextFormat(char* name, int size) { return WithTextModel(TxtGetfirstTextformat, name, size); }
tagTAVERR OcrGetNextTextFormat(char* name, int size) { return WithTextModel(TxtGetnextTextformat, name, size); }
tagTAVERR OcrSetTextFormat(const char* name) { return WithTextModel(TxtSetTextformat, name); }
tagTAVERR OcrGetTextFormat(char* name, int size) { return WithTextModel(TxtGetTextformat, name, size); }

tagTAVERR OcrGetTextFormatInfo(const char* name, OUTPUTCONVERTERINFO* info) {
    return WithTextModel(TxtGetTextformatinfo, name, info);
}

tagTAVERR OcrSetOutputLevel(OUTPUTLEVEL level) { return WithTextModel(TxtSetoutputLevel, level); }
tagTAVERR OcrGetOutputLevel(OUTPUTLEVEL* level) { return WithTextModel(TxtGetoutputLevel, level); }

tagTAVERR OcrSetOutputParameters(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                 const OUTCHARACTER* character, const OUTMARK* mark) {
    return WithTextModel(TxtSetoutputParameters, document, paragraph, character, mark);
}

tagTAVERR OcrGetOutputParameters(OUTDOCUMENT* document, OUTPARAGRAPH* paragraph, OUTCHARACTER* character,
                                 OUTMARK* mark) {
    return WithTextModel(TxtGetoutputParameters, document, paragraph, character, mark);
}
