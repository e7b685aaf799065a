/*
 * Turns the letters of two or three engines into one voted array. VotePage loads them into
 * results, and a single CVSynchManager carries their alignments from the search for adaptive words
 * through the preparation to Decide. The order matters: the search needs the unfiltered texts and
 * the engine words, both of which PrepareResults changes. Errors leave as exceptions.
 */
#include "voting/entry/page_vote.h"

#include <tav/letter.hpp>

#include "platform/trace.h"
#include "voting/entry/confidence.h"
#include "voting/entry/preparation.h"
#include "voting/entry/suggestions.h"
#include "voting/entry/vote_machinery.h"

namespace tav {
namespace {

constexpr UINT kAdaptiveWordsGrowBy = 170;

void ReadResult(CVoteRes& result, EngineLetters letters, HIMG image, void* check) {
    const auto count = static_cast<UINT>(letters.size());
    if (result.readLetters(letters.data(), count) != count) throw TAV_ERR_FILE_READ;
    result.SetImage(image);
    result.SetCheck(check);
    // A null image is allowed, but one that was given must be there afterwards.
    if (image && !result.Image()) throw TAV_ERR_IMG_HANDLE;
}

/// This is also what aligns the results, while their texts are still unfiltered. Nobody asks for the suggestions.
CVArray<ADWORD> FindAdaptiveWords(CVSynchManager& alignments, const CVoteRes* first, const CVoteRes* second,
                                  const CVoteRes* third) {
    VoteSuggestionList suggestions;
    CVArray<ADWORD> words(kAdaptiveWordsGrowBy);
    collectSuggestions(suggestions, words, alignments, first, second, third);
    return words;
}

void PrepareResults(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) {
    for (CVoteRes* result : {second, first, third}) {
        if (result) ApplyZoneFilters(*result);
    }
    alignments.associate(first, second);
    if (third) {
        alignments.associate(first, third);
        alignments.associate(second, third);
    }
    TamosGoodLetterBox2Shape(alignments.getSynch(first, second));
    Trace("Vote: TamosGoodLetterBox2Shape()\n");
    CopyAttributesToSecond(alignments.getSynch(first, second));
    if (third) CopyAttributesToSecond(alignments.getSynch(first, third));
    // Clears the engine words of the second and third results, which OrderByEngine reads, so it
    // cannot move ahead of FindAdaptiveWords.
    SetConfidenceLevel(alignments, first, second, third);
}

/// The engines may have put one line into different zones.
void GiveLinesOneZone(std::span<tagLETTER> letters) {
    // The previous letter has already been corrected, so the first zone spreads along the line:
    // zones 3, 4, 5 become 3, 3, 3. The letter after a line end keeps its own zone.
    for (size_t i = 1; i < letters.size(); ++i) {
        if (!EndsLine(letters[i - 1])) letters[i].zone = letters[i - 1].zone;
    }
}

}  // namespace

VotedLetters VotePage(HIMG image, void* check, EngineLetters firstLetters, EngineLetters secondLetters,
                      EngineLetters thirdLetters) {
    GetGlobal()->SetWorkFile(nullptr);
    CVoteRes first;
    CVoteRes second;
    CVoteRes thirdOrEmpty;
    // From here on a null pointer, not an empty result, tells the later steps that only two
    // engines take part.
    CVoteRes* const third = thirdLetters.empty() ? nullptr : &thirdOrEmpty;
    ReadResult(first, firstLetters, image, check);
    ReadResult(second, secondLetters, image, check);
    if (third) ReadResult(*third, thirdLetters, image, check);
    ResetVoteMachinery();

    CVSynchManager alignments;
    CVArray<ADWORD> words = FindAdaptiveWords(alignments, &first, &second, third);
    PrepareResults(alignments, &first, &second, third);

    SetAdaptiveWords(&words);
    CVoteRes result;
    Decide(result, alignments, &first, &second, third);
    Trace("Vote: Conduct_A\n");
    SetAdaptiveWords(nullptr);

    VotedLetters voted = LettersOfResult(result);
    ResetVoteMachinery();
    GiveLinesOneZone(voted.Span());
    return voted;
}

}  // namespace tav
