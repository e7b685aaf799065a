/*
 * Turns what is known about words into doubt marks on letters. MarkWordsInDoubt first spreads
 * doubt over whole words; MarkLetter then reads that flag and, by level, adjusts the marks of a
 * letter that is not rejected. The letters are changed in place, so the order of the two passes
 * matters.
 */
#include "language/spelling/suspicion_marks.h"

#include <tav/spell.h>

#include <algorithm>
#include <tav/letter.hpp>

namespace tav {
namespace {

constexpr int kHighestUnsuspicious = TAV_DOUBT_SUSPICIOUS_LETTER - 1;

bool IsUncertainOrChanged(const tagLETTER& letter) {
    return letter.info & (TAV_INFO_UNCERTAIN | TAV_INFO_CHANGED_BY_SPELLING);
}

void MarkWordsInDoubt(std::span<tagLETTER> letters) {
    for (size_t start = 0, end = 1; end <= letters.size(); ++end) {
        if (!EndsWord(letters[end - 1])) continue;
        const std::span<tagLETTER> word = letters.subspan(start, end - start);
        start = end;
        // One uncertain letter in a word of five is enough to mark all five.
        if (std::ranges::none_of(word, IsUncertainOrChanged)) continue;
        for (tagLETTER& letter : word) letter.info |= TAV_INFO_WORD_IN_DOUBT;
    }
}

bool StaysSuspicious(const tagLETTER& letter, int level) {
    const bool rejected = InSuspectWord(letter);
    const bool marked = IsSuspicious(letter) || IsOutsideFilter(letter);
    switch (level) {
        case SUSPECT_NONE:
            return false;
        case SUSPECT_IN_REJECTED_WORDS:
            return rejected && (marked || (letter.info & TAV_INFO_UNCERTAIN));
        case SUSPECT_IN_DOUBTED_WORDS:
            // Letters of a rejected word leave the switch for the widest test, below.
            if (rejected) break;
            return (letter.info & TAV_INFO_WORD_IN_DOUBT) && (IsUncertainOrChanged(letter) || IsOutsideFilter(letter));
    }
    return marked || IsUncertainOrChanged(letter);
}

void MarkLetter(tagLETTER& letter, int level, bool wasSpelt) {
    const bool wordIsTrusted = !InSuspectWord(letter) && !(letter.info & TAV_INFO_WORD_IN_DOUBT);
    if (level == SUSPECT_NORMAL && wordIsTrusted) {
        if (IsSuspicious(letter) || IsOutsideFilter(letter)) SetUncertainty(letter, kHighestUnsuspicious);
        return;
    }
    SetBits(letter.doubt, TAV_DOUBT_SUSPICIOUS_LETTER, StaysSuspicious(letter, level));
    // Comes after StaysSuspicious, which still has to ask whether the word was rejected.
    if (level <= SUSPECT_IN_REJECTED_WORDS || !wasSpelt) SetBits(letter.doubt, TAV_DOUBT_SUSPECT_WORD, false);
}

}  // namespace

void MarkSuspiciousLetters(std::span<tagLETTER> letters, int level, bool wasSpelt) {
    MarkWordsInDoubt(letters);
    // An unknown level leaves the doubt marks alone, but the words in doubt are already flagged by
    // then.
    if (level < SUSPECT_NONE || level > SUSPECT_ALL) return;
    for (tagLETTER& letter : letters) {
        if (!IsRejected(letter)) {
            MarkLetter(letter, level, wasSpelt);
        } else if (level == SUSPECT_ALL && IsOutsideFilter(letter)) {
            letter.doubt |= TAV_DOUBT_SUSPICIOUS_LETTER;
        }
    }
}

}  // namespace tav
