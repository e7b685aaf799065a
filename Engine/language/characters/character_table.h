// The character table at run time, and the look-ups that every other part of the character model stands on.
#pragma once

#include <bitset>
#include <span>
#include <tav/charcode.hpp>

namespace tav {

using CharIndex = uint16_t;
constexpr CharIndex kNoCharacter = CHR_COUNT;

/// A set of characters, by index.
using CharacterSet = std::bitset<CHR_COUNT>;

/// Fills the table and opens the look-ups. The caller adds the page bytes and the module masks to the records.
std::span<CHRTABLE, CHR_COUNT> BuildCharacterTable();
/// From now on no look-up finds a character.
void CloseCharacterTable();

/// kNoCharacter has a record too, all zero: it is of no class and no page has it.
const CHRTABLE& Character(CharIndex index);
char16_t UnicodeOf(CharIndex index);
bool IsOfClass(CharIndex index, int classes);

/// The first character in index order whose `valueOf(index)` is `value`. The value 0 stands for no character.
template <class ValueOf>
CharIndex FindCharacter(unsigned value, ValueOf valueOf) {
    if (value == 0) return kNoCharacter;
    CharIndex index = 0;
    while (index < CHR_COUNT && valueOf(index) != value) ++index;
    return index;
}

/// The table's form of one of the eleven alias codes; any other code as it is.
WCHAR ChrNormaliseAlias(WCHAR code);

/// These two do not know the rejected character.
CharIndex ChrLookup(WCHAR code);
CharIndex LookupUnicode(char16_t unicode);

/// These two take CHR_REJECTED and U+FFFD for the current rejected character.
CharIndex ChrCodeToIndex(WCHAR code);
CharIndex ChrUnicodeToIndex(char16_t unicode);

/// One for the whole process each: the handle that set its own last decides.
CharIndex CurrentRejected();
CharIndex CurrentMissing();
void SetCurrentRejected(CharIndex index);
void SetCurrentMissing(CharIndex index);

constexpr bool HasModule(uint32_t moduleMask, int module) {
    return module >= 0 && module < 32 && (moduleMask >> module & 1);
}

}  // namespace tav
