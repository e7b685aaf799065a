// The exported functions on engines, instances, words and suggestions.
#include <limits>

#include "language/spelling/engine_table.h"
#include "language/spelling/spell_globals.h"
#include "language/userdict/wide_copy.h"
#include "language/wordcheck/registry.h"
#include "platform/scope_exit.h"
#include "platform/text.h"

using namespace tav;

namespace {

// Loads the module into the walk and keeps its SP_GetNextFileName there. From then on IsLoaded is
// what makes SpellGetNextFileName continue the engine's list instead of starting it.
tagTAVERR AskForFirstFileName(EngineFileWalk& walk, char* name, int size) {
    decltype(SP_GetFirstFileName)* getFirst;
    if (const tagTAVERR error = walk.module.Load(walk.modulePath)) return error;
    if (const tagTAVERR error =
            walk.module.Bind({{"SP_GetFirstFileName", &getFirst}, {"SP_GetNextFileName", &walk.getNext}})) {
        return error;
    }
    return static_cast<tagTAVERR>(getFirst(walk.language, name, size));
}

/// Runs `check(instance, verdict)`.
template <class Check>
tagTAVERR Judge(HSPELL spell, Verdict* output, const Check& check) {
    return OnInstance(spell, [&](SpellInstance& instance) {
        // Delivered unchanged when the check fails before it reaches a verdict, as the output is
        // written whatever the result.
        Verdict verdict = CW_NOT_CHECKED;
        const tagTAVERR result = check(instance, verdict);
        Deliver(output, verdict);
        return result;
    });
}

using SuggestionStep = tagTAVERR (SpellInstance::*)(const SpellWord*& suggestion);

tagTAVERR SuggestInBytes(HSPELL spell, SuggestionStep step, char* bytes, BOOL* found) {
    return OnInstance(spell, [&](SpellInstance& instance) {
        const SpellWord* suggestion = nullptr;
        const tagTAVERR result = (instance.*step)(suggestion);
        // The caller passes no size, so its buffer must have SP_SUGGESTION_SIZE bytes. Without a
        // suggestion it receives an empty string.
        CopyTerminated(bytes, SP_SUGGESTION_SIZE, suggestion ? suggestion->bytes : "");
        Deliver(found, suggestion != nullptr);
        return result;
    });
}

tagTAVERR SuggestInCodes(HSPELL spell, SuggestionStep step, WCHAR* codes, int16_t* length) {
    return OnInstance(spell, [&](SpellInstance& instance) {
        const SpellWord* suggestion = nullptr;
        const tagTAVERR result = (instance.*step)(suggestion);
        // A suggestion that is too long is treated like none: the length becomes 0 while the
        // result stays that of the step.
        const bool fits = suggestion && suggestion->codes.size() < SP_SUGGESTION_SIZE;
        const std::u16string word = fits ? instance.WithPunctuation(*suggestion) : u"";
        // std::u16string::copy writes no terminator, so the caller has to go by the length.
        if (codes) word.copy(codes, word.size());
        Deliver(length, static_cast<int16_t>(word.size()));
        return result;
    });
}

tagTAVERR DeliverNextCorrection(SpellInstance& instance, char* bytes, BOOL* found) {
    const std::string correction = instance.NextCorrection();
    // The bound is the correction's own length and its terminator, so nothing is cut off and the
    // caller's buffer must have room for all of it.
    CopyTerminated(bytes, std::ssize(correction) + 1, correction);
    // An empty correction marks the end of the walk.
    return Deliver(found, !correction.empty());
}

}  // namespace

// ---- Engines ----

tagTAVERR SpellGetFirstLang(int* language) {
    SpellState().languageCursor = 0;
    return SpellGetNextLang(language);
}

tagTAVERR SpellGetNextLang(int* language) {
    const std::vector<SpellEngineEntry>& rows = SpellEngines().Rows();
    size_t& cursor = SpellState().languageCursor;
    // The cursor belongs to the shared state and not to a handle, and it stays at the end once
    // there. A language that two engines offer is delivered twice, since the rows are not
    // compared.
    return cursor < rows.size() ? Deliver(language, rows[cursor++].info.language) : TAV_ERR_SPELL_NO_MORE;
}

