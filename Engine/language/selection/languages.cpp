/*
 * Turns a choice of languages into sets of characters, and answers queries about the language
 * table itself. ChrLanguageCharacters joins the groups and letters of the chosen rows, and
 * ModuleMasksFor runs it once per recognition module, on those chosen languages that the module
 * reads. The table queries show letters as internal codes instead, from lists that are built once
 * on first use and then kept. Nothing here changes a handle: HChrSetLanguages copies the results
 * into one.
 */
#include "language/selection/languages.h"

#include <tav/codepages.h>

#include <algorithm>

#include "language/characters/character_data.h"
#include "language/selection/language_data.h"
#include "platform/text.h"

namespace tav {
namespace {

// Module numbers serve as bit positions in the masks, so bit 0 stays clear.
constexpr int kFirstModule = 1;
constexpr int kLastModule = 14;
constexpr int kModuleWithoutEuro = 1;

constexpr std::u16string_view kFinancialSigns = u"$%{}+-,./¥£€¢";

/// The letters of a language as internal codes, which is how clients see them.
struct LetterCodes {
    // Includes the closing zero, so a list holds at most 47 letters.
    static constexpr size_t kCapacity = 48;
    using List = std::array<WCHAR, kCapacity>;

    List letters;
    List financialLetters;
};

/// Searches the constant rows, so that the language table can be read before ChrInit too.
LetterCodes::List ToCodes(std::u16string_view letters) {
    LetterCodes::List codes{};
    // Letters beyond the capacity are cut, and the zeros that `codes` starts with end the list.
    // Each letter must occur in kCharacterRows, because the row found is used without a test.
    std::ranges::transform(letters.substr(0, codes.size() - 1), codes.begin(), [](char16_t unicode) {
        return std::ranges::find(kCharacterRows, unicode, &CharacterRow::unicode)->code;
    });
    return codes;
}

const LetterCodes& LetterCodesOf(int language) {
    // Built on the first call and kept for the rest of the program, so the pointers that
    // ChrGetLanguageInfo hands out stay valid. The index is not checked here; callers pass a valid
    // language.
    static const auto all = [] {
        std::array<LetterCodes, LANG_COUNT> codes;
        std::ranges::transform(kLanguageRows, codes.begin(), [](const LanguageRow& row) {
            return LetterCodes{ToCodes(row.letters), ToCodes(row.financialLetters)};
        });
        return codes;
    }();
    return all[language];
}

void AddCharacters(std::u16string_view text, CharacterSet& characters) {
    for (const char16_t unicode : text) {
        const CharIndex index = LookupUnicode(unicode);
        if (index != kNoCharacter) characters.set(index);
    }
}

LanguageSet LanguagesOfModule(int module) {
    LanguageSet languages;
    for (int language = 0; language < LANG_COUNT; ++language) {
        languages[language] = HasModule(kLanguageRows[language].moduleMask, module);
    }
    return languages;
}

bool HoldsAll(const LetterCodes::List& list, const WCHAR* wanted) {
    // Relies on the zero at the end of the list, since the search takes it as a plain string. Null
    // or an empty string asks for nothing and matches every language.
    return !wanted || std::u16string_view(wanted).find_first_not_of(list.data()) == std::u16string_view::npos;
}

bool MatchesText(const char* text, const char* wanted) {
    return !wanted || !*wanted || EqualsIgnoringCase(text, wanted);
}

}  // namespace

CharacterSet ChrLanguageCharacters(const LanguageSet& languages) {
    CharacterSet characters;
    uint32_t groups = CHR_GROUP_COMMON;
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (!languages[language]) continue;
        // Any language brings in the basic Latin letters, also one with another script. Letters
        // outside these groups come from the row's own list.
        groups |= CHR_GROUP_LATIN | kLanguageRows[language].script;
        AddCharacters(kLanguageRows[language].letters, characters);
    }
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        if (Character(index).group & groups) characters.set(index);
    }
    return characters;
}

CharacterSet CharactersOfLanguage(int language) { return ChrLanguageCharacters(LanguageSet().set(language)); }

CharacterSet FinancialCharacters() {
    CharacterSet characters;
    AddCharacters(kFinancialSigns, characters);
    for (const LanguageRow& row : kLanguageRows) AddCharacters(row.financialLetters, characters);
    return characters;
}

// A set bit says that the module reads the character in one of the chosen languages: module 3 adds
// 1 << 3, which is 8. Common characters get the bits of all modules, even with no language chosen,
// as ChrLanguageCharacters always includes them; the euro sign is the exception for module 1.
ModuleMasks ModuleMasksFor(const LanguageSet& languages) {
    ModuleMasks masks{};
    for (int module = kFirstModule; module <= kLastModule; ++module) {
        const CharacterSet characters = ChrLanguageCharacters(languages & LanguagesOfModule(module));
        for (CharIndex index = 0; index < CHR_COUNT; ++index) {
            const bool isUnreadEuro = module == kModuleWithoutEuro && Character(index).code == CHR_EURO;
            if (characters[index] && !isUnreadEuro) masks[index] |= 1u << module;
        }
    }
    return masks;
}

}  // namespace tav

using namespace tav;

tagTAVERR ChrGetAvailableLanguages(int32_t flags[LANG_COUNT]) {
    std::fill_n(flags, LANG_COUNT, true);
    return TAV_OK;
}

tagTAVERR ChrGetLanguageInfo(int language, LANGUAGEINFO* info) {
    if (!IsLanguage(language)) return TAV_ERR_CHR_ARGUMENT;
    const LanguageRow& row = kLanguageRows[language];
    const LetterCodes& codes = LetterCodesOf(language);
    *info = {.letters = codes.letters.data(),
             .financialLetters = row.financialLetters.empty() ? nullptr : codes.financialLetters.data(),
             .script = row.script,
             .regions = row.regions,
             .identifier = row.identifier,
             .name = row.name,
             .moduleMask = row.moduleMask,
             .code = row.code};
    return TAV_OK;
}

// Sets each flag to 1 or 0 by whether the language meets all conditions. Zero, null or an empty
// string leaves a condition open, except for `regions`: it needs a common bit, so 0 selects no
// language. Finding none is not an error.
tagTAVERR ChrSelectLanguages(const WCHAR* letters, const WCHAR* financialLetters, int script, int regions,
                             int identifier, const char* name, int /*unused*/, const char* code,
                             int32_t flags[LANG_COUNT]) {
    // Only the low 16 bits count: 0x10000 becomes 0 and leaves the identifier open.
    const WORD wantedIdentifier = static_cast<WORD>(identifier);
    for (int language = 0; language < LANG_COUNT; ++language) {
        const LanguageRow& row = kLanguageRows[language];
        const LetterCodes& codes = LetterCodesOf(language);
        flags[language] = (row.regions & regions) && (script == 0 || script == row.script) &&
                          (wantedIdentifier == 0 || wantedIdentifier == row.identifier) &&
                          MatchesText(row.name, name) && MatchesText(row.code, code) &&
                          HoldsAll(codes.financialLetters, financialLetters) && HoldsAll(codes.letters, letters);
    }
    return TAV_OK;
}
