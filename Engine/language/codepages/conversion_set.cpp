/*
 * Builds conversion sets and converts through them. A set holds one code per character index for a
 * single page, with 0 where the page lacks the character; encoding reads it by index, decoding
 * searches it for the byte. Callers either keep a set of their own or name a page on each call.
 * Named calls share one cached set, refilled when the name changes, and then run the same
 * conversions as the others.
 */
#include "language/codepages/conversion_set.h"

#include <tav/diagnostics.h>

#include "language/characters/code_list.h"
#include "language/codepages/byte_strings.h"
#include "language/codepages/code_pages.h"
#include "language/codepages/set_files.h"
#include "language/codepages/target.h"
#include "platform/system_code_page.h"

namespace tav {
namespace {

// A null `page` marks it as empty.
constinit EXPORTSET cachedSet{};

template <class Target>
void CopyCodes(Target target, EXPORTSET& set) {
    for (CharIndex index = 0; index < CHR_COUNT; ++index) set.codes[index] = target(index);
}

/// Makes `cachedSet` that of the named 8-bit page.
tagTAVERR ChrGetCachedSet(const char* pageName) {
    // A null name goes on to FillSetByName, which refuses it. A failed fill leaves the set as it
    // was, so the cache still matches the page it points to.
    if (!pageName || !cachedSet.page || !ChrCodePageNamesEqual(cachedSet.page->name, pageName)) {
        if (const tagTAVERR error = FillSetByName(pageName, cachedSet)) return error;
    }
    // A 16-bit page may stay cached but is refused here on every call, as its codes do not fit in
    // a byte.
    return cachedSet.kind == CHR_WIDTH_8_BIT ? TAV_OK : TAV_ERR_CHR_ARGUMENT;
}

// Where several characters share a byte, the one with the lowest index wins. Byte 0 finds nothing,
// since 0 marks a character that the page lacks.
CharIndex FindByLowByte(BYTE byte, const EXPORTSET& set) {
    return FindCharacter(byte, [&](CharIndex index) { return static_cast<BYTE>(set.codes[index]); });
}

template <class Unit, class Target>
tagTAVERR ListCharacters(int classes, Target target, int size, void* output) {
    // `size` counts bytes, not units: 10 bytes hold four WCHAR values and the terminator.
    TerminatedList<Unit> list(static_cast<Unit*>(output), size);
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        if (IsOfClass(index, classes) && target(index) != 0) list.Append(static_cast<Unit>(target(index)));
    }
    // A list that exactly fills the buffer is reported like one that was cut off, so success needs
    // room for one more unit.
    return list.IsFull() ? TAV_ERR_CHR_OUTPUT : TAV_OK;
}

}  // namespace

tagTAVERR ChrFillSet(int page, EXPORTSET& set) {
    if (!IsCodePage(page)) return TAV_ERR_CHR_ARGUMENT;
    // Filled in a local copy, so that an error leaves the caller's set unchanged. Its page pointer
    // leads into the page list and is valid only as long as that record.
    EXPORTSET filled{&CodePage(page), CHR_WIDTH_8_BIT, CHR_VARIANT_NONE, {}};
    if (IsPredefinedBit8Page(page)) {
        CopyCodes(Bit8PageTarget{page}, filled);
    } else if (page < CHR_PREDEFINED_PAGE_COUNT) {
        filled.kind = CHR_WIDTH_16_BIT;
        if (page == CHR_PAGE_WORDPERFECT) filled.variant = CHR_VARIANT_WP;
        // The reverse of PageOfSet16: the page after "Unicode" becomes set 1.
        CopyCodes(Set16Target{page - CHR_PAGE_UNICODE}, filled);
    } else if (const tagTAVERR error = ReadLoadedPage(CodePage(page), filled.codes)) {
        return error;
    }
    set = filled;
    return TAV_OK;
}

tagTAVERR FillSetByName(const char* pageName, EXPORTSET& set) {
    return ChrFillSet(ChrFindCodePage(pageName).value_or(CHR_PAGE_NONE), set);
}

// Clearing the pointer is enough, since ChrGetCachedSet tests it before it uses anything else; the
// codes may stay.
void ForgetCachedSet() { cachedSet.page = nullptr; }

}  // namespace tav

using namespace tav;

// The caller owns the set and returns it through ChrFreeTmpSet. On failure nothing is left to free
// and the pointer is null.
tagTAVERR ChrCreateTmpSet(const char* pageName, EXPORTSET** set) {
    *set = static_cast<EXPORTSET*>(TavDiagAlloc(TAV_MEM_ZEROED, sizeof(EXPORTSET)));
    if (!*set) return TAV_ERR_MEMORY;
    const tagTAVERR result = FillSetByName(pageName, **set);
    if (result != TAV_OK) {
        ChrFreeTmpSet(*set);
        *set = nullptr;
    }
    return result;
}

tagTAVERR ChrFreeTmpSet(EXPORTSET* set) {
    TavDiagFree(set);
    return TAV_OK;
}

