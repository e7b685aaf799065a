// The rules of the post-check. Each only proposes changes.
#pragma once

#include "recognition/postcheck/changes.h"
#include "recognition/postcheck/statistics.h"

namespace tav::postcheck {

/// Gives a number the decimal separator of its table column, and reads an S in it as a five. True when no other word
/// rule is to look at the word.
bool CorrectSeparator(const CPostLetters& page, const CPostStatistics& statistics, Word word, const Census& census,
                      CPostChangeList& changes);

/// Gives a quotation that opens in the word typographic marks, when one of its two marks is typographic already.
void PairQuotationMarks(const CPostLetters& page, Word word, CPostChangeList& changes);

/// Makes en and em dashes of the word's hyphens that are as long as the page's long ones.
void LengthenDashes(const CPostLetters& page, const CPostStatistics& statistics, Word word, CPostChangeList& changes);

/// Corrects characters by their two neighbours, all over the page.
void CorrectTriples(const CPostLetters& page, CPostChangeList& changes);

/// Joins "IvI", whose v is at `middle`, into an M when that makes a word of the dictionary.
void JoinBrokenM(const CPostLetters& page, int middle, CPostChangeList& changes);

}  // namespace tav::postcheck
