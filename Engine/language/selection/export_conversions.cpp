// Text in the export page of a handle: conversions both ways, comparison and case.
#include <algorithm>

#include "language/characters/strings.h"
#include "language/codepages/target.h"
#include "language/selection/handle.h"
#include "platform/byte_order.h"

using namespace tav;

namespace {

/// A WordPerfect character beyond ASCII: the variant, its number, its character set, and the variant again.
constexpr int kFramedLength = 4;

bool IsFramed(const EXPORTSET& set) { return set.variant == CHR_VARIANT_WP || set.variant == CHR_VARIANT_WP_OLD; }

/// A code of the export set, and the bytes that it takes in a text.
struct ExportCode {
    WCHAR code;
    int length;
};

int LengthOf(const EXPORTSET& set, WCHAR code) {
    if (IsFramed(set)) return code > 0xFF ? kFramedLength : 1;
    return set.kind == CHR_WIDTH_16_BIT ? 2 : 1;
}

void Write(ExportCode value, BYTE variant, BYTE* output) {
    if (value.length == kFramedLength) *output++ = variant;
    *output++ = static_cast<BYTE>(value.code);
    if (value.length > 1) *output++ = value.code >> 8;
    if (value.length == kFramedLength) *output = variant;
}

ExportCode ReadUnframed(const EXPORTSET& set, const BYTE* input) {
    return set.kind == CHR_WIDTH_16_BIT ? ExportCode{LoadLittle<WCHAR>(input), 2} : ExportCode{*input, 1};
}

/// A broken frame reads as its first byte, which is the code of no character.
ExportCode Read(const EXPORTSET& set, const BYTE* input) {
    if (!IsFramed(set)) return ReadUnframed(set, input);
    // The number in a frame may be 0 without ending the text; the character set may not.
    const bool isFrame = input[0] == set.variant && input[2] != 0 && input[3] == set.variant;
    return isFrame ? ExportCode{LoadLittle<WCHAR>(input + 1), kFramedLength} : ExportCode{*input, 1};
}

/// Leaves the output and the length alone unless it writes the character or a substitute.
tagTAVERR Export(const EXPORTSET& set, CharIndex index, int size, BYTE* output, int* length) {
    WCHAR code = 0;
    const tagTAVERR result = Encode(index, SetTarget{set}, &code);
    if (result == TAV_ERR_CHR_UNKNOWN) return result;
    if (size < LengthOf(set, code)) return TAV_ERR_CHR_OUTPUT;
    *length = LengthOf(set, code);
    Write({code, *length}, set.variant, output);
    return result;
}

/// A text in Unicode keeps its rejected characters as U+FFFD; elsewhere they become the handle's rejected character.
tagTAVERR ExportCharacter(const HCHR& handle, WCHAR code, int size, BYTE* output, int* length) {
    if (code == CHR_REJECTED) {
        if (handle.exportPage == CHR_PAGE_UNICODE && size >= 2) {
            *length = 2;
            Write({CHR_UNICODE_REJECTED, *length}, CHR_VARIANT_NONE, output);
            return TAV_OK;
        }
        code = handle.rejected.code;
    }
    return Export(handle.exportSet, ChrCodeToIndex(code), size, output, length);
}

CharIndex FindInExportSet(const HCHR& handle, WCHAR code) {
    const bool isByte = handle.exportSet.kind == CHR_WIDTH_8_BIT && code < handle.indexOfByte.size();
    return isByte ? handle.indexOfByte[code] : FindCharacter(code, SetTarget{handle.exportSet});
}

CharIndex IndexOfByte(const HCHR& handle, char byte) { return handle.indexOfByte[static_cast<BYTE>(byte)]; }

tagTAVERR ChangeCase(const HCHR& handle, char* text, int fromClass) {
    tagTAVERR result = TAV_OK;
    for (; *text; ++text) {
        const CharIndex index = IndexOfByte(handle, *text);
        if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
        if (!IsOfClass(index, fromClass)) continue;
        if (const WCHAR partner = handle.exportSet.codes[Character(index).casePartnerIndex]) {
            *text = static_cast<char>(partner);
        } else {
            result = TAV_ERR_CHR_SUBSTITUTED;
        }
    }
    return result;
}

}  // namespace

tagTAVERR HChrConv2Export(const HCHR* handle, WCHAR code, int size, void* output, int* length) {
    *length = 0;
    if (size <= 0) return TAV_ERR_CHR_OUTPUT;
    auto* const bytes = static_cast<BYTE*>(output);
    Write({handle->missing.exportCode, std::min(size, 2)}, CHR_VARIANT_NONE, bytes);
    return ExportCharacter(*handle, code, size, bytes, length);
}

tagTAVERR HChrConvFromExport(const HCHR* handle, const void* exportCode, WCHAR* code) {
    const WCHAR value = ReadUnframed(handle->exportSet, static_cast<const BYTE*>(exportCode)).code;
    const CharIndex index = FindInExportSet(*handle, value);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    *code = Character(index).code;
    return TAV_OK;
}

