// The rule lines of a page as the decomposition keeps them, and the boxes that they close.
#pragma once

#include <tav/types.h>

namespace tav {

/// Bits of DECOMPRULE::flags: working marks of whichever test looked at the rules last.
enum RuleFlag : unsigned {
    kRuleMarked = 0x01,    ///< lies in the rectangle under test
    kRuleSpanning = 0x02,  ///< reaches from one of its sides to the other
    /// The whole word of a rule made of the two lines of a double rule, until a test marks it.
    kRuleDouble = 0x02,
};

/// The end points are as the line search found them. `x`, `y` and `length` describe an upright line in their place,
/// with ends that are snapped to the rules they meet: a horizontal rule runs from (x, y) to (x + length, y), a vertical
/// one from (x, y) to (x, y + length).
struct DECOMPRULE {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int x = 0;
    int y = 0;
    int length = 0;
    unsigned flags = 0;  ///< RuleFlag bits
    int thickness = 0;
    int count = 1;  ///< always 1, also for a merged double rule, which its flags mark instead

    /// The far end of a horizontal rule.
    int Right() const { return x + length; }
    /// The far end of a vertical rule.
    int Bottom() const { return y + length; }
    /// Mirrored in the main diagonal, so that code for horizontal rules serves the vertical ones too.
    DECOMPRULE Transposed() const { return {y1, x1, y2, x2, y, x, length, flags, thickness, count}; }
};

/// A rectangle closed by four rule lines.
struct FrameBox {
    RECT rect{};
    RECT thickness{};  ///< of the line on each side
};

}  // namespace tav
