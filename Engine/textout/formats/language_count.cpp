/*
 * Gathers letters into words, looks each word up in the dictionaries of the enabled languages and
 * counts its letters for the language that it tells. Add collects until a blank, EndWord judges
 * the word, and Leading reads the totals.
 */
#include "textout/formats/language_count.h"

#include <tav/charcode.h>
#include <tav/codepages.h>

#include <algorithm>

namespace tav {

LanguageCount::LanguageCount() {
    if (TavGetLanguages(enabled_.data()) != TAV_OK) return;
    // Without a handle checked_ stays empty, so no word is looked up and the destructor has
    // nothing to free.
    if (ChkAttachDicts(nullptr, 0, &handle_) != TAV_OK) {
        handle_ = nullptr;
        return;
    }
    for (int language = 0; language < LANG_COUNT; ++language) {
        BOOL hasDictionary = 0;
        if (!enabled_[language] || ChkLangHasDict(language, &hasDictionary) != TAV_OK || !hasDictionary) continue;
        if (ChkAddLangDicts(handle_, language) == TAV_OK) checked_.push_back(language);
    }
}

LanguageCount::~LanguageCount() {
    if (handle_) ChkFreeCheckHandle(handle_);
}

void LanguageCount::Add(WCHAR code, int language) {
    if (code == CHR_BLANK) return EndWord();
    // The note of the first letter stands for the whole word.
    if (word_.empty()) noted_ = language;
    word_ += I2U(code);
}

void LanguageCount::EndWord() {
    // Words as short as "a" or "in" are words of many languages, also of those without a dictionary here.
    constexpr size_t kShortestTelling = 3;
    if (word_.size() < kShortestTelling) return word_.clear();
    // No dictionary can tell that a word is not of a language that has none.
    const bool noteUncheckable = noted_ != LANG_NONE && !HasDictionary(noted_);
    const int found = checked_.empty() ? LANG_NONE : OnlyDictionaryWith(word_);
    // When the noted language has a dictionary, the dictionaries alone decide. Otherwise the note
    // counts if no dictionary has the word, which is so for every word when checked_ is empty.
    const int language = !noteUncheckable ? found : found == LANG_NONE && NoDictionaryHas(word_) ? noted_ : LANG_NONE;
    for (size_t i = 0; i < word_.size(); ++i) Count(language);
    word_.clear();
}

std::vector<int> LanguageCount::DictionariesWith(const std::u16string& word) const {
    std::vector<int> languages;
    for (const int language : checked_) {
        tagCHECKWORDRETURNCODE verdict = CW_NOT_CHECKED;
        HCHKDICT dictionary = nullptr;
        const BOOL strip = 1;
        if (ChkEngineLangWord(handle_, language, word.c_str(), &verdict, &dictionary, strip, nullptr) == TAV_OK &&
            verdict >= CW_FOUND) {
            languages.push_back(language);
        }
    }
    return languages;
}

int LanguageCount::OnlyDictionaryWith(const std::u16string& word) const {
    const std::vector<int> languages = DictionariesWith(word);
    return languages.size() == 1 ? languages.front() : LANG_NONE;
}

bool LanguageCount::NoDictionaryHas(const std::u16string& word) const { return DictionariesWith(word).empty(); }

bool LanguageCount::HasDictionary(int language) const { return std::ranges::count(checked_, language) > 0; }

void LanguageCount::Count(int language) {
    // A noted language comes from the caller, so it may lie outside the array or not be enabled.
    if (language >= 0 && language < LANG_COUNT && enabled_[language]) ++letters_[language];
}

int LanguageCount::Leading() {
    // Counts a last word that no blank has ended; a second call finds word_ empty and adds
    // nothing.
    EndWord();
    const auto most = std::ranges::max_element(letters_);
    return *most > 0 ? static_cast<int>(most - letters_.begin()) : LANG_NONE;
}

// Drops an unfinished word uncounted but keeps the dictionaries, so the object can count another
// stretch.
void LanguageCount::Clear() {
    word_.clear();
    letters_ = {};
}

}  // namespace tav
