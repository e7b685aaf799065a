// What the small tables of a font say: all that the cache file keeps of it.
#pragma once

#include <array>
#include <string>
#include <tav/truetype.hpp>

#include "UTILS/fonts/font_file.h"

namespace tav::truetype {

/// The most points and contours that the font allows its glyphs.
struct GlyphLimits {
    uint16_t points = 0;
    uint16_t contours = 0;
    uint16_t compositePoints = 0;
    uint16_t compositeContours = 0;
};

struct FontFacts {
    std::string fullName;
    std::string familyName;
    std::string postScriptName;
    uint16_t charSets = 0;

    bool serif = false;
    bool italic = false;
    bool bold = false;
    bool condensed = false;
    std::array<uint8_t, 10> panose{};
    uint8_t pitchAndFamily = 0;

    uint16_t tableCount = 0;
    uint16_t glyphCount = 0;
    GlyphLimits limits;
    uint16_t unitsPerEm = 0;
    uint16_t locationFormat = 0;  ///< 0 when the 'loca' table has 16-bit entries.
    uint16_t maxAdvance = 0;
    uint16_t metricCount = 0;

    /// Each takes one table, and answers false when it is missing or too short.
    bool ReadStyle(const Table& os2);
    bool ReadNames(const Table& name);
    bool ReadLimits(const Table& maxp);
    bool ReadHeader(const Table& head);
    bool ReadMetricsHeader(const Table& hhea);

    uint16_t Style() const;
};

}  // namespace tav::truetype
