/*
 * Prepares a page for spelling and keeps the check handle and its dictionaries up to date. SetUp
 * marks the zones, sets the language switches and assigns the character sets, and only then turns
 * to the handle. The handle lives in the manager's data, while the two client dictionaries live in
 * the object and are attached to it. Two kinds of flag save work between pages: languageChanged
 * asks for a new handle, and a dictionary's own flag asks for its file to be loaded again. Quit
 * frees everything and raises these flags, so that a later start begins from nothing.
 */
#include "recognition/modules/spelling.h"

#include <tav/charset.h>
#include <tav/recognition_spelling.h>
#include <tav/spell.h>
#include <tav/userdict.h>

#include <set>
#include <tav/image.hpp>
#include <utility>

#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"

namespace tav {
namespace {

// ---- The page ----

void MarkZonesForSpelling(std::span<CZone> zones, bool checks, bool corrects) {
    const int marks = (checks ? ZONE_SPELL_CHECK : 0) | (corrects ? ZONE_SPELL_CORRECT : 0);
    for (CZone& zone : zones) {
        // Marks from an earlier set-up are cleared first, so a zone loses them when spelling has
        // been switched off since.
        zone.reserved &= ~(ZONE_SPELL_CHECK | ZONE_SPELL_CORRECT | ZONE_SPELL_SUSPECTS_ONLY);
        zone.reserved |= marks;
    }
}

void SetLanguageSwitches(bool checks, bool corrects) {
    const OCRGLOBALDATA& data = OcrData();
    // A fixed choice wins over the page's spelling state; only kFollowSpelling lets `checks`
    // through.
    OcrSetLC(data.checkingAtSetUp == kFollowSpelling ? checks : data.checkingAtSetUp == kSwitchOn);

    OCore& core = Modules().core;
    if (data.analysisAtSetUp != kFollowSpelling) {
        // The core's entry is called only when the core is ready. If the switch follows spelling
        // and the core is not ready, languageAnalysis keeps its value.
        core.languageAnalysis = data.analysisAtSetUp == kSwitchOn;
    } else if (core.IsReady()) {
        core.languageAnalysis = corrects && core.api.CoreIsEnabled(CORE_FEATURE_LANGUAGE_ANALYSIS);
    }
}

/// Each filter on the page becomes one zone character set. The highest is left as the enabled characters.
void AssignCharSets(std::span<CZone> zones) {
    // The set drops duplicates and sorts, so each filter uses up one bit and the highest is
    // enabled last.
    std::set<tagCHR_FILTER> filters;
    for (CZone& zone : zones) {
        // The default is resolved before filters are collected, so such a zone shares the bit of
        // zones that name the same filter outright. A filter outside the range keeps mask 0.
        if (zone.filter == FILTER_DEFAULT) zone.filter = DefaultFilter();
        if (zone.filter > FILTER_DEFAULT && zone.filter < FILTER_LIMIT) filters.insert(zone.filter);
        zone.charSetMask = 0;
        zone.language = zone.secondLanguage = LANG_NONE;
    }
    uint32_t bit = 1;
    // With filters A < B on zones B, A, B, A gets bit 1 and B bit 2, so the zones' masks become 2,
    // 1, 2.
    for (const tagCHR_FILTER filter : filters) {
        ChrSetEnachrs(filter);
        ChrSetZoneCharset(bit);
        for (CZone& zone : zones) {
            if (zone.filter == filter) zone.charSetMask = bit;
        }
        bit <<= 1;
    }
}

// ---- The check handle ----

tagTAVERR AddLanguageDictionaries(HCHK handle) {
    // LANG_ANY takes the dictionaries of all selected recognition languages, a number from 0 up
    // those of that language alone. Any other negative value adds none and still succeeds.
    const int wanted = OcrData().spellLanguage;
    if (wanted != LANG_ANY) return wanted >= 0 ? ChkAddLangDicts(handle, wanted) : TAV_OK;
    int32_t selected[LANG_COUNT] = {};
    ChrGetLanguages(selected);
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (!selected[language]) continue;
        if (const tagTAVERR result = ChkAddLangDicts(handle, language)) return result;
    }
    return TAV_OK;
}

// Gives ChkLoadUserDict the two-parameter form that Attach expects of a loader.
tagTAVERR LoadUserDictionary(const char* file, HCHKDICT* handle) { return ChkLoadUserDict(file, handle, nullptr); }

// Raises the flag even when nothing is loaded, so the next Attach reads the file again. The
// dictionary is taken out of the check handle before it is released, so the handle is not left
// pointing to it.
void Drop(OSpell::Dictionary& dictionary, HCHK from) {
    dictionary.changed = true;
    if (!dictionary.handle) return;
    if (from) ChkRemoveDict(from, dictionary.handle);
    ChkReleaseDict(std::exchange(dictionary.handle, nullptr));
}

/// One that cannot be loaded is left out.
void Attach(OSpell::Dictionary& dictionary, HCHK to, tagTAVERR (*load)(const char* file, HCHKDICT* handle)) {
    if (dictionary.changed) {
        Drop(dictionary, to);
        HCHKDICT loaded = nullptr;
        if (!dictionary.file.empty() && load(dictionary.file.c_str(), &loaded) == TAV_OK) dictionary.handle = loaded;
        // Cleared after a failed load too, so a missing file is not tried again on every page,
        // only once the flag is raised again.
        dictionary.changed = false;
    }
    // Also done for a dictionary loaded earlier, because a handle newly built by UpdateCheckHandle
    // holds only language dictionaries.
    if (dictionary.handle) ChkAddDict(to, dictionary.handle);
}

}  // namespace

