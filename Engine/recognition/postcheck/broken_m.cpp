// A capital M whose thin strokes have broken reads as "IvI".
#include <tav/codepages.h>

#include <array>
#include <string>
#include <tav/charcode.hpp>

#include "platform/rect.h"
#include "recognition/postcheck/rules.h"

namespace tav::postcheck {
namespace {

// Counted before the join, so the shortest candidate, such as "IvIe", becomes a word of two
// letters.
constexpr int kShortestWord = 4;
constexpr int kLongestWord = 63;
constexpr int kPieces = 3;

using Languages = std::array<tagLANGUAGES, 2>;

// A failed call counts as not found, whatever the verdict holds.
bool IsFound(tagTAVERR result, tagCHECKWORDRETURNCODE verdict) {
    return result == TAV_OK && (verdict == CW_FOUND || verdict == CW_FOUND_EXACTLY);
}

std::optional<Languages> LookUpInAnyLanguage(HCHK check, const WCHAR* word) {
    tagCHECKWORDRETURNCODE verdict = CW_NOT_FOUND;
    HCHKDICT dictionary = nullptr;
    const tagTAVERR result = ChkEngineWord(check, word, &verdict, &dictionary, 0, nullptr);
    if (!IsFound(result, verdict)) return std::nullopt;
    ChkDictDesc description;
    // The word counts as found even when its dictionary cannot be described; its language is then
    // LANG_NONE.
    return Languages{ChkGetDictDesc(dictionary, &description) == TAV_OK ? description.language : LANG_NONE, LANG_NONE};
}

std::optional<Languages> LookUpInZoneLanguages(HCHK check, const WCHAR* word, const CZone& zone) {
    const auto isIn = [&](tagLANGUAGES language) {
        tagCHECKWORDRETURNCODE verdict = CW_NOT_FOUND;
        const tagTAVERR result = ChkEngineLangWord(check, language, word, &verdict, nullptr, 0, nullptr);
        return IsFound(result, verdict);
    };
    Languages found = {LANG_NONE, LANG_NONE};
    size_t count = 0;
    for (const tagLANGUAGES language : {zone.language, zone.secondLanguage}) {
        // Hits are packed from the front: when only the second language has the word, it goes to
        // found[0], the place that the return tests.
        if (language != LANG_NONE && isIn(language)) found[count++] = language;
    }
    // The loop has already asked LANG_INDEPENDENT if the zone names it.
    const bool triedIndependent = zone.language == LANG_INDEPENDENT || zone.secondLanguage == LANG_INDEPENDENT;
    if (!triedIndependent && count < found.size() && isIn(LANG_INDEPENDENT)) found[0] = LANG_INDEPENDENT;
    return found[0] == LANG_NONE ? std::nullopt : std::optional(found);
}

/// The languages of a word that a dictionary has.
std::optional<Languages> LookUp(HCHK check, const std::u16string& codes, const CZone& zone) {
    // The conversion is given no buffer size, so the caller must keep the word within
    // kLongestWord; the extra element holds the terminator.
    WCHAR word[kLongestWord + 1] = {};
    ChrConv2UnicodeString(codes.c_str(), word);
    return zone.language == LANG_NONE ? LookUpInAnyLanguage(check, word) : LookUpInZoneLanguages(check, word, zone);
}

tagLETTER WithLanguages(tagLETTER letter, const Languages& languages) {
    letter.language = static_cast<int16_t>(languages[0]);
    letter.secondLanguage = static_cast<int16_t>(languages[1]);
    return letter;
}

// Starts from the left I, takes the layout of the right I, where the word or line may end, and
// draws the box around all three pieces.
tagLETTER JoinedM(const CPostLetters& page, int middle) {
    tagLETTER letter = page[middle - 1];
    letter.code = 'M'_chr;
    letter.alternatives[0] = 0;
    letter.layout = page[middle + 1].layout;
    SetBox(letter, Union(Union(Box(letter), Box(page[middle])), Box(page[middle + 1])));
    return letter;
}

}  // namespace

void JoinBrokenM(const CPostLetters& page, int middle, CPostChangeList& changes) {
    const Word word = page.WordAround(middle);
    if (!page.check || word.Length() < kShortestWord || word.Length() > kLongestWord) return;
    std::u16string codes;
    for (int index = word.first; index < word.end; ++index) codes += page.Code(index);
    const CZone& zone = page.ZoneOf(word.first);
    // A word that a dictionary has as it stands is left alone.
    if (LookUp(page.check, codes, zone)) return;

    const int firstPiece = middle - 1;
    // The join is tried on the codes alone. For "IvIouse" the offset firstPiece - word.first is 0,
    // three codes give way to one, and "Mouse" is looked up.
    const auto languages = LookUp(page.check, codes.replace(firstPiece - word.first, kPieces, 1, 'M'_chr), zone);
    if (!languages) return;
    // Each letter of the word is replaced, not just the M, because all of them take over the
    // languages found. For "IvIouse" the index goes 0, 3, 4, 5, 6.
    for (int index = word.first; index < word.end;) {
        const bool isM = index == firstPiece;
        const int length = isM ? kPieces : 1;
        changes.Replace(index, length, WithLanguages(isM ? JoinedM(page, middle) : page[index], *languages));
        index += length;
    }
}

}  // namespace tav::postcheck
