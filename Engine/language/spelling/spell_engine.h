// SpellEngine: one language opened in a spell engine (<tav/spell_module.h>), and the code page in which it is spoken
// to. A "Unicode" engine is handed 16-bit text, and has "Windows Ansi" wherever bytes are needed.
#pragma once

#include <tav/spell_module.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/codepages/owned_set.h"

namespace tav {

/// A word in its three forms, which have one length.
struct SpellWord {
    std::u16string codes;
    std::u16string unicode;
    std::string bytes;
    bool convertible = true;  ///< No byte is a substitute.
};

class SpellEngine {
public:
    SpellEngine() = default;
    SpellEngine(const SpellEngine&) = delete;
    SpellEngine& operator=(const SpellEngine&) = delete;
    ~SpellEngine();

    /// For LANG_NONE there is only a code page.
    tagTAVERR Open(int language);
    bool IsPresent() const { return language_ != LANG_NONE; }
    int Language() const { return language_; }
    tagTAVERR GetCodePage(char* name, int size) const;

    // ---- The code page ----

    char ByteOf(WCHAR code) const;
    /// CHR_REJECTED for a byte without a character.
    WCHAR CodeOf(char byte) const;
    SpellWord FromCodes(std::u16string_view codes) const;
    SpellWord FromUnicode(std::u16string_view unicode) const;
    SpellWord FromBytes(std::string_view bytes) const;

    // ---- Questions, for an engine that is present. A failure is the engine's own answer. ----

    /// Also makes the word the subject of the suggestions.
    tagTAVERR IsGood(const SpellWord& word, bool& good);
    /// Adds them in the engine's order.
    tagTAVERR Suggest(std::vector<SpellWord>& suggestions);

    /// The matches of a pattern in turn; nothing after the last and after a failure.
    std::optional<std::string> FirstMatch(std::string_view pattern);
    std::optional<std::string> NextMatch();

private:
    tagTAVERR OpenInModule(int language, std::string& pageName);
    const void* TextOf(const SpellWord& word) const;
    /// What the engine has written into `answer_`.
    SpellWord Answer() const;

    decltype(SP_Close)* close_ = nullptr;
    decltype(SP_IsGoodWord)* isGoodWord_ = nullptr;
    decltype(SP_SuggFirst)* firstSuggestion_ = nullptr;
    decltype(SP_SuggNext)* nextSuggestion_ = nullptr;
    decltype(SP_WildFirst)* firstMatch_ = nullptr;
    decltype(SP_WildNext)* nextMatch_ = nullptr;
    decltype(SP_GetCodePage)* getCodePage_ = nullptr;

    SP_HANDLE handle_ = 0;
    int language_ = LANG_NONE;
    bool isUnicode_ = false;
    ConversionSet page_;
    WCHAR answer_[256 + 1] = {};  ///< for a suggestion or a match, in bytes or 16-bit units
};

}  // namespace tav
