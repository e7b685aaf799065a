// One vote, from the engines' letters to the voted ones.
#pragma once

#include "voting/entry/voted_letters.h"

namespace tav {

using EngineLetters = std::span<const tagLETTER>;

/// Needs a started voting and a prepared decider. Only `third` may be empty. Throws what the vote throws.
VotedLetters VotePage(HIMG image, void* check, EngineLetters first, EngineLetters second, EngineLetters third);

}  // namespace tav
