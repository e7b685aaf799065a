/* The recognition settings. They are the process's; change them between recognitions. Values are stored without a test
 * of their range. A getter answers TAV_ERR_POINTER to a null output, unless it says that one may be null. */
#ifndef TAV_RECOGNITION_SETTINGS_H
#define TAV_RECOGNITION_SETTINGS_H

#include <tav/engine_types.h>
#include <tav/languages.h>

TAV_BEGIN_C

/* ---- All settings together, as text (<tav/settings.h>) ---- */

TAV_API tagTAVERR OcrDefaultSettings(void);
/** A new text, for OcrFreeSettingsBuffer. */
TAV_API tagTAVERR OcrGetSettings(char** text);
TAV_API tagTAVERR OcrFreeSettingsBuffer(char* text);
/** Applies one item: TAV_ERR_MEMORY when it is too long or has an open quote, TAV_ERR_SETTING_NAME for an unknown name
 *  or a value that cannot be read. The output parameters take effect together, with their last item "Retain Under". */
TAV_API tagTAVERR OcrChangeSetting(const char* item);
/** Does nothing. */
TAV_API tagTAVERR OcrChangeSettings(const char* text);

/* ---- Characters and languages (<tav/charset.h>). Texts are internal codes, and sizes in bytes. ---- */

/** The filter of zones that have none. 0 changes nothing. */
TAV_API tagTAVERR OcrSetEnabledchrs(int filter);
TAV_API tagTAVERR OcrGetEnabledchrs(int* filter);
TAV_API tagTAVERR OcrIsChrenabled(WCHAR code, BOOL* enabled);

TAV_API tagTAVERR OcrGetLanguagesCapa(int32_t flags[LANG_COUNT]);
TAV_API tagTAVERR OcrSetLanguages(const int32_t flags[LANG_COUNT]);
TAV_API tagTAVERR OcrGetLanguages(int32_t flags[LANG_COUNT]);

/** Further characters of the languages. */
TAV_API tagTAVERR OcrSetLanguagesplus(const WCHAR* codes);
TAV_API tagTAVERR OcrGetLanguagesplus(WCHAR* codes, int size);
/** The characters of FILTER_PLUS; at first the full stop and the comma. */
TAV_API tagTAVERR OcrSetNumbersplus(const WCHAR* codes);
TAV_API tagTAVERR OcrGetNumbersplus(WCHAR* codes, int size);

/* ---- Zoning and the choice of engines ---- */

TAV_API tagTAVERR OcrSetDecompMethod(IMG_DECOMP method);
TAV_API tagTAVERR OcrGetDecompMethod(IMG_DECOMP* method);
TAV_API tagTAVERR OcrSetForceSingleColumn(UINT force);
TAV_API tagTAVERR OcrGetForceSingleColumn(int* force);
/** A NONGRIDDED_ value. */
TAV_API tagTAVERR OcrSetNongriddedTableParse(int parse);
TAV_API tagTAVERR OcrGetNongriddedTableParse(int* parse);

/** The filling method of zones that have none. With FM_DEFAULT it is detected. */
TAV_API tagTAVERR OcrSetDefaultOcr(tagFILLINGMETHOD method);
TAV_API tagTAVERR OcrGetDefaultOcr(tagFILLINGMETHOD* method);
TAV_API tagTAVERR OcrSetMethod(RMTRADEOFF tradeOff);
TAV_API tagTAVERR OcrGetMethod(RMTRADEOFF* tradeOff);
/** A TAV_ENGINE_ value. */
TAV_API tagTAVERR OcrSetAnyFontEngineMode(int mode);
TAV_API int OcrGetAnyFontEngineMode(void);

/** How long the engines may go without a report to the client. With -1 they run on the calling thread. */
TAV_API tagTAVERR OcrSetRMTimeOut(int milliseconds);
TAV_API tagTAVERR OcrGetRMTimeOut(int* milliseconds);

