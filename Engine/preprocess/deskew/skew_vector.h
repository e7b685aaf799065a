// How a page lies, as one skew vector (see <tav/deskew.hpp>) or as a quarter turn and a slope.
#pragma once

#include <tav/image_types.h>

#include <cstdint>
#include <cstdlib>

class CImage;

namespace tav {

/// Slopes are per this many.
constexpr int kSlopeUnit = 1000;
/// In place of a known slope: it is to be measured.
constexpr int kUnknownSlope = 1000;
/// As a minimum slope: the tunable one.
constexpr int kTunableMinimumSlope = -1;

constexpr IMG_ROTATE RotationByQuarterTurns(int clockwise) {
    return static_cast<IMG_ROTATE>(IMG_ROTATE_NO + (clockwise & 3));
}

/// Whether the turn exchanges width and height.
constexpr bool IsQuarterTurn(IMG_ROTATE turn) { return turn == IMG_ROTATE_RIGHT || turn == IMG_ROTATE_LEFT; }

/// A text line drops by `drop` pixels over a length of `run`, which is not negative.
struct Slope {
    int64_t drop;
    int64_t run = kSlopeUnit;

    double Tangent() const { return static_cast<double>(drop) / run; }
    int PerThousand() const { return drop * kSlopeUnit / run; }
    bool IsBelow(int64_t perThousand) const { return std::abs(drop) * kSlopeUnit < perThousand * run; }

    /// Shears serve up to about 30 degrees.
    bool CanBeSheared() const { return IsBelow(578); }
    bool IsWorthRemoving(int minimumSlope) const { return drop != 0 && !IsBelow(minimumSlope); }

    /// Once the columns are sheared, a row must move right by this much for every `run` rows down.
    int64_t RowShear() const {
        const double tangent = Tangent();
        return static_cast<int64_t>(run * tangent / (tangent * tangent + 1));
    }
};

struct Orientation {
    IMG_ROTATE rotation;  ///< sets the page upright
    Slope slope;          ///< is left after that
};

Orientation VectorToOrientation(POINT vector);
/// The vector that asks for a turn and the removal of a slope.
POINT SkewVectorOf(IMG_ROTATE rotation, int slope);

/// Whether the thread's settings have the image deskewed by interpolation, not by moving whole pixels.
bool IsInterpolated(const CImage& image);

/// `minimumSlope`, or for a negative one the tunable minimum.
int MinimumSlopeOrDefault(int minimumSlope, bool interpolated);

}  // namespace tav
