/*
 * Runs the correction rules over a page's letters and returns the result in a new buffer.
 * PostCheck validates its input, wraps it in a view, and lets the word rules and then the triple
 * rule add to one change list, which is applied in a single step at the end. Until then the rules
 * see the letters as they came, not each other's corrections.
 */
#include <tav/post_check.h>

#include <algorithm>
#include <climits>
#include <new>

#include "recognition/letters/letter_buffer.h"
#include "recognition/postcheck/rules.h"

using namespace tav;
using namespace tav::postcheck;

namespace {

void CorrectWords(const CPostLetters& page, CPostChangeList& changes) {
    const CPostStatistics statistics(page);
    const bool correctsSeparators = statistics.HasDominantSeparator();
    for (Word word = page.WordFrom(0); word.Length() > 0; word = page.WordFrom(word.end)) {
        // Without a dominant separator the census of the word is not even taken.
        if (correctsSeparators && CorrectSeparator(page, statistics, word, page.CensusOf(word), changes)) continue;
        PairQuotationMarks(page, word, changes);
        LengthenDashes(page, statistics, word, changes);
    }
}

}  // namespace

tagTAVERR PostCheck(UINT* correctedCount, tagLETTER** corrected, HIMG handle, void* check, UINT count,
                    const tagLETTER* letters) try {
    if (!correctedCount || !corrected || (!letters && count > 0)) return TAV_ERR_POINTER;
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    const std::span input(const_cast<tagLETTER*>(letters), count);
    const auto lacksZone = [&](const tagLETTER& letter) { return letter.zone >= image->ZoneCount(); };
    // CPostLetters counts in int and looks up zones unchecked, so both limits are tested before it
    // is built.
    if (count > INT_MAX || std::ranges::any_of(input, lacksZone)) return TAV_ERR_ARGUMENT;

    const CPostLetters page(*image, static_cast<HCHK>(check), input);
    CPostChangeList changes(page);
    CorrectWords(page, changes);
    CorrectTriples(page, changes);

    const auto result = changes.Apply();
    // The outputs are set after the last step that can fail, so an error leaves the caller's
    // variables untouched.
    LetterBuffer output;
    if (!result || output.Allocate(result->size()) != TAV_OK) return TAV_ERR_MEMORY;
    std::ranges::copy(*result, output.Letters().begin());
    *correctedCount = output.Count();
    *corrected = output.Release();
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}
