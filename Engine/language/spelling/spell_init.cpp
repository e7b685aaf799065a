// The start and end of spelling, with the word checker and the pattern module that it brings along, and its settings.
#include <tav/kernel.h>
#include <tav/spell.h>

#include "language/spelling/engine_table.h"
#include "language/spelling/spell_globals.h"
#include "language/userdict/patterns.h"
#include "language/userdict/section_list.h"
#include "language/wordcheck/registry.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

// Longer paths are cut without an error: of 600 characters the first 511 are kept.
constexpr size_t kLongestFileName = 511;
constexpr char kConfusionFile[] = "tev.szo";

}  // namespace

SpellGlobals& tav::SpellState() {
    static SpellGlobals& state = *new SpellGlobals;  // Clients may quit from their own static destructors.
    return state;
}

int SpellGetVer() { return TAV_VERSION; }

// Begins with a shutdown, so a second call starts afresh and ends the instances opened before. The
// engine table is built ahead of the word checker's registry, which is started on it.
tagTAVERR SpellInit() {
    SpellQuit();
    UserDictionaryDefaults() = {};
    // SpellQuit leaves settings such as the language and the word list name as they were; this is
    // what puts them back to their defaults.
    SpellState() = {};
    if (const tagTAVERR error = SpellEngines().Build()) return TavSetError(error, 0, "");
    // Spelling goes on without the confusions: a failure here is traced and not returned.
    if (SpellState().confusions.Load(HomeFile(kConfusionFile)) != TAV_OK)
        TraceDetail("InitSpell Error: LoadTeveszt error\n");
    if (const tagTAVERR error = CChkRegistry::Start(SpellEngines())) return TavSetError(error, 0, "");
    return StartPatternModule();
}

tagTAVERR SpellQuit() {
    CChkRegistry::Stop();
    SpellGlobals& state = SpellState();
    // Destroying the instances closes their engines. The close functions lie in modules taken from
    // the engine table, so this has to come before its Release.
    state.instances.clear();
    state.lastOpened = SPELL_NO_HANDLE;
    state.fileWalk = {};
    state.confusions = {};
    SpellEngines().Release();
    StopPatternModule();
    return TAV_OK;
}

// ---- Settings ----

tagTAVERR SpellSetCallback(LPCALLBACKFN progress) { return Deliver(&SpellState().progress, progress); }

// A language without a row in the engine table is refused, and the earlier setting stays. No
// engine is opened here.
tagTAVERR SpellSetLang(int language) {
    const bool isOffered = language == LANG_NONE || SpellEngines().RowOf(language);
    return isOffered ? Deliver(&SpellState().language, language) : TavSetError(TAV_ERR_SPELL_LANGUAGE, language, "");
}

tagTAVERR SpellGetLang(int* language) { return Deliver(language, SpellState().language); }
tagTAVERR SpellEnable(BOOL enable) { return Deliver(&SpellState().enabled, enable); }
tagTAVERR SpellIsEnabled(BOOL* enabled) { return Deliver(enabled, SpellState().enabled); }
tagTAVERR SpellSetSusLevel(int level) { return Deliver(&SpellState().suspicionLevel, level); }
tagTAVERR SpellGetSusLevel(int* level) { return Deliver(level, SpellState().suspicionLevel); }
tagTAVERR SpellSetCloseMode(int mode) { return Deliver(&SpellState().closeMode, mode); }
tagTAVERR SpellGetCloseMode(int* mode) { return Deliver(mode, SpellState().closeMode); }

// Only notes the names; SpellInstance::Open is what loads the default dictionary.
tagTAVERR SpellSetUD(const char* path, const char* section) {
    UserDictDefaults& defaults = UserDictionaryDefaults();
    defaults.fileName = TextOrEmpty(path).substr(0, kLongestFileName);
    defaults.sectionName = TextOrEmpty(section).substr(0, TAV_SECTION_NAME_MAX);
    return TAV_OK;
}

tagTAVERR SpellGetUD(char* path, int pathSize, char* section, int sectionSize) {
    CopyAtMost(path, pathSize, UserDictionaryDefaults().fileName);
    CopyAtMost(section, sectionSize, UserDictionaryDefaults().sectionName);
    return TAV_OK;
}

// The check comes first, so a file that it refuses leaves the former name in place. CheckFile has
// already recorded the error, which is why it is returned as it is.
tagTAVERR SpellSetPDName(const char* path) {
    if (const tagTAVERR error = PDWordList::CheckFile(path)) return error;
    SpellState().wordListName = TextOrEmpty(path).substr(0, kLongestFileName);
    return TAV_OK;
}

tagTAVERR SpellGetPDName(char* path, int size) {
    CopyAtMost(path, size, SpellState().wordListName);
    return TAV_OK;
}

tagTAVERR SpellGetLastRegexpErr(char*, int) { return TAV_OK; }
