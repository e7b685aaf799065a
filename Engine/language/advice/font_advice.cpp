// Which font to show a code page, or a bullet, in.
#include "language/codepages/code_pages.h"
#include "platform/installed_fonts.h"
#include "platform/text.h"

using namespace tav;

namespace {

struct BulletFont {
    char16_t unicode;
    const char* font;
    // The place of the bullet in that font's own encoding, not its Unicode value: u'✓' is 0xFC in
    // Wingdings.
    BYTE code;
    bool isSymbol;  ///< Text fonts do not have it.
};

// Searched from the top, and each character has one row. Two characters may share a glyph, as u'■'
// and u'∎' do.
constexpr BulletFont kBulletFonts[] = {
    {u'•', "Symbol", 0xB7, false},   {u'o', "Courier New", 0x6F, false}, {u'▪', "Wingdings", 0xA7, true},
    {u'❑', "Wingdings", 0x71, true}, {u'❖', "Wingdings", 0x76, true},    {u'➢', "Wingdings", 0xD8, true},
    {u'✓', "Wingdings", 0xFC, true}, {u'♦', "Symbol", 0xA8, true},       {u'⇒', "Symbol", 0xDE, true},
    {u'◊', "Symbol", 0xE0, true},    {u'*', "Symbol", 0x2A, false},      {u'-', "Symbol", 0x2D, false},
    {u'·', "Arial", 0xB7, false},    {u'■', "Wingdings", 0x6E, true},    {u'∎', "Wingdings", 0x6E, true},
    {u'►', "Webdings", 0x34, true},
};

/// Null unless the name is that of a predefined Windows page.
const CODEPAGEINFO* FindWindowsPage(const char* pageName) {
    // An unknown name becomes CHR_PAGE_NONE. The range test must come before CodePage(page), which
    // is then looked up only for a predefined page.
    const int page = ChrFindCodePage(pageName).value_or(CHR_PAGE_NONE);
    return IsPredefinedBit8Page(page) && CodePage(page).kind == CHR_KIND_WINDOWS ? &CodePage(page) : nullptr;
}

/// Letters that tell whether a font offers a character set.
std::u16string_view TypicalLetters(int fontCharset) {
    switch (fontCharset) {
        case CHR_FONT_GREEK:
            return u"ΑΩαώ";
        case CHR_FONT_TURKISH:
            return u"ĞİŞı";
        case CHR_FONT_BALTIC:
            return u"ĀĢĮų";
        case CHR_FONT_RUSSIAN:
            return u"АЯжё";
        case CHR_FONT_EAST_EUROPE:
            return u"ČŁőř";
        default:
            return u"AÞéß";
    }
}

bool OffersCharset(const char* family, int fontCharset) {
    return IsFontFamilyInstalled(family, TypicalLetters(fontCharset));
}

}  // namespace

// Any font can be underlined, so that flag does not narrow the choice.
tagTAVERR ChrRecommendFont(BYTE useCodePage, const char* pageName, BYTE useStyle, BYTE /*underline*/, BYTE bold,
                           BYTE italic, BYTE usePitch, BYTE serif, BYTE proportional, int size, char* family) {
    // Emptied first, so that a caller who gets TAV_OK can tell from an empty name that no font
    // fits.
    if (size > 0) *family = '\0';
    FontRequest request;
    if (useCodePage) {
        const CODEPAGEINFO* const page = FindWindowsPage(pageName);
        if (!page) return TAV_ERR_CHR_ARGUMENT;
        request.characters = TypicalLetters(page->fontCharset);
    }
    request.bold = useStyle && bold;
    request.italic = useStyle && italic;
    // Fixed pitch comes first: serif counts only for a proportional font. Without usePitch the
    // design of the request stays at its default.
    if (usePitch) request.design = !proportional ? FontDesign::kFixed : serif ? FontDesign::kSerif : FontDesign::kSans;

    const std::string found = FindFontFamily(request);
    if (found.empty()) return TAV_OK;
    // The size must include the closing zero: "Arial" has 5 characters, so a size of 5 is refused
    // and 6 is enough.
    if (size <= static_cast<int>(found.size())) return TAV_ERR_CHR_ARGUMENT;
    CopyTerminated(family, size, found);
    return TAV_OK;
}

// Changes the name in place, so `family` must hold a terminated name on entry and `size` is its
// whole buffer. A name that cannot be extended is left as it is, still with TAV_OK; only an
// unknown page is an error.
tagTAVERR ChrRecommendFontExt(const char* pageName, int size, char* family) {
    const CODEPAGEINFO* const page = FindWindowsPage(pageName);
    if (!page) return TAV_ERR_CHR_ARGUMENT;
    const std::string extended = std::string(family) + ' ' + page->fontSuffix;
    // A name that already ends with the suffix is not given it twice. If the suffix were "CE",
    // "Arial" would become "Arial CE", 8 characters, which needs a size of at least 9.
    const bool canExtend =
        !std::string_view(family).ends_with(page->fontSuffix) && size > static_cast<int>(extended.size());
    // The letters are looked for in the plain family, before the suffix is added, and it must have
    // the ANSI letters as well as those of the page.
    if (canExtend && OffersCharset(family, page->fontCharset) && OffersCharset(family, CHR_FONT_ANSI)) {
        CopyTerminated(family, size, extended);
    }
    return TAV_OK;
}

BYTE ChrRecommendBulletFont(bool symbolsOnly, WCHAR unicode, const char** fontName) {
    for (const BulletFont& row : kBulletFonts) {
        // With symbolsOnly, characters that text fonts have are passed over: u'•' then gives 0 and
        // a null name, but otherwise 0xB7 in Symbol.
        if (row.unicode == unicode && (row.isSymbol || !symbolsOnly)) {
            *fontName = row.font;
            return row.code;
        }
    }
    *fontName = nullptr;
    // No row has the code 0, so 0 can stand for no match.
    return 0;
}

BYTE ChrRecommendBulletFont(WCHAR unicode, const char** fontName) {
    return ChrRecommendBulletFont(false, unicode, fontName);
}
BYTE ChrRecommendSymbolFont(WCHAR unicode, const char** fontName) {
    return ChrRecommendBulletFont(true, unicode, fontName);
}
