// What a walk over the aligned words of a page finds before the vote: the competing readings where the engines
// disagree, and the words on which they agree although no dictionary knows them.
#pragma once

#include <tav/vote_arrays.hpp>

#include <string>

/// A word for the adaptive dictionary, which the spell agent trusts for the page.
struct ADWORD {
    UINT length = 0;
    std::u16string text;  ///< internal codes
    UINT kind = 0;        ///< how many engines agree on it: 2 or 3
};

/// One engine's reading of a place.
struct VoteSuggestedWord {
    std::u16string text;  ///< internal codes, with a blank between words
    WORD length = 0;      ///< without those blanks
    BYTE tag = 0;         ///< 5 for the first result, 4 for the second, 3 for the third
};

/// The competing readings of one place of the page.
struct VoteSuggestion {
    CVChunkArray<VoteSuggestedWord> words;
    RECT rect = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

using VoteSuggestionList = CVChunkArray<VoteSuggestion>;

extern "C" {

/// The number of readings of the last entry that has the point strictly inside, and in `words` the first of them.
/// Without such an entry it is 0 and `words` is left alone.
TAV_API UINT getSuggWords(const VoteSuggestedWord** words, const VoteSuggestionList* list, POINT point);
/// Deletes a list made with `new` and nulls the pointer. Null is accepted at both levels.
TAV_API void freeSuggs(VoteSuggestionList** list);
}
