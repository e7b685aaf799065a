// The functions of <tav/engine_settings.h>.
#include <tav/core_engine.h>
#include <tav/engine_settings.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/vote_routes.h>

#include <atomic>

#include "API/fronts/front.h"
#include "platform/process_data.h"
#include "platform/text.h"

using namespace tav;

namespace {

/// The client sees the recognition plug-ins and the image plug-ins as one list.
bool listingImagePlugIns = true;

// Joins the two lists. Any result but TAV_OK counts as the end of the recognition plug-ins, and
// the same call then answers with the first image plug-in, so the client sees no gap. With two
// recognition plug-ins, the first two calls return them, the third finds no more and returns the
// first image plug-in, and later calls go straight to the image list. The flag is one for the
// whole process, so two listings under way at once would disturb each other.
tagTAVERR OrFirstImagePlugIn(tagTAVERR result, const char** name, int* identifier, int* version) {
    listingImagePlugIns = result != TAV_OK;
    return listingImagePlugIns ? OcrGetFirstImgPlugIn(name, identifier, version) : result;
}

// Takes a reference, so callers must rule out a null pointer first.
void TraceBoxes(const HNR_BOXDATA& boxes) {
    Trace("pParms->box_height=%d\npParms->box_width=%d\npParms->box_space=%d\n", boxes.box_height, boxes.box_width,
          boxes.box_space);
}

}  // namespace

// ---- All engines ----

tagTAVERR TavSetDefaultFillingMethod(tagFILLINGMETHOD method) {
    Trace("TavSetDefaultFillingMethod(FILLINGMETHOD = %d);\n", method);
    return api_trace_return(OcrSetDefaultOcr(method));
}

tagTAVERR TavGetDefaultFillingMethod(tagFILLINGMETHOD* method) {
    Trace("TavGetDefaultFillingMethod(FILLINGMETHOD * = %p);\n", method);
    return ReturnShowing("*ptype", method, OcrGetDefaultOcr(method));
}

tagTAVERR TavSetRMTradeoff(RMTRADEOFF tradeOff) {
    // The log shows this call as TavSetZanMethod and its getter as TavGetZanMethod, which matters
    // when searching a trace for them.
    Trace("TavSetZanMethod(RMTRADEOFF = %d);\n", tradeOff);
    return api_trace_return(OcrSetMethod(tradeOff));
}

tagTAVERR TavGetRMTradeoff(RMTRADEOFF* tradeOff) {
    Trace("TavGetZanMethod(RMTRADEOFF * = %p);\n", tradeOff);
    return ReturnShowing("*pmethode", tradeOff, OcrGetMethod(tradeOff));
}

tagTAVERR TavGetOcrCapa(tagFILLINGMETHOD method, tagCHR_FILTER filter, BOOL* capable) {
    Trace("TavGetOcrCapa(FILLINGMETHOD = %d, CHR_FILTER = %d, BOOL * = %p);\n", method, filter, capable);
    // OcrGetOcrCapability returns the answer itself and no error code, so TAV_OK is passed on as
    // the result. With a null pointer the question is not asked at all.
    if (capable) *capable = OcrGetOcrCapability(method, filter);
    return ReturnShowing("*bCan", capable, TAV_OK);
}

tagTAVERR TavSetRMSpecParams(tagRECOGNITIONMODULE module, const char* text) {
    Trace("TavSetRMSpecParams(RECOGNITIONMODULE = %d, LPCTSTR = %s);\n", module, api_trace_str(text));
    // TextOrEmpty serves only to measure the length; the text itself goes on as the client gave
    // it, null included.
    return api_trace_return(OcrSetEngineSpecParams(module, text, AsInt(TextOrEmpty(text).size())));
}

tagTAVERR TavGetRMSpecParams(tagRECOGNITIONMODULE module, char* text, int size) {
    Trace("TavGetRMSpecParams(RECOGNITIONMODULE = %d, LPSTR = %p, int = %d);\n", module, text, size);
    return ReturnShowingText("*pParams", text, size, OcrGetEngineSpecParams(module, text, size));
}

tagTAVERR TavSetParalelRecognition(BOOL parallel) {
    // Only recorded in the process data. No engine is told here, so the setting takes effect where
    // that field is read.
    ProcessData().parallelRecognition = parallel;
    return TAV_OK;
}

tagTAVERR TavGetParalelRecognition(BOOL* parallel) {
    if (!parallel) return TAV_ERR_POINTER;
    *parallel = ProcessData().parallelRecognition;
    return TAV_OK;
}

tagTAVERR TavSetVote(int index, const int32_t* values, int count) {
    Trace("TavSetVote();\n");
    // The trace carries no arguments for the vote calls, so a log shows only that they were made
    // and what they returned.
    return api_trace_return(OcrSetVote(index, values, count));
}

// The client passes the address of a pointer and gets the values through it, rather than having an
// array of its own filled.
tagTAVERR TavGetVote(int index, int32_t** values, int* count) {
    Trace("TavGetVote();\n");
    return api_trace_return(OcrGetVote(index, values, count));
}

