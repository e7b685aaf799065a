// The kinds of characters that the link expert tells apart.
#pragma once

#include <tav/codepages.h>

#include <algorithm>
#include <string_view>
#include <tav/charcode.hpp>

namespace tav {

/// Whether an internal code is that of one of some characters, which are written in Unicode.
inline bool IsAmong(WCHAR code, std::u16string_view characters) {
    return std::ranges::any_of(characters, [&](WCHAR unicode) { return U2I(unicode) == code; });
}

inline bool IsQuoteOrStop(WCHAR code) { return IsAmong(code, u"„\"'‹›“”,."); }

/// A letter whose box may reach over its neighbour's.
inline bool IsOverhanging(WCHAR code) { return IsAmong(code, u"fFgjJtTVy"); }

inline bool IsLoneReject(std::u16string_view text) { return text.size() == 1 && text[0] == CHR_REJECTED; }

/// Whether a text is all small marks, whose place says little about a line.
inline bool isPunctuationOnly(std::u16string_view text) {
    return std::ranges::all_of(
        text, [](WCHAR code) { return code == CHR_REJECTED || IsQuoteOrStop(code) || IsAmong(code, u"-_^•~"); });
}

}  // namespace tav
