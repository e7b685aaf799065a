/*
 * Builds lookup tables for the 256 bytes of the code page when an Alphabet is made, and from them
 * tells how a word is capitalised.
 */
#include "alphabet.h"

#include <tav/codepages.h>

#include <algorithm>

namespace spell {
namespace {

/// The byte itself when the page lacks its other case.
char InCase(tagTAVERR (*convert)(WCHAR* unicode), WCHAR unicode, BYTE byte) {
    BYTE other;
    const bool exists =
        convert(&unicode) == TAV_OK && ChrConvUnicode_2_8P(unicode, CHR_PAGE_WINDOWS_ANSI, &other) == TAV_OK;
    return static_cast<char>(exists ? other : byte);
}

}  // namespace

Alphabet::Alphabet() {
    // Starts at 1, so that a 0 in bytes_ can only mean that the page lacks the character.
    for (int value = 1; value < std::ssize(characters_); ++value) {
        const auto byte = static_cast<BYTE>(value);
        WCHAR unicode;
        if (ChrConv8P_2_Unicode(byte, CHR_PAGE_WINDOWS_ANSI, &unicode) != TAV_OK) unicode = 0;
        characters_[byte] = {InCase(ChrUConv2Lower, unicode, byte), InCase(ChrUConv2Upper, unicode, byte),
                             ChrUIsAlpha(unicode) != 0};
        if (unicode != 0 && unicode < bytes_.size()) bytes_[unicode] = static_cast<char>(byte);
    }
}

Case Alphabet::CaseOf(std::string_view word) const {
    const bool hasSmallLetter = std::ranges::any_of(word, [&](char byte) { return Upper(byte) != byte; });
    // One capital is not enough: "I" counts as capitalised, "USA" as all capitals. A letter whose
    // capital the page lacks does not count as small.
    if (!hasSmallLetter && std::ranges::count_if(word, [&](char byte) { return IsCapital(byte); }) > 1) {
        return Case::kAllCapitals;
    }
    return !word.empty() && IsCapital(word.front()) ? Case::kCapitalised : Case::kAsListed;
}

}  // namespace spell
