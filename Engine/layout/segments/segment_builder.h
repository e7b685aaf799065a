// Grows words from seeds: it takes the glyphs that are level with a seed, and keeps those that no blank parts from it.
#pragma once

#include "layout/segments/glyph_groups.h"
#include "layout/segments/pitch.h"

namespace tav {

/// One pass over the glyphs.
class CSegmentBuilder {
public:
    /// With a pitch, characters that stand more than one and a half pitches apart are in different words.
    CSegmentBuilder(GlyphTable& glyphs, int pitch);

    /// `meter`, unless null, is shown every word.
    GroupTable Build(PitchMeter* meter) &&;

private:
    bool IsTiny(const RECT& box) const;
    bool IsBlankBetween(const RECT& previous, const RECT& box) const;
    Chain CutWord(const Chain& line, const SEGMCOMP& seed, bool seedWasPending);
    void ReleaseTallGlyph(Chain& word);
    void AddSegment(Chain word);

    GlyphTable& glyphs_;
    const SIZE dpi_;
    const int longestAdvance_;
    GroupTable segments_;
    /// The start of a row of dots or dashes that has ended a word, and is to begin the next.
    SEGMCOMP* pendingSeed_ = nullptr;
};

}  // namespace tav
