// Conversions to and from the predefined pages, whose codes stand in the character table.
#include "language/codepages/byte_strings.h"
#include "language/codepages/code_pages.h"
#include "language/codepages/target.h"
#include "platform/trace.h"

using namespace tav;

namespace {

/// Pelka-Wexlor has a second hyphen, which is read but never written.
constexpr WCHAR kPelkaWexlorHyphen = 0x00A4;

void TraceUnknown(const char* function, int set, WCHAR value) {
    TraceDetail("%s %s: %04x\n\r", function, CodePage(PageOfSet16(set)).name, unsigned{value});
}

tagTAVERR ConvertWholeString(const WCHAR* input, int set, WCHAR* output, tagTAVERR (*convert)(WCHAR, int, WCHAR*)) {
    tagTAVERR firstFailure = IsPredefinedSet16(set) ? TAV_OK : TAV_ERR_CHR_ARGUMENT;
    while (IsPredefinedSet16(set) && *input) {
        const tagTAVERR result = convert(*input++, set, output++);
        if (firstFailure == TAV_OK) firstFailure = result;
    }
    *output = 0;
    return firstFailure;
}

tagTAVERR EncodeInPage(CharIndex index, int page, BYTE* byte) {
    if (!IsPredefinedBit8Page(page)) return TAV_ERR_CHR_ARGUMENT;
    *byte = 0;
    return Encode(index, Bit8PageTarget{page}, byte);
}

struct PageChoice {
    int page;
    CharIndex character;
};

/// The first Windows page with the character; else the first with a better substitute than the missing character.
PageChoice ChooseWindowsPage(CharIndex index) {
    if (const std::optional<int> page = PreferredPageWith(index)) return {*page, index};
    PageChoice choice{};
    for (const int page : kPreferredWindowsPages) {
        choice = {page, ChrNearestSubstitute(index, Bit8PageTarget{page})};
        if (choice.character != CurrentMissing()) break;
    }
    return choice;
}

}  // namespace

// ---- 16-bit sets ----

tagTAVERR ChrConv2Predef16(WCHAR code, int set, WCHAR* code16) {
    if (!IsPredefinedSet16(set)) return TAV_ERR_CHR_ARGUMENT;
    if (code == CHR_REJECTED && set == CHR_SET_UNICODE) {
        *code16 = CHR_UNICODE_REJECTED;
        return TAV_OK;
    }
    const CharIndex index = ChrCodeToIndex(code);
    if (index != kNoCharacter) return Encode(index, Set16Target{set}, code16);

    TraceUnknown("ChrConv2Predef16", set, code);
    *code16 = 0;
    const tagTAVERR result = Encode(CurrentMissing(), Set16Target{set}, code16);
    return result == TAV_OK ? TAV_ERR_CHR_UNKNOWN : result;
}

tagTAVERR ChrConvFromPredef16(WCHAR code16, int set, WCHAR* code) {
    if (!IsPredefinedSet16(set)) return TAV_ERR_CHR_ARGUMENT;
    if (set == CHR_SET_UNICODE) return ChrConvFromUnicode(code16, code);

    const bool isSecondHyphen = set == CHR_SET_PELKA_WEXLOR && code16 == kPelkaWexlorHyphen;
    *code = isSecondHyphen ? '-'_chr : Character(FindCharacter(code16, Set16Target{set})).code;
    if (*code != 0) return TAV_OK;

    TraceUnknown("ChrConvFromPredef16", set, code16);
    if (set != CHR_SET_PELKA_WEXLOR) *code = Character(CurrentMissing()).code;
    return TAV_ERR_CHR_UNKNOWN;
}

tagTAVERR ChrConv2Predef16String(const WCHAR* codes, int set, WCHAR* codes16) {
    return ConvertWholeString(codes, set, codes16, ChrConv2Predef16);
}

tagTAVERR ChrConvFromPredef16String(const WCHAR* codes16, int set, WCHAR* codes) {
    return ConvertWholeString(codes16, set, codes, ChrConvFromPredef16);
}

tagTAVERR ChrConv2Hyper(WCHAR code, WCHAR* hyper) { return ChrConv2Predef16(code, CHR_SET_HYPER, hyper); }
tagTAVERR ChrConvFromHyper(WCHAR hyper, WCHAR* code) { return ChrConvFromPredef16(hyper, CHR_SET_HYPER, code); }

tagTAVERR ChrConv2HyperString(const WCHAR* codes, WCHAR* hyper) {
    return ChrConv2Predef16String(codes, CHR_SET_HYPER, hyper);
}

tagTAVERR ChrConvFromHyperString(const WCHAR* hyper, WCHAR* codes) {
    return ChrConvFromPredef16String(hyper, CHR_SET_HYPER, codes);
}

// ---- Unicode ----

