#include "tables/ruled/column_gaps.h"

#include <algorithm>
#include <tav/image.hpp>

namespace tav {
namespace {

constexpr int kMostTextGutters = 3;

/// A column has words in about four lines more than a gap has, or in all lines of a shorter region.
int LeastColumnRise(const DECOMPREGION& region) {
    constexpr int kLines = 4, kAllowance = 17;
    return std::min(region.lineCount, kLines) * region.lineHeight - kAllowance;
}

/// Columns of running text are solid, and their gutters are quite empty.
bool MayBeTextColumns(const CoverageProfile& profile) {
    return std::ssize(profile.Gaps()) <= kMostTextGutters && profile.GapHeight() == 0 &&
           9 * int64_t{profile.ColumnHeight()} < 10 * int64_t{profile.OverallHeight()};
}

/// The centres of the gaps, if they are narrow and part wide columns of about one width; else none.
std::vector<int> EvenColumnPositions(const CoverageProfile& profile, int inch) {
    std::vector<int> positions;
    for (const ColumnGap& gap : profile.Gaps()) {
        if (gap.end - gap.start > inch / 3) return {};
        positions.push_back(gap.Centre());
    }
    const int left = profile.LeftOf(0), right = profile.LeftOf(profile.BinCount());
    const int count = positions.size() + 1, meanWidth = (right - left) / count;
    if (meanWidth < 5 * inch / 3) return {};
    for (int column = 0; column < count; ++column) {
        const int width =
            (column + 1 < count ? positions[column] : right) - (column > 0 ? positions[column - 1] : left);
        if (10 * width < 9 * meanWidth || 10 * width > 11 * meanWidth) return {};
    }
    return positions;
}

/// In type of fixed pitch, blanks line up by chance; only a wide gap, or a wide thin stretch, speaks for a table.
bool HasWideGap(const CoverageProfile& profile, int inch) {
    return std::ranges::any_of(profile.Gaps(), [&](const ColumnGap& gap) {
        const int thin = (profile.OverallHeight() + profile.HeightAt(gap.bin)) / 2;
        int first = gap.bin, end = gap.bin + 1;
        while (first > 0 && profile.HeightAt(first - 1) <= thin) --first;
        while (end < profile.BinCount() && profile.HeightAt(end) <= thin) ++end;
        return gap.end - gap.start > inch / 5 || (end - first) * profile.BinWidth() > inch / 3;
    });
}

/// A narrow column before a wide one holds the numbers or bullets of a list.
bool IsSingleGapTable(const CoverageProfile& profile, int inch) {
    const int before = profile.Gaps().front().bin, after = profile.BinCount() - before;
    return profile.BinCount() * profile.BinWidth() < 2 * inch || before * profile.BinWidth() > inch ||
           after < 5 * before;
}

}  // namespace

GapFindings ColumnGaps(const CDecomp& decomp, const DECOMPREGION& region, std::span<const RECT> words) {
    const int inch = decomp.dpi.cx;
    const CoverageProfile profile(words, decomp.page->Width(), inch, LeastColumnRise(region));
    GapFindings findings = {profile.Gaps()};
    const int gapCount = findings.gaps.size();
    if (gapCount == 0 || (gapCount <= 2 && profile.Contrast() <= 3 * region.lineHeight)) return findings;

    if (MayBeTextColumns(profile)) findings.textColumnPositions = EvenColumnPositions(profile, inch);
    findings.isTable = findings.textColumnPositions.empty() &&
                       (!region.HasAny(kRegionFixedPitch) || HasWideGap(profile, inch)) &&
                       (gapCount > 1 || IsSingleGapTable(profile, inch));
    return findings;
}

}  // namespace tav
