// The record behind a character-set handle.
#pragma once

#include <tav/charset.h>

#include <array>

#include "language/characters/character_table.h"

/// What a handle knows about one character.
struct CHRSTATE {
    bool language = false;       ///< Belongs to an enabled language.
    bool languagesPlus = false;  ///< Counts as if it did.
    bool section = true;         ///< May be enabled at all.
    bool plus = false;
    bool enabled = false;  ///< Follows from the above; out of date while the handle is marked as changed.
    bool financial = false;
    uint32_t zoneCharsets = 0;
    uint32_t moduleMask = 0;
};

struct HCHR {
    /// The rejected or the missing character.
    struct Placeholder {
        WCHAR code;
        WCHAR exportCode = 0;
        char16_t unicode = 0;
    };

    int enumerationCursor = 0;

    int exportPage = CHR_PAGE_NONE;
    EXPORTSET exportSet{nullptr, CHR_WIDTH_8_BIT, CHR_VARIANT_NONE, {}};
    std::array<tav::CharIndex, 256> indexOfByte{};  ///< All kNoCharacter unless the page is an 8-bit page.
    Placeholder rejected{CHR_DEFAULT_REJECTED};
    Placeholder missing{CHR_DEFAULT_MISSING};

    bool changed = true;
    WORD enabledCount = 0;
    int classes = CHR_CLASS_ALL;
    std::array<int32_t, LANG_COUNT> languageFlags{};  ///< As the client gave them; only 1 enables.
    int languageCount = 0;
    std::array<CHRSTATE, CHR_COUNT> states{};

    bool HasLanguage(int language) const { return languageFlags[language] == 1; }
};

namespace tav {

HCHR* DefaultHandle();

/// English alone, and no export page.
void HChrInit(HCHR& handle);

/// Brings the enabled flags up to date. Setters only mark the handle as changed; readers call this.
void HChrRefresh(HCHR& handle);

/// Rebuilds what depends on the export set, and makes the handle's rejected and missing characters the current ones.
void RefreshExportPage(HCHR& handle);

/// One flag of all characters, as a set.
using StateFlag = bool CHRSTATE::*;
CharacterSet FlaggedCharacters(const HCHR& handle, StateFlag flag);

/// The characters of the given classes that the handle's text may hold and `set` lacks.
CharacterSet CharactersLacking(const HCHR& handle, int classes, const EXPORTSET& set);

}  // namespace tav
