/* How the engines read, as a client sets it. <tav/recognition_settings.h> and <tav/core_engine.h> describe the values.
 */
#ifndef TAV_ENGINE_SETTINGS_H
#define TAV_ENGINE_SETTINGS_H

#include <tav/engine_types.h>

TAV_BEGIN_C

/* ---- All engines ---- */

TAV_API tagTAVERR TavSetDefaultFillingMethod(tagFILLINGMETHOD method);
TAV_API tagTAVERR TavGetDefaultFillingMethod(tagFILLINGMETHOD* method);
TAV_API tagTAVERR TavSetRMTradeoff(RMTRADEOFF tradeOff);
TAV_API tagTAVERR TavGetRMTradeoff(RMTRADEOFF* tradeOff);
/** Whether an installed module reads the filling method with the filter. */
TAV_API tagTAVERR TavGetOcrCapa(tagFILLINGMETHOD method, tagCHR_FILTER filter, BOOL* capable);

/** The parameter string of a module; null removes it. */
TAV_API tagTAVERR TavSetRMSpecParams(tagRECOGNITIONMODULE module, const char* text);
TAV_API tagTAVERR TavGetRMSpecParams(tagRECOGNITIONMODULE module, char* text, int size);

/** Whether the engines of a vote run side by side. */
TAV_API tagTAVERR TavSetParalelRecognition(BOOL parallel);
TAV_API tagTAVERR TavGetParalelRecognition(BOOL* parallel);

/** Sixteen lists of numbers that are kept for the vote. The getter copies into `*values`, which must have the room. */
TAV_API tagTAVERR TavSetVote(int index, const int32_t* values, int count);
TAV_API tagTAVERR TavGetVote(int index, int32_t** values, int* count);

/** Enumerate the recognition plug-ins and then the image plug-ins; TAV_ERR_GENERAL follows the last. */
TAV_API tagTAVERR TavGetFirstPlugIn(const char** name, int* identifier, int* version);
TAV_API tagTAVERR TavGetNextPlugIn(const char** name, int* identifier, int* version);

/* ---- Stopping the work ---- */

/** How long preprocessing, zoning and recognition may go without a progress report; -1 is for ever. */
TAV_API tagTAVERR TavSetTimeOut(int milliseconds);
TAV_API tagTAVERR TavGetTimeOut(int* milliseconds);
/** Ends the running recognition, at its next progress report, with TAV_ERR_CANCELLED. Any thread may call it. */
TAV_API tagTAVERR TavAbortProcess(void);
/** Lets the library forget that a recognition runs. */
TAV_API tagTAVERR TavClearBusy(void);

/* ---- Core ---- */

TAV_API tagTAVERR TavSetTrainingFileName(const char* fileName);
TAV_API tagTAVERR TavGetTrainingFileName(char* fileName, size_t size);
TAV_API tagTAVERR TavSetZanFaxed(BOOL faxed);
TAV_API tagTAVERR TavGetZanFaxed(BOOL* faxed);

/* ---- Handprint ---- */

TAV_API tagTAVERR TavSetHnrParams(const HNR_BOXDATA* boxes, BOOL spaces);
TAV_API tagTAVERR TavGetHnrParams(HNR_BOXDATA* boxes, BOOL* spaces);
TAV_API tagTAVERR TavSetHnrMethod(HNR_METHOD method);
TAV_API tagTAVERR TavGetHnrMethod(HNR_METHOD* method);
TAV_API tagTAVERR TavSetHnrStyle(HNR_STYLE style);
TAV_API tagTAVERR TavGetHnrStyle(HNR_STYLE* style);

TAV_API tagTAVERR TavSetIcr2Params(const ICR2PLUS* parameters, ACCURACY accuracy, BYTE confidence);
TAV_API tagTAVERR TavGetIcr2Params(ICR2PLUS* parameters, ACCURACY* accuracy, BYTE* confidence);
TAV_API tagTAVERR TavSetIcr2SR(int spaceR);
TAV_API tagTAVERR TavGetIcr2SR(int* spaceR);

/* ---- Marks and barcodes ---- */

TAV_API tagTAVERR TavSetOmrParams(BOOL fill, OMR_FRAME frame, int sensitivity);
TAV_API tagTAVERR TavGetOmrParams(BOOL* fill, OMR_FRAME* frame, int* sensitivity);

TAV_API tagTAVERR TavSetBarTypes(const BAR_ENA enabled[BAR_TYPE_COUNT]);
TAV_API tagTAVERR TavGetBarTypes(BAR_ENA enabled[BAR_TYPE_COUNT]);
TAV_API tagTAVERR TavGetLastBarType(BAR_TYPE* type);
TAV_API tagTAVERR TavGetBarTypeName(BAR_TYPE type, const char** name);

/* ---- For test programs ---- */

/** OcrTestRecognize. */
TAV_API tagTAVERR TestRecognize(HIMG image, int* first, int* second, int* third);
/** The flag is only kept. */
TAV_API tagTAVERR TestZoneCut(BOOL cut);
TAV_API tagTAVERR OcrZoneCut(BOOL cut);

TAV_END_C

#endif
