// Choosing the export page of a handle, and its rejected and missing characters.
#include "language/characters/code_list.h"
#include "language/codepages/code_pages.h"
#include "language/codepages/conversion_set.h"
#include "language/selection/handle.h"
#include "platform/byte_order.h"

namespace tav {
namespace {

constexpr const char* kWordPerfect = "WordPerfect";

// The longer names are tested first because each contains the plain one: "WordPerfect Old" would
// otherwise count as CHR_VARIANT_WP. A name without the word gives CHR_VARIANT_NONE.
BYTE VariantNamedIn(std::string_view pageName) {
    const auto holds = [&](std::string_view text) { return pageName.find(text) != pageName.npos; };
    if (holds("WordPerfect Old")) return CHR_VARIANT_WP_OLD;
    if (holds("WordPerfect No")) return CHR_VARIANT_WP_PLAIN;
    return holds(kWordPerfect) ? CHR_VARIANT_WP : CHR_VARIANT_NONE;
}

// Stores the code, its Unicode value and its code on the export page, and makes the character
// current through the function passed in. An unknown code returns before anything is written, so
// the old placeholder stays whole. An error from the conversion comes later, when the new code is
// already in place.
tagTAVERR SetPlaceholder(HCHR& handle, HCHR::Placeholder& placeholder, WCHAR code, void (*makeCurrent)(CharIndex)) {
    const CharIndex index = ChrCodeToIndex(code);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    placeholder.code = code;
    placeholder.unicode = UnicodeOf(index);
    makeCurrent(index);

    BYTE bytes[2] = {};
    int length = 0;
    tagTAVERR result = HChrConv2Export(&handle, code, sizeof bytes, bytes, &length);
    // The page could not give the placeholder's own code, so the default missing character is
    // converted in its stead. The caller then sees the result of this second conversion.
    if (result == TAV_ERR_CHR_SUBSTITUTED) {
        result = HChrConv2Export(&handle, CHR_DEFAULT_MISSING, sizeof bytes, bytes, &length);
    }
    // A single byte is taken as it is. Two bytes are read low byte first, so 0x41 0x01 gives
    // 0x0141.
    placeholder.exportCode = length == 1 ? bytes[0] : LoadLittle<WCHAR>(bytes);
    return result;
}

tagTAVERR DescribePage(int page, int nameSize, char* name, int descriptionSize, char* description, BOOL* multilingual) {
    int kind = 0;
    if (const tagTAVERR error = ChrCodePageText(page, nameSize, name, descriptionSize, description, &kind))
        return error;
    if (multilingual) *multilingual = kind == CHR_KIND_MULTILINGUAL;
    return TAV_OK;
}

// The cursor counts rows of the code page table, and the row's enumerationSlot names the page to
// show at that step, which need not be the row's own page. CHR_PAGE_NONE in a slot ends the
// listing.
tagTAVERR DescribePageAtCursor(const HCHR& handle, int size, char* pageName, BOOL* multilingual) {
    const int page = CodePage(handle.enumerationCursor).enumerationSlot;
    if (page == CHR_PAGE_NONE) return TAV_ERR_CHR_NO_MORE_SETS;
    return DescribePage(page, size, pageName, 0, nullptr, multilingual);
}

}  // namespace

void RefreshExportPage(HCHR& handle) {
    handle.indexOfByte.fill(kNoCharacter);
    if (handle.exportSet.kind == CHR_WIDTH_8_BIT) {
        // Backwards, so that the lowest index wins where characters share a byte.
        for (int index = CHR_COUNT - 1; index >= 0; --index) {
            // Zero means that the set lacks the character, so it claims no byte and entry 0 keeps
            // kNoCharacter.
            if (const BYTE byte = handle.exportSet.codes[index]) handle.indexOfByte[byte] = index;
        }
    }
    // Both setters get the codes that the handle holds already. The point is their side effects:
    // the export codes are computed anew for the present set, and the characters become the
    // current ones.
    HChrSetRejected(&handle, handle.rejected.code);
    HChrSetMissing(&handle, handle.missing.code);
}

// Works from the flags that the setters write directly, not from `enabled`, so no refresh is
// needed and the handle can be const. Unlike in HChrRefreshOne, the class filter also applies to
// the plus characters, and `section` plays no part.
CharacterSet CharactersLacking(const HCHR& handle, int classes, const EXPORTSET& set) {
    CharacterSet lacking;
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        const CHRSTATE& state = handle.states[index];
        const bool isWanted = state.language || state.languagesPlus || (state.plus && (classes & CHR_CLASS_PLUS));
        lacking[index] = isWanted && IsOfClass(index, classes) && set.codes[index] == 0;
    }
    return lacking;
}

}  // namespace tav

