// The settings of the manager's spell check, and the set-up of its check handle.
#include <tav/codepages.h>
#include <tav/recognition_spelling.h>

#include <set>
#include <tav/image.hpp>

#include "platform/file.h"
#include "platform/text.h"
#include "recognition/modules/module_objects.h"
#include "recognition/settings/outputs.h"
#include "recognition/spelling/availability.h"

using namespace tav;

namespace {

// File and section names are cut to this many characters before they are stored.
constexpr size_t kLongestName = 511;

/// Since the last OcrGetFirstSpLang.
std::set<tagLANGUAGES> reportedLanguages;

/// Goes on from the dictionary that the enumeration has just answered with.
tagTAVERR ReportNewLanguage(tagTAVERR answer, ChkDictDesc& dictionary, tagLANGUAGES* language) {
    // The next dictionary is fetched only after one has been passed over; a break keeps the
    // current one and its TAV_OK. With English, an English extension, a second English and French,
    // the first call reports English and the second goes straight to French.
    for (; answer == TAV_OK; answer = ChkGetNextLangDict(&dictionary)) {
        const bool servesLanguage = dictionary.kind != CHK_DICT_EXTENSION && dictionary.language != LANG_ANY;
        // The insertion comes last in the condition, so a dictionary that is passed over as an
        // extension does not mark its language as reported.
        if (servesLanguage && reportedLanguages.insert(dictionary.language).second) break;
    }
    // The language is stored even at the end of the enumeration, so a client must look at the
    // result before using it. A null pointer outranks the enumeration's answer.
    const tagTAVERR given = Give(language, dictionary.language);
    return given != TAV_OK ? given : answer;
}

/// Tells whether that has changed it.
bool Rename(std::string& stored, const char* name) {
    // A null name counts as an empty one. The cut comes before the comparison: a name of 600
    // characters is kept as 511, and giving it again is then no change.
    const std::string_view wanted = TextOrEmpty(name).substr(0, kLongestName);
    const bool differs = stored != wanted;
    stored = wanted;
    return differs;
}

// Both parameters take part in deducing the type, so a call that mixes two types does not compile
// instead of converting silently.
template <class Value>
tagTAVERR Keep(Value& setting, Value value) {
    setting = value;
    return TAV_OK;
}

}  // namespace

// ---- The check handle ----

tagTAVERR OcrSetUpSpell(HIMG handle, HCHK check) {
    CImage* image = handle ? CImage::CheckHandle(handle) : nullptr;
    // A null handle is allowed and means a set-up without an image. Only a handle that is given
    // but not recognised is an error.
    return handle && !image ? TAV_ERR_IMG_HANDLE : Modules().spelling.SetUp(image, check);
}

tagTAVERR OcrSpellSetupHCHK(HCHK) { return WithSpelling(OcrSetUpSpell, nullptr, nullptr); }
// This only stores the handle, whether or not spelling has started. The word checks pick it up at
// their next call.
tagTAVERR OcrSetHCHK(HCHK check) { return Keep(OcrData().checkHandle, check); }
tagTAVERR OcrGetActualHCHK(HCHK* check) { return Give(check, OcrData().checkHandle); }

// ---- Languages ----

tagTAVERR OcrGetFirstSpLang(tagLANGUAGES* language) {
    return WithSpelling([&] {
        // The list has to be emptied with each new enumeration, or languages reported in an
        // earlier one would be left out.
        reportedLanguages.clear();
        ChkDictDesc dictionary{nullptr, LANG_NONE, "", 0};
        return ReportNewLanguage(ChkGetFirstLangDict(&dictionary, nullptr), dictionary, language);
    });
}

tagTAVERR OcrGetNextSpLang(tagLANGUAGES* language) {
    return WithSpelling([&] {
        // The description is new in each call, so the place in the enumeration is not kept in it.
        // What carries over on this side is the list of reported languages.
        ChkDictDesc dictionary{nullptr, LANG_NONE, "", 0};
        return ReportNewLanguage(ChkGetNextLangDict(&dictionary), dictionary, language);
    });
}

tagTAVERR OcrSetSpLang(int language) {
    return WithSpelling([&] {
        // Setting the same language again must not raise the change flag below.
        if (language == OcrData().spellLanguage) return TAV_OK;
        Modules().spelling.languageChanged = true;
        // The core has its own copy of the language. The test above looks only at the manager's
        // copy, so the two must be changed together.
        Modules().core.spellLanguage = OcrData().spellLanguage = language;
        return TAV_OK;
    });
}

tagTAVERR OcrGetSpLang(tagLANGUAGES* language) {
    return WithSpelling([&] { return Give(language, static_cast<tagLANGUAGES>(OcrData().spellLanguage)); });
}

// ---- Switches ----

tagTAVERR OcrSetSpell(BOOL enable) {
    return WithSpelling([&] { return Keep(OcrData().spellChecking, enable); });
}

tagTAVERR OcrGetSpell(BOOL* enabled) {
    return WithSpelling([&] { return Give(enabled, OcrData().spellChecking); });
}

tagTAVERR OcrSetCorrection(BOOL enable) {
    return WithSpelling([&] { return Keep(OcrData().correction, enable); });
}

