// The language of a stretch of text, told by its words. A word that the dictionary of only one of the languages being
// read holds is of that language. The recogniser notes a language in each letter too, but it gives most words that its
// leading model reads well to that model's language, among them the English words of a page read with German first.
// Words that several of the dictionaries hold, or none, tell nothing, except that a word that the recogniser gave to a
// language without a dictionary is of that language when no dictionary holds it, and else tells nothing.
#pragma once

#include <tav/language_settings.h>
#include <tav/languages.h>
#include <tav/letter.h>
#include <tav/wordcheck.h>

#include <array>
#include <string>
#include <vector>

namespace tav {

class LanguageCount {
public:
    LanguageCount();
    LanguageCount(const LanguageCount&) = delete;
    LanguageCount& operator=(const LanguageCount&) = delete;
    ~LanguageCount();

    /// A blank ends the word before it. `language` is the one that the recogniser noted.
    void Add(WCHAR code, int language);
    void Add(const tagLETTER& letter) { Add(letter.code, letter.language); }
    void EndWord();

    /// The language of most letters whose words tell one, the first of those with as many; LANG_NONE when no word
    /// tells one.
    int Leading();
    void Clear();

private:
    void Count(int language);
    std::vector<int> DictionariesWith(const std::u16string& word) const;
    /// The one language among those with a dictionary that has the word; LANG_NONE for none or several.
    int OnlyDictionaryWith(const std::u16string& word) const;
    bool NoDictionaryHas(const std::u16string& word) const;
    bool HasDictionary(int language) const;

    std::array<LANG_ENA, LANG_COUNT> enabled_{};
    std::vector<int> checked_;  ///< the enabled languages that have a dictionary
    HCHK handle_ = nullptr;
    std::u16string word_;  ///< in Unicode
    int noted_ = LANG_NONE;
    std::array<int, LANG_COUNT> letters_{};
};

}  // namespace tav
