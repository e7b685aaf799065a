// The life of a handle, and which characters it enables.
#include "language/selection/handle.h"

#include <tav/diagnostics.h>

#include <algorithm>
#include <bit>
#include <new>

#include "language/characters/code_list.h"
#include "language/selection/languages.h"
#include "platform/trace.h"

namespace tav {
namespace {

// Constant initialization makes the record exist before any code runs, but only with its member
// defaults. English and the kNoCharacter entries of indexOfByte come with HChrInit.
constinit HCHR defaultHandle;

// Computes one `enabled` flag from the flags that the setters left, and returns it so that the
// caller can add it to the count.
bool HChrRefreshOne(HCHR& handle, CharIndex index) {
    CHRSTATE& state = handle.states[index];
    const CHRTABLE& character = Character(index);
    const bool isAdmittedPlus = state.plus && (handle.classes & CHR_CLASS_PLUS);
    // ChrLanguageCharacters returns the common characters even for an empty set of languages, so
    // the count is what keeps them out when no language is on. It also switches off languagesPlus,
    // but not plus.
    const bool belongsToText =
        handle.languageCount != 0 && (character.group == CHR_GROUP_COMMON || state.language || state.languagesPlus);
    // `section` and `available` can veto any character. A plus character then passes whatever its
    // class, while one that belongs to the text must also be of an admitted class. A digit marked
    // as plus, for instance, stays enabled when the classes admit CHR_CLASS_PLUS but no digits.
    state.enabled =
        state.section && character.available && (isAdmittedPlus || (belongsToText && IsOfClass(index, handle.classes)));
    return state.enabled;
}

void DumpCharacters(bool enabled) {
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        const CHRSTATE& state = defaultHandle.states[index];
        if (state.enabled != enabled) continue;
        const WCHAR code = Character(index).code;
        TraceDetail(
            "Unicode:%04x, Base(%c):%3d, Accent(%c):%03d, Avai:%1d, Lang:%1d, LPlus:%1d, RegExp:%1d, Plus:%1d, "
            "Fin:%1d, Zones:%s\r\n, Rm:%04x\r\n",
            unsigned{UnicodeOf(index)}, BaseOf(code), BaseOf(code), AccentOf(code), AccentOf(code),
            Character(index).available, state.language, state.languagesPlus, state.section, state.plus, state.financial,
            std::bitset<32>(state.zoneCharsets).to_string().c_str(), state.moduleMask);
    }
}

/// Shows the default handle, whichever handle has changed: that is the one that recognition uses.
void HChrDump() {
    api_trace_set_module_file("qvchr.!");
    // Leaves before the table is walked, because this is called after each effective refresh and
    // each zone character set.
    if (!IsTracing()) return;
    TraceDetail("Number Of Enabled: %d\n\r", defaultHandle.enabledCount);
    TraceDetail("***** ENABLED *****\n\r");
    DumpCharacters(true);
    TraceDetail("***** NOT ENABLED *****\n\r");
    DumpCharacters(false);
}

/// Null stands for all characters. Unknown codes are passed over and make the result TAV_ERR_CHR_ARGUMENT.
tagTAVERR ChrParseCharacterString(const WCHAR* codes, CharacterSet& characters) {
    tagTAVERR result = TAV_OK;
    // Null gives all characters, but an empty string gives none: the loop below then ends at once
    // and the set stays as it was passed in.
    if (!codes) characters.set();
    for (; codes && *codes; ++codes) {
        const CharIndex index = ChrLookup(*codes);
        if (index != kNoCharacter) {
            characters.set(index);
        } else {
            result = TAV_ERR_CHR_ARGUMENT;
        }
    }
    return result;
}

/// A list that is too long is cut without an error.
tagTAVERR ChrFlagsToString(const HCHR& handle, StateFlag flag, int size, WCHAR* codes) {
    CodeList list(codes, size);
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        if (handle.states[index].*flag) list.Append(Character(index).code);
    }
    return list.IsTerminated() ? TAV_OK : TAV_ERR_CHR_OUTPUT;
}

// Overwrites the flag of every character, so those not in the set lose it. It does not mark the
// handle as changed; that is left to the callers.
void SetFlags(HCHR& handle, StateFlag flag, const CharacterSet& characters) {
    for (CharIndex index = 0; index < CHR_COUNT; ++index) handle.states[index].*flag = characters[index];
}

