// Tests on the codes of a word that the spell agent's rules share.
#pragma once

#include <string_view>
#include <tav/charcode.hpp>

namespace tav::spell {

using Codes = std::u16string_view;

/// 0 past the end, which equals no character.
inline WCHAR CodeAt(Codes codes, size_t position) { return position < codes.size() ? codes[position] : WCHAR{}; }
/// Whether both have at least `length` codes, and these are the same.
inline bool AgreeOver(Codes a, Codes b, size_t length) {
    return a.size() >= length && b.size() >= length && a.substr(0, length) == b.substr(0, length);
}

// Comparisons with the codes of an ASCII text.
bool StartsWith(Codes codes, std::string_view ascii);
inline bool Spells(Codes codes, std::string_view ascii) {
    return codes.size() == ascii.size() && StartsWith(codes, ascii);
}
bool IsOneOf(WCHAR code, std::string_view ascii);
/// Ignores the case of both bytes of each code. The small i has a dot that the capital lacks, so they stay apart.
bool StartsWithAnyCase(Codes codes, std::string_view ascii);

inline bool IsPeriodOrComma(WCHAR code) { return code == CHR_PERIOD || code == CHR_COMMA; }
inline bool IsSentenceStop(WCHAR code) { return IsOneOf(code, ".!?"); }
/// The diamonds, squares, pointers and check marks that head the items of a list. The round bullet is not among them.
bool IsListMark(WCHAR code);
inline bool IsBullet(WCHAR code) { return code == CHR_BULLET || IsListMark(code); }
/// Opening and closing quotes.
bool OpQuotes(WCHAR code);
bool ClQuotes(WCHAR code);

/// Whether there is a hyphen.
inline bool IsHyphen0(Codes codes) { return codes.find(CHR_HYPHEN) != codes.npos; }
/// The position of the first hyphen, or the length.
inline UINT IsHyphen(Codes codes) { return std::min(codes.find(CHR_HYPHEN), codes.size()); }
/// A web or mail address.
bool IsHyperLink(Codes codes);
/// Initials, such as "J.R.". True for no codes at all.
bool IsMonogram(Codes codes);
/// Letters only.
bool IsNormalWord(Codes codes);
/// The English words that stay in lower case inside a proper name: "of", "the" and their like.
bool IsSmallWord(Codes codes);

}  // namespace tav::spell
