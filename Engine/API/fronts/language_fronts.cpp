// The functions of <tav/language_settings.h>.
#include <tav/charset.h>
#include <tav/codepages.h>
#include <tav/kernel.h>
#include <tav/language_settings.h>
#include <tav/recognition_settings.h>

#include <string>
#include <tav/charcode.hpp>

#include "API/fronts/front.h"

using namespace tav;

namespace {

void TraceLanguages(const LANG_ENA flags[LANG_COUNT]) {
    if (!IsTracing()) return;
    std::string digits;
    for (int language = 0; language < LANG_COUNT; ++language) digits += std::to_string(flags[language]);
    Trace("*pOcrLanguages=%s\n", digits.c_str());
}

WCHAR InternalCodeOf(WCHAR unicode) {
    WCHAR code = 0;
    ChrConvFromUnicode(unicode, &code);
    return code;
}

tagTAVERR SetInUnicode(tagTAVERR (*set)(const WCHAR* codes), const WCHAR* text) {
    if (!text) return TAV_ERR_ARGUMENT;
    std::u16string codes = text;
    for (WCHAR& character : codes) character = InternalCodeOf(character);
    return set(codes.c_str());
}

/// `get(codes, size)` may fill the buffer without a terminator, and may leave it alone when it fails.
template <class Get>
tagTAVERR GetInUnicode(const Get& get, WCHAR* text, size_t size) {
    if (!text) return TAV_ERR_ARGUMENT;
    const size_t capacity = size / sizeof(WCHAR);
    if (capacity > 0) text[0] = 0;
    const tagTAVERR result = get(text, AsInt(size));
    for (size_t i = 0; i < capacity && text[i] != 0; ++i) ChrConv2Unicode(text[i], &text[i]);
    return result;
}

tagTAVERR ReturnRecorded(tagTAVERR result) { return api_trace_return(TavSetError(result, 0, "")); }

enum class CodeForm { kInternal, kUnicode };

tagTAVERR GetSymbol(tagTAVERR (*get)(WCHAR* code), WCHAR* symbol, CodeForm form) {
    const tagTAVERR result = symbol ? get(symbol) : TAV_ERR_POINTER;
    if (result == TAV_OK && form == CodeForm::kUnicode) ChrConv2Unicode(*symbol, symbol);
    return ReturnRecorded(Showing("*pSymbol", symbol, result));
}

}  // namespace

// ---- Languages and filters ----

tagTAVERR TavSetLanguages(const LANG_ENA flags[LANG_COUNT]) {
    Trace("TavSetLanguages(LANG_ENA * = %p);\n", flags);
    if (!flags) return api_trace_return(TAV_ERR_ARGUMENT);
    TraceLanguages(flags);
    return api_trace_return(OcrSetLanguages(flags));
}

tagTAVERR TavGetLanguages(LANG_ENA flags[LANG_COUNT]) {
    Trace("TavGetLanguages(LANG_ENA * = %p);\n", flags);
    if (!flags) return api_trace_return(TAV_ERR_ARGUMENT);
    const tagTAVERR result = OcrGetLanguages(flags);
    api_trace(kTraceEnter, "%s", "");
    TraceLanguages(flags);
    api_trace(kTraceLeave, "%s", "");
    return api_trace_return(result);
}

tagTAVERR TavGetOcrLanguagesCapa(LANG_ENA flags[LANG_COUNT]) {
    Trace("TavGetOcrLanguagesCapa(LANG_ENA * = %p);\n", flags);
    if (!flags) return api_trace_return(TAV_ERR_ARGUMENT);
    const tagTAVERR result = OcrGetLanguagesCapa(flags);
    TraceLanguages(flags);
    return api_trace_return(result);
}

tagTAVERR TavSetLanguagesPlus(const WCHAR* text) {
    Trace("TavSetLanguagesPlus(LPCWSTR = %p);\n", text);
    return api_trace_return(SetInUnicode(OcrSetLanguagesplus, text));
}

tagTAVERR TavGetLanguagesPlus(WCHAR* text, size_t size) {
    Trace("TavGetLanguagesPlus(LPWSTR = %p, size_t = %zu);\n", text, size);
    return api_trace_return(GetInUnicode(OcrGetLanguagesplus, text, size));
}

tagTAVERR TavSetLanguagesPlusI(const WCHAR* codes) {
    Trace("TavSetLanguagesPlusI(LPCWORD = %p);\n", codes);
    return api_trace_return(OcrSetLanguagesplus(codes));
}