tagTAVERR HChrConvExport2UnicodeString(const HCHR* handle, const void* input, int size, WCHAR* text) {
    std::fill_n(reinterpret_cast<BYTE*>(text), size, 0);
    auto* bytes = static_cast<const BYTE*>(input);
    for (int room = size / 2; room > 0; --room) {
        const ExportCode value = Read(handle->exportSet, bytes);
        if (value.code == 0) return TAV_OK;
        const CharIndex index = FindInExportSet(*handle, value.code);
        if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
        *text++ = UnicodeOf(index);
        bytes += value.length;
    }
    return TAV_ERR_CHR_OUTPUT;
}

tagTAVERR HChrConvExportFromUnicodeString(const HCHR* handle, const WCHAR* text, int* size, void* output) {
    auto* const bytes = static_cast<BYTE*>(output);
    std::fill_n(bytes, *size, 0);
    tagTAVERR result = TAV_OK;
    for (int written = 0, length = 0; written < *size; written += length, ++text) {
        if (*text == 0) {
            *size = written;
            return result;
        }
        const WCHAR code = U2I(*text);
        if (code == 0) return TAV_ERR_CHR_UNKNOWN;
        const tagTAVERR outcome = ExportCharacter(*handle, code, *size - written, bytes + written, &length);
        if (outcome == TAV_ERR_CHR_SUBSTITUTED) {
            result = outcome;
        } else if (outcome != TAV_OK) {
            return outcome;
        }
    }
    return TAV_ERR_CHR_OUTPUT;
}

tagTAVERR HChrConv2bit8(const HCHR* handle, WCHAR code, BYTE* byte) {
    if (handle->exportSet.kind != CHR_WIDTH_8_BIT) return TAV_ERR_CHR_OUTPUT;
    int length = 0;
    return HChrConv2Export(handle, code, 1, byte, &length);
}

tagTAVERR HChrConvFrombit8(const HCHR* handle, BYTE byte, WCHAR* code) {
    if (handle->exportSet.kind != CHR_WIDTH_8_BIT) return TAV_ERR_CHR_OUTPUT;
    const CharIndex index = handle->indexOfByte[byte];
    if (index == kNoCharacter) return TAV_ERR_CHR_SUBSTITUTED;
    *code = Character(index).code;
    return TAV_OK;
}

tagTAVERR HChrConvBit8Unicode(const HCHR* handle, BYTE byte, WCHAR* unicode) {
    const CharIndex index = FindInExportSet(*handle, byte);
    *unicode = index != kNoCharacter ? UnicodeOf(index) : WCHAR{CHR_UNICODE_REJECTED};
    return index != kNoCharacter ? TAV_OK : TAV_ERR_CHR_SUBSTITUTED;
}

tagTAVERR HChrConvBit8Hyper(const HCHR* handle, BYTE byte, WCHAR* hyper) {
    const CharIndex index = FindInExportSet(*handle, byte);
    *hyper = Character(index).codes16[CHR_SET_HYPER];
    return index != kNoCharacter ? TAV_OK : TAV_ERR_CHR_SUBSTITUTED;
}

tagTAVERR HChrConvUnicodeBit8(const HCHR* handle, WCHAR unicode, BYTE* byte) {
    *byte = 0;
    return Encode(ChrUnicodeToIndex(unicode), SetTarget{handle->exportSet}, byte);
}

tagTAVERR HChrConvHyperBit8(const HCHR* handle, WCHAR hyper, BYTE* byte) {
    *byte = 0;
    return Encode(FindCharacter(hyper, Set16Target{CHR_SET_HYPER}), SetTarget{handle->exportSet}, byte);
}

tagTAVERR HChr8CompIString(const HCHR* handle, const char* first, const char* second, int* order) {
    *order = 0;
    for (; *first && *second; ++first, ++second) {
        if (*first == *second) continue;
        const CharIndex firstIndex = IndexOfByte(*handle, *first);
        const CharIndex secondIndex = IndexOfByte(*handle, *second);
        if (firstIndex == kNoCharacter || secondIndex == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
        if (secondIndex == Character(firstIndex).casePartnerIndex) continue;

        const bool isSameCase = IsOfClass(firstIndex, Character(secondIndex).classBits & CHR_CLASS_ALPHA);
        *order = CompareCharacters(firstIndex, isSameCase ? secondIndex : Character(secondIndex).casePartnerIndex);
        return TAV_OK;
    }
    return Chr8CompString(first, second, order);
}

tagTAVERR HChr8Conv2Lower(const HCHR* handle, char* text) { return ChangeCase(*handle, text, CHR_CLASS_UPPER); }
tagTAVERR HChr8Conv2Upper(const HCHR* handle, char* text) { return ChangeCase(*handle, text, CHR_CLASS_LOWER); }
