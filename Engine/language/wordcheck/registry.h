// CChkRegistry: the owner of every dictionary, from the start of word checking to its end.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "language/wordcheck/dictionary.h"

namespace tav {

class EngineTable;

class CChkRegistry {
public:
    static constexpr int kNotRegistered = -1;

    /// Makes the registry of the process, with a dictionary for each row of the table, which must outlive it.
    static tagTAVERR Start(EngineTable& engines);
    static void Stop();
    /// Null unless word checking is started.
    static CChkRegistry* Current() { return current_; }

    /// A dictionary keeps its index for as long as the registry lives.
    CChkDict* Register(std::unique_ptr<CChkDict> dictionary);
    int Count() const { return static_cast<int>(dictionaries_.size()); }
    /// Only compares addresses, so it is safe for any value.
    int IndexOf(const tagCHKDICT* handle) const;
    /// Null for an index that no dictionary has.
    CChkDict* At(int index) const { return index >= 0 && index < Count() ? dictionaries_[index].get() : nullptr; }

    /// The first dictionary for which the test holds, or null.
    template <class Test>
    CChkDict* FindFirst(const Test& test) const {
        for (const auto& dictionary : dictionaries_) {
            if (test(*dictionary)) return dictionary.get();
        }
        return nullptr;
    }

    /// Where the exported enumerations go on.
    struct Cursors {
        int dictionary = 0;
        int extension = 0;
        int language = 0;
    } cursors;

private:
    /// A plain pointer, so that the end of the process does not call into spell engines that have ended already.
    static inline CChkRegistry* current_ = nullptr;

    std::vector<std::unique_ptr<CChkDict>> dictionaries_;
};

// ---- The frames of the exported functions ----

/// Stores a result where the caller wants one.
template <class Value>
tagTAVERR Deliver(Value* output, const std::type_identity_t<Value>& value) {
    if (output) *output = value;
    return TAV_OK;
}

template <class Work>
tagTAVERR OnRegistry(const Work& work) {
    CChkRegistry* registry = CChkRegistry::Current();
    return registry ? CatchingNoMemory([&] { return work(*registry); }) : TAV_ERR_SPELL_MEMORY;
}

template <class Work>
tagTAVERR OnDictionary(HCHKDICT handle, const Work& work) {
    if (!handle) return TAV_ERR_SPELL_MEMORY;
    const CChkRegistry* registry = CChkRegistry::Current();
    CChkDict* dictionary = registry ? registry->At(registry->IndexOf(handle)) : nullptr;
    return dictionary ? CatchingNoMemory([&] { return work(*dictionary); }) : TAV_ERR_SPELL_HANDLE;
}

/// Makes a dictionary and registers it if `load` succeeds on it.
template <class Dictionary, class Load>
tagTAVERR LoadAndRegister(HCHKDICT* handle, const Load& load) {
    if (!handle) return TAV_ERR_SPELL_MEMORY;
    *handle = nullptr;
    return OnRegistry([&](CChkRegistry& registry) {
        auto dictionary = std::make_unique<Dictionary>();
        if (const tagTAVERR error = load(*dictionary)) return error;
        return Deliver(handle, registry.Register(std::move(dictionary)));
    });
}

}  // namespace tav
