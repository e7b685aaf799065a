// The array of letters that an entry point of the voting hands out.
#pragma once

#include <span>
#include <tav/diagnostics.hpp>
#include <tav/vote_result.hpp>

namespace tav {

struct VotedLetters {
    std::span<tagLETTER> Span() const { return {letters.get(), count}; }

    DiagPtr<tagLETTER[]> letters;
    WORD count = 0;
};

/// Both throw TAV_ERR_MEMORY, and TAV_ERR_GENERAL for more letters than a 16-bit count can tell.
VotedLetters CopyOfLetters(std::span<const tagLETTER> letters);
VotedLetters LettersOfResult(const CVoteRes& result);

}  // namespace tav
