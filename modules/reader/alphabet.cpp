/*
 * Works out which characters a zone admits and brings what was read into line with that. The
 * constructor runs the whole character table through Allows and gathers a UTF-8 list for the
 * recogniser; CodeOf applies the same test to a character afterwards and falls back on its base
 * form.
 */
#include "reader/alphabet.h"

#include <tav/charset.h>

#include <tav/charcode.hpp>

namespace tav::engine {
namespace {

int ClassOf(WCHAR code) {
    if (ChrIsDigit(code)) return FILTER_DIGITS;
    if (ChrIsUpper(code)) return FILTER_UPPERCASE;
    if (ChrIsLower(code)) return FILTER_LOWERCASE;
    return ChrIsPunct(code) ? FILTER_PUNCTUATION : FILTER_OTHER;
}

// One to three bytes: 0xE9 has one following byte and becomes 0xC3 0xA9.
void AppendUtf8(std::string& text, WCHAR unicode) {
    const int following = unicode < 0x80 ? 0 : unicode < 0x800 ? 1 : 2;
    constexpr int kLeads[] = {0x00, 0xC0, 0xE0};
    text += static_cast<char>(kLeads[following] | unicode >> 6 * following);
    for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (unicode >> 6 * i & 0x3F));
}

}  // namespace

Alphabet::Alphabet(DWORD charSetMask, tagCHR_FILTER filter) : charSetMask_(charSetMask), filter_(filter) {
    constexpr int kOrdinaryText = FILTER_DIGITS | FILTER_LETTERS;
    std::string allowed = " ";
    int classes = 0;
    for (int index = 0; index < ChrGetNumberOfCharacters(); ++index) {
        const WCHAR code = ChrConvFromIndex(index), unicode = ChrConvIndex2Unicode(index);
        if (unicode <= ' ' || !Allows(code)) continue;
        AppendUtf8(allowed, unicode);
        classes |= ClassOf(code);
    }
    // The list is kept only if digits or some letters are missing from it, so a zone for digits
    // alone is restricted.
    if ((classes & kOrdinaryText) != kOrdinaryText) restriction_ = std::move(allowed);
}

bool Alphabet::Allows(WCHAR code) const {
    uint32_t sets = 0;
    if (charSetMask_ && (ChrIsChrenabledInSet(code, &sets) != TAV_OK || !(sets & charSetMask_))) return false;
    // Only the character set knows the client's own characters.
    return filter_ == FILTER_DEFAULT || filter_ & (FILTER_PLUS | ClassOf(code));
}

WCHAR Alphabet::CodeOf(WCHAR unicode) const {
    WCHAR code = 0;
    if (ChrConvFromUnicode(unicode, &code) != TAV_OK) return CHR_REJECTED;
    if (Allows(code)) return code;
    const BYTE base = BaseOf(code);
    const bool hasPlainForm = ChrIsAlpha(code) || base == '"' || base == '\'' || base == '-';
    const WCHAR plain = base < 0x80 ? AsciiCode(static_cast<char>(base)) : MakeCode(base);
    return hasPlainForm && Allows(plain) ? plain : WCHAR{CHR_REJECTED};
}

}  // namespace tav::engine
