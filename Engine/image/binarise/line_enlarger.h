// Enlarges a stream of gray lines by 2 or by 1.5, with four-tap interpolation in both directions.
#pragma once

#include <tav/types.h>

#include <array>
#include <functional>
#include <vector>

namespace tav {

/// The value is the length of the source, in sixths of that of the output.
enum class Enlargement { None = 6, ThreeHalves = 4, Double = 3 };

constexpr int64_t Enlarged(int64_t length, Enlargement enlargement) {
    return length * static_cast<int>(Enlargement::None) / static_cast<int>(enlargement);
}

class LineEnlarger {
public:
    /// Takes each enlarged line, from the top. Answers false on failure.
    using Sink = std::function<bool(const BYTE* line)>;

    LineEnlarger(int sourceWidth, Enlargement enlargement, Sink sink);

    /// These two answer false when the sink has failed.
    bool Add(const BYTE* line);
    bool Finish();

private:
    /// The line that came `age` lines before the newest, enlarged across.
    BYTE* Recent(int age) { return recent_[(linesIn_ - 1 - age) % recent_.size()].data(); }
    bool HasMidlineBefore(int sourceLine) const { return doubles_ || sourceLine % 2 == 1; }
    bool PassLinearMidline();
    bool PassCubicMidline();

    const int sourceWidth_;
    const bool doubles_;
    const Sink sink_;
    std::vector<BYTE> midline_;
    std::array<std::vector<BYTE>, 4> recent_;
    int linesIn_ = 0;
};

}  // namespace tav
