// The constant facts about each language, in the order of tagLANGUAGES.
#pragma once

#include <tav/languages.h>

#include <string_view>

namespace tav {

/// The fields of LANGUAGEINFO, with the letters in Unicode.
struct LanguageRow {
    const char* name;
    const char* code;
    int script;
    int regions;
    int identifier;
    int moduleMask;
    std::u16string_view letters;
    std::u16string_view financialLetters;
};

extern const LanguageRow kLanguageRows[LANG_COUNT];

}  // namespace tav
