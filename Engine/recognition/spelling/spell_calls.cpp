// The word checks and the spelling functions under the manager's names.
#include <tav/recognition_spelling.h>

#include "recognition/settings/outputs.h"
#include "recognition/spelling/availability.h"

using namespace tav;

// ---- Through a check handle ----

tagTAVERR OcrSpCheckWord(const WCHAR* word, BOOL* good) {
    // The lambda runs before WithSpelling returns, so capturing the parameters by reference is
    // sound. When spelling has not started, it is not run and the client's variable stays
    // untouched.
    return WithSpelling([&] {
        // The starting value counts as not found, so the client gets FALSE if ChkWord fails
        // without giving a verdict.
        tagCHECKWORDRETURNCODE verdict = CW_NOT_CHECKED;
        const tagTAVERR result = ChkWord(OcrData().checkHandle, word, &verdict, nullptr);
        // Both kinds of hit count as good. The pointer is tested only after the check, and a null
        // one outranks the result of ChkWord. Otherwise the client's variable is set even when the
        // check has failed.
        const tagTAVERR given = Give(good, BOOL{verdict == CW_FOUND || verdict == CW_FOUND_EXACTLY});
        return given != TAV_OK ? given : result;
    });
}

// The manager's stored check handle is used, and OcrGetSpNextSuggWord uses it too. Replacing it
// with OcrSetHCHK between the two calls would send the second one to another handle.
tagTAVERR OcrGetSpFirstSuggWord(const WCHAR* word, WCHAR* suggestion, int size) {
    return WithSpelling(ChkSuggestFirst, OcrData().checkHandle, word, suggestion, size);
}

tagTAVERR OcrGetSpNextSuggWord(WCHAR* suggestion, int size) {
    return WithSpelling(ChkSuggestNext, OcrData().checkHandle, suggestion, size);
}

tagTAVERR OcrSpellZoneWord(HCHK check, HIMG image, int zone, int language, const WCHAR* word, UINT,
                           tagCHECKWORDRETURNCODE* verdict, HCHKDICT* dictionary) {
    // The order differs from the signature above: image and zone go before the check handle. The
    // unnamed UINT is not passed on.
    return WithSpelling(ChkZoneWord, image, zone, check, language, word, verdict, dictionary);
}

// ---- Through an instance ----

tagTAVERR OcrInitSpLang(int language, HSPELL* spell) { return WithSpelling(SpellLangInit, language, spell); }
tagTAVERR OcrCloseSpLang(HSPELL spell) { return WithSpelling(SpellLangClose, spell); }
tagTAVERR OcrSetCloseSpMode(int mode) { return WithSpelling(SpellSetCloseMode, mode); }
tagTAVERR OcrGetCloseSpMode(int* mode) { return WithSpelling(SpellGetCloseMode, mode); }

tagTAVERR OcrSpCheckInternalWord(const WCHAR* codes, int count, BOOL* good, HSPELL spell) {
    // The instance comes last in the manager's function but first in the one called, as in the two
    // suggestion functions below.
    return WithSpelling(SpellInternalWord, spell, codes, count, good);
}

tagTAVERR OcrGetSpFirstSuggInternalWord(WCHAR* codes, int16_t* length, HSPELL spell) {
    return WithSpelling(SpellSuggInternalFirst, spell, codes, length);
}

// It takes no word, only the instance, so it has to be the one that was given to
// OcrGetSpFirstSuggInternalWord.
tagTAVERR OcrGetSpNextSuggInternalWord(WCHAR* codes, int16_t* length, HSPELL spell) {
    return WithSpelling(SpellSuggInternalNext, spell, codes, length);
}

tagTAVERR OcrSpellSectionWord(HSPELL spell, const char* section, const WCHAR* codes, int count,
                              tagCHECKWORDRETURNCODE* verdict) {
    return WithSpelling(SpellSectionWord, spell, section, codes, count, verdict);
}

tagTAVERR OcrSpellCheckSectionWord(const char* section, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict) {
    // The check below takes no instance and no handle, so the manager's own spelling is set up
    // first. The result is dropped; if spelling has not started, the next line reports that
    // itself.
    OcrSpellSetupHCHK(nullptr);
    return WithSpelling(SpellCheckSectionWord, section, word, verdict);
}

tagTAVERR OcrSpellGetCorrWordNum(int* total, int* byAlternatives, int* byConfusions, int* byPatterns) {
    // The counts are asked for without an instance, so they do not belong to any one HSPELL of the
    // client.
    return WithSpelling(SpellGetCorrWordNum, total, byAlternatives, byConfusions, byPatterns);
}

// ---- The user dictionary of an instance ----

tagTAVERR OcrSpellReplaceWord(HSPELL spell, const char* section, const WCHAR* word, WCHAR* replacement, int size,
                              tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement) {
    // WithSpelling takes its arguments by value. The pointers are copied but still lead to the
    // client's variables, so the outputs arrive there.
    return WithSpelling(SpellReplaceWord, spell, section, word, replacement, size, verdict, hasReplacement);
}

tagTAVERR OcrSpellGetLastReplacement(HSPELL spell, const char* section, WCHAR* replacement, int size,
                                     BOOL* hasReplacement) {
    return WithSpelling(SpellGetLastReplacement, spell, section, replacement, size, hasReplacement);
}

tagTAVERR OcrSpellCreateSect(HSPELL spell, const char* section) {
    return WithSpelling(SpellCreateSect, spell, section);
}

// Leads from the name of a section to its index, which the functions for the words of a section
// take instead of the name.
tagTAVERR OcrSpellGetSectionIndex(HSPELL spell, const char* section, int* index) {
    return WithSpelling(SpellGetSectionIndex, spell, section, index);
}

tagTAVERR OcrSpellGetSectNum(HSPELL spell, int* count) { return WithSpelling(SpellGetSectNum, spell, count); }

// Together with OcrSpellGetSectNum this lists the sections: first their count, then each name by
// its index.
tagTAVERR OcrSpellGetSect(HSPELL spell, int index, char* section, int size) {
    return WithSpelling(SpellGetSect, spell, index, section, size);
}

tagTAVERR OcrSpellGetSectWordNum(HSPELL spell, int sectionIndex, int* count) {
    return WithSpelling(SpellGetSectWordNum, spell, sectionIndex, count);
}

// Word and replacement have separate buffers, each with its own size. The section and the entry
// are both chosen by index, and OcrSpellGetSectWordNum tells how many entries there are.
tagTAVERR OcrSpellGetSectWord(HSPELL spell, int sectionIndex, int entryIndex, WCHAR* word, int wordSize,
                              DWORD* attribute, WCHAR* replacement, int replacementSize) {
    return WithSpelling(SpellGetSectWord, spell, sectionIndex, entryIndex, word, wordSize, attribute, replacement,
                        replacementSize);
}

tagTAVERR OcrSpellGetSectLatestInsertPos(HSPELL spell, int sectionIndex, int* entryIndex) {
    return WithSpelling(SpellGetSectLatestInsertPos, spell, sectionIndex, entryIndex);
}
