/*
 * Produces enlarged lines from source pixels and their interpolated midpoints, and midpoint lines
 * from lines already widened. The templates serve one and three channels through a small writer
 * whose calls append to the target, so the order of calls is the order of the pixels. Four-tap
 * midpoints are clamped, and linear ones replace them at the ends of a line.
 */
#include "image/scaling/interpolate_lines.h"

#include <algorithm>

namespace tav {
namespace {

/// Sixteen times the value halfway between `b` and `c` on the cubic through four equidistant values.
constexpr int FourTaps(int a, int b, int c, int d) { return 9 * (b + c) - a - d; }

// The cubic can leave the range of a byte: 0, 255, 255, 0 gives 4590 / 16, about 287, and 255, 0,
// 0, 255 gives a negative value.
constexpr BYTE Clamped(int value) { return std::clamp(value, 0, 255); }

/// Reads a line of pixels with `Channels` bytes each, and writes its pixels and their midpoints one after another.
template <int Channels>
class LineInterpolator {
public:
    LineInterpolator(BYTE* target, const BYTE* source) : target_(target), source_(source) {}

    void Copy(int x) {
        for (int c = 0; c < Channels; ++c) *target_++ = At(x, c);
    }
    /// The midpoints follow pixel `x`.
    void Linear(int x) {
        // Halves round up here: 10 and 11 give 11, where the Old kernels give 10.
        for (int c = 0; c < Channels; ++c) *target_++ = (At(x, c) + At(x + 1, c) + 1) >> 1;
    }
    void Cubic(int x) {
        // Adding 8 before the shift by 4 rounds to the nearest value.
        for (int c = 0; c < Channels; ++c)
            *target_++ = Clamped((FourTaps(At(x - 1, c), At(x, c), At(x + 1, c), At(x + 2, c)) + 8) >> 4);
    }
    /// Four taps where the line has them.
    void Midpoint(int x, int count) { x > 0 && x + 2 < count ? Cubic(x) : Linear(x); }

private:
    int At(int x, int channel) const { return source_[x * Channels + channel]; }

    // Moves on with every byte written, while the source is addressed by pixel number.
    BYTE* target_;
    const BYTE* source_;
};

template <int Channels>
void LineDouble(BYTE* target, const BYTE* source, int count) {
    LineInterpolator<Channels> line(target, source);
    for (int x = 0; x + 1 < count; ++x) {
        line.Copy(x);
        line.Midpoint(x, count);
    }
    // The last pixel has no right neighbour, so its copy takes the midpoint's place and the line
    // gets exactly 2 * count pixels.
    line.Copy(count - 1);
    line.Copy(count - 1);
}

template <int Channels>
void LineThreeHalves(BYTE* target, const BYTE* source, int count) {
    LineInterpolator<Channels> line(target, source);
    // Each pair yields three pixels and an odd last pixel is copied alone: five pixels give 3 + 3
    // + 1 = 7.
    for (int x = 0; x + 1 < count; x += 2) {
        line.Copy(x);
        line.Midpoint(x, count);
        line.Copy(x + 1);
    }
    if (count & 1) line.Copy(count - 1);
}

}  // namespace

void LineDouble8(BYTE* target, const BYTE* source, int count) { LineDouble<1>(target, source, count); }
void LineDouble24(BYTE* target, const BYTE* source, int count) { LineDouble<3>(target, source, count); }
void LineThreeHalves8(BYTE* target, const BYTE* source, int count) { LineThreeHalves<1>(target, source, count); }
void LineThreeHalves24(BYTE* target, const BYTE* source, int count) { LineThreeHalves<3>(target, source, count); }

void LineDoubleOld(BYTE* target, const BYTE* source, int count) {
    for (int x = 0; x + 1 < count; ++x) {
        *target++ = source[x];
        *target++ = (source[x] + source[x + 1]) >> 1;
    }
    // Also covers a single pixel, for which the loop does not run.
    target[0] = target[1] = source[count - 1];
}

void LineThreeHalvesOld(BYTE* target, const BYTE* source, int count) {
    for (int x = 0; x + 1 < count; x += 2) {
        *target++ = source[x];
        *target++ = (source[x] + source[x + 1]) >> 1;
        *target++ = source[x + 1];
    }
    if (count & 1) *target = source[count - 1];
}

void LineMidCubic(BYTE* target, const BYTE* above, const BYTE* upper, const BYTE* lower, const BYTE* below, int bytes) {
    // The division drops the fraction, unlike the rounding within a line: 10, 10, 11, 11 gives 168
    // / 16 = 10 here, but 11 in Cubic. Working byte by byte, it needs no channel count.
    for (int i = 0; i < bytes; ++i) target[i] = Clamped(FourTaps(above[i], upper[i], lower[i], below[i]) / 16);
}

void LineMidLinear(BYTE* target, const BYTE* upper, const BYTE* lower, int bytes) {
    for (int i = 0; i < bytes; ++i) target[i] = (upper[i] + lower[i]) >> 1;
}

}  // namespace tav
