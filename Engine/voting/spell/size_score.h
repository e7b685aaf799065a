// How well the sizes of a run of boxes fit the characters that were read in them.
#pragma once

#include "voting/spell/word.h"

namespace tav::spell {

enum class HeightCheck { kOff, kStrict, kLoose };

/// The number of oddities of width and height among the objects; 0 when all fit.
int Score(const Phrase& phrase, HeightCheck heightCheck);

}  // namespace tav::spell
