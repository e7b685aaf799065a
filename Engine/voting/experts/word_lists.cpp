// The spell expert's own dictionaries: loading them, and looking words up.
#include <tav/kernel.h>

#include <tav/charcode.hpp>
#include <tav/vote_spell_expert.hpp>

#include "platform/paths.h"

using namespace tav;

namespace {

constexpr char kOwnWordsFile[] = "OurDict.dat";
constexpr char kShortWordsFile[] = "CurtWord.dat";

// Longer words are not looked up.
constexpr UINT kLongestOwnWord = 62;
// Bounds the lookups in the short-word list and in the page dictionary.
constexpr UINT kLongestListedWord = 63;

constexpr UINT kLongestCommonWord = 4;
// A rank is the word's place among the entries of its file, counted from 0, so the order of the
// lines decides which words are common. A repeated word keeps its first rank.
constexpr UINT kLastCommonRank = 96;
/// Two letters make a word by chance more easily.
constexpr UINT kLastCommonRankOfTwoLetters = 55;

// Narrows the word from both ends within the same buffer and leaves the inside alone. The length
// is tested before a code is read, so a word of nothing but stripped codes ends with length 0.
const WCHAR* Strip(const WCHAR* word, UINT& length, bool (*isStripped)(WCHAR)) {
    for (; length > 0 && isStripped(*word); --length) ++word;
    while (length > 0 && isStripped(word[length - 1])) --length;
    return word;
}

std::u16string_view WithoutPunctuation(const WCHAR* word, UINT length) {
    word = CSpellExp::removePuctuations(word, &length);
    return {word, length};
}

/// "U.S." and "U.S.A."
bool IsInitials(std::u16string_view word) {
    // Two or three pairs of a capital and a full stop.
    if (word.size() != 4 && word.size() != 6) return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        if (!ChrIsUpper(word[i]) || word[i + 1] != CHR_PERIOD) return false;
    }
    return true;
}

/// The home folder is taken however long it is: no buffer of a caller's has to hold it.
std::string WordFilePath(const char* name) {
    // An unset home folder is thrown, unlike a word file that cannot be opened, which only makes
    // the loading return false.
    if (HomeFolder().empty()) throw TAV_ERR_MODULE_NOT_LOADED;
    return HomeFile(name);
}

}  // namespace

const WCHAR* CSpellExp::removePuctuations(const WCHAR* word, UINT* length) {
    return Strip(word, *length,
                 [](WCHAR code) { return code == '*'_chr || code == '_'_chr || code == '~'_chr || ChrIsPunct(code); });
}

// Takes off less than removePuctuations: "etc.," becomes "etc", but a bracket stays and makes the
// lookup fail.
const WCHAR* CSpellExp::removePeriods(const WCHAR* word, UINT* length) {
    return Strip(word, *length, [](WCHAR code) { return code == CHR_COMMA || code == CHR_PERIOD; });
}

// Loads only a list that is still empty, so a repeated call takes up what is missing. If the first
// file fails, the second is not tried.
bool CSpellExp::loadOurDictionary() {
    if (ourDict_.IsEmpty() && !ourDict_.BuildOurDict(WordFilePath(kOwnWordsFile).c_str())) return false;
    return !curtDict_.IsEmpty() || curtDict_.BuildOurDict(WordFilePath(kShortWordsFile).c_str());
}

// Without a check handle no word counts as listed, but initials still pass, with LANG_NONE as
// their language. They are tested on the word as given, because stripping would take the last stop
// of "U.S." away.
bool CSpellExp::CheckInOurDict(tagLANGUAGES* found, const WCHAR* word, UINT length, tagLANGUAGES) const {
    const std::u16string_view bare = WithoutPunctuation(word, length);
    const bool listed = check && bare.size() <= kLongestOwnWord && ourDict_.Lookup(bare);
    *found = listed ? LANG_ENGLISH : LANG_NONE;
    return listed || IsInitials({word, length});
}

VoteCurtGrade CSpellExp::mayGoodCurtWord(tagLANGUAGES* found, const WCHAR* word, UINT length) const {
    *found = check ? LANG_ENGLISH : LANG_NONE;
    // Comes before the length test, so the stops do not count: "a." is left with one letter and
    // stays unknown.
    word = removePeriods(word, &length);
    if (!check || length < 2 || length > kLongestListedWord) return VOTE_CURT_UNKNOWN;
    const VoteDictEntry* entry = curtDict_.Lookup({word, length});
    if (!entry) return VOTE_CURT_UNKNOWN;
    // At rank 60, a word of three letters is common and one of two is merely listed. Five letters
    // or more are never common.
    const UINT lastCommonRank = length == 2 ? kLastCommonRankOfTwoLetters : kLastCommonRank;
    return length <= kLongestCommonWord && entry->rank <= lastCommonRank ? VOTE_CURT_COMMON : VOTE_CURT_LISTED;
}

bool CSpellExp::initAdaptiveDict() {
    adaptiveDict_.Free();
    return true;
}

bool CSpellExp::add2AdaptiveDict(UINT length, const WCHAR* word, UINT grade) {
    word = removePuctuations(word, &length);
    // A word seen again raises its count and keeps the higher grade. One of punctuation alone is
    // skipped, and the call still reports success.
    if (length > 0) adaptiveDict_.add(length, word, grade);
    return true;
}

// Strips as add2AdaptiveDict does, or the stored words would not be found. An unknown word gives 0
// for both grade and count.
UINT CSpellExp::CheckInAdaptiveDict(UINT* count, const WCHAR* word, UINT length) const {
    const std::u16string_view bare = WithoutPunctuation(word, length);
    const VoteDictEntry* entry = bare.size() <= kLongestListedWord ? adaptiveDict_.Lookup(bare) : nullptr;
    *count = entry ? entry->count : 0;
    return entry ? entry->grade : 0;
}
