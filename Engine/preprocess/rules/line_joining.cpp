/*
 * Goes over all pairs of thin lines and lets a line swallow each one that carries it on, until a
 * pass changes nothing. Gap, overlap, offset and slope decide, mostly with limits that scale with
 * the resolution. A swallowed line is only flagged, so that indices hold during the passes; the
 * list is closed up at the end. Slopes divide by the length, so x2 must be greater than x1.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/stop.h"
#include "preprocess/rules/found_line.h"

namespace tav {
namespace {

constexpr int kSlopeTolerancePercent = 5;
constexpr int kAlwaysAllowedOffset = 4;

int SlopePercent(const FoundLine& line) { return 100 * (line.y2 - line.y1) / line.Length(); }

class JoinRules {
public:
    explicit JoinRules(LineResolution resolution) : along_(resolution.along), across_(resolution.across) {}

    bool IsThinEnough(const FoundLine& line) const { return line.thickness <= across_ / 30; }

    bool Continues(const FoundLine& line, const FoundLine& next) const {
        return std::abs(next.y1 - line.y2) <= across_ / 15 + line.thickness && StartsAtEnd(line, next) &&
               LiesOnExtension(line, next) && GapSuits(line, next) &&
               std::abs(SlopePercent(next) - SlopePercent(line)) <= kSlopeTolerancePercent;
    }

private:
    static int OffsetFrom(const FoundLine& line, const FoundLine& next) {
        return std::abs(next.y1 - line.RowAt(next.x1));
    }

    int WidestGap(const FoundLine& line, const FoundLine& next) const {
        if (!line.endsThin || !next.startsThin) return 1;
        // At a coarse resolution the thinnest rule that it can show, one pixel, is a hairline too.
        const bool areHairlines = std::max(line.thickness, next.thickness) <= std::max(across_ / 200, 1);
        // At 300 dots per inch, thin ends may lie 30 pixels apart, and those of hairlines 90.
        return along_ / 10 + (areHairlines ? along_ / 5 : 0);
    }

    bool StartsAtEnd(const FoundLine& line, const FoundLine& next) const {
        const int overlap = line.x2 - next.x1;
        // A negative overlap is a gap. At 300 dots per inch, lines of 200 and 400 pixels may
        // overlap by 50, a quarter of the shorter.
        return overlap <= std::min({along_ / 4, line.Length() / 4, next.Length() / 4}) &&
               -overlap <= WidestGap(line, next);
    }

    bool LiesOnExtension(const FoundLine& line, const FoundLine& next) const {
        // With 300 dots per inch both ways, a line of 600 pixels gets a limit of 2 + 10 = 12 rows,
        // and 24 when the next one leads on.
        const int64_t limit = int64_t{across_} * line.Length() / (int64_t{along_} * 300) + across_ / 30;
        const bool leadsOn = next.x1 > line.x1 + line.Length() / 4 && next.x2 >= line.x2;
        return OffsetFrom(line, next) <= (leadsOn ? 2 * limit : limit);
    }

    static bool GapSuits(const FoundLine& line, const FoundLine& next) {
        const int gap = next.x1 - line.x2;
        // A gap of 60 allows an offset of 6, needs a line of at least 360 on one side, and lets
        // the facing ends lie 30 rows apart. With a gap of 0 they must lie on the same row.
        return OffsetFrom(line, next) <= std::max(gap / 10, kAlwaysAllowedOffset) &&
               gap <= std::max(line.Length(), next.Length()) / 6 && std::abs(gap) >= 2 * std::abs(next.y1 - line.y2);
    }

    int along_, across_;
};

void Extend(FoundLine& line, const FoundLine& next) {
    if (next.x1 < line.x1) {
        line.x1 = next.x1;
        line.y1 = next.y1;
    }
    if (next.x2 > line.x2) {
        line.x2 = next.x2;
        line.y2 = next.y2;
    }
}

}  // namespace

void JoinLines(std::vector<FoundLine>& lines, LineResolution resolution) {
    const JoinRules rules(resolution);
    std::vector<bool> joined(lines.size());
    const auto takesPart = [&](std::size_t i) { return !joined[i] && rules.IsThinEnough(lines[i]); };

    // A line that has grown may reach others that it failed to reach before, hence another pass
    // after each change.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!takesPart(i)) continue;
            ThrowIfStopped();
            for (std::size_t next = 0; next < lines.size(); ++next) {
                if (next == i || !takesPart(next) || !rules.Continues(lines[i], lines[next])) continue;
                Extend(lines[i], lines[next]);
                joined[next] = changed = true;
            }
        }
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!joined[i]) lines[kept++] = lines[i];
    lines.resize(kept);
}

}  // namespace tav
