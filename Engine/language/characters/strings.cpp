/*
 * Compares zero-terminated strings and cuts text into tokens. The Unicode comparisons pass over
 * what is equal and let the first real difference decide, by the table's base and accent bytes, or
 * by plain value where a string ends. The byte comparison uses no table. The tokenizer keeps its
 * place between calls in one variable shared by the whole process.
 */
#include "language/characters/strings.h"

#include <string_view>

namespace tav {

// The accent counts only between equal bases: é against f gives 'e' - 'f' = -1, whatever the
// accent.
int CompareCharacters(CharIndex first, CharIndex second) {
    const WCHAR firstCode = Character(first).code;
    const WCHAR secondCode = Character(second).code;
    const int byBase = BaseOf(firstCode) - BaseOf(secondCode);
    return byBase != 0 ? byBase : AccentOf(firstCode) - AccentOf(secondCode);
}

namespace {

/// Either value may be a terminator. An unknown character leaves `order` alone.
tagTAVERR CompareUnicode(char16_t first, char16_t second, int* order) {
    // The shorter string comes first: at the end of "ab" against "abc" the result is 0 - 'c' =
    // -99.
    if (first == 0 || second == 0) {
        *order = first - second;
        return TAV_OK;
    }
    const CharIndex firstIndex = ChrUnicodeToIndex(first);
    const CharIndex secondIndex = ChrUnicodeToIndex(second);
    if (firstIndex == kNoCharacter || secondIndex == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    *order = CompareCharacters(firstIndex, secondIndex);
    return TAV_OK;
}

// One text has to be finished before the next is begun, since a new text replaces this position.
constinit WCHAR* tokenizerPosition = nullptr;

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR ChrUCompString(const WCHAR* first, const WCHAR* second, int* order) {
    *order = 0;
    for (; *first == *second; ++first, ++second) {
        if (*first == 0) return TAV_OK;
    }
    const tagTAVERR result = CompareUnicode(*first, *second, order);
    // Reached when a character is unknown or two different ones rank alike. The plain values then
    // decide, so only identical strings give 0, and even an error comes with a usable order.
    if (*order == 0) *order = *first - *second;
    return result;
}

tagTAVERR ChrUCompIString(const WCHAR* first, const WCHAR* second, int* order) {
    *order = 0;
    // Neither pointer runs past its terminator, because a terminator against anything else is a
    // difference and returns.
    for (; *first || *second; ++first, ++second) {
        if (*first == *second) continue;
        if (*first != 0) {
            const CharIndex index = ChrUnicodeToIndex(*first);
            if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
            if (*second == UnicodeOf(Character(index).casePartnerIndex)) continue;
        }
        return CompareUnicode(*first, *second, order);
    }
    return TAV_OK;
}

// Bytes count as signed, so those from 0x80 rank below ASCII: 'a' against 0xE4 gives 97 - (-28) =
// 125.
tagTAVERR Chr8CompString(const char* first, const char* second, int* order) {
    while (*first && *first == *second) ++first, ++second;
    *order = static_cast<signed char>(*first) - static_cast<signed char>(*second);
    return TAV_OK;
}

WCHAR* ChrUstrtok(WCHAR* text, const WCHAR* delimiters) {
    const std::u16string_view delimiterSet = delimiters;
    if (delimiterSet.empty()) return nullptr;
    // The view ends before its terminator, so 0 is no delimiter and both scans stop at the end of
    // the text.
    const auto isDelimiter = [&](WCHAR value) { return delimiterSet.find(value) != delimiterSet.npos; };

    while (text && isDelimiter(*text)) ++text;
    WCHAR* const token = text ? text : tokenizerPosition;
    if (!token) return nullptr;

    WCHAR* end = token;
    while (*end && !isDelimiter(*end)) ++end;
    if (*end == 0) {
        tokenizerPosition = nullptr;
        return nullptr;
    }
    *end = 0;
    // The token lies in the caller's buffer, which must be writable and outlive the calls that
    // continue with null.
    tokenizerPosition = end + 1;
    return token;
}