tagTAVERR TavGetLanguagesPlusI(WCHAR* codes, size_t size) {
    Trace("TavGetLanguagesPlusI(LPWORD = %p, size_t = %zu);\n", codes, size);
    return api_trace_return(OcrGetLanguagesplus(codes, AsInt(size)));
}

tagTAVERR TavSetDefaultFilter(tagCHR_FILTER filter) {
    Trace("TavSetDefaultFilter(CHR_FILTER = %d);\n", filter);
    return filter == FILTER_DEFAULT ? TavSetError(TAV_OK, 0, "") : OcrSetEnabledchrs(filter);
}

tagTAVERR TavGetDefaultFilter(tagCHR_FILTER* filter) {
    Trace("TavGetDefaultFilter(CHR_FILTER * = %p);\n", filter);
    int classes = FILTER_DEFAULT;
    const tagTAVERR result = OcrGetEnabledchrs(filter ? &classes : nullptr);
    if (result == TAV_OK) *filter = static_cast<tagCHR_FILTER>(classes);
    return ReturnShowing("*pOcrEnachrs", filter, result);
}

tagTAVERR TavSetFilterPlus(const WCHAR* text) {
    Trace("TavSetFilterPlus(LPCWSTR = %p);\n", text);
    return api_trace_return(SetInUnicode(OcrSetNumbersplus, text));
}

tagTAVERR TavGetFilterPlus(WCHAR* text, size_t size) {
    Trace("TavGetFilterPlus(LPWSTR = %p, size_t = %zu);\n", text, size);
    return api_trace_return(GetInUnicode(OcrGetNumbersplus, text, size));
}

tagTAVERR TavSetNumbersPlusI(const WCHAR* codes) {
    Trace("TavSetNumbersPlusI(LPCWORD = %p);\n", codes);
    return api_trace_return(OcrSetNumbersplus(codes));
}

tagTAVERR TavGetNumbersPlusI(WCHAR* codes, size_t size) {
    Trace("TavGetNumbersPlusI(LPWORD = %p, size_t = %zu);\n", codes, size);
    return api_trace_return(OcrGetNumbersplus(codes, AsInt(size)));
}

tagTAVERR TavIsChrEnabled(WCHAR unicode, BOOL* enabled) {
    TraceDetail("TavIsChrEnabled(WCHAR = %d, OCRCHRENA * = %p);\n", unicode, enabled);
    return OcrIsChrenabled(InternalCodeOf(unicode), enabled);
}

tagTAVERR TavIsChrEnabledI(WCHAR code, BOOL* enabled) {
    TraceDetail("TavIsChrEnabledI(WORD = %d, OCRCHRENA * = %p);\n", code, enabled);
    TraceDetail("\tbase:%c accent: %c\n", BaseOf(code), AccentOf(code));
    const tagTAVERR result = OcrIsChrenabled(code, enabled);
    if (enabled) TraceDetail("\t*pOcrChrenabled=%d, TAVERR=%d\n", *enabled, result);
    return result;
}

// ---- The rejection symbol and the missing symbol ----

tagTAVERR TavSetRejectionSymbol(WCHAR unicode) {
    Trace("TavSetRejectionSymbol(WCHAR = %d);\n", unicode);
    return ReturnRecorded(ChrSetRejected(InternalCodeOf(unicode)));
}

tagTAVERR TavGetRejectionSymbol(WCHAR* unicode) {
    Trace("TavGetRejectionSymbol(LPWCH = %p);\n", unicode);
    return GetSymbol(ChrGetRejected, unicode, CodeForm::kUnicode);
}

tagTAVERR TavSetRejectionSymbolI(WCHAR code) {
    Trace("TavSetRejectionSymbolI(WORD = %d);\n", code);
    return ReturnRecorded(ChrSetRejected(code));
}

tagTAVERR TavGetRejectionSymbolI(WCHAR* code) {
    Trace("TavGetRejectionSymbolI(LPWORD = %p);\n", code);
    return GetSymbol(ChrGetRejected, code, CodeForm::kInternal);
}

tagTAVERR TavSetMissingSymbol(WCHAR unicode) {
    Trace("TavSetMissingSymbol(WCHAR = %d);\n", unicode);
    return ReturnRecorded(ChrSetMissing(InternalCodeOf(unicode)));
}

tagTAVERR TavGetMissingSymbol(WCHAR* unicode) {
    Trace("TavGetMissingSymbol(LPWCH = %p);\n", unicode);
    return GetSymbol(ChrGetMissing, unicode, CodeForm::kUnicode);
}

