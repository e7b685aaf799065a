// The setters and getters of the settings that the objects of single engines keep.
#include <tav/engine_settings.h>
#include <tav/recognition_settings.h>

#include <algorithm>

#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/settings/outputs.h"

using namespace tav;

namespace {

// These return references, so an assignment through them changes the settings that the module
// object itself holds.
OIcr::Settings& Handprint() { return Modules().handprint.settings; }
OIcr2::Settings& Handprint2() { return Modules().handprint2.settings; }
OAsian::Settings& Asian() { return Modules().asian.settings; }

}  // namespace

// ---- Barcodes ----

tagTAVERR OcrBarSetEnabled(const BAR_ENA enabled[BAR_TYPE_COUNT]) {
    if (!enabled) return Recorded(TAV_ERR_POINTER);
    // The length is not passed, so the caller's array must hold BAR_TYPE_COUNT entries, indexed by
    // BAR_TYPE. OcrBarGetEnabled fills an array of the same size.
    std::copy_n(enabled, BAR_TYPE_COUNT, Modules().barcode.enabled.begin());
    return Recorded(TAV_OK);
}

tagTAVERR OcrBarGetEnabled(BAR_ENA enabled[BAR_TYPE_COUNT]) {
    if (!enabled) return Recorded(TAV_ERR_POINTER);
    std::ranges::copy(Modules().barcode.enabled, enabled);
    return Recorded(TAV_OK);
}

tagTAVERR OcrBarGetLastType(BAR_TYPE* type) { return Recorded(Give(type, Modules().barcode.lastType)); }

// Most names come from the settings keys, so a type is called the same here as in a settings file:
// type 0 gives the row of kKeyFirstBarType, "EAN 8/13". The names are string literals, which the
// caller may keep but must not free.
tagTAVERR OcrBarGetTypeName(BAR_TYPE type, const char** name) {
    if (type < 0 || type >= BAR_TYPE_COUNT) return Recorded(TAV_ERR_ARGUMENT);
    // This type and the next have to be caught before the lookup. The run of bar type keys ends
    // with BAR_CODE93, so an offset beyond it would give the name of a key that is no bar type.
    if (type == BAR_PATCH) return Recorded(Give(name, "Patch code"));
    if (type == BAR_2D) return Recorded(Give(name, "2D Barcode"));
    return Recorded(Give(name, RecognitionKeys()[KeyAfter(kKeyFirstBarType, type)].name));
}

// ---- Marks ----

tagTAVERR OcrOmrSetParams(BOOL fill, OMR_FRAME frame, int sensitivity) {
    Trace("OcrOmrSetParams(%d, %d, %d)\n", fill, frame, sensitivity);
    OOmr& marks = Modules().marks;
    // The three values are stored as they come, without a range check, and all three are replaced
    // by each call.
    marks.fill = fill;
    marks.frame = frame;
    marks.sensitivity = sensitivity;
    return api_trace_return(TAV_OK);
}

tagTAVERR OcrOmrGetParams(BOOL* fill, OMR_FRAME* frame, int* sensitivity) {
    const OOmr& marks = Modules().marks;
    Trace("OcrOmrGetParams(%d, %d, %d)\n", marks.fill, marks.frame, marks.sensitivity);
    return api_trace_return(Give(fill, marks.fill, frame, marks.frame, sensitivity, marks.sensitivity));
}

// ---- Handprint ----

tagTAVERR OcrICRSetParams(const HNR_BOXDATA* boxes, BOOL spaces) {
    // A null pointer leaves the present box data alone, so a caller can change the spaces by
    // themselves. The getter likewise skips the boxes for a null pointer.
    if (boxes) Handprint().boxes = *boxes;
    Handprint().spaces = spaces;
    return Recorded(TAV_OK);
}

tagTAVERR OcrICRGetParams(HNR_BOXDATA* boxes, BOOL* spaces) {
    if (boxes) *boxes = Handprint().boxes;
    return Recorded(Give(spaces, Handprint().spaces));
}

tagTAVERR OcrICRSetMethod(HNR_METHOD method) {
    Handprint().method = method;
    return Recorded(TAV_OK);
}

tagTAVERR OcrICRGetMethod(HNR_METHOD* method) {
    if (method) *method = Handprint().method;
    return Recorded(TAV_OK);
}

tagTAVERR OcrICRSetDatabase(HNR_STYLE database) {
    Handprint().database = database;
    return TAV_OK;
}

tagTAVERR OcrICRGetDatabase(HNR_STYLE* database) { return Give(database, Handprint().database); }

tagTAVERR OcrICR2SetParams(const ICR2PLUS* parameters, ACCURACY accuracy, BYTE confidence) {
    // Tested before anything is stored, so that the block, the accuracy and the confidence change
    // together or not at all.
    if (!parameters) return TAV_ERR_POINTER;
    Handprint2().block = *parameters;
    Handprint2().accuracy = accuracy;
    Handprint2().confidence = confidence;
    return TAV_OK;
}

tagTAVERR OcrICR2GetParams(ICR2PLUS* parameters, ACCURACY* accuracy, BYTE* confidence) {
    return Give(parameters, Handprint2().block, accuracy, Handprint2().accuracy, confidence, Handprint2().confidence);
}

tagTAVERR OcrICR2SetSR(int spaceR) {
    Handprint2().spaceR = spaceR;
    return TAV_OK;
}

tagTAVERR OcrICR2GetSR(int* spaceR) { return Give(spaceR, Handprint2().spaceR); }

tagTAVERR OcrSetICR2KBParam(int parameter) {
    Handprint2().knowledgeBase = parameter;
    return TAV_OK;
}

// ---- Asian languages ----

tagTAVERR OcrAsnSetLanguages(int language, BOOL fullCharacterSet) {
    // The test covers the range from ASN_JAPANESE to ASN_KOREAN, so it relies on the Asian
    // languages having consecutive values. A refused language leaves both settings as they were.
    if (language < ASN_JAPANESE || language > ASN_KOREAN) return TAV_ERR_ARGUMENT;
    Asian().language = language;
    // Korean has no choice of the full set here: the argument is ignored and 0 stored, which is
    // also what OcrAsnGetLanguages then gives back.
    Asian().fullCharacterSet = language == ASN_KOREAN ? 0 : fullCharacterSet;
    return TAV_OK;
}

tagTAVERR OcrAsnGetLanguages(int* language, BOOL* fullCharacterSet) {
    return Give(language, Asian().language, fullCharacterSet, Asian().fullCharacterSet);
}

tagTAVERR OcrAsnSetSettings(int outputFormat, BOOL detailedXml, BOOL verticalPunctuation, BOOL flag) {
    Asian().outputFormat = outputFormat;
    Asian().detailedXml = detailedXml;
    Asian().verticalPunctuation = verticalPunctuation;
    // This flag lies in the module object, beside its Settings and not in them. A caller that
    // passes 5 reads back 1, since the comparison reduces it to 0 or 1.
    Modules().asian.clientFlag = flag != 0;
    return TAV_OK;
}

tagTAVERR OcrAsnGetSettings(int* outputFormat, BOOL* detailedXml, BOOL* verticalPunctuation, BOOL* flag) {
    return Give(outputFormat, Asian().outputFormat, detailedXml, Asian().detailedXml, verticalPunctuation,
                Asian().verticalPunctuation, flag, Modules().asian.clientFlag);
}

tagTAVERR OcrZoneCut(BOOL cut) {
    // Kept with the manager's data and not with a module; OcrDefaultSettings sets it back to 0.
    OcrData().zoneCut = cut;
    return TAV_OK;
}