tagTAVERR TavGetFirstPlugIn(const char** name, int* identifier, int* version) {
    Trace("TavGetFirstREMPlugIn();\n");
    // Starts the joined list anew, whichever half an earlier listing had reached, because
    // OrFirstImagePlugIn sets the flag again from this result.
    const tagTAVERR result = OcrGetFirstPlugIn(name, identifier, version);
    return api_trace_return(OrFirstImagePlugIn(result, name, identifier, version));
}

tagTAVERR TavGetNextPlugIn(const char** name, int* identifier, int* version) {
    Trace("TavGetNextREMPlugIn();\n");
    // Once the image plug-ins have begun, the recognition list must not be asked again. The flag
    // starts as true, so a call made before any TavGetFirstPlugIn also lands here.
    if (listingImagePlugIns) return api_trace_return(OcrGetNextImgPlugIn(name, identifier, version));
    const tagTAVERR result = OcrGetNextPlugIn(name, identifier, version);
    return api_trace_return(OrFirstImagePlugIn(result, name, identifier, version));
}

// ---- Stopping the work ----

tagTAVERR TavSetTimeOut(int milliseconds) {
    Trace("TavSetTimeOut(TimeOut=%d);\n", milliseconds);
    // Kept in two places: in the process data and, by the next call, in the recognition module.
    // The first is set even if the second call fails, and TavGetTimeOut asks only the module.
    ProcessData().timeOutMs = milliseconds;
    return OcrSetRMTimeOut(milliseconds);
}

tagTAVERR TavGetTimeOut(int* milliseconds) {
    Trace("TavGetTimeOut();");
    return Showing("*pTimeOut", milliseconds, OcrGetRMTimeOut(milliseconds));
}

tagTAVERR TavAbortProcess() {
    Trace("TavAbortProcess(void)\n");
    // Only passes the request on; the busy flag is not touched here and has its own call,
    // TavClearBusy.
    return api_trace_return(OcrAbort());
}

tagTAVERR TavClearBusy() {
    Trace("TavClearBusy(void);\n");
    // Cleared atomically, since another thread may be using the flag at that moment. This stops no
    // work; it only resets the mark.
    std::atomic_ref(ProcessData().busy) = false;
    return TAV_OK;
}

// ---- Core ----

tagTAVERR TavSetTrainingFileName(const char* fileName) {
    Trace("TavSetTrainingFileName(LPCSTR = %s);\n", api_trace_str(fileName));
    // The name goes straight to OcrLoadTree, so the client receives that call's result as the
    // result of setting the name.
    return api_trace_return(OcrLoadTree(fileName));
}

tagTAVERR TavGetTrainingFileName(char* fileName, size_t size) {
    Trace("TavGetTrainingFileName(LPSTR = %p, size_t = %zu);\n", fileName, size);
    return ReturnShowingText("*pFileName", fileName, size, OcrGetTree(fileName, AsInt(size)));
}

tagTAVERR TavSetZanFaxed(BOOL faxed) {
    Trace("TavSetZanFaxed(BOOL = %d);\n", faxed);
    return api_trace_return(OcrSetFaxed(faxed));
}

tagTAVERR TavGetZanFaxed(BOOL* faxed) {
    Trace("TavGetZanFaxed(BOOL * = %p);\n", faxed);
    return ReturnShowing("*pFaxed", faxed, OcrGetFaxed(faxed));
}

// ---- Handprint ----

tagTAVERR TavSetHnrParams(const HNR_BOXDATA* boxes, BOOL spaces) {
    Trace("TavSetHnrParams(LPHNR_BOXDATA = %p, BOOL = %d);\n", boxes, spaces);
    // Null is allowed as far as this function goes: it only skips the trace, and the pointer is
    // passed on for OcrICRSetParams to judge.
    if (boxes) TraceBoxes(*boxes);
    return api_trace_return(OcrICRSetParams(boxes, spaces));
}

tagTAVERR TavGetHnrParams(HNR_BOXDATA* boxes, BOOL* spaces) {
    Trace("TavGetHnrParams(LPHNR_BOXDATA = %p, BOOL * = %p);\n", boxes, spaces);
    const tagTAVERR result = OcrICRGetParams(boxes, spaces);
    // The values can be shown only when both pointers are there. The call itself has already been
    // made, so its result is returned either way.
    if (!boxes || !spaces) return api_trace_return(result);
    TraceBoxes(*boxes);
    return ReturnShowing("*pSpaces", spaces, result);
}

tagTAVERR TavSetHnrMethod(HNR_METHOD method) {
    Trace("TavSetHnrMethod(HNR_METHOD = %d);\n", method);
    return api_trace_return(OcrICRSetMethod(method));
}

tagTAVERR TavGetHnrMethod(HNR_METHOD* method) {
    Trace("TavGetHnrMethod(HNR_METHOD * = %p);\n", method);
    return ReturnShowing("*pmethode", method, OcrICRGetMethod(method));
}

