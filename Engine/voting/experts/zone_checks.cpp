// The spell expert's checks of a word in the languages of its zone, whole or as a compound.
#include <tav/wordcheck.h>

#include <tav/charcode.hpp>
#include <tav/image.hpp>
#include <tav/vote_chr_expert.hpp>
#include <tav/vote_spell_expert.hpp>

#include "voting/experts/failure.h"
#include "voting/experts/line_end_hyphen.h"

using namespace tav;

namespace {

using Word = std::u16string_view;

/// A page word on which only two engines agree has to occur twice.
constexpr UINT kGradeOfTwoEngines = 2;

const CZone& ZoneOf(HIMG handle, WORD zone) {
    const CImage* image = handle ? CImage::CheckHandle(handle) : nullptr;
    if (!image || zone >= image->ZoneCount()) throw VOTE_ARRAYINDEX_INVALID;
    return image->Zone(zone);
}

bool IsKnown(tagCHECKWORDRETURNCODE verdict) { return verdict == CW_FOUND || verdict == CW_FOUND_EXACTLY; }

bool JoinsCompound(WCHAR code) { return code == CHR_HYPHEN || code == '/'_chr || code == CHR_EQUALS; }

/// 0 for a code that opens no bracket.
WCHAR ClosingBracket(WCHAR code) { return code == '('_chr ? ')'_chr : code == '['_chr ? ']'_chr : WCHAR{}; }

/// What lies between a pair of brackets with only punctuation outside them; otherwise the whole word.
Word InsideOuterBrackets(Word word) {
    size_t open = 0;
    while (open < word.size() && ChrIsPunct(word[open]) && !ClosingBracket(word[open])) ++open;
    if (open == word.size() || !ClosingBracket(word[open])) return word;
    for (size_t close = word.size() - 1; close > open; --close) {
        if (word[close] == ClosingBracket(word[open])) return word.substr(open + 1, close - open - 1);
        if (!ChrIsPunct(word[close])) break;
    }
    return word;
}

/// The closing bracket of a part that opens at `open` and stands against the rest of the word, as in "word(s)"; npos
/// when there is no such part. `offset` is the place of `word` in the word that the engine read.
size_t EndOfBracketedPart(Word word, size_t open, size_t offset) {
    const WCHAR closer = ClosingBracket(word[open]);
    if (!closer) return word.npos;
    // At the very start of `word`, the outer bracket stands before.
    const bool followsPunctuation = open == 0 || ChrIsPunct(word[open - 1]);
    if (offset + open >= 2 && followsPunctuation) return word.npos;
    const size_t close = word.find(closer, open + 1);
    if (close == word.npos || close + 1 == word.size()) return close;
    return ChrIsPunct(word[close + 1]) ? word.npos : close;
}

}  // namespace

// ---- Whole words ----

bool CSpellExp::IsInAnyDictionary(tagLANGUAGES* found) const {
    tagCHECKWORDRETURNCODE verdict = CW_NOT_CHECKED;
    HCHKDICT dictionary = nullptr;
    ThrowOnFailure(
        ChkEngineWord(static_cast<HCHK>(check), unicodeWord_.c_str(), &verdict, &dictionary, false, nullptr));
    if (!IsKnown(verdict)) return false;
    if (dictionary) {
        ChkDictDesc description{};
        ThrowOnFailure(ChkGetDictDesc(dictionary, &description));
        *found = description.language;
    }
    return true;
}

bool CSpellExp::IsInDictionariesOf(tagLANGUAGES language, tagLANGUAGES* found) const {
    tagCHECKWORDRETURNCODE verdict = CW_NOT_CHECKED;
    ThrowOnFailure(
        ChkEngineLangWord(static_cast<HCHK>(check), language, unicodeWord_.c_str(), &verdict, nullptr, false, nullptr));
    if (IsKnown(verdict)) *found = language;
    return IsKnown(verdict);
}

bool CSpellExp::IsTrustedPageWord(const WCHAR* word, UINT length) const {
    UINT count = 0;
    const UINT grade = CheckInAdaptiveDict(&count, word, length);
    return grade > kGradeOfTwoEngines || (grade == kGradeOfTwoEngines && count > 1);
}

bool CSpellExp::isGoodWord(tagLANGUAGES* found, HIMG image, WORD zoneIndex, const WCHAR* word, UINT length) {
    *found = LANG_NONE;
    if (!check) return false;
    const CZone& zone = ZoneOf(image, zoneIndex);
    unicodeWord_.assign(word, length);
    for (WCHAR& code : unicodeWord_) ChrConv2Unicode(code, &code);
    if (zone.language == LANG_NONE) return IsInAnyDictionary(found);

    for (tagLANGUAGES language : {zone.language, zone.secondLanguage}) {
        if (language == LANG_NONE) break;
        if (IsInDictionariesOf(language, found) || IsTrustedPageWord(word, length)) return true;
        if (CheckInOurDict(found, word, length, language)) return true;
    }
    const bool askedIndependent = zone.language == LANG_INDEPENDENT || zone.secondLanguage == LANG_INDEPENDENT;
    return !askedIndependent && IsInDictionariesOf(LANG_INDEPENDENT, found);
}

bool CSpellExp::isGoodHyphen(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* word, UINT length, UINT hyphen) {
    if (isGoodWord(found, image, zone, word, length)) return true;
    const auto joined = WithoutLineEndHyphen({word, length}, hyphen);
    return joined && isGoodWord(found, image, zone, joined->data(), length - 1);
}

// ---- Compounds ----

bool CSpellExp::isGoodHyphenWord(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* word, UINT length) {
    const Word core = InsideOuterBrackets({word, length});
    size_t start = 0;
    const auto isGoodUpTo = [&](size_t end) {
        return checkHyphenFragment(found, image, zone, &core[start], end - start);
    };

    for (size_t at = 0; at < core.size(); ++at) {
        const size_t close = EndOfBracketedPart(core, at, core.data() - word);
        const bool bracketed = close != core.npos;
        if ((bracketed || JoinsCompound(core[at])) && at > start) {
            // A single bad code, like the "e" of "e-mail", is checked again together with what follows.
            if (isGoodUpTo(at)) {
                start = at + 1;
            } else if (at - start > 1) {
                return false;
            }
        }
        if (bracketed) {
            if (!checkParenthesesFragment(found, image, zone, &core[at + 1], close - at - 1)) return false;
            at = close;
            start = close + 1;
        }
    }
    return start >= core.size() || isGoodUpTo(core.size());
}

bool CSpellExp::checkHyphenFragment(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* fragment, UINT length) {
    if (length == 0) return false;
    *found = LANG_NONE;
    if (length == 1) return ChrIsDigit(*fragment);
    if (length > 2) {
        const wc census = CVChrExpert().MapWord({fragment, length});
        if (census.letters + census.digits == 0) return false;
    }
    return isGoodWord(found, image, zone, fragment, length);
}

bool CSpellExp::checkParenthesesFragment(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* fragment,
                                         UINT length) {
    if (length == 0) return false;
    *found = LANG_NONE;
    if (!std::all_of(fragment, fragment + length, ChrIsAlNum)) return false;
    return length == 1 || isGoodWord(found, image, zone, fragment, length);
}
