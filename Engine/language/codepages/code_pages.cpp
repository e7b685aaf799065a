/*
 * Keeps all code pages under one run of numbers: the fixed array first, then the pages added at
 * run time. Names are resolved by a search from the front, so a predefined page wins over a loaded
 * one of the same name. Pages must all be added before the enumeration slots are built. The
 * exported queries go from name to number to record, and a name that is not found ends as an
 * argument error.
 */
#include "language/codepages/code_pages.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

// Callers receive this record in memory of their own, so its size must not change unnoticed.
static_assert(sizeof(CODEPAGEINFO) == 588);

namespace tav {
namespace {

constexpr size_t kMaxTextLength = CHR_PAGE_TEXT_SIZE - 1;

// The order of this list is the order of enumeration. CHR_KIND_SPECIAL is absent, so pages of that
// kind get no slot.
constexpr int kEnumeratedKinds[] = {CHR_KIND_WINDOWS, CHR_KIND_DOS, CHR_KIND_MACINTOSH, CHR_KIND_MULTILINGUAL,
                                    CHR_KIND_OTHER};

// Runs during constant initialisation, so a text longer than its field stops the build. The zeroed
// record supplies the terminators.
constexpr CODEPAGEINFO Predefined(std::string_view name, std::string_view description, int kind, int fontCharset,
                                  int windowsCodePage = 0, std::string_view fontSuffix = {}) {
    CODEPAGEINFO page{};
    std::ranges::copy(name, page.name);
    // Descriptions are padded with blanks to full length: "DOS Greek" is 9 characters, then blanks
    // up to the final zero.
    std::fill_n(page.description, kMaxTextLength, ' ');
    std::ranges::copy(description, page.description);
    page.kind = kind;
    page.fontCharset = fontCharset;
    std::ranges::copy(fontSuffix, page.fontSuffix);
    page.windowsCodePage = windowsCodePage;
    page.enumerationSlot = CHR_PAGE_NONE;
    return page;
}

// The position is the page number, which also indexes the page layouts and each character's page
// bytes, so entries must not be reordered on their own. The 8-bit pages come first and the 16-bit
// sets follow from "Unicode" on. The array is not constant because the enumeration slots are
// written later.
constinit CODEPAGEINFO predefinedPages[CHR_PREDEFINED_PAGE_COUNT] = {
    Predefined("Code Page 437", "DOS Latin US", CHR_KIND_DOS, CHR_FONT_OEM, 437),
    Predefined("Roman 8", "For HP printers", CHR_KIND_OTHER, CHR_FONT_OEM),
    Predefined("Windows ANSI", "Code Page 1252", CHR_KIND_WINDOWS, CHR_FONT_ANSI, 1252),
    Predefined("Greek-ELOT", "DOS Greek", CHR_KIND_DOS, CHR_FONT_OEM),
    Predefined("Greek-MEMOTEK", "DOS Greek", CHR_KIND_DOS, CHR_FONT_OEM),
    Predefined("Windows Greek", "Code Page 1253", CHR_KIND_WINDOWS, CHR_FONT_GREEK, 1253, "Greek"),
    Predefined("Windows Eastern", "Code Page 1250", CHR_KIND_WINDOWS, CHR_FONT_EAST_EUROPE, 1250, "CE"),
    Predefined("Windows Turkish", "Code Page 1254", CHR_KIND_WINDOWS, CHR_FONT_TURKISH, 1254, "Tur"),
    Predefined("Windows Baltic", "Code Page 1257", CHR_KIND_WINDOWS, CHR_FONT_BALTIC, 1257, "Baltic"),
    Predefined("Windows Cyrillic", "Code Page 1251", CHR_KIND_WINDOWS, CHR_FONT_RUSSIAN, 1251, "Cyr"),
    Predefined("Inso Latin 2", "Special CodePage", CHR_KIND_SPECIAL, CHR_FONT_OEM),
    Predefined("Inso Greek 7", "Special CodePage", CHR_KIND_SPECIAL, CHR_FONT_OEM),
    Predefined("Inso Cyrillic 5", "Special CodePage", CHR_KIND_SPECIAL, CHR_FONT_OEM),
    Predefined("Bit7 for RTF", "Special CodePage", CHR_KIND_SPECIAL, CHR_FONT_OEM),
    Predefined("Macintosh", "MAC Western", CHR_KIND_MACINTOSH, CHR_FONT_ANSI),
    Predefined("Mac INSO Latin 2", "MAC CE", CHR_KIND_MACINTOSH, CHR_FONT_EAST_EUROPE),
    Predefined("Mac Central EU", "PT 202", CHR_KIND_MACINTOSH, CHR_FONT_EAST_EUROPE),
    Predefined("Mac Primus CEu", "MAC CE", CHR_KIND_MACINTOSH, CHR_FONT_EAST_EUROPE),
    Predefined("Unicode", "multilingual", CHR_KIND_MULTILINGUAL, CHR_FONT_OEM),
    Predefined("WordPerfect", "multilingual", CHR_KIND_MULTILINGUAL, CHR_FONT_OEM),
    Predefined("Hyper", "Special CodePage", CHR_KIND_SPECIAL, CHR_FONT_OEM),
    Predefined("Pelka-Wexlor", "Special CodePage", CHR_KIND_SPECIAL, CHR_FONT_OEM),
};

/// Never destroyed, since the library may be shut down while the process is already exiting.
std::vector<CODEPAGEINFO>& LoadedPages() {
    static auto* const pages = new std::vector<CODEPAGEINFO>;
    return *pages;
}

// Number CHR_PREDEFINED_PAGE_COUNT is the first loaded page. The number is not checked; IsCodePage
// is there for that.
CODEPAGEINFO& Record(int page) {
    return page < CHR_PREDEFINED_PAGE_COUNT ? predefinedPages[page] : LoadedPages()[page - CHR_PREDEFINED_PAGE_COUNT];
}

// For a text of blanks only, the search gives npos, and adding 1 wraps to 0, so the result is
// empty. "Roman 8  " ends at position 6 and keeps 7 characters.
std::string_view WithoutTrailingBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

}  // namespace

int CodePageCount() { return CHR_PREDEFINED_PAGE_COUNT + static_cast<int>(LoadedPages().size()); }
bool IsCodePage(int page) { return page >= 0 && page < CodePageCount(); }
const CODEPAGEINFO& CodePage(int page) { return Record(page); }

bool ChrCodePageNamesEqual(std::string_view first, std::string_view second) {
    return EqualsIgnoringCase(WithoutTrailingBlanks(first), WithoutTrailingBlanks(second));
}

std::optional<int> ChrFindCodePage(const char* name) {
    // A null name skips the loop and so matches nothing.
    for (int page = 0; name && page < CodePageCount(); ++page) {
        if (ChrCodePageNamesEqual(CodePage(page).name, name)) return page;
    }
    return std::nullopt;
}

std::optional<int> PreferredPageWith(CharIndex index) {
    for (const int page : kPreferredWindowsPages) {
        // Byte 0 means that the page lacks the character. kNoCharacter has only zeros and
        // therefore gets no page.
        if (Character(index).pageBytes[page] != 0) return page;
    }
    return std::nullopt;
}

tagTAVERR ChrCodePageText(int page, int nameSize, char* name, int descriptionSize, char* description, int* kind) {
    if (!IsCodePage(page)) return TAV_ERR_CHR_ARGUMENT;
    CopyTerminated(name, nameSize, CodePage(page).name);
    CopyTerminated(description, descriptionSize, CodePage(page).description);
    if (kind) *kind = CodePage(page).kind;
    return TAV_OK;
}

// Growing the vector may move the records already in it, so references to loaded pages hold only
// once loading is over.
void AddLoadedPage(const CODEPAGEINFO& page) { LoadedPages().push_back(page); }
// The swap also releases the storage, which clear() would keep; the vector itself is never
// destroyed.
void ForgetLoadedPages() { std::vector<CODEPAGEINFO>().swap(LoadedPages()); }

// The slots form a list spread over the records: the slot in record n names the nth page to
// enumerate and says nothing about page n. "Windows ANSI" is page 2 and the first of the first
// kind, so record 0 holds 2; record 1 holds 5, "Windows Greek". Records left over, as many as
// there are pages of unlisted kinds, are marked as empty.
void BuildEnumerationOrder() {
    int slot = 0;
    for (const int kind : kEnumeratedKinds) {
        for (int page = 0; page < CodePageCount(); ++page) {
            if (CodePage(page).kind == kind) Record(slot++).enumerationSlot = page;
        }
    }
    while (slot < CodePageCount()) Record(slot++).enumerationSlot = CHR_PAGE_NONE;
}

}  // namespace tav

using namespace tav;

tagTAVERR ChrGetCodePageInfo(const char* pageName, int size, char* description, int* kind) {
    // The name is not asked for, hence size 0 and null. A failed search becomes CHR_PAGE_NONE,
    // which the range check then refuses.
    return ChrCodePageText(ChrFindCodePage(pageName).value_or(CHR_PAGE_NONE), 0, nullptr, size, description, kind);
}

tagTAVERR ChrGetCodePageInfoStruc(const char* pageName, CODEPAGEINFO* info) {
    const std::optional<int> page = ChrFindCodePage(pageName);
    if (!page) return TAV_ERR_CHR_ARGUMENT;
    *info = CodePage(*page);
    return TAV_OK;
}
