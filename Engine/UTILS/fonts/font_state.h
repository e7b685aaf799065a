// What a TT_Font holds, and the steps that its operations share.
#pragma once

#include <limits>

#include "UTILS/fonts/char_map.h"
#include "UTILS/fonts/font_facts.h"

namespace tav::truetype {

struct GlyphBox {
    double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};

struct WidthRatios {
    static constexpr double kUnknown = std::numeric_limits<double>::max();

    double variance = kUnknown;
    double mean = kUnknown;
    double meanDeviation = kUnknown;
};

using ReferenceWidths = std::array<int16_t, TT_Font::kReferenceCharacters>;

}  // namespace tav::truetype

struct TT_Font::State {
    /// Loads the tables that are missing. False when one stays so.
    bool LoadTables(const tav::truetype::FontFile& file);
    /// The same, after opening the file again, unless all are there.
    void RequireTables();
    bool HasTables() const { return !loca.empty() && !glyf.empty() && !hmtx.empty() && map.IsLoaded(); }

    bool SelectDefaultMap();
    /// Forgets what was worked out through another map.
    void SelectMap(int number);

    int GlyphOf(uint16_t code) const;
    /// In a ".ct2" file, sizes and boxes are asked for by the number of the glyph.
    int MeasuredGlyphOf(uint16_t code) const;
    std::optional<int16_t> Advance(int glyph) const;
    bool ComputeBoxes();
    std::optional<tav::truetype::ReferenceWidths> LoadWidths();
    void ForgetOutline();

    bool Fail(TT_Error code) {
        error = code;
        return false;
    }

    std::string path;
    bool phase = false;
    TT_Error error = TT_OK;
    tav::truetype::FontFacts facts;

    tav::truetype::Table loca, glyf, hmtx;
    tav::truetype::CharMap map;

    std::vector<tav::truetype::GlyphBox> boxes;  ///< Empty until they are asked for.
    std::optional<tav::truetype::ReferenceWidths> widths;
    tav::truetype::WidthRatios ratios;
    bool hasMadeOutline = false;
};