using namespace tav;

tagTAVERR HChrGetfirstSet(HCHR* handle, int size, char* pageName, BOOL* multilingual) {
    handle->enumerationCursor = 0;
    return DescribePageAtCursor(*handle, size, pageName, multilingual);
}

tagTAVERR HChrGetnextSet(HCHR* handle, int size, char* pageName, BOOL* multilingual) {
    // Tested before the step, so a call at the last row leaves the cursor there and a repeated
    // call ends the same way.
    if (handle->enumerationCursor >= CodePageCount() - 1) return TAV_ERR_CHR_NO_MORE_SETS;
    ++handle->enumerationCursor;
    return DescribePageAtCursor(*handle, size, pageName, multilingual);
}

tagTAVERR HChrSetExport(HCHR* handle, const char* pageName) {
    if (!pageName) return TAV_ERR_CHR_ARGUMENT;
    const BYTE variant = VariantNamedIn(pageName);
    // All forms share one page, which is found under the plain name: "WordPerfect Old" selects the
    // page "WordPerfect", and only the variant tells the forms apart.
    const std::optional<int> page = ChrFindCodePage(variant == CHR_VARIANT_NONE ? pageName : kWordPerfect);
    if (const tagTAVERR error = HChrSetExportI(handle, page.value_or(CHR_PAGE_NONE))) return error;
    // HChrSetExportI keeps the set while the page stays the same, so a change of form alone has to
    // be caught here.
    if (handle->exportSet.variant != variant) {
        // The export codes of the rejected and missing characters depend on the form.
        handle->exportSet.variant = variant;
        RefreshExportPage(*handle);
    }
    return TAV_OK;
}

tagTAVERR HChrSetExportI(HCHR* handle, int page) {
    if (!IsCodePage(page)) return TAV_ERR_CHR_ARGUMENT;
    // The set is filled only for a new page, but the refresh below runs each time, so selecting
    // the same page again still makes this handle's placeholders the current ones.
    if (page != handle->exportPage) {
        if (const tagTAVERR error = ChrFillSet(page, handle->exportSet)) return error;
        handle->exportPage = page;
    }
    RefreshExportPage(*handle);
    return TAV_OK;
}

tagTAVERR HChrGetInfo(const HCHR* handle, int nameSize, char* name, int descriptionSize, char* description,
                      BOOL* multilingual) {
    return DescribePage(handle->exportPage, nameSize, name, descriptionSize, description, multilingual);
}

tagTAVERR HChrCheckSet(const HCHR* handle, int size, WCHAR* codes) {
    return HChrCheckSetFiltered(handle, CHR_CLASS_ALL | CHR_CLASS_PLUS, size, codes);
}

tagTAVERR HChrCheckSetFiltered(const HCHR* handle, int classes, int size, WCHAR* codes) {
    CodeList list(codes, size);
    if (!list.IsTerminated()) return TAV_ERR_CHR_OUTPUT;
    const CharacterSet lacking = CharactersLacking(*handle, classes, handle->exportSet);
    for (CharIndex index = 0; index < CHR_COUNT; ++index) {
        if (lacking[index] && !list.Append(Character(index).code)) return TAV_ERR_CHR_OUTPUT;
    }
    return TAV_OK;
}

tagTAVERR HChrSetRejected(HCHR* handle, WCHAR code) {
    return SetPlaceholder(*handle, handle->rejected, code, SetCurrentRejected);
}

tagTAVERR HChrGetRejected(const HCHR* handle, WCHAR* code) {
    *code = handle->rejected.code;
    return TAV_OK;
}

// Hands out what SetPlaceholder stored last and converts nothing. After HChrInit the value is 0
// until a page or a rejected character is set.
tagTAVERR HChrGetActRejected(const HCHR* handle, WCHAR* exportCode) {
    *exportCode = handle->rejected.exportCode;
    return TAV_OK;
}

tagTAVERR HChrSetMissing(HCHR* handle, WCHAR code) {
    return SetPlaceholder(*handle, handle->missing, code, SetCurrentMissing);
}

tagTAVERR HChrGetMissing(const HCHR* handle, WCHAR* code) {
    *code = handle->missing.code;
    return TAV_OK;
}

tagTAVERR HChrGetActMissing(const HCHR* handle, WCHAR* exportCode) {
    *exportCode = handle->missing.exportCode;
    return TAV_OK;
}
