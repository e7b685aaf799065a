// The registry, and the exported functions that describe and enumerate its dictionaries.
#include "language/wordcheck/registry.h"

#include <algorithm>
#include <utility>

#include "language/spelling/engine_table.h"
#include "language/wordcheck/module_dictionary.h"

namespace tav {

tagTAVERR CChkRegistry::Start(EngineTable& engines) {
    Stop();
    return CatchingNoMemory([&] {
        current_ = new CChkRegistry;
        for (const SpellEngineEntry& row : engines.Rows()) {
            current_->Register(std::make_unique<CChkEngineDict>(engines, row));
        }
        return TAV_OK;
    });
}

void CChkRegistry::Stop() { delete std::exchange(current_, nullptr); }

CChkDict* CChkRegistry::Register(std::unique_ptr<CChkDict> dictionary) {
    return dictionaries_.emplace_back(std::move(dictionary)).get();
}

int CChkRegistry::IndexOf(const tagCHKDICT* handle) const {
    const auto place = std::ranges::find_if(dictionaries_, [&](const auto& entry) { return entry.get() == handle; });
    return place == dictionaries_.end() ? kNotRegistered : static_cast<int>(place - dictionaries_.begin());
}

}  // namespace tav

using namespace tav;

namespace {

using KindTest = bool (*)(const CChkDict&);

bool IsEngineBacked(const CChkDict& dictionary) { return dictionary.Kind() != CHK_DICT_USER; }
bool IsExtension(const CChkDict& dictionary) { return dictionary.Kind() == CHK_DICT_EXTENSION; }

int CountDictionaries(const CChkRegistry& registry, KindTest isWanted) {
    int count = 0;
    for (int index = 0; index < registry.Count(); ++index) count += isWanted(*registry.At(index));
    return count;
}

tagTAVERR NextDictionary(const CChkRegistry& registry, int& cursor, KindTest isWanted, ChkDictDesc* description,
                         DWORD* identifier = nullptr) {
    while (cursor < registry.Count()) {
        const CChkDict& dictionary = *registry.At(cursor++);
        if (!isWanted(dictionary)) continue;
        Deliver(identifier, dictionary.Identifier());
        return Deliver(description, dictionary.Description());
    }
    return TAV_ERR_SPELL_NO_MORE;
}

bool HasLanguageDictionary(const CChkRegistry& registry, int language) {
    return registry.FindFirst([&](const CChkDict& dictionary) {
        return dictionary.Kind() == CHK_DICT_LANGUAGE && dictionary.Language() == language;
    });
}

}  // namespace

tagTAVERR ChkLoadLangExtDict(const char* path, HCHKDICT* dictionary) {
    return LoadAndRegister<CChkExtDict>(dictionary, [&](CChkDict& loaded) { return loaded.LoadFile(path); });
}

tagTAVERR ChkReleaseDict(HCHKDICT dictionary) {
    return OnDictionary(dictionary, [](CChkDict& found) { return found.Release(); });
}

tagTAVERR ChkGetDictDesc(HCHKDICT dictionary, ChkDictDesc* description) {
    return OnDictionary(dictionary, [&](CChkDict& found) { return Deliver(description, found.Description()); });
}

tagTAVERR ChkGetDictID(HCHKDICT dictionary, DWORD* identifier) {
    return OnDictionary(dictionary, [&](CChkDict& found) { return Deliver(identifier, found.Identifier()); });
}

tagTAVERR ChkLangHasDict(int language, BOOL* hasDictionary) {
    Deliver(hasDictionary, false);
    return OnRegistry([&](CChkRegistry& registry) {
        const auto serves = [&](const CChkDict& found) {
            return IsEngineBacked(found) && found.Language() == language;
        };
        return Deliver(hasDictionary, registry.FindFirst(serves) != nullptr);
    });
}

tagTAVERR ChkGetFirstLangDict(ChkDictDesc* description, int* count) {
    return OnRegistry([&](CChkRegistry& registry) {
        Deliver(count, CountDictionaries(registry, IsEngineBacked));
        registry.cursors.dictionary = 0;
        return ChkGetNextLangDict(description);
    });
}

tagTAVERR ChkGetNextLangDict(ChkDictDesc* description) {
    return OnRegistry([&](CChkRegistry& registry) {
        return NextDictionary(registry, registry.cursors.dictionary, IsEngineBacked, description);
    });
}

tagTAVERR ChkGetFirstLangExtDict(ChkDictDesc* description, DWORD* identifier, int* count) {
    return OnRegistry([&](CChkRegistry& registry) {
        Deliver(count, CountDictionaries(registry, IsExtension));
        registry.cursors.extension = 0;
        return ChkGetNextLangExtDict(description, identifier);
    });
}

tagTAVERR ChkGetNextLangExtDict(ChkDictDesc* description, DWORD* identifier) {
    return OnRegistry([&](CChkRegistry& registry) {
        return NextDictionary(registry, registry.cursors.extension, IsExtension, description, identifier);
    });
}

tagTAVERR ChkGetFirstLang(tagLANGUAGES* language, int* count) {
    return OnRegistry([&](CChkRegistry& registry) {
        int languages = 0;
        for (int each = 0; each < LANG_COUNT; ++each) languages += HasLanguageDictionary(registry, each);
        Deliver(count, languages);
        registry.cursors.language = 0;
        return ChkGetNextLang(language);
    });
}

tagTAVERR ChkGetNextLang(tagLANGUAGES* language) {
    return OnRegistry([&](CChkRegistry& registry) {
        while (registry.cursors.language < LANG_COUNT) {
            const auto candidate = static_cast<tagLANGUAGES>(registry.cursors.language++);
            if (HasLanguageDictionary(registry, candidate)) return Deliver(language, candidate);
        }
        Deliver(language, LANG_NONE);
        return TAV_ERR_SPELL_NO_MORE;
    });
}

tagTAVERR ChkGetMDMD(int language, _tagMDMD_Index** container) {
    Deliver(container, nullptr);
    return OnRegistry([&](CChkRegistry& registry) {
        const CChkDict* owner = registry.FindFirst([&](const CChkDict& dictionary) {
            return !IsExtension(dictionary) && dictionary.Language() == language && dictionary.Container();
        });
        return Deliver(container, owner ? owner->Container() : nullptr);
    });
}
