// Finds the lines of print in a zone.
//
// Blobs of like height that follow each other are chained. The longest chains become phrases first, and take in the
// dots, commas and broken pieces that lie on their line; ink that joins two lines is cut between them. The phrases of a
// table are found cell by cell, but its lines run across the whole row.
#pragma once

#include <vector>

#include "reader/phrase.h"
#include "support/page.h"

namespace tav::engine {

/// Phrases from left to right.
using Line = std::vector<Phrase>;

/// From the top down.
std::vector<Line> FindLines(const PageZone& zone, SIZE dpi, bool dotted);

}  // namespace tav::engine