// An unknown code does not stop the change: the flags are replaced by the known characters, and
// the error is returned as well. HChrSetSectionEnabled differs in this.
tagTAVERR SetExtraCharacters(HCHR& handle, StateFlag flag, const WCHAR* codes) {
    CharacterSet characters;
    const tagTAVERR result = ChrParseCharacterString(codes, characters);
    SetFlags(handle, flag, characters);
    handle.changed = true;
    return result;
}

HCHR* AllocateHandle() {
    void* const memory = TavDiagAlloc(TAV_MEM_ZEROED, sizeof(HCHR));
    // The constructor has to run even on zeroed memory, since some defaults are not zero:
    // `section` and `changed` start as true.
    return memory ? new (memory) HCHR : nullptr;
}

}  // namespace

HCHR* DefaultHandle() { return &defaultHandle; }

void HChrInit(HCHR& handle) {
    // The reset must come first. It sets `changed`, without which HChrSetLanguages could return
    // early, and its zeroed languageFlags are what the new ones are compared with.
    handle = HCHR();
    handle.indexOfByte.fill(kNoCharacter);
    int32_t languages[LANG_COUNT] = {};
    languages[LANG_ENGLISH] = true;
    HChrSetLanguages(&handle, languages);
    HChrRefresh(handle);
}

// Recomputes all flags and the count together, or nothing when no setter has marked the handle.
// The zoneCharsets bits are not touched: they keep the state from the last HChrSetZoneCharset
// until that is called again.
void HChrRefresh(HCHR& handle) {
    if (!handle.changed) return;
    handle.enabledCount = 0;
    for (CharIndex index = 0; index < CHR_COUNT; ++index) handle.enabledCount += HChrRefreshOne(handle, index);
    handle.changed = false;
    HChrDump();
}

CharacterSet FlaggedCharacters(const HCHR& handle, StateFlag flag) {
    CharacterSet characters;
    for (CharIndex index = 0; index < CHR_COUNT; ++index) characters[index] = handle.states[index].*flag;
    return characters;
}

}  // namespace tav

using namespace tav;

// ---- Life ----

HCHR* HChrCreate() {
    HCHR* const handle = AllocateHandle();
    if (handle) HChrInit(*handle);
    return handle;
}

HCHR* HChrClone(const HCHR* source) {
    HCHR* const handle = AllocateHandle();
    if (!handle) return nullptr;
    *handle = *source;
    // The copy brings along all settings and any pending `changed` mark. This call also makes the
    // clone's rejected and missing characters the current ones, so cloning has an effect beyond
    // the new handle.
    RefreshExportPage(*handle);
    return handle;
}

HCHR* HChrCloneDefault() { return HChrClone(DefaultHandle()); }

// No destructor runs here, so a member of HCHR that owned memory of its own would leak it.
BOOL HChrFree(HCHR* handle) { return TavDiagFree(handle); }

// ---- What may be enabled ----

tagTAVERR HChrSetEnachrs(HCHR* handle, int classes) {
    if (classes > (CHR_CLASS_ALL | CHR_CLASS_PLUS)) return TAV_ERR_CHR_ARGUMENT;
    // Setting the same classes again costs no refresh, and `|=` keeps a mark that another setter
    // has left.
    handle->changed |= classes != handle->classes;
    handle->classes = classes;
    return TAV_OK;
}

tagTAVERR HChrGetEnachrs(const HCHR* handle, int* classes) {
    *classes = handle->classes;
    return TAV_OK;
}

tagTAVERR HChrSetSectionEnabled(HCHR* handle, const WCHAR* codes) {
    handle->changed = true;
    CharacterSet characters;
    // One unknown code rejects the whole list and leaves the section flags as they were. The
    // handle is marked already, which costs one needless refresh at most.
    if (const tagTAVERR error = ChrParseCharacterString(codes, characters)) return error;
    SetFlags(*handle, &CHRSTATE::section, characters);
    return TAV_OK;
}

tagTAVERR HChrSetEnabledplus(HCHR* handle, const WCHAR* codes) {
    return SetExtraCharacters(*handle, &CHRSTATE::plus, codes);
}

tagTAVERR HChrGetEnabledplus(const HCHR* handle, int size, WCHAR* codes) {
    return ChrFlagsToString(*handle, &CHRSTATE::plus, size, codes);
}