tagTAVERR OcrGetCorrection(BOOL* enabled) {
    return WithSpelling([&] { return Give(enabled, OcrData().correction); });
}

// This switch is held by the spelling functions themselves, unlike the one of OcrSetSpell, which
// is a field of the manager's data.
tagTAVERR OcrSetLC(BOOL enable) { return WithSpelling(SpellEnable, enable); }
tagTAVERR OcrGetLC(BOOL* enabled) { return WithSpelling(SpellIsEnabled, enabled); }
// The analysis and set-up values from here on are plain fields, and can be set and read before
// spelling has started.
tagTAVERR OcrSetLA(int value) { return Keep(Modules().core.languageAnalysis, value); }
tagTAVERR OcrGetLA(int* value) { return Give(value, Modules().core.languageAnalysis); }
tagTAVERR OcrSetLA2(int value) { return Keep(OcrData().analysisAtSetUp, value); }
tagTAVERR OcrGetLA2(int* value) { return Give(value, OcrData().analysisAtSetUp); }
tagTAVERR OcrSetLC2(int value) { return Keep(OcrData().checkingAtSetUp, value); }
tagTAVERR OcrGetLC2(int* value) { return Give(value, OcrData().checkingAtSetUp); }

// ---- Suspicion ----

tagTAVERR OcrSetSuspect(int level) {
    // The manager's copy is set first and keeps the level even if SpellSetSusLevel refuses it.
    // OcrGetSuspect asks the spelling functions, not this copy.
    return WithSpelling([&] { return SpellSetSusLevel(OcrData().suspectionLevel = level); });
}

tagTAVERR OcrGetSuspect(int* level) {
    return WithSpelling([&] { return level ? SpellGetSusLevel(level) : TAV_ERR_POINTER; });
}

tagTAVERR OcrSetSuspectChar(BYTE symbol) {
    // The symbol is stored as a wide character, while the client deals in single bytes of the
    // Windows ANSI page; the getter converts back.
    ChrConv8P_2_Unicode(symbol, CHR_PAGE_WINDOWS_ANSI, &OcrData().rejectionSymbol);
    return TAV_OK;
}

tagTAVERR OcrGetSuspectChar(BYTE* symbol) {
    // The client gets 0 if the conversion writes no byte.
    BYTE byte = 0;
    ChrConvUnicode_2_8P(OcrData().rejectionSymbol, CHR_PAGE_WINDOWS_ANSI, &byte);
    return Give(symbol, byte);
}

tagTAVERR OcrGetRejectWordNum(int* count) { return Give(count, OcrData().rejectedWords); }

// ---- The client's dictionaries ----

tagTAVERR OcrSetUserDictionary(const char* fileName, const char* section) {
    // A named pipe would hold up the reading of the first page until someone writes to it.
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(fileName, TAV_ERR_SPELL_OPEN)) return refusal;
    return WithSpelling([&] {
        OSpell& spelling = Modules().spelling;
        OSpell::Dictionary& dictionary = spelling.userDictionary;
        // Adding to the flag keeps an earlier change that is still pending: setting a new name and
        // then the same name again leaves it raised.
        dictionary.changed |= Rename(dictionary.file, fileName);
        // An empty file name means no user dictionary. The section goes with it, and SpellSetUD is
        // not called.
        if (dictionary.file.empty()) {
            spelling.defaultSection.clear();
            return TAV_OK;
        }
        dictionary.changed |= Rename(spelling.defaultSection, section);
        // The stored names are passed on, so spelling sees the same shortened text that
        // OcrGetUserDictionary reports.
        return SpellSetUD(dictionary.file.c_str(), spelling.defaultSection.c_str());
    });
}

tagTAVERR OcrGetUserDictionary(char* fileName, int fileSize, char* section, int sectionSize) {
    return WithSpelling([&] {
        // A size matters only where its buffer is given. Both are checked before either is filled,
        // so an error leaves both untouched.
        if ((fileName && fileSize <= 0) || (section && sectionSize <= 0)) return TAV_ERR_ARGUMENT;
        CopyTerminated(fileName, fileSize, Modules().spelling.userDictionary.file);
        CopyTerminated(section, sectionSize, Modules().spelling.defaultSection);
        return TAV_OK;
    });
}

tagTAVERR OcrSetVerticalDictionary(const char* fileName) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(fileName, TAV_ERR_SPELL_OPEN)) return refusal;
    OSpell::Dictionary& dictionary = Modules().spelling.verticalDictionary;
    // An empty name raises the flag even if the name was empty before. Rename stands first because
    // it has to run in either case.
    if (Rename(dictionary.file, fileName) || dictionary.file.empty()) dictionary.changed = true;
    return TAV_OK;
}

tagTAVERR OcrGetVerticalDictionary(char* fileName, int size) {
    // The file name is the only output here, so a null pointer is an error, unlike in
    // OcrGetUserDictionary.
    if (!fileName) return TAV_ERR_POINTER;
    if (size <= 0) return TAV_ERR_ARGUMENT;
    CopyTerminated(fileName, size, Modules().spelling.verticalDictionary.file);
    return TAV_OK;
}
