// Gives each character that was read the box of its own ink.
//
// The recogniser knows only roughly where a character stands. The ink of the phrase is therefore cut into slices from
// left to right, and the slices are dealt out to the characters in the way that best suits their usual shapes, the
// gaps and the recogniser's guess.
#pragma once

#include <vector>

#include "reader/phrase.h"
#include "reader/recogniser.h"

namespace tav::engine {

/// Also holds the reading against the ink: a sign that has none is dropped, and look-alikes that differ only in
/// whether they reach below the baseline are told apart.
void SnapToInk(std::vector<Symbol>& symbols, const Phrase& phrase);

}  // namespace tav::engine
