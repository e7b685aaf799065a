// The constant facts about each character, from which the character table is built. The bytes of the 8-bit code pages
// are kept page by page, in "language/codepages/page_layouts.h".
#pragma once

#include <tav/charcode.hpp>

namespace tav {

struct CharacterRow {
    WCHAR code;
    char16_t unicode;
    BYTE classBits;
    BYTE group;
    BYTE sizeClass;
    char16_t otherCase;  ///< In Unicode; 0 when there is none.
    WCHAR wordPerfect;   ///< Character set in the high byte, number in the low byte. 0 for none, as in the next two.
    WCHAR hyper;
    WCHAR pelkaWexlor;
};

/// Characters are ordered by base byte, then by accent byte.
constexpr int SortKey(WCHAR code) { return BaseOf(code) << 8 | AccentOf(code); }

extern const CharacterRow kCharacterRows[CHR_COUNT];

}  // namespace tav
