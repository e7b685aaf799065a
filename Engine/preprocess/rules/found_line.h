// A rule as the line search holds it. The search always looks for horizontal strokes, and reads the page transposed for
// vertical ones: so x runs along the rule and y across it, in pixels of the black-and-white image.
#pragma once

#include <tav/locked_bitmap.hpp>
#include <vector>

namespace tav {

struct FoundLine {
    int x1, y1, x2, y2;
    int thickness;
    /// A hairline that ends thin may have dropped out in scanning, and go on after a gap.
    bool startsThin = false;
    bool endsThin = false;

    int Length() const { return x2 - x1; }
    /// The row of the line, or of its extension, at a position.
    int RowAt(int x) const { return y1 + static_cast<int>(int64_t{x - x1} * (y2 - y1) / Length()); }
};

/// In dots per inch.
struct LineResolution {
    int along, across;
};

/// Tells a short rule from a row of letters that run together: a rule has a smooth edge on one side at least.
bool ShortLineTest(const FoundLine& line, const LockedBitmap& page, bool vertical);

/// Joins the thin lines that continue each other.
void JoinLines(std::vector<FoundLine>& lines, LineResolution resolution);

}  // namespace tav
