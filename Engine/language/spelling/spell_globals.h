// The state of spelling: one record for the process, without a lock. The default user dictionary is in
// UserDictionaryDefaults(), and the engines in SpellEngines().
#pragma once

#include <tav/kernel.h>
#include <tav/spell.h>

#include <memory>
#include <string>
#include <vector>

#include "language/spelling/confusion_table.h"
#include "language/spelling/spell_instance.h"
#include "language/userdict/no_memory.h"
#include "platform/module.h"

namespace tav {

/// The words of a page: all of them, and those corrected in each way.
struct SpellCounters {
    int words = 0;
    int byAlternatives = 0;
    int byConfusions = 0;
    int byPatterns = 0;
};

/// The enumeration of the files of a language.
struct EngineFileWalk {
    int language = LANG_NONE;
    std::string modulePath;  ///< empty while there is no enumeration
    Module module;           ///< loaded once the engine itself is being asked
    decltype(SP_GetNextFileName)* getNext = nullptr;
};

struct SpellGlobals {
    std::vector<std::unique_ptr<SpellInstance>> instances;  ///< by handle; null for a free one
    HSPELL lastOpened = SPELL_NO_HANDLE;

    int language = LANG_NONE;
    BOOL enabled = false;
    int suspicionLevel = SUSPECT_NORMAL;
    int closeMode = 0;
    std::string wordListName;
    LPCALLBACKFN progress = nullptr;

    SpellCounters lastPage;
    ConfusionTable confusions;
    size_t languageCursor = 0;  ///< the next row of the engine table
    EngineFileWalk fileWalk;

    SpellInstance* InstanceOf(HSPELL handle) const {
        return handle >= 0 && handle < std::ssize(instances) ? instances[handle].get() : nullptr;
    }
};

SpellGlobals& SpellState();

/// The frame of the exported functions that take a handle. A bad one is recorded.
template <class Work>
tagTAVERR OnInstance(HSPELL handle, const Work& work) {
    SpellInstance* instance = SpellState().InstanceOf(handle);
    if (!instance) return TavSetError(TAV_ERR_SPELL_HANDLE, handle, "");
    return CatchingNoMemory([&] { return work(*instance); });
}

/// A client's word of internal codes.
inline std::u16string_view CodesOf(const WCHAR* codes, int count) {
    return codes && count > 0 ? std::u16string_view(codes, count) : std::u16string_view();
}

}  // namespace tav
