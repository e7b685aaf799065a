// Reads the outlines of glyphs from the 'loca' and 'glyf' tables, trusting no offset or count in them.
#pragma once

#include "UTILS/fonts/font_facts.h"

namespace tav::truetype {

struct Outline {
    std::vector<SF_Point> points;
    std::vector<uint8_t> onCurve;
    std::vector<int16_t> contourEnds;
};

/// Nothing for a glyph that is damaged or exceeds the font's limits. An empty glyph has no points.
std::optional<Outline> ReadGlyph(const FontFacts& facts, const Table& loca, const Table& glyf, int glyph);

}  // namespace tav::truetype
