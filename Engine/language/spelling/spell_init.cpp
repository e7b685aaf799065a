// The start and end of spelling, with the word checker and the pattern module that it brings along.
#include <tav/kernel.h>
#include <tav/spell.h>

#include "language/spelling/engine_table.h"
#include "language/userdict/patterns.h"
#include "language/userdict/section_list.h"
#include "language/wordcheck/registry.h"
#include "platform/text.h"

using namespace tav;

namespace {

constexpr size_t kLongestFileName = 511;

}  // namespace

tagTAVERR SpellInit() {
    SpellQuit();
    UserDictionaryDefaults() = {};
    // TODO(SpellGlobals): reset the other settings
    if (const tagTAVERR error = SpellEngines().Build()) return TavSetError(error, 0, "");
    // TODO(LoadTeveszt)
    if (const tagTAVERR error = CChkRegistry::Start(SpellEngines())) return TavSetError(error, 0, "");
    return StartPatternModule();
}

tagTAVERR SpellQuit() {
    CChkRegistry::Stop();
    // TODO(SpellLangClose): every open instance
    SpellEngines().Release();
    StopPatternModule();
    return TAV_OK;
}

tagTAVERR SpellSetUD(const char* path, const char* section) {
    UserDictDefaults& defaults = UserDictionaryDefaults();
    defaults.fileName = TextOrEmpty(path).substr(0, kLongestFileName);
    defaults.sectionName = TextOrEmpty(section).substr(0, TAV_SECTION_NAME_MAX);
    return TAV_OK;
}
