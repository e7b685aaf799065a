// The language of a stretch of text, told by its letters: the recognition notes in each letter the language in whose
// dictionary its word was found.
#pragma once

#include <tav/charcode.h>
#include <tav/language_settings.h>
#include <tav/languages.h>
#include <tav/letter.h>

#include <algorithm>
#include <array>

namespace tav {

class LanguageCount {
public:
    /// Only the languages that are being read count: a letter that a client made without a language holds 0, which
    /// is English.
    LanguageCount() {
        if (TavGetLanguages(enabled_.data()) != TAV_OK) enabled_.fill(1);
    }

    /// A space, or a letter whose word was in no dictionary, tells nothing.
    void Add(const tagLETTER& letter) {
        if (letter.code != CHR_BLANK) Add(letter.language);
    }
    void Add(int language) {
        if (language >= 0 && language < LANG_COUNT && enabled_[language]) ++letters_[language];
    }

    void Clear() { letters_ = {}; }

    /// The language of most letters, the first of those with as many; LANG_NONE when no letter has one.
    int Leading() const {
        const auto most = std::ranges::max_element(letters_);
        return *most > 0 ? static_cast<int>(most - letters_.begin()) : LANG_NONE;
    }

private:
    std::array<LANG_ENA, LANG_COUNT> enabled_{};
    std::array<int, LANG_COUNT> letters_{};
};

}  // namespace tav
