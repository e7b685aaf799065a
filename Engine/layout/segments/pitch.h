// Two ways to notice type of fixed pitch, such as a typewriter's, whose wide gaps inside words would pass for blanks.
#pragma once

#include <tav/errors.h>

#include <tav/statistics.hpp>

#include "layout/segments/glyphs.h"

class CImage;

namespace tav {

/// Stands for proportional type.
constexpr int kNoPitch = 0;

/// Gathers the distances from character to character.
class PitchMeter {
public:
    /// The chain is ordered by left edge.
    void Measure(const Chain& chain);
    /// The distance that most characters keep, or kNoPitch.
    int Pitch(int xResolution) const;

private:
    CHist distances_;
    int pitchSum_ = 0;
    int lineCount_ = 0;
};

/// Characters of fixed pitch stand in columns, so the light gaps of an area's column profile come at even distances.
tagTAVERR PitchFromColumns(CImage& image, RECT area, int& pitch);

}  // namespace tav