OSpell::OSpell()
    : OModule({.fileName = "API.DLL",
               .row = TAV_MODULE_SPELLING,
               .methods = {FM_NONE},
               .parametersKey = kKeySpellingParams},
              nullptr) {}

tagTAVERR OSpell::Start() {
    if (const tagTAVERR result = SpellInit()) return result;
    SpellSetCallback(OcrProgress);
    SpellSetCloseMode(0);
    return TAV_OK;
}

void OSpell::Quit() {
    // The handle and dictionaries go while the spelling family is still running. This must also
    // precede the resets below, which would otherwise lose the dictionary handles.
    FreeCheckHandle();
    SpellQuit();
    languageChanged = true;
    // Forgets the file name as well, so the client has to name its dictionaries again after a
    // quit.
    userDictionary = {};
    verticalDictionary = {};
}

void OSpell::FreeCheckHandle() {
    const HCHK handle = std::exchange(OcrData().checkHandle, nullptr);
    Drop(userDictionary, handle);
    Drop(verticalDictionary, handle);
    if (handle) ChkFreeCheckHandle(handle);
}

tagTAVERR OSpell::SetUp(CImage* image, HCHK external) {
    // Leaves before anything is touched: zones, switches and check handle stay as they are.
    if (InAsianMode()) return TAV_OK;
    OCRGLOBALDATA& data = OcrData();
    const bool checks = HasStarted() && data.spellChecking;
    const bool corrects = checks && data.correction;
    const std::span<CZone> zones = image ? image->Zones() : std::span<CZone>();
    MarkZonesForSpelling(zones, checks, corrects);
    SetLanguageSwitches(checks, corrects);
    AssignCharSets(zones);

    // Only the value 1 leads to a check handle. Any other non-zero value still marks the zones and
    // sets the switches above.
    if (!checks || data.spellChecking != 1) return TAV_OK;
    if (!external) return UpdateCheckHandle();
    // A handle passed a second time must not be freed here. From now on it is treated as the
    // manager's own: FreeCheckHandle frees it, as does the next language change.
    if (data.checkHandle != external) FreeCheckHandle();
    data.checkHandle = external;
    // Keeps UpdateCheckHandle from replacing the external handle on the next page that brings
    // none.
    languageChanged = false;
    return TAV_OK;
}

tagTAVERR OSpell::UpdateCheckHandle() {
    HCHK& handle = OcrData().checkHandle;
    if (languageChanged) {
        // The new handle is completed before the old one is given up. If a step fails, the old
        // handle stays in use and languageChanged stays set, so the next set-up tries again.
        HCHK fresh = nullptr;
        if (const tagTAVERR result = ChkAttachDicts(nullptr, 0, &fresh)) return result;
        if (const tagTAVERR result = AddLanguageDictionaries(fresh)) {
            ChkFreeCheckHandle(fresh);
            return result;
        }
        if (handle) ChkFreeCheckHandle(handle);
        handle = fresh;
        languageChanged = false;
    }
    if (handle) {
        Attach(userDictionary, handle, LoadUserDictionary);
        Attach(verticalDictionary, handle, ChkLoadLangExtDict);
    }
    return TAV_OK;
}

}  // namespace tav
