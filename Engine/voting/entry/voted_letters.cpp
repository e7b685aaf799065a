/*
 * Both builders get their array from AllocateLetters, which refuses a count before it allocates,
 * and then fill it completely.
 */
#include "voting/entry/voted_letters.h"

#include <tav/vote.h>

namespace tav {
namespace {

VotedLetters AllocateLetters(size_t count) {
    // Comes first because the cast to WORD below would silently shorten a larger count.
    if (count > TAV_VOTE_MAX_LETTERS) throw TAV_ERR_GENERAL;
    VotedLetters voted{AllocateArray<tagLETTER>(count), static_cast<WORD>(count)};
    if (!voted.letters) throw TAV_ERR_MEMORY;
    return voted;
}

}  // namespace

VotedLetters CopyOfLetters(std::span<const tagLETTER> letters) {
    VotedLetters voted = AllocateLetters(letters.size());
    std::ranges::copy(letters, voted.letters.get());
    return voted;
}

VotedLetters LettersOfResult(const CVoteRes& result) {
    VotedLetters voted = AllocateLetters(result.CodeCount(0, result.GetObjNum()));
    // The array was sized by the same result's code count, so any other number written means that
    // letters and count disagree.
    if (result.write2Letters(voted.letters.get(), voted.count) != voted.count) throw TAV_ERR_FILE_WRITE;
    return voted;
}

}  // namespace tav
