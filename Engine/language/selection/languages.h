// From languages to the characters that they use.
#pragma once

#include <tav/languages.h>

#include <array>

#include "language/characters/character_table.h"

namespace tav {

using LanguageSet = std::bitset<LANG_COUNT>;

constexpr bool IsLanguage(int language) { return language >= 0 && language < LANG_COUNT; }

/// The common characters; with any language also the basic Latin letters, its script and its own letters.
CharacterSet ChrLanguageCharacters(const LanguageSet& languages);
CharacterSet CharactersOfLanguage(int language);

/// The signs that occur in amounts of money, and the letters of the currency abbreviations of all languages.
CharacterSet FinancialCharacters();

/// For each character, the recognition modules that read it in at least one of the languages.
using ModuleMasks = std::array<uint32_t, CHR_COUNT>;
ModuleMasks ModuleMasksFor(const LanguageSet& languages);

}  // namespace tav
