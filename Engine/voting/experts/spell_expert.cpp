// The checks of a result's words, and their statistics.
#include <tav/charcode.hpp>
#include <tav/vote_experts.hpp>

#include "voting/experts/line_end_hyphen.h"

using namespace tav;

namespace {

/// Up to this length a word is first tried with the full stop behind it.
constexpr UINT kLongestAbbreviation = 4;

constexpr UINT kShortestShortWord = 2;
constexpr UINT kShortestLongWord = 4;
// Longer words still enter the totals of the statistics but are never checked.
constexpr UINT kLongestCheckedWord = 63;

CSpellExp& Speller() { return CVExpertsHolder::GetExperts().spell; }

// A text and the index of its line-end hyphen, where 0 stands for none. The text is only a view,
// so the given word or the result must outlive it.
struct Subject {
    std::u16string_view text;
    UINT hyphen;
};

/// The word as given, or else that of the objects.
Subject SubjectOf(const CVoteRes* result, UINT first, const WCHAR* word, UINT length, UINT hyphen) {
    // With a word given, `length` counts its codes. Without one, it counts objects of the result,
    // and the hyphen passed in is ignored in favour of a search.
    if (word) return {{word, length}, hyphen};
    return {result->Text(first, length), CVSpellExpert::searchLEHyphen(result, first, length)};
}

/// Unlike the census, which puts a code into one class only, each class is asked about every code.
UINT CountOf(std::u16string_view text, bool (CVChrExpert::*isOfClass)(WCHAR) const) {
    const CVChrExpert characters;
    return static_cast<UINT>(std::ranges::count_if(text, [&](WCHAR code) { return (characters.*isOfClass)(code); }));
}

// Two and three codes are short, four or more are long, and a single code counts as neither.
void CountByLength(UINT length, UINT& shortWords, UINT& longWords) {
    if (length >= kShortestLongWord) {
        ++longWords;
    } else if (length >= kShortestShortWord) {
        ++shortWords;
    }
}

}  // namespace

// The handle goes into the one speller that these objects share, so the result named last also
// decides what earlier objects check with.
CVSpellExpert::CVSpellExpert(const CVoteRes& result) { Speller().check = result.GetCheck(); }

// Gives the index of the last code of the first object that ends a line: if that is the third of
// three one-code objects, 2. Whether a hyphen stands there is not tested here. The maximum keeps
// an object without codes from wrapping below 0.
UINT CVSpellExpert::searchLEHyphen(const CVoteRes* result, UINT first, UINT count) {
    for (UINT i = 0; i < count; ++i) {
        if ((*result)[first + i].EndsLine()) return std::max(result->CodeCount(first, i + 1), 1u) - 1;
    }
    return 0;
}

bool CVSpellExpert::CheckWord(const CVoteRes* result, UINT first, const WCHAR* word, UINT length, UINT hyphen) {
    const auto [text, hyphenInText] = SubjectOf(result, first, word, length, hyphen);
    UINT bareLength = text.size();
    const WCHAR* bare = CSpellExp::removePuctuations(text.data(), &bareLength);
    const UINT inFront = bare - text.data();
    // Moves the hyphen's index from the text to the stripped word: in "(co-op)" it goes from 3 to
    // 2 once the bracket is gone. A hyphen with no code of the word before it, or none of the text
    // behind it, becomes 0.
    const UINT hyphenInBare = inFront < hyphenInText && hyphenInText + 1 < text.size() ? hyphenInText - inFront : 0;
    const auto isGood = [&](UINT codes) {
        return Speller().isGoodHyphen(&language, result->GetImage(), (*result)[first].zone, bare, codes, hyphenInBare);
    };

    if (bareLength > 0) {
        // `bare` still points into the text, so asking for one code more brings the stripped stop
        // back. "etc." is tried as such, then as "etc".
        const bool onlyPeriodFollows = inFront + bareLength + 1 == text.size() && text.back() == CHR_PERIOD;
        if (bareLength <= kLongestAbbreviation && onlyPeriodFollows && isGood(bareLength + 1)) return true;
        if (isGood(bareLength)) return true;
    }
    // A failed attempt may have left a language behind.
    language = LANG_NONE;
    return false;
}

// Tries the plain word, then the text as a compound, then the compound with its line-end hyphen
// taken out, so that "moth-er-in-law", split after "moth", is also tried as "mother-in-law". The
// first success leaves its language set.
bool CVSpellExpert::CheckHyphenWord(const CVoteRes* result, UINT first, const WCHAR* word, UINT length, UINT hyphen) {
    if (CheckWord(result, first, word, length, hyphen)) return true;
    const Subject subject = SubjectOf(result, first, word, length, hyphen);
    const auto isGoodCompound = [&](std::u16string_view text) {
        return Speller().isGoodHyphenWord(&language, result->GetImage(), (*result)[first].zone, text.data(),
                                          text.size());
    };
    if (isGoodCompound(subject.text)) return true;
    const auto joined = WithoutLineEndHyphen(subject.text, subject.hyphen);
    if (joined && isGoodCompound(*joined)) return true;
    language = LANG_NONE;
    return false;
}

VoteCurtGrade CVSpellExpert::CheckCurtWord(const CVoteRes* result, UINT first, UINT count) {
    const std::u16string_view text = result->Text(first, count);
    const VoteCurtGrade grade = Speller().mayGoodCurtWord(&language, text.data(), text.size());
    // The speller names a language before it looks the word up, so an unknown word must clear it.
    if (grade == VOTE_CURT_UNKNOWN) language = LANG_NONE;
    return grade;
}

void CVSpellExpert::CVChrStat::DoChrStat(const CVoteRes& result, UINT first, UINT count) {
    *this = {};
    for (UINT next = first; next < first + count;) {
        // GetWord moves `next` behind the word it returns, which is what advances the loop.
        const UINT start = result.GetWord(&next);
        const std::u16string_view text = result.Text(start, next - start);
        const UINT length = text.size();
        const UINT letterCount = CountOf(text, &CVChrExpert::IsAlpha);
        const UINT digitCount = CountOf(text, &CVChrExpert::IsDigit);
        ++words;
        chars += length;
        letters += letterCount;
        digits += digitCount;

        if (length > kLongestCheckedWord) continue;
        // A null word has the text taken from the result, so the length passed is a number of
        // objects, not of codes.
        if (!CVSpellExpert(result).CheckHyphenWord(&result, start, nullptr, next - start)) continue;
        // One other code is forgiven, so "1990," is a number. The test for 0 keeps a lone sign
        // out, and "A4" passes both as letters and as a number.
        const auto makeUpTheWord = [&](UINT codes) { return codes > 0 && codes + 1 >= length; };
        CountByLength(length, goodShort, goodLong);
        if (makeUpTheWord(letterCount)) {
            ++goodLetterWords;
            CountByLength(length, goodLetterShort, goodLetterLong);
        }
        goodNumbers += makeUpTheWord(digitCount);
    }
}