tagTAVERR SpellGetFirstFileName(int language, char* name, int size) {
    // Drops an earlier walk at once. If the language is then unknown, the path stays empty, by
    // which SpellGetNextFileName sees that no walk is under way.
    EngineFileWalk& walk = SpellState().fileWalk = {};
    const SpellEngineEntry* row = SpellEngines().RowOf(language);
    CopyAtMost(name, size, row ? row->fileName : "");
    if (!row) return TAV_ERR_SPELL_LANGUAGE;
    walk.language = language;
    // The first name is that of the engine's own file, taken from the table. The path is only
    // noted here, and the engine is loaded for the second name.
    walk.modulePath = SpellEngines().PathOf(*row);
    return TAV_OK;
}

tagTAVERR SpellGetNextFileName(char* name, int size) {
    EngineFileWalk& walk = SpellState().fileWalk;
    // Emptied before the tests, so that a refused call leaves no old name in the buffer.
    CopyAtMost(name, size, "");
    if (walk.modulePath.empty()) return TAV_ERR_SPELL_LANGUAGE;
    if (!name) size = 0;
    const tagTAVERR result = walk.module.IsLoaded() ? static_cast<tagTAVERR>(walk.getNext(name, size))
                                                    : AskForFirstFileName(walk, name, size);
    // Any answer but TAV_OK, the end of the list included, ends the walk. A further call then
    // gives TAV_ERR_SPELL_LANGUAGE until SpellGetFirstFileName starts another.
    if (result != TAV_OK) walk = {};
    return result;
}

// ---- Instances ----

tagTAVERR SpellLangInit(int language, HSPELL* spell) {
    SpellGlobals& state = SpellState();
    // Both the caller's handle and the one of SpellGetHandle are reset first, so after a failure
    // neither names an instance.
    Deliver(spell, state.lastOpened = SPELL_NO_HANDLE);
    return CatchingNoMemory([&] {
        auto instance = std::make_unique<SpellInstance>();
        // Opened before a slot is sought, so a failure leaves the list of instances as it was.
        if (const tagTAVERR error = instance->Open(language)) return error;
        // Takes the first empty slot: with slots 0 and 2 in use the new handle is 1. With none
        // empty the search ends at size(), and the list grows by one. A handle may thus return for
        // another instance after SpellLangClose.
        const size_t slot =
            std::find(state.instances.begin(), state.instances.end(), nullptr) - state.instances.begin();
        // Tested before the cast below, which would turn too great a slot into the handle of
        // another instance.
        if (slot > std::numeric_limits<HSPELL>::max()) return TAV_ERR_SPELL_MEMORY;
        if (slot == state.instances.size()) state.instances.emplace_back();
        state.instances[slot] = std::move(instance);
        return Deliver(spell, state.lastOpened = static_cast<HSPELL>(slot));
    });
}

tagTAVERR SpellLangClose(HSPELL spell) {
    SpellGlobals& state = SpellState();
    if (!state.InstanceOf(spell)) return TAV_ERR_SPELL_HANDLE;
    // The slot is emptied and not erased, because handles are indexes and those behind it would
    // otherwise shift.
    state.instances[spell].reset();
    // Reset whichever instance is closed, so SpellGetHandle gives no handle until the next
    // SpellLangInit succeeds.
    state.lastOpened = SPELL_NO_HANDLE;
    return TAV_OK;
}

tagTAVERR SpellGetHandle(HSPELL* spell) { return Deliver(spell, SpellState().lastOpened); }

tagTAVERR SpellGetCodePage(HSPELL spell, char* pageName, int size) {
    return OnInstance(spell, [&](SpellInstance& instance) { return instance.Engine().GetCodePage(pageName, size); });
}

// ---- Checks ----

tagTAVERR SpellCheckWord(HSPELL spell, const char* bytes, BOOL* good) {
    return OnInstance(spell,
                      [&](SpellInstance& instance) { return Deliver(good, instance.CheckBytes(TextOrEmpty(bytes))); });
}

tagTAVERR SpellInternalWord(HSPELL spell, const WCHAR* codes, int count, BOOL* good) {
    return OnInstance(
        spell, [&](SpellInstance& instance) { return Deliver(good, instance.CheckCodes(CodesOf(codes, count))); });
}

