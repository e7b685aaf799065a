// The maintenance dictionary of <tav/spell_settings.h>.
#include <tav/recognition_spelling.h>
#include <tav/spell_settings.h>
#include <tav/userdict.h>

#include "API/fronts/front.h"
#include "platform/process_data.h"

using namespace tav;

namespace {

constexpr int kNameSize = 512;
constexpr char kPageOfLists[] = "Windows ANSI";

HCHKDICT Dictionary() { return static_cast<HCHKDICT>(ProcessData().userDictionary); }

/// Calls a function of <tav/userdict.h> on the dictionary. Only the refusal is traced.
template <class Function, class... Arguments>
tagTAVERR Maintain(const Function& function, Arguments... arguments) {
    return Dictionary() ? function(Dictionary(), arguments...) : api_trace_return(TAV_ERR_SPELL_NOT_READY);
}

/// The same, and traces the result too.
template <class Function, class... Arguments>
tagTAVERR MaintainTraced(const Function& function, Arguments... arguments) {
    return api_trace_return(Dictionary() ? function(Dictionary(), arguments...) : TAV_ERR_SPELL_NOT_READY);
}

void GiveNoReplacement(WCHAR* replacement, UINT size) {
    if (Dictionary() && replacement && size > 0) replacement[0] = 0;
}

}  // namespace

// ---- The dictionary ----

tagTAVERR TavOpenMaintenanceUD() {
    Trace("TavOpenMaintenanceUD();\n");
    if (Dictionary()) return api_trace_return(TAV_ERR_GENERAL);
    char fileName[kNameSize] = "";
    OcrGetUserDictionary(fileName, sizeof fileName, nullptr, 0);
    HCHKDICT dictionary = nullptr;
    const tagTAVERR result = ChkLoadUserDict(fileName, &dictionary, kPageOfLists);
    if (result == TAV_OK) ProcessData().userDictionary = dictionary;
    return api_trace_return(result);
}

tagTAVERR TavCloseMaintenanceUD() {
    Trace("TavCloseMaintenanceUD();\n");
    const tagTAVERR result = MaintainTraced(ChkReleaseDict);
    ProcessData().userDictionary = nullptr;
    return result;
}

tagTAVERR TavSaveUD(const char* fileName) {
    Trace("TavSaveUD(LPCSTR = %s);\n", api_trace_str(fileName));
    return Maintain(
        [&](HCHKDICT words) { return fileName ? ChkSaveUD(words, fileName, CHK_SAVE_BINARY, nullptr) : TAV_OK; });
}

tagTAVERR TavGetUDState(BOOL* changed) {
    Trace("TavGetUDState(BOOL * = %p);\n", changed);
    return MaintainTraced([&](HCHKDICT words) {
        const tagTAVERR result = ChkIsUDChanged(words, changed);
        if (changed && result == TAV_OK) Trace("*pChanged = %d\n", *changed);
        return result;
    });
}

// ---- Sections ----

tagTAVERR TavGetFirstSectionUD(char* section, size_t size) {
    Trace("TavGetFirstSectionUD(LPSTR = %p, size_t = %zu);\n", section, size);
    return Maintain(ChkGetFirstUDSection, section, AsInt(size), nullptr);
}

tagTAVERR TavGetNextSectionUD(char* section, size_t size) {
    Trace("TavGetNextSectionUD(LPSTR = %p, size_t = %zu);\n", section, size);
    return Maintain(ChkGetNextUDSection, section, AsInt(size));
}

tagTAVERR TavDeleteSectionUD(const char* section) {
    Trace("TavDeleteSectionUD(LPCSTR = %s);\n", api_trace_str(section));
    return Maintain(ChkDeleteUDSection, section);
}

tagTAVERR TavSetSectionAttributesUD(const char* section, DWORD attributes) {
    Trace("TavSetSectionAttributesUD(LPSTR = %s, DWORD = %X);\n", api_trace_str(section), attributes);
    return MaintainTraced(ChkSetSectionAttributes, section, attributes);
}

tagTAVERR TavGetSectionAttributesUD(const char* section, DWORD* attributes) {
    Trace("TavGetSectionAttributesUD(LPSTR = %s, DWORD * = %p);\n", api_trace_str(section), attributes);
    return MaintainTraced([&](HCHKDICT words) {
        const tagTAVERR result = ChkGetSectionAttributes(words, section, attributes);
        if (attributes && result == TAV_OK) Trace("*pflags = %X\n", *attributes);
        return result;
    });
}

