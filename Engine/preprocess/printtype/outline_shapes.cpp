#include "preprocess/printtype/outline_shapes.h"

#include <cstdlib>
#include <tav/contours.hpp>

#include "preprocess/raster/chain_codes.h"

namespace tav::printtype {
namespace {

constexpr int kContourCapacity = 2048;
/// The three rows through an upright stroke have fewer runs between them.
constexpr int kRunsOfNoStroke = 5;
constexpr int kSidesOfStroke = 2;

/// The ChainCodes of a closed outline.
class Chain {
public:
    /// The top row of the box may begin with a piece of something else, whose outline is too short for the box.
    Chain(const LockedBitmap& area, const RECT& box, int runCapacity) {
        BYTE moves[kContourCapacity];
        int count = 0;
        for (const TAV_RUN& run : RowRuns(area.Row(box.top), box.left, box.right, runCapacity)) {
            count = ImageContur(&area.Image(), {run.start, box.top}, moves, kContourCapacity, &box);
            if (count >= 2 * Height(box)) break;
        }
        codes_ = ChainTo8Dir(std::span(moves, std::max(count, 0)));
    }

    int Length() const { return static_cast<int>(codes_.size()); }
    /// From -1 on, round and round.
    int At(int position) const { return codes_[(position + Length()) % Length()]; }
    bool IsVerticalAt(int position) const { return At(position) == kChainUp || At(position) == kChainDown; }

    int EndOfStretch(int start) const {
        int end = start + 1;
        while (end < Length() && codes_[end] == codes_[start]) ++end;
        return end;
    }

    /// Whether the codes from `start` on lie so many eighths of a turn to the right of the first.
    bool Follows(int start, std::initializer_list<int> turns) const {
        int position = start;
        return std::ranges::all_of(turns, [&](int turn) { return At(position++) == ((At(start) + turn) & 7); });
    }

private:
    std::vector<BYTE> codes_;
};

/// The direction that over three quarters of an outline's moves follow, if there is one.
std::optional<BarKind> MainDirection(const std::array<int, kChainCodeCount>& moves, int length) {
    const int vertical = moves[kChainUp] + moves[kChainDown], horizontal = moves[kChainRight] + moves[kChainLeft];
    const int rising = moves[kChainUpRight] + moves[kChainDownLeft];
    const int falling = moves[kChainDownRight] + moves[kChainUpLeft];
    constexpr BarKind kKinds[] = {BarKind::Upright,      BarKind::Level,      BarKind::SteepRising,
                                  BarKind::SteepFalling, BarKind::FlatRising, BarKind::FlatFalling};
    const int sums[] = {vertical,           horizontal,          vertical + rising,
                        vertical + falling, horizontal + rising, horizontal + falling};
    const int best = ArgMaxFirst(sums);
    if (sums[best] <= 3 * length / 4) return std::nullopt;
    const bool leans = std::abs(rising - falling) >= 3 * sums[best] / 100;
    return leans ? kKinds[best] : IsStanding(kKinds[best]) ? BarKind::Upright : BarKind::Level;
}

int RunsInQuarterRows(const LockedBitmap& area, const RECT& box) {
    int runs = 0;
    for (int quarter = 1; quarter <= 3; ++quarter)
        runs += RowRuns(area.Row(box.top + quarter * (Height(box) / 4)), box.left, box.right).size();
    return runs;
}

}  // namespace

std::optional<BarKind> BarClassify(const LockedBitmap& area, const RECT& box, SIZE dpi) {
    const int shortest = std::max(dpi.cx, dpi.cy) / 10;
    if (Width(box) <= shortest && Height(box) <= shortest) return std::nullopt;

    const Chain chain(area, box, RowRuns::kLargeCapacity);
    std::array<int, kChainCodeCount> moves = {};
    int verticalSides = 0, lastSide = -1;
    for (int start = 0, end; start < chain.Length(); start = end) {
        end = chain.EndOfStretch(start);
        moves[chain.At(start)] += end - start;
        if (chain.IsVerticalAt(start) && chain.At(start) != lastSide && end - start >= dpi.cy / 100) {
            ++verticalSides;
            lastSide = chain.At(start);
        }
    }

    const std::optional<BarKind> kind = MainDirection(moves, chain.Length());
    if (kind == BarKind::Upright && RunsInQuarterRows(area, box) >= kRunsOfNoStroke) return std::nullopt;
    if (kind && IsStanding(*kind) && verticalSides > kSidesOfStroke) return std::nullopt;
    return kind;
}

void OutlinePatterns::Add(const LockedBitmap& area, const RECT& box) {
    const Chain chain(area, box, RowRuns::kSmallCapacity);
    for (int start = 0; start < chain.Length();) {
        const int end = chain.EndOfStretch(start);
        if (chain.IsVerticalAt(start) && end - start > 2 * Height(box) / 3) ++stems;

        // Patterns begin with a diagonal move, one before the last move of a stretch.
        int position = end - 2;
        if (chain.At(position) % 2 != 0) {
            if (chain.Follows(position, {0, 1, 2}) || chain.Follows(position, {0, -1, -2})) {
                ++curves;
                position += 3;
            }
            if (chain.Follows(position, {0, 0, 1, 2, 2, 0, 0}) || chain.Follows(position, {0, 0, 2, 2, 0, 0}) ||
                chain.Follows(position, {0, 0, 1, 2, 2, 1, 0, 0})) {
                ++jags;
                position += 5;
            }
        }
        start = std::max(position + 1, end);
    }
}

}  // namespace tav::printtype