tagTAVERR SpellZoneWord(HSPELL spell, HIMG image, int zone, const WCHAR* codes, int count, Verdict* verdict) {
    return Judge(spell, verdict, [&](SpellInstance& instance, Verdict& answer) {
        return instance.CheckInZone(image, zone, CodesOf(codes, count), answer);
    });
}

tagTAVERR SpellZoneHasCB(HSPELL spell, HIMG handle, int zoneIndex, BOOL* hasCallback) {
    return OnInstance(spell, [&](SpellInstance&) {
        // Delivered first, so that the early returns below, with or without an error, leave the
        // answer false.
        Deliver(hasCallback, false);
        const CImage* image = CImage::CheckHandle(handle);
        if (!image) return TAV_ERR_IMG_HANDLE;
        if (zoneIndex < 0 || zoneIndex >= image->ZoneCount()) return TAV_ERR_ZONE;
        const CZone& zone = image->Zone(zoneIndex);
        if ((zone.chk_control & CHK_NO_CALLBACK) || !zone.chk_fn) return TAV_OK;
        // Finds out by a trial: the zone's function is really called, with a made-up word, and
        // counts as present when the outcome is anything but CW_NO_OPINION.
        return Deliver(hasCallback, CallZoneCheck(zone, zoneIndex, u"Test String", CW_NO_OPINION) != CW_NO_OPINION);
    });
}

tagTAVERR SpellSectionWord(HSPELL spell, const char* section, const WCHAR* codes, int count, Verdict* verdict) {
    return Judge(spell, verdict, [&](SpellInstance& instance, Verdict& answer) {
        return instance.CheckInSection(section, CodesOf(codes, count), answer);
    });
}

tagTAVERR SpellCheckSectionWord(const char* section, const WCHAR* word, Verdict* verdict) {
    const int language = SpellState().language;
    HSPELL spell;
    if (const tagTAVERR error = SpellLangInit(language, &spell)) {
        // The recorded error names the language, while the caller gets the error of SpellLangInit
        // itself.
        TavSetError(TAV_ERR_SPELL_LANGUAGE, language, "");
        return error;
    }
    // The instance lives for this one word and is closed on return. Opening and closing it also
    // reset the handle that SpellGetHandle gives.
    const ScopeExit close([&] { SpellLangClose(spell); });
    return Judge(spell, verdict, [&](SpellInstance& instance, Verdict& answer) {
        return instance.CheckUnicodeInSection(section, TextOrEmpty(word), answer);
    });
}

// ---- Suggestions ----

tagTAVERR SpellSuggFirst(HSPELL spell, char* bytes, BOOL* found) {
    // The four functions here differ in the step, which moves the instance's walk through the
    // suggestions, and in the form of the output. Both forms use the same steps.
    return SuggestInBytes(spell, &SpellInstance::FirstSuggestion, bytes, found);
}

tagTAVERR SpellSuggNext(HSPELL spell, char* bytes, BOOL* found) {
    return SuggestInBytes(spell, &SpellInstance::NextSuggestion, bytes, found);
}

tagTAVERR SpellSuggInternalFirst(HSPELL spell, WCHAR* codes, int16_t* length) {
    return SuggestInCodes(spell, &SpellInstance::FirstSuggestion, codes, length);
}

tagTAVERR SpellSuggInternalNext(HSPELL spell, WCHAR* codes, int16_t* length) {
    return SuggestInCodes(spell, &SpellInstance::NextSuggestion, codes, length);
}

tagTAVERR SpellGetFirstCorrWord(HSPELL spell, const tagLETTER* letters, int count, char* bytes, BOOL* found) {
    return OnInstance(spell, [&](SpellInstance& instance) {
        // Null letters or a count of 0 or less start a walk over no letters, which also keeps a
        // negative count from becoming a huge size.
        instance.StartCorrections({letters, letters && count > 0 ? static_cast<size_t>(count) : 0});
        return DeliverNextCorrection(instance, bytes, found);
    });
}

tagTAVERR SpellGetNextCorrWord(HSPELL spell, const tagLETTER*, char* bytes, BOOL* found) {
    // The letters are not looked at again: the walk goes on with those given to
    // SpellGetFirstCorrWord.
    return OnInstance(spell, [&](SpellInstance& instance) { return DeliverNextCorrection(instance, bytes, found); });
}
