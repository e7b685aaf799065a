// Taking internal character codes apart and writing them down at compile time. See <tav/charcode.h> for the code.
#pragma once

#include <tav/charcode.h>

namespace tav {

constexpr WCHAR MakeCode(BYTE base, BYTE accent = CHR_ACCENT_NONE) { return static_cast<WCHAR>(accent << 8 | base); }

/// The bare letter, digit or sign. Beware that ':' has the base '.', ';' has ',' and '=' has '-'.
constexpr BYTE BaseOf(WCHAR code) { return static_cast<BYTE>(code); }
constexpr BYTE AccentOf(WCHAR code) { return static_cast<BYTE>(code >> 8); }

/// True also for 'i' and 'j', whose dot counts as a mark.
constexpr bool HasAccent(WCHAR code) { return AccentOf(code) != CHR_ACCENT_NONE; }
constexpr WCHAR WithAccent(WCHAR code, BYTE accent) { return MakeCode(BaseOf(code), accent); }

constexpr bool IsGreek(WCHAR code) {
    return BaseOf(code) >= CHR_BASE_GREEK_FIRST && BaseOf(code) <= CHR_BASE_GREEK_LAST;
}
constexpr bool IsCyrillic(WCHAR code) {
    return BaseOf(code) >= CHR_BASE_CYRILLIC_FIRST && BaseOf(code) <= CHR_BASE_CYRILLIC_LAST;
}

/// The table's code of an ASCII character from 1 to 126; 0 stays 0.
constexpr WCHAR AsciiCode(char ascii) {
    switch (ascii) {
        case '\0':
            return 0;
        case '!':
            return CHR_EXCLAMATION;
        case '%':
            return CHR_PERCENT;
        case ':':
            return CHR_COLON;
        case ';':
            return CHR_SEMICOLON;
        case '=':
            return CHR_EQUALS;
        case '?':
            return CHR_QUESTION;
        case 'i':
            return CHR_SMALL_I;
        case 'j':
            return CHR_SMALL_J;
        case '\x1E':
            return MakeCode('!', '(');
        case '\x1F':
            return MakeCode('!', ')');
        // The other control characters are marked with their caret notation: tab, which is ^I, with 'I'.
        default:
            return ascii < ' ' ? MakeCode('!', ascii + '@') : MakeCode(ascii);
    }
}

/// `'l'_chr` is the code of the small l, `'i'_chr` that of the dotted i. Usable as a case label.
consteval WCHAR operator""_chr(char ascii) { return AsciiCode(ascii); }

}  // namespace tav
