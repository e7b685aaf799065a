/*
 * Finds word boundaries in the flat array of a page's letters and measures the words. A word
 * includes the letter that EndsWord accepts, so going on from word.end covers the page without
 * gaps until an empty word comes back.
 */
#include "recognition/postcheck/post_letters.h"

namespace tav::postcheck {

Word CPostLetters::WordFrom(int first) const {
    int end = first;
    while (end < Count() && !EndsWord(letters[end++])) {
    }
    return {first, end};
}

Word CPostLetters::WordAround(int index) const {
    while (index > 0 && !EndsWord(letters[index - 1])) --index;
    return WordFrom(index);
}

Census CPostLetters::CensusOf(Word word) const {
    Census census;
    for (const tagLETTER& letter : letters.subspan(word.first, word.Length())) {
        if (ChrIsAlpha(letter.code)) {
            ++census.letters;
        } else if (ChrIsDigit(letter.code)) {
            ++census.digits;
        } else {
            census.periods += letter.code == CHR_PERIOD;
            census.commas += letter.code == CHR_COMMA;
            census.hyphens += letter.code == CHR_HYPHEN;
        }
    }
    return census;
}

// Stops at the last letter without testing it, so a word without a separator gets an index too;
// the caller must know that there is one.
int CPostLetters::SeparatorOf(Word word) const {
    int index = word.first;
    while (index < word.Last() && Code(index) != CHR_PERIOD && Code(index) != CHR_COMMA) ++index;
    return index;
}

bool CPostLetters::IsCloseToHyphen(int index) const {
    const int width = letters[index].width;
    // Code gives 0 outside the page, so GapAfter is not reached without a neighbour.
    return (Code(index - 1) == CHR_HYPHEN && GapAfter(index - 1) < width) ||
           (Code(index + 1) == CHR_HYPHEN && GapAfter(index) < width);
}

}  // namespace tav::postcheck
