#include "image/colour/class_patterns.h"

#include <algorithm>
#include <bitset>

#include "image/binarise/gray_lines.h"
#include "image/raster/pixel_words.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kLines = cinf3::kSize;
static_assert(kLines == kWordPixels, "a line of a cell is one word");

constexpr int kFullLine = 60;
constexpr int kSparseLine = 5;
constexpr int kMostRunsOfFullLine = 2;
constexpr int kThinnestBand = 3;
/// A band has so many lines without its class among the five on each side.
constexpr int kBandSurroundings = 5;
constexpr int kClearLinesBesideBand = 3;
constexpr std::size_t kMostStretches = 20;
constexpr DWORD kLongestRunOfPrint = 29;

/// The pixels of a cell that have some property, a word for each line.
using CellMask = std::array<PixelWord, kLines>;

CellMask PixelsBelow(const ColorPage& page, const RECT& rect, int level) {
    CellMask mask;
    for (int line = 0; line < kLines; ++line) {
        BYTE bits[kLines / 8];
        ThresholdLine(bits, std::span(page.GrayRow(rect.top + line) + rect.left, kLines), level);
        mask[line] = LoadPixels(bits, kLines);
    }
    return mask;
}

/// Exchanges the two off-diagonal quarters of ever smaller squares.
CellMask Transposed(CellMask mask) {
    PixelWord rightHalves = kAllPixels >> kLines / 2;
    for (int half = kLines / 2; half > 0; half /= 2, rightHalves ^= rightHalves << half) {
        for (int line = 0; line < kLines; line = (line + half + 1) & ~half) {
            const PixelWord difference = (mask[line] ^ mask[line + half] >> half) & rightHalves;
            mask[line] ^= difference;
            mask[line + half] ^= difference << half;
        }
    }
    return mask;
}

/// The pixels below each of the three splits.
struct SplitMasks {
    CellMask main;
    CellMask dark;
    CellMask light;

    PixelWord OfClass(int grayClass, int line) const {
        switch (grayClass) {
            case cinf3::kDark:
                return main[line];
            case cinf3::kLight:
                return ~main[line];
            case cinf3::kDarkest:
                return main[line] & dark[line];
            case cinf3::kMidDark:
                return main[line] & ~dark[line];
            case cinf3::kMidLight:
                return ~main[line] & light[line];
            default:
                return ~main[line] & ~light[line];
        }
    }
};

struct LineCounts {
    int pixels;
    int runs;
};
using Profile = std::array<LineCounts, kLines>;

Profile ProfileOf(const SplitMasks& masks, int grayClass) {
    Profile profile;
    for (int line = 0; line < kLines; ++line) {
        const PixelWord pixels = masks.OfClass(grayClass, line);
        profile[line] = {CountPixels(pixels), CountPixels(pixels & ~(pixels >> 1))};
    }
    return profile;
}

bool IsClearBesideBand(const Profile& profile, int from, int to) {
    int clearLines = 0;
    for (int line = std::max(from, 0); line < std::min(to, kLines); ++line) clearLines += profile[line].pixels == 0;
    return clearLines >= kClearLinesBesideBand;
}

ClassPattern PatternOfFullLines(const Profile& profile) {
    ClassPattern pattern = ClassPattern::None;
    for (int first = 0, end = 0; first < kLines; first = ++end) {
        while (end < kLines && profile[end].pixels >= kFullLine) ++end;
        if (first == end) continue;
        if (first == 0 || end == kLines) {
            pattern = ClassPattern::Background;
        } else if (end - first >= kThinnestBand && IsClearBesideBand(profile, first - kBandSurroundings, first) &&
                   IsClearBesideBand(profile, end, end + kBandSurroundings)) {
            pattern = ClassPattern::Band;
        }
    }
    return pattern;
}

enum class Stretch { None, Empty, Partial, Full };

Stretch KindOf(LineCounts line) {
    if (line.pixels < kSparseLine) return Stretch::Empty;
    return line.pixels >= kFullLine && line.runs <= kMostRunsOfFullLine ? Stretch::Full : Stretch::Partial;
}