tagTAVERR TavGetSectNum(int* count) { return Maintain(ChkGetSectNum, count); }
tagTAVERR TavGetSect(int index, char* section, int size) { return Maintain(ChkGetSect, index, section, size); }

// ---- Entries ----

tagTAVERR TavAddItemUD(const char* section, const WCHAR* word, WORD attribute) {
    Trace("TavAddItemUD(LPCSTR = %s, LPCWSTR = %p, WORD = %d);\n", api_trace_str(section), word, attribute);
    return MaintainTraced(ChkAddUDWord, section, word, attribute);
}

tagTAVERR TavAddItemUDRep(const char* section, const WCHAR* word, DWORD attribute, const WCHAR* replacement) {
    Trace("TavAddItemUDRep(LPCSTR = %s, const WORD * = %p, DWORD = %u, const WORD * = %p);\n", api_trace_str(section),
          word, attribute, replacement);
    return MaintainTraced(ChkAddUDWord, section, word, attribute);
}

tagTAVERR TavDeleteItemUD(const char* section, const WCHAR* word, DWORD attribute) {
    Trace("TavDeleteItemUD(LPCSTR section=%s, LPCWSTR = %p);\n", api_trace_str(section), word);
    return MaintainTraced(ChkDeleteUDWord, section, word, attribute);
}

tagTAVERR TavGetFirstItemUD(const char* section, WCHAR* word, size_t size, DWORD* attribute) {
    Trace("TavGetFirstItemUD(LPCSTR = %s, LPWORD = %p, size_t = %zu, DWORD * = %p);\n", api_trace_str(section), word,
          size, attribute);
    return Maintain(ChkGetFirstUDWord, section, word, AsInt(size), attribute, nullptr);
}

tagTAVERR TavGetNextItemUD(WCHAR* word, size_t size, DWORD* attribute) {
    Trace("TavGetNextItemUD(LPWSTR = %p, size_t = %zu, DWORD * = %p);\n", word, size, attribute);
    return Maintain(ChkGetNextUDWord, word, AsInt(size), attribute);
}

tagTAVERR TavGetFirstItemUDRep(const char* section, WCHAR* word, UINT size, DWORD* attribute, WCHAR* replacement,
                               UINT replacementSize) {
    Trace("TavGetFirstItemUDRep(LPCSTR = %s, WORD * = %p, UINT = %u, DWORD * = %p, WORD * = %p, UINT = %u);\n",
          api_trace_str(section), word, size, attribute, replacement, replacementSize);
    GiveNoReplacement(replacement, replacementSize);
    return Maintain(ChkGetFirstUDWord, section, word, AsInt(size), attribute, nullptr);
}

tagTAVERR TavGetNextItemUDRep(WCHAR* word, UINT size, DWORD* attribute, WCHAR* replacement, UINT replacementSize) {
    Trace("TavGetNextItemUDRep(WORD * = %p, UINT = %u, DWORD * = %p, WORD * = %p, UINT = %u);\n", word, size, attribute,
          replacement, replacementSize);
    GiveNoReplacement(replacement, replacementSize);
    return Maintain(ChkGetNextUDWord, word, AsInt(size), attribute);
}

tagTAVERR TavGetSectWordNum(int sectionIndex, int* count) { return Maintain(ChkGetSectWordNum, sectionIndex, count); }

tagTAVERR TavGetSectWord(int sectionIndex, int entryIndex, WCHAR* word, int wordSize, DWORD* attribute,
                         WCHAR* replacement, int replacementSize) {
    return Maintain(ChkGetSectWord, sectionIndex, entryIndex, word, wordSize, attribute, replacement, replacementSize);
}

tagTAVERR TavGetSectLatestInsertPos(int sectionIndex, int* entryIndex) {
    return Maintain(ChkGetSectLatestInsertPos, sectionIndex, entryIndex);
}

// ---- Replacements ----

tagTAVERR TavSpellReplaceWord(const char* section, const WCHAR* word, WCHAR* replacement, int size,
                              tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement) {
    Trace("    TavSpellReplaceWord(....)\n");
    return MaintainTraced(ChkReplaceWord, section, word, replacement, size, verdict, hasReplacement);
}

tagTAVERR TavSpellGetLastReplacement(const char* section, WCHAR* replacement, int size, BOOL* hasReplacement) {
    Trace("    TavSpellGetLastReplacement(....)\n");
    return MaintainTraced(ChkGetLastReplacement, section, replacement, size, hasReplacement);
}