WCHAR I2U(WCHAR code) {
    WCHAR unicode = 0;
    ChrConv2Unicode(code, &unicode);
    return unicode;
}

WCHAR qI2U(WCHAR code) {
    if (code == CHR_REJECTED) return CHR_UNICODE_REJECTED;
    const CharIndex index = ChrLookup(code);
    const bool isAccepted = Character(index).code == code || code == MakeCode('/', CHR_ACCENT_RING);
    return isAccepted ? UnicodeOf(index) : 0;
}

WCHAR U2I(WCHAR unicode) {
    return unicode == CHR_UNICODE_REJECTED ? WCHAR{CHR_REJECTED} : Character(LookupUnicode(unicode)).code;
}

tagTAVERR ChrConv2Unicode(WCHAR code, WCHAR* unicode) { return ChrConv2Predef16(code, CHR_SET_UNICODE, unicode); }

tagTAVERR ChrConvFromUnicode(WCHAR unicode, WCHAR* code) {
    *code = U2I(unicode);
    return *code != 0 ? TAV_OK : TAV_ERR_CHR_UNKNOWN;
}

tagTAVERR ChrConv2UnicodeString(const WCHAR* codes, WCHAR* text) {
    return ChrConv2Predef16String(codes, CHR_SET_UNICODE, text);
}

tagTAVERR ChrConvFromUnicodeString(const WCHAR* text, WCHAR* codes) {
    for (; *text; ++text, ++codes) {
        // The zero that a failure writes ends the output.
        if (const tagTAVERR error = ChrConvFromUnicode(*text, codes)) return error;
    }
    *codes = 0;
    return TAV_OK;
}

// ---- 8-bit pages by number ----

tagTAVERR ChrConvToPredefBit8(WCHAR code, int page, BYTE* byte) {
    return EncodeInPage(ChrCodeToIndex(code), page, byte);
}

tagTAVERR ChrConvUnicode_2_8P(WCHAR unicode, int page, BYTE* byte) {
    return EncodeInPage(ChrUnicodeToIndex(unicode), page, byte);
}

tagTAVERR ChrConvFromPredefBit8(BYTE byte, int page, WCHAR* code) {
    if (!IsPredefinedBit8Page(page)) return TAV_ERR_CHR_ARGUMENT;
    const CharIndex index = FindCharacter(byte, Bit8PageTarget{page});
    if (index == kNoCharacter) return TAV_ERR_CHR_SUBSTITUTED;
    *code = Character(index).code;
    return TAV_OK;
}

tagTAVERR ChrConv8P_2_Unicode(BYTE byte, int page, WCHAR* unicode) {
    if (!IsPredefinedBit8Page(page)) return TAV_ERR_CHR_ARGUMENT;
    const CharIndex index = FindCharacter(byte, Bit8PageTarget{page});
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    *unicode = UnicodeOf(index);
    return TAV_OK;
}

tagTAVERR ChrConvToPredefBit8String(const WCHAR* codes, int page, char* bytes) {
    tagTAVERR result = IsPredefinedBit8Page(page) ? TAV_OK : TAV_ERR_CHR_ARGUMENT;
    while (result == TAV_OK && *codes) result = ChrConvToPredefBit8(*codes++, page, reinterpret_cast<BYTE*>(bytes++));
    *bytes = '\0';
    return result;
}

tagTAVERR ChrConvFromPredefBit8String(const char* bytes, int page, WCHAR* codes) {
    if (!IsPredefinedBit8Page(page)) {
        *codes = 0;
        return TAV_ERR_CHR_ARGUMENT;
    }
    return WidenString(bytes, codes,
                       [page](BYTE byte, WCHAR* code) { return ChrConvFromPredefBit8(byte, page, code); });
}

// ---- 8-bit pages by font character set ----

tagTAVERR ChrConv8O_2_Unicode(BYTE byte, int fontCharset, WCHAR* unicode) {
    *unicode = UnicodeOf(CurrentMissing());
    for (int page = 0; page < CHR_BIT8_PAGE_COUNT; ++page) {
        if (CodePage(page).fontCharset == fontCharset) return ChrConv8P_2_Unicode(byte, page, unicode);
    }
    return TAV_ERR_CHR_SUBSTITUTED;
}

tagTAVERR ChrConvUnicode_2_8O(WCHAR unicode, int* page, int* fontCharset, BYTE* byte) {
    const CharIndex index = ChrUnicodeToIndex(unicode);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    const PageChoice choice = ChooseWindowsPage(index);
    if (choice.character == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    *page = choice.page;
    *fontCharset = CodePage(choice.page).fontCharset;
    *byte = Character(choice.character).pageBytes[choice.page];
    return choice.character == index ? TAV_OK : TAV_ERR_CHR_SUBSTITUTED;
}
