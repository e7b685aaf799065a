// Which 8-bit page to write a text, or a single character, in.
#include "language/characters/similar_accents.h"
#include "language/codepages/code_pages.h"
#include "language/codepages/conversion_set.h"
#include "language/selection/handle.h"
#include "platform/text.h"

using namespace tav;

namespace {

bool IsOfKind(int page, int wantedKind) {
    const int kind = CodePage(page).kind;
    return wantedKind == CHR_KIND_ANY ? kind != CHR_KIND_MULTILINGUAL && kind != CHR_KIND_SPECIAL : kind == wantedKind;
}

size_t CountLackingLetters(const HCHR& handle, const EXPORTSET& set) {
    return CharactersLacking(handle, CHR_CLASS_ALPHA, set).count();
}

/// The character itself, a letter with a similar accent, or else the missing character.
CharIndex NearestInWindowsPages(CharIndex index) {
    const auto isInSomePage = [](CharIndex candidate) { return PreferredPageWith(candidate).has_value(); };
    if (isInSomePage(index)) return index;
    if (IsOfClass(index, CHR_CLASS_ALPHA)) {
        const WCHAR code = Character(index).code;
        const CharIndex similar = FindWithAccent(BaseOf(code), ChrAccentList(AccentOf(code)), isInSomePage);
        if (similar != kNoCharacter) return similar;
    }
    return CurrentMissing();
}

}  // namespace

tagTAVERR HChrRecommend8bitCodePage(HCHR* handle, int kind, int size, char* pageName, BOOL* currentIsBest) {
    if (!IsCodePage(handle->exportPage)) return TAV_ERR_CHR_ARGUMENT;
    HChrRefresh(*handle);
    RefreshExportPage(*handle);
    *currentIsBest = false;
    if (kind != CHR_KIND_ANY && kind != CHR_KIND_DOS && kind != CHR_KIND_WINDOWS) return TAV_ERR_CHR_ARGUMENT;

    // The export page is tried first, so that only a strictly better one replaces it.
    int best = handle->exportPage;
    size_t fewest = CHR_COUNT;
    if (IsOfKind(best, kind)) fewest = CountLackingLetters(*handle, handle->exportSet);
    for (int page = 0; page < CodePageCount(); ++page) {
        if (!IsOfKind(page, kind)) continue;
        // The answer is a name, so a page counts as what its name selects.
        EXPORTSET set;
        if (const tagTAVERR error = FillSetByName(CodePage(page).name, set)) return error;
        const size_t lacking = CountLackingLetters(*handle, set);
        if (lacking < fewest) {
            fewest = lacking;
            best = page;
        }
    }
    CopyTerminated(pageName, size, CodePage(best).name);
    *currentIsBest = best == handle->exportPage;
    return TAV_OK;
}

tagTAVERR ChrRecommendANSIForInternal(WCHAR code, int* fontCharset, BYTE* byte) {
    *fontCharset = CHR_FONT_OEM;
    const CharIndex index = ChrCodeToIndex(code);
    if (index == kNoCharacter) return TAV_ERR_CHR_UNKNOWN;
    const CharIndex shown = NearestInWindowsPages(index);
    const std::optional<int> page = PreferredPageWith(shown);
    if (!page) return TAV_ERR_CHR_UNKNOWN;
    *fontCharset = CodePage(*page).fontCharset;
    *byte = Character(shown).pageBytes[*page];
    return TAV_OK;
}