tagTAVERR HChrSetLanguages(HCHR* handle, const int32_t flags[LANG_COUNT]) {
    LanguageSet languages;
    for (int language = 0; language < LANG_COUNT; ++language) {
        // The raw values are compared and stored, while HasLanguage accepts only 1. A flag that
        // goes from 0 to 2 thus marks the handle and is returned by HChrGetLanguages, but enables
        // nothing. The flag must be stored before HasLanguage reads it.
        handle->changed |= flags[language] != handle->languageFlags[language];
        handle->languageFlags[language] = flags[language];
        languages[language] = handle->HasLanguage(language);
    }
    // `changed` may also stem from another setter or a fresh handle. The tables below are then
    // rebuilt even for equal flags, which a fresh handle relies on.
    if (!handle->changed) return TAV_OK;

    handle->languageCount = static_cast<int>(languages.count());
    SetFlags(*handle, &CHRSTATE::language, ChrLanguageCharacters(languages));
    SetFlags(*handle, &CHRSTATE::financial, FinancialCharacters());
    const ModuleMasks masks = ModuleMasksFor(languages);
    for (CharIndex index = 0; index < CHR_COUNT; ++index) handle->states[index].moduleMask = masks[index];
    return TAV_OK;
}

tagTAVERR HChrGetLanguages(const HCHR* handle, int32_t flags[LANG_COUNT]) {
    std::ranges::copy(handle->languageFlags, flags);
    return TAV_OK;
}

tagTAVERR HChrSetLanguagesplus(HCHR* handle, const WCHAR* codes) {
    return SetExtraCharacters(*handle, &CHRSTATE::languagesPlus, codes);
}

tagTAVERR HChrGetLanguagesplus(const HCHR* handle, int size, WCHAR* codes) {
    return ChrFlagsToString(*handle, &CHRSTATE::languagesPlus, size, codes);
}

tagTAVERR HChrRecommendFinancialPlus(const HCHR* handle, int size, WCHAR* codes) {
    return ChrFlagsToString(*handle, &CHRSTATE::financial, size, codes);
}

// ---- What is enabled ----

tagTAVERR HChrIsChrenabled(HCHR* handle, WCHAR code, BOOL* enabled) {
    HChrRefresh(*handle);
    const CharIndex index = ChrCodeToIndex(code);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    *enabled = handle->states[index].enabled;
    return TAV_OK;
}

BOOL HChrIsEnabled(HCHR* handle, WCHAR code) {
    // For an unknown code HChrIsChrenabled writes nothing, so this start value becomes the answer.
    BOOL enabled = false;
    HChrIsChrenabled(handle, code, &enabled);
    return enabled;
}

BOOL HChrIsEnabledPredef16(HCHR* handle, WCHAR code16, int set) {
    WCHAR code = 0;
    return ChrConvFromPredef16(code16, set, &code) == TAV_OK && HChrIsEnabled(handle, code);
}

BOOL HChrIsEnabledPredefBit8(HCHR* handle, BYTE byte, int page) {
    WCHAR code = 0;
    return ChrConvFromPredefBit8(byte, page, &code) == TAV_OK && HChrIsEnabled(handle, code);
}

tagTAVERR HChrGetNumberOfEnabled(HCHR* handle, WORD* count) {
    HChrRefresh(*handle);
    *count = handle->enabledCount;
    return TAV_OK;
}

// Reads moduleMask, which HChrSetLanguages writes at once, so no refresh is needed. The answer
// depends on the languages alone: classes, section and plus characters have no influence.
BOOL HChrIsEnabled4Rm(const HCHR* handle, WCHAR code, int module) {
    const CharIndex index = ChrCodeToIndex(code);
    return index != kNoCharacter && HasModule(handle->states[index].moduleMask, module);
}

tagTAVERR HChrSetZoneCharset(HCHR* handle, uint32_t bit) {
    HChrRefresh(*handle);
    // Exactly one bit is allowed: 4 passes, 0 and 6 do not.
    if (!std::has_single_bit(bit)) return TAV_ERR_CHR_ARGUMENT;
    for (CHRSTATE& state : handle->states) {
        // Records the enabled characters of this moment under one bit and leaves the other bits
        // alone. With bit 2, a mask of 5 becomes 7 if the character is enabled; with bit 4, it
        // becomes 1 if not.
        state.zoneCharsets = state.enabled ? state.zoneCharsets | bit : state.zoneCharsets & ~bit;
    }
    HChrDump();
    return TAV_OK;
}

tagTAVERR HChrIsChrenabledInSet(const HCHR* handle, WCHAR code, uint32_t* bits) {
    *bits = 0;
    const CharIndex index = ChrCodeToIndex(code);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    *bits = handle->states[index].zoneCharsets;
    return TAV_OK;
}