tagTAVERR TavSetMissingSymbolI(WCHAR code) {
    Trace("TavSetMissingSymbolI(WORD = %d);\n", code);
    return ReturnRecorded(ChrSetMissing(code));
}

tagTAVERR TavGetMissingSymbolI(WCHAR* code) {
    Trace("TavGetMissingSymbolI(LPWORD = %p);\n", code);
    return GetSymbol(ChrGetMissing, code, CodeForm::kInternal);
}

// ---- The code page of documents ----

tagTAVERR TavSetCodePage(const char* name) {
    Trace("TavSetCodePage(LPCSTR = %s);\n", api_trace_str(name));
    return api_trace_return(ChrSetExport(name));
}

tagTAVERR TavGetCodePage(char* name, size_t size) {
    Trace("TavGetCodePage(LPSTR = %p, size_t = %zu);\n", name, size);
    char description[CHR_PAGE_TEXT_SIZE];
    BOOL multilingual;
    const tagTAVERR result = ChrGetInfo(AsInt(size), name, sizeof description, description, &multilingual);
    return ReturnShowingText("*pCodePage", name, size, result);
}

tagTAVERR TavGetFirstCodePage(char* name, size_t size) {
    Trace("TavGetFirstCodePage(LPSTR = %p, size_t = %zu);\n", name, size);
    BOOL multilingual;
    return ReturnShowingText("*pCodePage", name, size, ChrGetfirstSet(AsInt(size), name, &multilingual));
}

tagTAVERR TavGetNextCodePage(char* name, size_t size) {
    Trace("TavGetNextCodePage(LPSTR = %p, size_t = %zu);\n", name, size);
    BOOL multilingual;
    return ReturnShowingText("*pCodePage", name, size, ChrGetnextSet(AsInt(size), name, &multilingual));
}

tagTAVERR TavGetCodePageInfo(const char* name, char* description, size_t size, int* kind) {
    Trace("TavGetCodePageInfo(LPCSTR = %s, LPSTR = %p, size_t = %zu, LPOUTCODEPAGETYPE = %p);\n", api_trace_str(name),
          description, size, kind);
    return ReturnShowing("*ptype", kind, ChrGetCodePageInfo(name, AsInt(size), description, kind));
}

tagTAVERR TavCheckCodePage(WCHAR* text, size_t size) {
    Trace("TavCheckCodePage(LPWSTR = %p, size_t = %zu);\n", text, size);
    const auto missingLetters = [](WCHAR* codes, int bytes) {
        return ChrCheckSetFiltered(CHR_CLASS_ALPHA, bytes, codes);
    };
    return GetInUnicode(missingLetters, text, size);
}

tagTAVERR TavCheckCodePageI(WCHAR* codes, size_t size) {
    Trace("TavCheckCodePage(LPWORD = %p, size_t = %d);\n", codes, AsInt(size));
    return api_trace_return(codes ? ChrCheckSet(AsInt(size), codes) : TAV_ERR_ARGUMENT);
}

tagTAVERR TavConvertCodePage2Intern(const char* exportCode, WCHAR* code) {
    Trace("TavConvertCodePage2Intern(LPCSTR = %p, LPWORD = %p);\n", exportCode, code);
    return ReturnShowing("*pCode", code, exportCode && code ? ChrConvFromExport(exportCode, code) : TAV_ERR_POINTER);
}

tagTAVERR TavConvertIntern2CodePage(WCHAR code, size_t size, char* output, size_t* length) {
    Trace("TavConvertIntern2CodePage(WORD = %d, size_t = %zu, LPSTR = %p, size_t * = %p);\n", code, size, output,
          length);
    if (!output) return TAV_ERR_POINTER;
    int written = 0;
    const tagTAVERR result = ChrConv2Export(code, AsInt(size), output, &written);
    if (length) *length = written;
    return result;
}

tagTAVERR TavConvertCodePage2Unicode(BYTE byte, WCHAR* unicode) {
    if (!unicode) return TAV_ERR_POINTER;
    const BYTE text[4] = {byte};  // as long as the longest code of any page
    WCHAR code = 0;
    const tagTAVERR result = ChrConvFromExport(text, &code);
    ChrConv2Unicode(code, unicode);
    return result;
}

tagTAVERR TavConvertUnicode2CodePage(WCHAR unicode, char* byte) {
    if (!byte) return TAV_ERR_POINTER;
    WCHAR code = 0;
    int written;
    const tagTAVERR result = ChrConvFromUnicode(unicode, &code);
    ChrConv2Export(code, 1, byte, &written);
    return result;
}
