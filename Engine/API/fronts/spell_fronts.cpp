// The settings and the word checks of <tav/spell_settings.h>.
#include <tav/recognition_spelling.h>
#include <tav/spell_settings.h>
#include <tav/zones.h>

#include <string>

#include "API/fronts/front.h"
#include "platform/process_data.h"
#include "platform/text.h"

using namespace tav;

// ---- Settings ----

tagTAVERR TavGetFirstSpellLanguage(tagLANGUAGES* language) {
    Trace("TavGetFirstSpellLanguage(LANGUAGES * = %p);\n", language);
    return ReturnShowing("\t*pLang", language, OcrGetFirstSpLang(language));
}

tagTAVERR TavGetNextSpellLanguage(tagLANGUAGES* language) {
    Trace("TavGetNextSpellLanguage(LANGUAGES * = %p);\n", language);
    return ReturnShowing("\t*pLang", language, OcrGetNextSpLang(language));
}

tagTAVERR TavSetSpellLanguage(tagLANGUAGES language) {
    Trace("TavSetSpellLanguage(LANGUAGES = %d);\n", language);
    return api_trace_return(OcrSetSpLang(language));
}

tagTAVERR TavGetSpellLanguage(tagLANGUAGES* language) {
    Trace("TavGetSpellLanguage(LANGUAGES * = %p);\n", language);
    return ReturnShowing("\t*pLang", language, OcrGetSpLang(language));
}

tagTAVERR TavSetSpell(BOOL enable) {
    Trace("TavSetSpell(BOOL = %d);\n", enable);
    return api_trace_return(OcrSetSpell(enable));
}

tagTAVERR TavGetSpell(BOOL* enabled) {
    Trace("TavGetSpell(BOOL * = %p);\n", enabled);
    return ReturnShowing("\t*pEnable", enabled, OcrGetSpell(enabled));
}

tagTAVERR TavSetSpellCorrection(BOOL enable) {
    Trace("TavSetSpellCorrection(BOOL = %d);\n", enable);
    return api_trace_return(OcrSetCorrection(enable));
}

tagTAVERR TavGetSpellCorrection(BOOL* enabled) {
    Trace("TavGetSpellCorrection(BOOL * = %p);\n", enabled);
    return ReturnShowing("\t*pEnable", enabled, OcrGetCorrection(enabled));
}

tagTAVERR TavSetSuspectLevel(SUSPECTLEVEL level) {
    Trace("TavSetSuspectLevel(SUSPECTLEVEL = %d);\n", level);
    return api_trace_return(OcrSetSuspect(level));
}

tagTAVERR TavGetSuspectLevel(SUSPECTLEVEL* level) {
    Trace("TavGetSuspectLevel(SUSPECTLEVEL * = %p);\n", level);
    int value = 0;
    const tagTAVERR result = OcrGetSuspect(level ? &value : nullptr);
    if (result == TAV_OK) *level = static_cast<SUSPECTLEVEL>(value);
    return ReturnShowing("\t*pSuslevel", level, result);
}

tagTAVERR TavSetSuspect(BYTE symbol) {
    Trace("TavSetSuspect(BYTE = %d);\n", symbol);
    return api_trace_return(OcrSetSuspectChar(symbol));
}

tagTAVERR TavGetSuspect(BYTE* symbol) {
    Trace("TavGetSuspect(BYTE * = %p);\n", symbol);
    return ReturnShowing("\t*pcSusAnsi", symbol, OcrGetSuspectChar(symbol));
}

tagTAVERR TavSetUserDictionary(const char* fileName, const char* defaultSection) {
    Trace("TavSetUserDictionary(pFile = %s, pDefSec = %s)\n", api_trace_str(fileName), api_trace_str(defaultSection));
    return api_trace_return(OcrSetUserDictionary(fileName, defaultSection));
}

tagTAVERR TavGetUserDictionary(char* fileName, size_t fileSize, char* defaultSection, size_t sectionSize) {
    Trace("TavGetUserDictionary(LPSTR = %p, size_t = %zu, LPSTR = %p, size_t = %zu);\n", fileName, fileSize,
          defaultSection, sectionSize);
    return OcrGetUserDictionary(fileName, AsInt(fileSize), defaultSection, AsInt(sectionSize));
}

tagTAVERR TavSetVerticalDictionary(const char* fileName) {
    Trace("TavSetVerticalDictionary(LPSTR = %s);\n", api_trace_str(fileName));
    return api_trace_return(OcrSetVerticalDictionary(fileName));
}

tagTAVERR TavGetVerticalDictionary(char* fileName, int size) {
    return ReturnShowingText("\t*pFilename", fileName, size, OcrGetVerticalDictionary(fileName, size));
}

tagTAVERR TavGetVerticalDictionaryInfo(const char* fileName, tagLANGUAGES* language, char* description, int size) {
    if (description && size <= 0) return TAV_ERR_ARGUMENT;
    HCHKDICT dictionary = nullptr;
    if (const tagTAVERR error = ChkLoadLangExtDict(fileName, &dictionary)) return error;
    ChkDictDesc record;
    const tagTAVERR result = ChkGetDictDesc(dictionary, &record);
    ChkReleaseDict(dictionary);
    if (result != TAV_OK) return result;
    if (language) *language = record.language;
    CopyTerminated(description, size, record.text);
    return TAV_OK;
}

// ---- Single words ----

tagTAVERR TavCheckZoneString(HIMG image, int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict) {
    Trace("    TavCheckZoneString(....)\n");
    tagZONE record;
    if (const tagTAVERR error = TavGetZoneInfo(image, &record, zone)) return error;
    const std::string section(record.chk_sect, strnlen(record.chk_sect, sizeof record.chk_sect));
    if (section.empty()) return TAV_ERR_ARGUMENT;
    return api_trace_return(OcrSpellCheckSectionWord(section.c_str(), word, verdict));
}

tagTAVERR TavSpellZoneWord(HIMG image, WORD zone, const WCHAR* word, UINT unusedLength,
                           tagCHECKWORDRETURNCODE* verdict) {
    Trace("    TavSpellZoneWord(....)\n");
    if (!ProcessData().userDictionary) return api_trace_return(TAV_ERR_SPELL_NOT_READY);
    // The handle is built on demand: no page may have been recognised since the dictionaries were chosen.
    if (const tagTAVERR error = OcrSpellSetupHCHK(nullptr)) return api_trace_return(error);
    HCHK check = nullptr;
    OcrGetActualHCHK(&check);
    return api_trace_return(OcrSpellZoneWord(check, image, zone, LANG_ANY, word, unusedLength, verdict, nullptr));
}

tagTAVERR TavOcrSpellGetCorrWordNum(int* total, int* byAlternatives, int* byConfusions, int* byPatterns) {
    Trace("TavOcrSpellGetCorrWordNum(int * = %p, int * = %p, int * = %p, int * = %p)\n", total, byAlternatives,
          byConfusions, byPatterns);
    return api_trace_return(OcrSpellGetCorrWordNum(total, byAlternatives, byConfusions, byPatterns));
}
