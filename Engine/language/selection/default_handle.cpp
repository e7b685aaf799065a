// The twins of the HChr functions, which work on the default handle.
#include "language/selection/handle.h"

using tav::DefaultHandle;

tagTAVERR ChrSetEnachrs(int classes) { return HChrSetEnachrs(DefaultHandle(), classes); }

tagTAVERR ChrGetEnachrs(int* classes) { return HChrGetEnachrs(DefaultHandle(), classes); }

tagTAVERR ChrSetSectionEnabled(const WCHAR* codes) { return HChrSetSectionEnabled(DefaultHandle(), codes); }

tagTAVERR ChrSetEnabledplus(const WCHAR* codes) { return HChrSetEnabledplus(DefaultHandle(), codes); }

tagTAVERR ChrGetEnabledplus(int size, WCHAR* codes) { return HChrGetEnabledplus(DefaultHandle(), size, codes); }

tagTAVERR ChrIsChrenabled(WCHAR code, BOOL* enabled) { return HChrIsChrenabled(DefaultHandle(), code, enabled); }

BOOL ChrIsEnabled(WCHAR code) { return HChrIsEnabled(DefaultHandle(), code); }

BOOL ChrIsEnabledPredef16(WCHAR code16, int set) { return HChrIsEnabledPredef16(DefaultHandle(), code16, set); }

BOOL ChrIsEnabledPredefBit8(BYTE byte, int page) { return HChrIsEnabledPredefBit8(DefaultHandle(), byte, page); }

tagTAVERR ChrGetNumberOfEnabled(WORD* count) { return HChrGetNumberOfEnabled(DefaultHandle(), count); }

BOOL ChrIsEnabled4Rm(WCHAR code, int module) { return HChrIsEnabled4Rm(DefaultHandle(), code, module); }

tagTAVERR ChrSetZoneCharset(uint32_t bit) { return HChrSetZoneCharset(DefaultHandle(), bit); }

tagTAVERR ChrIsChrenabledInSet(WCHAR code, uint32_t* bits) {
    return HChrIsChrenabledInSet(DefaultHandle(), code, bits);
}

tagTAVERR ChrSetLanguages(const int32_t flags[LANG_COUNT]) { return HChrSetLanguages(DefaultHandle(), flags); }

tagTAVERR ChrGetLanguages(int32_t flags[LANG_COUNT]) { return HChrGetLanguages(DefaultHandle(), flags); }

tagTAVERR ChrSetLanguagesplus(const WCHAR* codes) { return HChrSetLanguagesplus(DefaultHandle(), codes); }

tagTAVERR ChrGetLanguagesplus(int size, WCHAR* codes) { return HChrGetLanguagesplus(DefaultHandle(), size, codes); }

tagTAVERR ChrRecommendFinancialPlus(int size, WCHAR* codes) {
    return HChrRecommendFinancialPlus(DefaultHandle(), size, codes);
}

tagTAVERR ChrRecommendLanguage(int module, tagLANGUAGES* language) {
    return HChrRecommendLanguage(DefaultHandle(), module, language);
}

tagTAVERR ChrModify2LanguageLoose(int language, int size, WCHAR* codes, BOOL strict) {
    return HChrModify2LanguageLoose(DefaultHandle(), language, size, codes, strict);
}

tagTAVERR ChrModify2Language(int language, int size, WCHAR* codes) {
    return HChrModify2Language(DefaultHandle(), language, size, codes);
}

tagTAVERR ChrGetfirstSet(int size, char* pageName, BOOL* multilingual) {
    return HChrGetfirstSet(DefaultHandle(), size, pageName, multilingual);
}

tagTAVERR ChrGetnextSet(int size, char* pageName, BOOL* multilingual) {
    return HChrGetnextSet(DefaultHandle(), size, pageName, multilingual);
}

tagTAVERR ChrSetExport(const char* pageName) { return HChrSetExport(DefaultHandle(), pageName); }

tagTAVERR ChrSetExportI(int page) { return HChrSetExportI(DefaultHandle(), page); }

tagTAVERR ChrGetInfo(int nameSize, char* name, int descriptionSize, char* description, BOOL* multilingual) {
    return HChrGetInfo(DefaultHandle(), nameSize, name, descriptionSize, description, multilingual);
}

tagTAVERR ChrCheckSet(int size, WCHAR* codes) { return HChrCheckSet(DefaultHandle(), size, codes); }

tagTAVERR ChrCheckSetFiltered(int classes, int size, WCHAR* codes) {
    return HChrCheckSetFiltered(DefaultHandle(), classes, size, codes);
}

tagTAVERR ChrRecommend8bitCodePage(int kind, int size, char* pageName, BOOL* currentIsBest) {
    return HChrRecommend8bitCodePage(DefaultHandle(), kind, size, pageName, currentIsBest);
}

tagTAVERR ChrSetRejected(WCHAR code) { return HChrSetRejected(DefaultHandle(), code); }

tagTAVERR ChrGetRejected(WCHAR* code) { return HChrGetRejected(DefaultHandle(), code); }

tagTAVERR ChrGetActRejected(WCHAR* exportCode) { return HChrGetActRejected(DefaultHandle(), exportCode); }

tagTAVERR ChrSetMissing(WCHAR code) { return HChrSetMissing(DefaultHandle(), code); }

tagTAVERR ChrGetMissing(WCHAR* code) { return HChrGetMissing(DefaultHandle(), code); }

tagTAVERR ChrGetActMissing(WCHAR* exportCode) { return HChrGetActMissing(DefaultHandle(), exportCode); }

tagTAVERR ChrConv2Export(WCHAR code, int size, void* output, int* length) {
    return HChrConv2Export(DefaultHandle(), code, size, output, length);
}

tagTAVERR ChrConvFromExport(const void* exportCode, WCHAR* code) {
    return HChrConvFromExport(DefaultHandle(), exportCode, code);
}

tagTAVERR ChrConvExport2UnicodeString(const void* input, int size, WCHAR* text) {
    return HChrConvExport2UnicodeString(DefaultHandle(), input, size, text);
}

tagTAVERR ChrConvExportFromUnicodeString(const WCHAR* text, int* size, void* output) {
    return HChrConvExportFromUnicodeString(DefaultHandle(), text, size, output);
}

tagTAVERR ChrConv2bit8(WCHAR code, BYTE* byte) { return HChrConv2bit8(DefaultHandle(), code, byte); }

tagTAVERR ChrConvFrombit8(BYTE byte, WCHAR* code) { return HChrConvFrombit8(DefaultHandle(), byte, code); }

tagTAVERR ChrConvBit8Unicode(BYTE byte, WCHAR* unicode) { return HChrConvBit8Unicode(DefaultHandle(), byte, unicode); }

tagTAVERR ChrConvUnicodeBit8(WCHAR unicode, BYTE* byte) { return HChrConvUnicodeBit8(DefaultHandle(), unicode, byte); }

tagTAVERR ChrConvBit8Hyper(BYTE byte, WCHAR* hyper) { return HChrConvBit8Hyper(DefaultHandle(), byte, hyper); }

tagTAVERR ChrConvHyperBit8(WCHAR hyper, BYTE* byte) { return HChrConvHyperBit8(DefaultHandle(), hyper, byte); }

tagTAVERR Chr8CompIString(const char* first, const char* second, int* order) {
    return HChr8CompIString(DefaultHandle(), first, second, order);
}

tagTAVERR Chr8Conv2Lower(char* text) { return HChr8Conv2Lower(DefaultHandle(), text); }

tagTAVERR Chr8Conv2Upper(char* text) { return HChr8Conv2Upper(DefaultHandle(), text); }