tagTAVERR TavSetHnrStyle(HNR_STYLE style) {
    Trace("TavSetHnrStyle(HNR_STYLE = %d);\n", style);
    // The style is kept as the handprint database setting, and TavGetHnrStyle reads it back
    // through the matching OcrICRGetDatabase. Changing one of the pair means changing the other.
    return api_trace_return(OcrICRSetDatabase(style));
}

tagTAVERR TavGetHnrStyle(HNR_STYLE* style) {
    Trace("TavGetHnrStyle(HNR_STYLE * = %p);\n", style);
    return ReturnShowing("*pStyle", style, OcrICRGetDatabase(style));
}

tagTAVERR TavSetIcr2Params(const ICR2PLUS* parameters, ACCURACY accuracy, BYTE confidence) {
    Trace("TavSetIcr2Params(ICR2PLUS * = %p, ACCURACY = %d, unsigned char = %d);\n", parameters, accuracy, confidence);
    return api_trace_return(OcrICR2SetParams(parameters, accuracy, confidence));
}

tagTAVERR TavGetIcr2Params(ICR2PLUS* parameters, ACCURACY* accuracy, BYTE* confidence) {
    Trace("TavGetIcr2Params(ICR2PLUS * = %p, ACCURACY * = %p, unsigned char * = %p);\n", parameters, accuracy,
          confidence);
    const tagTAVERR result = OcrICR2GetParams(parameters, accuracy, confidence);
    // One call fills several outputs, so its result is used for each of them: Showing for the
    // earlier ones, and ReturnShowing last, as it also ends the traced call. The contents of
    // `parameters` are not traced.
    Showing("*pAccuracy", accuracy, result);
    return ReturnShowing("*pConfidence", confidence, result);
}

tagTAVERR TavSetIcr2SR(int spaceR) {
    Trace("TavSetIcr2SR(int = %d);\n", spaceR);
    return api_trace_return(OcrICR2SetSR(spaceR));
}

tagTAVERR TavGetIcr2SR(int* spaceR) {
    Trace("TavGetIcr2SR(int * = %p);\n", spaceR);
    return ReturnShowing("*pSR", spaceR, OcrICR2GetSR(spaceR));
}

// ---- Marks and barcodes ----

tagTAVERR TavSetOmrParams(BOOL fill, OMR_FRAME frame, int sensitivity) {
    Trace("TavSetOmrParams(BOOL = %d, OMR_FRAME = %d, int = %d);\n", fill, frame, sensitivity);
    return api_trace_return(OcrOmrSetParams(fill, frame, sensitivity));
}

tagTAVERR TavGetOmrParams(BOOL* fill, OMR_FRAME* frame, int* sensitivity) {
    Trace("TavGetOmrParams(BOOL * = %p, OMR_FRAME * = %p, int * = %p);\n", fill, frame, sensitivity);
    const tagTAVERR result = OcrOmrGetParams(fill, frame, sensitivity);
    // The outputs are shown in the order of the parameters, all with the one result of the call
    // above.
    Showing("*pFill", fill, result);
    Showing("*pFrame", frame, result);
    return ReturnShowing("*pSense", sensitivity, result);
}

// The array bound is not enforced by the language, as the parameter is really a pointer. The
// client must supply BAR_TYPE_COUNT entries.
tagTAVERR TavSetBarTypes(const BAR_ENA enabled[BAR_TYPE_COUNT]) {
    Trace("TavSetBarTypes(LPBAR_ENA = %p);\n", enabled);
    return api_trace_return(OcrBarSetEnabled(enabled));
}

tagTAVERR TavGetBarTypes(BAR_ENA enabled[BAR_TYPE_COUNT]) {
    Trace("TavGetBarTypes(LPBAR_ENA = %p);\n", enabled);
    // Here too the client's array needs room for BAR_TYPE_COUNT entries. The trace shows only its
    // address.
    return api_trace_return(OcrBarGetEnabled(enabled));
}

tagTAVERR TavGetLastBarType(BAR_TYPE* type) {
    Trace("TavGetLastBarType(LPBAR_TYPE = %p);\n", type);
    return ReturnShowing("*ptype", type, OcrBarGetLastType(type));
}

tagTAVERR TavGetBarTypeName(BAR_TYPE type, const char** name) {
    Trace("TavGetBarTypeName(BAR_TYPE = %d, LPSTR * = %p);\n", type, name);
    const tagTAVERR result = OcrBarGetTypeName(type, name);
    // `*name` is read only after success; after a failure it may never have been set.
    if (result == TAV_OK) Trace("*ppBarType=%s\n", api_trace_str(*name));
    return api_trace_return(result);
}

// ---- For test programs ----

tagTAVERR TestRecognize(HIMG image, int* first, int* second, int* third) {
    Trace("TestRecognize(HIMG = %p, int * = %p,                int * = %p, int * = %p)\n", image, first, second, third);
    return api_trace_return(OcrTestRecognize(image, first, second, third));
}

tagTAVERR TestZoneCut(BOOL cut) {
    Trace("TestZoneCut(BOOL = %d)\n", cut);
    // This call yields no result to pass on, so the trace and the client get TAV_OK.
    OcrZoneCut(cut);
    return api_trace_return(TAV_OK);
}