/* ---- By recognition module, from RM_KUMBO to RM_ASIAN. Others, and null pointers, give TAV_ERR_ARGUMENT. ---- */

/** Whether the module stays loaded between pages. Setting it for RM_BARCODE_2D loads that at once. */
TAV_API tagTAVERR OcrSetRMResident(int module, BOOL resident);
TAV_API tagTAVERR OcrGetRMResident(int module, BOOL* resident);

/** The module's parameter string; a null text removes it. The 2-D barcode kit's names an INI file. */
TAV_API tagTAVERR OcrSetEngineSpecParams(int module, const char* text, int length);
TAV_API tagTAVERR OcrGetEngineSpecParams(int module, char* text, int size);

/** The resident flags by row of the module table, up to TAV_MODULE_BARCODE_2D. Only the rows of engines and of
 *  TAV_MODULE_ZONING are touched, and Core's flag is never set. */
TAV_API tagTAVERR OcrSetModmanKeepDll(const BOOL* resident, int reserved);
TAV_API tagTAVERR OcrGetModmanKeepDll(BOOL* resident, int reserved);

/* ---- The settings of single engines. Those of Core are in <tav/core_engine.h>. ---- */

TAV_API tagTAVERR OcrBarSetEnabled(const BAR_ENA enabled[BAR_TYPE_COUNT]);
TAV_API tagTAVERR OcrBarGetEnabled(BAR_ENA enabled[BAR_TYPE_COUNT]);
TAV_API tagTAVERR OcrBarGetLastType(BAR_TYPE* type);
/** TAV_ERR_ARGUMENT for an unknown type. */
TAV_API tagTAVERR OcrBarGetTypeName(BAR_TYPE type, const char** name);

TAV_API tagTAVERR OcrOmrSetParams(BOOL fill, OMR_FRAME frame, int sensitivity);
TAV_API tagTAVERR OcrOmrGetParams(BOOL* fill, OMR_FRAME* frame, int* sensitivity);

/** `boxes` may be null. */
TAV_API tagTAVERR OcrICRSetParams(const HNR_BOXDATA* boxes, BOOL spaces);
TAV_API tagTAVERR OcrICRGetParams(HNR_BOXDATA* boxes, BOOL* spaces);
/** Each recognition sets the method anew, from the trade-off. The output may be null. */
TAV_API tagTAVERR OcrICRSetMethod(HNR_METHOD method);
TAV_API tagTAVERR OcrICRGetMethod(HNR_METHOD* method);
TAV_API tagTAVERR OcrICRSetDatabase(HNR_STYLE database);
TAV_API tagTAVERR OcrICRGetDatabase(HNR_STYLE* database);

TAV_API tagTAVERR OcrICR2SetParams(const ICR2PLUS* parameters, ACCURACY accuracy, BYTE confidence);
TAV_API tagTAVERR OcrICR2GetParams(ICR2PLUS* parameters, ACCURACY* accuracy, BYTE* confidence);
TAV_API tagTAVERR OcrICR2SetSR(int spaceR);
TAV_API tagTAVERR OcrICR2GetSR(int* spaceR);
TAV_API tagTAVERR OcrSetICR2KBParam(int parameter);

/** An ASN_ language, else TAV_ERR_ARGUMENT. Korean has no full character set. */
TAV_API tagTAVERR OcrAsnSetLanguages(int language, BOOL fullCharacterSet);
TAV_API tagTAVERR OcrAsnGetLanguages(int* language, BOOL* fullCharacterSet);
/** `flag` is handed to the module with each page. */
TAV_API tagTAVERR OcrAsnSetSettings(int outputFormat, BOOL detailedXml, BOOL verticalPunctuation, BOOL flag);
TAV_API tagTAVERR OcrAsnGetSettings(int* outputFormat, BOOL* detailedXml, BOOL* verticalPunctuation, BOOL* flag);

TAV_END_C

#endif
