// The connected components of an area, and the search for those that stand on one text line with a seed.
#pragma once

#include <tav/types.h>

#include <span>
#include <vector>

namespace tav {

/// A glyph, that is a connected component: mostly a character, or a part of one.
struct SEGMCOMP {
    enum class State { Free, SetAside, Assigned };

    RECT box;
    State state = State::Free;

    bool IsFree() const { return state == State::Free; }
    bool IsAssigned() const { return state == State::Assigned; }
};

/// Too small to be even a full stop.
bool IsSpeck(const RECT& box);

/// Glyphs that belong together. They live in a GlyphTable.
using Chain = std::vector<SEGMCOMP*>;

/// The box around a chain that is not empty.
RECT BoxAround(const Chain& chain);
/// Equal left edges keep their order.
void SortByLeft(Chain& chain);

/// Glyphs in the order of their bottom edges. Lines are taken from the top down, so two cursors leave behind what can
/// no longer matter.
class GlyphTable {
public:
    /// `boxes` is ordered by bottom. Large components at the edge of the page are set aside: they never start a line.
    GlyphTable(const std::vector<RECT>& boxes, SIZE page, SIZE dpi);

    SIZE Dpi() const { return dpi_; }
    std::vector<SEGMCOMP>& All() { return glyphs_; }

    /// Frees every glyph, those set aside too, and returns to the top.
    void Restart();

    /// The first free glyph with the size and shape of a character; null when none is left.
    SEGMCOMP* NextSeed();
    /// Lets the search for seeds come back to this glyph.
    void Reconsider(const SEGMCOMP& glyph);

    /// The seed, followed by the unassigned glyphs that are level with it across the whole area.
    Chain CollectLine(SEGMCOMP& seed);

    /// The glyphs that the search for lines has not left behind.
    std::span<SEGMCOMP> Ahead() { return std::span(glyphs_).subspan(lineCursor_); }

private:
    bool IsSmallOrClearOfEdge(const RECT& box, SIZE small) const;
    bool CanSeed(const SEGMCOMP& glyph) const;

    std::vector<SEGMCOMP> glyphs_;
    SIZE dpi_;
    RECT innerPage_;
    std::size_t seedCursor_ = 0;
    std::size_t lineCursor_ = 0;
};

}  // namespace tav
