#include <algorithm>

#include "preprocess/rules/found_line.h"

namespace tav {
namespace {

constexpr int kStripDepth = 32;
constexpr int kHairline = 3;
constexpr int kShortestOutgrowth = 8;
constexpr double kVarianceDivisor = 3.0;
constexpr double kLengthPerOutgrowth = 4.0;

enum class Side { kUpper, kLower };

/// How uneven one edge of a line is.
struct Roughness {
    double variance;    ///< of the depth of the ink
    double outgrowths;  ///< where the ink runs on far beyond the edge

    bool IsClean() const { return variance < 0.2 && outgrowths < 0.5; }
    bool IsRagged() const { return variance >= 1.0 || outgrowths >= 1.0; }
};

/// The middle of the line lies on the boundary above its row, so the lower side begins with that row.
Roughness MeasureLineSide(const FoundLine& line, const LockedBitmap& page, bool vertical, Side side) {
    const int direction = side == Side::kLower ? 1 : -1;
    const int stripTop = side == Side::kLower ? std::min(line.y1, line.y2) : std::max(line.y1, line.y2) - kStripDepth;
    const int firstRow = std::max(stripTop, 0);
    const int endRow = std::min(stripTop + kStripDepth, vertical ? page.Width() : page.Height());
    const auto isInk = [&](int x, int y) {
        return y >= firstRow && y < endRow && (vertical ? page.IsBlack(y, x) : page.IsBlack(x, y));
    };

    const int outgrowth = std::max(line.thickness, kShortestOutgrowth);
    int outgrowths = 0, samples = 0;
    double sum = 0, sumOfSquares = 0;
    for (int x = line.x1; x < line.x2; ++x) {
        const int origin = line.RowAt(x) - (side == Side::kUpper);
        int depth = 0;
        while (depth < outgrowth && isInk(x, origin + direction * depth)) ++depth;
        if (depth == outgrowth) {
            ++outgrowths;
        } else if (depth > 0 || line.thickness > kHairline) {
            ++samples;
            sum += depth;
            sumOfSquares += depth * depth;
        }
    }
    const double variance = samples == 0 ? 0 : (sumOfSquares - sum * sum / samples) / samples;
    return {variance / kVarianceDivisor, outgrowths / (line.Length() / kLengthPerOutgrowth)};
}

}  // namespace

bool ShortLineTest(const FoundLine& line, const LockedBitmap& page, bool vertical) {
    const Roughness upper = MeasureLineSide(line, page, vertical, Side::kUpper);
    const Roughness lower = MeasureLineSide(line, page, vertical, Side::kLower);
    return upper.IsClean() || lower.IsClean() || (!upper.IsRagged() && !lower.IsRagged());
}

}  // namespace tav