tagTAVERR ChrGetFilteredGroup(int classes, const char* pageName, int size, void* output) {
    // With no page, the list holds the internal codes themselves.
    if (!pageName) {
        return ListCharacters<WCHAR>(
            classes, [](CharIndex index) { return Character(index).code; }, size, output);
    }
    EXPORTSET set;
    if (const tagTAVERR error = FillSetByName(pageName, set)) return error;
    // The unit of the output follows the page: WCHAR for a 16-bit set, single bytes otherwise. The
    // caller must read it accordingly.
    return set.kind == CHR_WIDTH_16_BIT ? ListCharacters<WCHAR>(classes, SetTarget{set}, size, output)
                                        : ListCharacters<BYTE>(classes, SetTarget{set}, size, output);
}

tagTAVERR ChrConvTmpSet2Bit8(WCHAR code, const EXPORTSET* set, BYTE* byte) {
    *byte = BaseOf(Character(CurrentMissing()).code);
    return Encode(ChrCodeToIndex(code), SetTarget{*set}, byte);
}

// On failure `code` is left untouched.
tagTAVERR ChrConvTmpSetFromBit8(BYTE byte, const EXPORTSET* set, WCHAR* code) {
    const CharIndex index = FindByLowByte(byte, *set);
    if (index == kNoCharacter) return TAV_ERR_CHR_SUBSTITUTED;
    *code = Character(index).code;
    return TAV_OK;
}

// Writes one byte per character plus the terminator. After a substitution it carries on and
// reports it at the end.
tagTAVERR ChrConvTmpSetFromUnicode2Bit8String(const WCHAR* text, const EXPORTSET* set, char* bytes) {
    tagTAVERR result = TAV_OK;
    for (; *text; ++text, ++bytes) {
        const tagTAVERR outcome = Encode(ChrUnicodeToIndex(*text), SetTarget{*set}, bytes);
        if (outcome != TAV_OK) result = TAV_ERR_CHR_SUBSTITUTED;
        // Leaves before `bytes` advances, so the terminator takes the place of the unknown
        // character. The caller sees TAV_ERR_CHR_SUBSTITUTED in this case too.
        if (outcome == TAV_ERR_CHR_UNKNOWN) break;
    }
    *bytes = '\0';
    return result;
}

tagTAVERR ChrConvTmpSetFromUnicode2Bit8(WCHAR unicode, const EXPORTSET* set, BYTE* byte) {
    // Goes through the string version to share its rules: an unknown character, like 0 itself,
    // yields byte 0.
    const WCHAR text[] = {unicode, 0};
    char bytes[2];
    const tagTAVERR result = ChrConvTmpSetFromUnicode2Bit8String(text, set, bytes);
    *byte = bytes[0];
    return result;
}

tagTAVERR ChrConvTmpSetFromBit82Unicode(BYTE byte, const EXPORTSET* set, WCHAR* unicode) {
    *unicode = UnicodeOf(FindByLowByte(byte, *set));
    // The system is asked only for bytes that the set cannot decode, and only if the page has a
    // Windows number. "Roman 8" has none, so such a byte stays 0 and is reported.
    if (*unicode == 0 && set->page && set->page->windowsCodePage != 0) {
        *unicode = DecodeByteWithSystem(byte, set->page->windowsCodePage);
    }
    return *unicode != 0 ? TAV_OK : TAV_ERR_CHR_SUBSTITUTED;
}

// Stops at the first byte without a Unicode value, unlike the other direction, which goes on after
// a substitution. Both strings may share one buffer if it has room for the widened text.
tagTAVERR ChrConvTmpSetFromBit82UnicodeString(const char* bytes, const EXPORTSET* set, WCHAR* text) {
    return WidenString(bytes, text,
                       [set](BYTE byte, WCHAR* unicode) { return ChrConvTmpSetFromBit82Unicode(byte, set, unicode); });
}

// Naming the same page again reuses the cached codes, while alternating between two pages refills
// them each time.
tagTAVERR ChrConvUnicode_2_8(WCHAR unicode, const char* pageName, BYTE* byte) {
    if (const tagTAVERR error = ChrGetCachedSet(pageName)) return error;
    return ChrConvTmpSetFromUnicode2Bit8(unicode, &cachedSet, byte);
}

tagTAVERR ChrConvUnicode_2_8String(const WCHAR* text, const char* pageName, char* bytes) {
    if (const tagTAVERR error = ChrGetCachedSet(pageName)) return error;
    return ChrConvTmpSetFromUnicode2Bit8String(text, &cachedSet, bytes);
}

tagTAVERR ChrConv8_2_Unicode(BYTE byte, const char* pageName, WCHAR* unicode) {
    if (const tagTAVERR error = ChrGetCachedSet(pageName)) return error;
    return ChrConvTmpSetFromBit82Unicode(byte, &cachedSet, unicode);
}

tagTAVERR ChrConv8_2_UnicodeString(const char* bytes, const char* pageName, WCHAR* text) {
    if (const tagTAVERR error = ChrGetCachedSet(pageName)) return error;
    return ChrConvTmpSetFromBit82UnicodeString(bytes, &cachedSet, text);
}
