/*
 * Widens each incoming line, keeps the last four in a ring and passes them on with interpolated
 * lines between. The first and last gaps lack a neighbour on one side, so their midlines are
 * linear instead of cubic. When doubling, 4 source lines give 8: the first two yield 0, mid, 1;
 * the fourth yields mid, 2; Finish adds mid, 3 and 3 again.
 */
#include "image/binarise/line_enlarger.h"

#include "image/scaling/interpolate_lines.h"

namespace tav {

LineEnlarger::LineEnlarger(int sourceWidth, Enlargement enlargement, Sink sink)
    : sourceWidth_(sourceWidth),
      doubles_(enlargement == Enlargement::Double),
      sink_(std::move(sink)),
      midline_(Enlarged(sourceWidth, enlargement)) {
    recent_.fill(midline_);
}

// From the third line on the output lags by one, since a cubic midline needs two lines below it.
bool LineEnlarger::Add(const BYTE* line) {
    // Counting first makes Recent(0) the oldest of the four slots, which the new line overwrites.
    const int y = linesIn_++;
    (doubles_ ? LineDouble8 : LineThreeHalves8)(Recent(0), line, sourceWidth_);
    switch (y) {
        case 0:
            return sink_(Recent(0));
        case 1:
            return PassLinearMidline() && sink_(Recent(0));
        case 2:
            return true;
        default:
            return (!HasMidlineBefore(y - 1) || PassCubicMidline()) && sink_(Recent(1));
    }
}

bool LineEnlarger::Finish() {
    if (linesIn_ > 2) {
        if (HasMidlineBefore(linesIn_ - 1) && !PassLinearMidline()) return false;
        if (!sink_(Recent(0))) return false;
    }
    // The last line has no midline below it, so doubling repeats it to reach twice the height.
    const bool repeatsLastLine = doubles_ && linesIn_ > 0;
    return !repeatsLastLine || sink_(Recent(0));
}

bool LineEnlarger::PassLinearMidline() {
    LineMidLinear(midline_.data(), Recent(1), Recent(0), static_cast<int>(midline_.size()));
    return sink_(midline_.data());
}

bool LineEnlarger::PassCubicMidline() {
    LineMidCubic(midline_.data(), Recent(3), Recent(2), Recent(1), Recent(0), static_cast<int>(midline_.size()));
    return sink_(midline_.data());
}

}  // namespace tav
