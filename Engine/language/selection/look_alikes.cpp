// Letters that are easily taken for one another: the same shape in another script, or with a similar accent.
#include <optional>

#include "language/characters/code_list.h"
#include "language/characters/similar_accents.h"
#include "language/selection/handle.h"
#include "language/selection/language_data.h"
#include "language/selection/languages.h"

using namespace tav;

namespace {

/// Latin letters, and below each the letter of another script that looks the same.
struct LookAlikes {
    // The two strings are paired by position and must be equally long, as TranslateBase uses an
    // index from one in the other. In kGreek, the fifth letters pair Latin H with Greek Eta.
    std::u16string_view latin;
    std::u16string_view other;
};

// clang-format off
constexpr LookAlikes kGreek = {u"ABEZHIKMNOPTYXaivopyw",
                               u"ΑΒΕΖΗΙΚΜΝΟΡΤΥΧαινορυω"};
constexpr LookAlikes kCyrillic = {u"ABEKMHOPCTYXSJaeopcyxjs",
                                  u"АВЕКМНОРСТУХЅЈаеорсухјѕ"};
// clang-format on

std::optional<BYTE> TranslateBase(BYTE base, std::u16string_view from, std::u16string_view to) {
    for (size_t i = 0; i < from.size(); ++i) {
        // Only base letters are compared, so an accent on the letter neither prevents a match nor
        // survives in the result.
        if (BaseOf(U2I(from[i])) == base) return BaseOf(U2I(to[i]));
    }
    return std::nullopt;
}

std::optional<BYTE> LookAlikeInScript(BYTE base, int script) {
    if (script == CHR_GROUP_GREEK) return TranslateBase(base, kGreek.latin, kGreek.other);
    if (script == CHR_GROUP_CYRILLIC) return TranslateBase(base, kCyrillic.latin, kCyrillic.other);
    // Any other script is treated as Latin, so both tables are read backwards, Greek first. A
    // letter that is Latin already is in neither and gives no result.
    const std::optional<BYTE> fromGreek = TranslateBase(base, kGreek.other, kGreek.latin);
    return fromGreek ? fromGreek : TranslateBase(base, kCyrillic.other, kCyrillic.latin);
}

// Replaces the code only if the result belongs to the handle's languages, and returns it unchanged
// otherwise. The same accent is tried first; a similar one is accepted only when `strict` is
// false.
WCHAR RewriteInScript(const HCHR& handle, WCHAR code, int script, bool strict) {
    const std::optional<BYTE> base = LookAlikeInScript(BaseOf(code), script);
    if (!base) return code;
    const auto isInLanguages = [&](CharIndex index) { return index != kNoCharacter && handle.states[index].language; };

    CharIndex index = ChrLookup(MakeCode(*base, AccentOf(code)));
    if (!isInLanguages(index) && !strict) index = FindWithAccent(*base, ChrAccentList(AccentOf(code)), isInLanguages);
    return isInLanguages(index) ? Character(index).code : code;
}

}  // namespace

tagTAVERR HChrModify2LanguageLoose(const HCHR* handle, int language, int size, WCHAR* codes, BOOL strict) {
    if (!IsLanguage(language)) return TAV_ERR_CHR_ARGUMENT;
    // `size` counts bytes, so 10 allows at most five codes. The text is rewritten in place, one
    // code for one, and ends at a zero or at the end of the buffer.
    for (int i = 0; i < size / 2 && codes[i] != 0; ++i) {
        codes[i] = RewriteInScript(*handle, codes[i], kLanguageRows[language].script, strict);
    }
    return TAV_OK;
}

tagTAVERR HChrModify2Language(const HCHR* handle, int language, int size, WCHAR* codes) {
    return HChrModify2LanguageLoose(handle, language, size, codes, false);
}

tagTAVERR ChrCollectSimilarAccents(int language, WCHAR code, int size, WCHAR* codes) {
    if (!codes || !IsLanguage(language)) return TAV_ERR_CHR_ARGUMENT;
    if (!ChrIsInternal(code)) return TAV_ERR_CHR_UNKNOWN;
    CodeList list(codes, size);
    // Judged by the given language alone, without a handle, so what a client has enabled has no
    // influence. The set also holds the common characters and basic Latin letters.
    const CharacterSet characters = CharactersOfLanguage(language);
    for (const char accent : ChrAccentList(AccentOf(code))) {
        const CharIndex index = ChrLookup(WithAccent(code, accent));
        if (index != kNoCharacter && characters[index]) list.Append(Character(index).code);
    }
    return list.IsTerminated() ? TAV_OK : TAV_ERR_CHR_OUTPUT;
}
