// The dictionaries whose words a spell engine holds: those that the engines install, and extension dictionary files.
#pragma once

#include <tav/spell_module.h>

#include <string>
#include <vector>

#include "language/codepages/owned_set.h"
#include "language/wordcheck/dictionary.h"

namespace tav {

class EngineTable;
struct SpellEngineEntry;

/// All but the opening. While it is not loaded, it answers CW_NOT_CHECKED and suggests nothing.
class ModuleDictionary : public CChkDict {
public:
    ~ModuleDictionary() override { Release(); }

    tagTAVERR Release() final;
    tagTAVERR CheckWord(const WCHAR* word, tagCHECKWORDRETURNCODE& verdict) final;
    tagTAVERR SuggestFirst(const WCHAR* word, WCHAR* output, int size) final;
    tagTAVERR SuggestNext(WCHAR* output, int size) final;

protected:
    using CChkDict::CChkDict;

    /// Binds the entries that both ways of opening need.
    bool BindCommonEntries(HDYNMODULE module);
    /// Takes a dictionary that the engine has opened and learns its code page. A failure closes it again.
    tagTAVERR Adopt(SP_HANDLE handle);

private:
    enum class Answer { kNotAsked, kAbsent, kPresent };

    /// The suggestions for one word. They are fetched all at once, so that word checks in between do not disturb them.
    struct Suggestions {
        std::u16string word;
        bool pending = false;  ///< The engine is yet to be asked for them.
        std::vector<std::u16string> list;
        size_t next = 0;
    };

    bool IsUnicode() const { return !conversion_; }
    bool ToBytes(std::u16string_view word, std::string& bytes) const;
    Answer Ask(const WCHAR* word);
    void FetchSuggestions(Answer answer);
    template <class Character>
    std::vector<std::basic_string<Character>> CollectSuggestions(size_t bufferSize);

    decltype(SP_Close)* close_ = nullptr;
    decltype(SP_IsGoodWord)* isGoodWord_ = nullptr;
    decltype(SP_SuggFirst)* firstSuggestion_ = nullptr;
    decltype(SP_SuggNext)* nextSuggestion_ = nullptr;
    decltype(SP_GetCodePage)* getCodePage_ = nullptr;

    SP_HANDLE handle_ = 0;
    ConversionSet conversion_;
    Suggestions suggestions_;
};

/// One row of the engine table. It is opened when it is first attached to a check handle.
class CChkEngineDict final : public ModuleDictionary {
public:
    CChkEngineDict(EngineTable& engines, const SpellEngineEntry& row);

    tagTAVERR OpenLanguage(tagLANGUAGES language) override;

private:
    const SpellEngineEntry* FindRow(tagLANGUAGES language) const;

    EngineTable& engines_;
};

/// An extension dictionary file that a client opens.
class CChkExtDict final : public ModuleDictionary {
public:
    CChkExtDict() : ModuleDictionary(CHK_DICT_EXTENSION, LANG_NONE) {}

    tagTAVERR LoadFile(const char* path) override;

private:
    HDYNMODULE module_ = 0;  ///< never unloaded
};

}  // namespace tav