bool Continues(Stretch kind, LineCounts line) {
    switch (kind) {
        case Stretch::Empty:
            return line.pixels < kSparseLine;
        case Stretch::Full:
            return line.pixels > kFullLine;
        default:
            return line.pixels > kSparseLine && KindOf(line) != Stretch::Full;
    }
}

/// The line that ends a stretch begins the next, but the line after it decides its kind: edges are passed over.
std::vector<Stretch> StretchesOf(const Profile& profile) {
    std::vector<Stretch> stretches;
    for (int first = 0, line = 0; line < kLines; first = line++) {
        const Stretch kind = KindOf(profile[line]);
        while (line < kLines && Continues(kind, profile[line])) ++line;
        const bool isNew = stretches.empty() || stretches.back() != kind;
        if (line - first > 1 && isNew && stretches.size() < kMostStretches) stretches.push_back(kind);
    }
    return stretches;
}

ClassPattern PatternOfStretches(std::vector<Stretch> stretches, ClassPattern otherwise) {
    using enum Stretch;
    if (stretches == std::vector{Empty}) return ClassPattern::None;

    bool lines = false;
    bool background = false;
    const std::size_t count = stretches.size();
    stretches.resize(count + 2, None);
    for (std::size_t i = 0; i < count; ++i) {
        const auto are = [&](Stretch first, Stretch second, Stretch third) {
            return stretches[i] == first && stretches[i + 1] == second && stretches[i + 2] == third;
        };
        if (are(Empty, Full, Empty)) return ClassPattern::Band;
        lines |= are(Full, Empty, Partial) || are(Partial, Empty, Full) || are(Empty, Partial, Empty) ||
                 are(Partial, Empty, Partial);
        background |= stretches[i] == Full;
    }
    if (lines) return background ? ClassPattern::Mixed : ClassPattern::Lines;
    return background ? ClassPattern::Background : otherwise;
}

/// A class that lies across all lines alike, such as an upright bar, says nothing along them.
bool VariesByLine(const Profile& profile) {
    std::bitset<kLines + 1> counts;
    for (const LineCounts& line : profile) counts.set(line.pixels);
    const bool isAbsent = counts == 1;
    return isAbsent || counts[kLines] || counts.count() > 2;
}

DWORD MeanRunLength(const Profile& profile) {
    LineCounts total = {0, 0};
    for (const LineCounts& line : profile) total = {total.pixels + line.pixels, total.runs + line.runs};
    return total.runs ? total.pixels / total.runs : 0;
}

Patterns PatternsAlong(const SplitMasks& masks, bool fewColors, DWORD* meanRuns) {
    Patterns patterns;
    for (int grayClass = 0; grayClass < cinf3::kClassCount; ++grayClass) {
        const Profile profile = ProfileOf(masks, grayClass);
        ClassPattern pattern = PatternOfFullLines(profile);
        if (fewColors) {
            pattern =
                VariesByLine(profile) ? PatternOfStretches(StretchesOf(profile), pattern) : ClassPattern::NotAnalysed;
        }
        meanRuns[grayClass] = MeanRunLength(profile);
        const bool hasLongRuns = meanRuns[grayClass] > kLongestRunOfPrint;
        patterns[grayClass] = pattern == ClassPattern::None && hasLongRuns ? ClassPattern::Background : pattern;
    }
    return patterns;
}

}  // namespace

CellPatterns ClassPatterns(const ColorPage& page, const RECT& rect, cinf3& cell) {
    if (Width(rect) != kLines || Height(rect) != kLines) return {};
    const SplitMasks rows = {PixelsBelow(page, rect, cell.mainSplit), PixelsBelow(page, rect, cell.darkSplit),
                             PixelsBelow(page, rect, cell.lightSplit)};
    const SplitMasks columns = {Transposed(rows.main), Transposed(rows.dark), Transposed(rows.light)};
    return {PatternsAlong(rows, cell.fewColors, cell.rowRun), PatternsAlong(columns, cell.fewColors, cell.columnRun)};
}

}  // namespace tav
