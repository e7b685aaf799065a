/*
 * Gathers separator counts and width histograms in one walk over the words of a page, then turns
 * them into figures that can be queried. The walk must be over before the rest, because mean
 * separator shapes need complete sums and gaps need complete histograms. Merging comes last, as it
 * adds finished histograms together and finds the gaps anew for the sizes it joins. The walk also
 * writes to the page: a hyphen may get another point size in place, and hyphens examined later see
 * the new value.
 */
#include "recognition/postcheck/statistics.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <tav/charcode.hpp>

namespace tav::postcheck {
namespace {

constexpr int kLeastDominantCount = 31;
constexpr size_t kMostColumns = 32;
constexpr size_t kMostSeparatorsInColumn = 256;
constexpr int kColumnWidth = 64;
constexpr int kShapeTolerance = 2;
constexpr size_t kMostSizeClasses = 32;
constexpr size_t kMostGaps = 8;
constexpr int kHistogramBinsPerPoint = 10;
constexpr int kNarrowestGap = 2;

// 40 marks beat 19 rivals, as 40 > 38, but not 20, unless the rivals have no shape of their own;
// then a tie is enough. 30 marks are too few even against none.
bool Dominates(int count, int rivalCount, const SeparatorUse& rival) {
    return count >= kLeastDominantCount && (count > 2 * rivalCount || (count >= rivalCount && !rival.HasShape()));
}

// Letters of middling width, so that an i or an m does not pull the mean.
bool IsPlainLetter(WCHAR code) {
    return !HasAccent(code) && std::string_view("abcdenos").find(BaseOf(code)) != std::string_view::npos;
}

/// Flat, and not one of several letters in one box.
bool LooksLikeDash(const CPostLetters& page, int position) {
    const tagLETTER& hyphen = page[position];
    const auto sharesCorner = [&](int other) {
        return other >= 0 && other < page.Count() && page[other].left == hyphen.left && page[other].top == hyphen.top;
    };
    // In whole numbers, the width must be at least 1.4 times the height: 14 by 10 passes, 13 by 10
    // does not. A neighbour with the same top left corner shares the box, whose width then says
    // nothing about the hyphen.
    return 10 * hyphen.width >= 14 * hyphen.height && !sharesCorner(position - 1) && !sharesCorner(position + 1);
}

// ---- The point size of a hyphen, which an engine can only guess ----

/// The letters from `first` to `last`, and the distance between the line ends around them.
struct LineSpan {
    int first, last, length;
};

// Both ends are included, but the majority is taken of `length`: for first 10, last 20 and length
// 10, at least 6 of the 11 letters must have the size.
bool MostlyHasSize(const CPostLetters& page, LineSpan line, int pointSize) {
    const auto letters = page.letters.subspan(line.first, line.last + 1 - line.first);
    return std::ranges::count(letters, pointSize, &tagLETTER::pointSize) > line.length / 2;
}

int SmoothedSize(const CPostLetters& page, int position) {
    const int size = page[position].pointSize;
    // A hyphen that ends its line would stop both searches at once and leave a span of itself
    // alone, so it keeps its size.
    if (EndsLine(page[position])) return size;

    // The first and the last letter of the page are never examined.
    const int lowest = std::min(1, position), highest = std::max(page.Count() - 2, position);
    const auto lineEndFrom = [&](int index, int step) {
        while (index != (step < 0 ? lowest : highest) && !EndsLine(page[index])) index += step;
        return index;
    };
    const int before = lineEndFrom(position, -1), after = lineEndFrom(position, +1);
    const auto neighboursHave = [&](int wanted) {
        // The searches stop at a bound by equality, so one that began beyond it would run off the
        // page. Past this check, before - 1 and after + 1 are still within the bounds.
        if (before == lowest || after == highest) return false;
        const int above = lineEndFrom(before - 1, -1), below = lineEndFrom(after + 1, +1);
        return MostlyHasSize(page, {above, before - 1, before - above}, wanted) &&
               MostlyHasSize(page, {after + 1, below, below - after}, wanted);
    };
    // The smaller size is tried first. A hyphen of 10 becomes 9 when most of its own line has 9,
    // or most of both neighbouring lines; otherwise 11 gets the same two chances.
    for (const int wanted : {size - 1, size + 1}) {
        if (MostlyHasSize(page, {before, after, after - before}, wanted) || neighboursHave(wanted)) return wanted;
    }
    return size;
}

// With dashes of widths 12, 13 and 20 and a mean letter width of 40, the gaps are 0 to 12 and 14
// to 20. The empty bins beyond the widest dash make no gap.
void FindGaps(SizeClass& sizeClass) {
    std::vector<WidthGap>& gaps = sizeClass.gaps;
    gaps.clear();
    int start = 0;
    for (int width = 0; width < std::ssize(sizeClass.dashWidths) && gaps.size() < kMostGaps; ++width) {
        if (sizeClass.dashWidths[width] == 0) continue;
        const int length = width - start;
        const bool isWide = length >= kNarrowestGap && 10 * length >= sizeClass.AverageWidth();
        // The first gap is kept however short it is, so a class with dashes has at least one gap.
        if (gaps.empty() || isWide) gaps.push_back({start, length});
        start = width + 1;
    }
}

}  // namespace

CPostStatistics::CPostStatistics(const CPostLetters& page) {
    for (Word word = page.WordFrom(0); word.Length() > 0; word = page.WordFrom(word.end)) {
        const Census census = page.CensusOf(word);
        if (census.digits > 0 && census.Separators() == 1) {
            const int separator = page.SeparatorOf(word);
            // Outside tables a number with one separator is skipped whole, and its letters are not
            // measured either.
            if (page.ZoneOf(separator).type != ZONE_TYPE_TABLE) continue;
            CountSeparator(page[separator], separator, word);
        }
        for (int position = word.first; position < word.end; ++position) Measure(page, position);
    }
    SettleShapes();
    for (SizeClass& sizeClass : sizeClasses_) FindGaps(sizeClass);
    MergeNeighbouringSizes();
}

bool CPostStatistics::DominatesInGroups(const SeparatorUse& kind, const SeparatorUse& rival) {
    return Dominates(kind.groups, rival.groups, rival);
}

bool CPostStatistics::DominatesElsewhere(const SeparatorUse& kind, const SeparatorUse& rival) {
    return Dominates(kind.others, rival.others, rival);
}

// Groups and other uses are judged apart, so a page may have full stops dominant in "1.234" and
// commas in "12,5".
bool CPostStatistics::HasDominantSeparator() const {
    return DominatesInGroups(periods, commas) || DominatesInGroups(commas, periods) ||
           DominatesElsewhere(periods, commas) || DominatesElsewhere(commas, periods);
}

const SeparatorColumn* CPostStatistics::ColumnOf(int separator) const {
    // The binary search relies on positions being appended in the order of the walk, which goes
    // forward through the page.
    const auto holds = [&](const SeparatorColumn& one) { return std::ranges::binary_search(one.positions, separator); };
    const auto column = std::ranges::find_if(columns_, holds);
    return column == columns_.end() ? nullptr : &*column;
}

const SizeClass* CPostStatistics::ClassOf(int pointSize) const {
    const auto found = std::ranges::find(sizeClasses_, pointSize, &SizeClass::pointSize);
    return found == sizeClasses_.end() ? nullptr : &*found;
}

void CPostStatistics::CountSeparator(const tagLETTER& letter, int position, Word word) {
    SeparatorUse& use = letter.code == CHR_COMMA ? commas : periods;
    // In "1.234" three characters follow the mark and one precedes it, so it counts as a group;
    // "12.5" and ".234" count among the others.
    ++(SeparatesThousands(word, position) ? use.groups : use.others);
    use.widthSum += letter.width;
    use.heightSum += letter.height;

    const auto column = std::ranges::find_if(columns_, [&](const SeparatorColumn& one) {
        // A column keeps the left edge of its first separator, so it does not drift. A full one no
        // longer matches, and the next separator there opens another column.
        return std::abs(one.left - letter.left) < kColumnWidth && one.positions.size() < kMostSeparatorsInColumn;
    });
    if (column != columns_.end()) {
        column->positions.push_back(position);
    } else if (columns_.size() < kMostColumns) {
        // Once the columns are used up, a separator that fits none still counts in the totals, but
        // ColumnOf finds nothing for it.
        columns_.push_back({letter.left, {position}});
    }
}

void CPostStatistics::SettleShapes() {
    for (SeparatorUse* use : {&periods, &commas}) {
        // The 1 avoids a division by zero; without marks the sums are 0 too, and the kind has no
        // shape.
        const int count = std::max(1, use->groups + use->others);
        use->shape = {static_cast<int>(use->widthSum / count), static_cast<int>(use->heightSum / count)};
    }
    const SIZE period = periods.shape;
    const bool periodsAreRound = std::abs(period.cx - period.cy) <= kShapeTolerance;
    // Full stops of 6 by 6 with commas 7 high: the commas look like full stops and lose their
    // shape. Failing that, full stops of 4 by 7 lose theirs, as 4 * 3 / 2 is less than 7.
    // Dominates() then asks less of the other kind.
    if (periodsAreRound && std::abs(commas.shape.cy - period.cy) <= kShapeTolerance) {
        commas.shape = {};
    } else if (period.cx * 3 / 2 < period.cy) {
        periods.shape = {};
    }
}

void CPostStatistics::Measure(const CPostLetters& page, int position) {
    tagLETTER& letter = page[position];
    const bool isHyphen = letter.code == CHR_HYPHEN;
    if (isHyphen ? !LooksLikeDash(page, position) : !IsPlainLetter(letter.code)) return;
    if (page.IsCloseToHyphen(position)) return;
    if (isHyphen) {
        // This must precede the search for the class, so that the dash enters the histogram of its
        // new size.
        if (const int size = SmoothedSize(page, position); size != letter.pointSize) letter.pointSize = size;
    }

    auto sizeClass = std::ranges::find(sizeClasses_, letter.pointSize, &SizeClass::pointSize);
    if (sizeClass == sizeClasses_.end()) {
        if (sizeClasses_.size() == kMostSizeClasses) return;
        sizeClass = sizeClasses_.insert(sizeClass, {letter.pointSize});
    }
    // A size of 10 points has bins for the widths 0 to 99, and a wider dash is not counted. The
    // resize has an effect for the first dash of a class alone.
    const int bins = letter.pointSize * kHistogramBinsPerPoint;
    if (isHyphen && letter.width < bins) {
        sizeClass->dashWidths.resize(bins);
        ++sizeClass->dashWidths[letter.width];
    } else if (!isHyphen && letter.width < 2 * letter.height) {
        sizeClass->widthSum += letter.width;
        ++sizeClass->letterCount;
    }
}

/// Two sizes a point apart with letters of one width are the same type.
void CPostStatistics::MergeNeighbouringSizes() {
    for (SizeClass& smaller : sizeClasses_) {
        const auto larger = std::ranges::find(sizeClasses_, smaller.pointSize + 1, &SizeClass::pointSize);
        if (larger == sizeClasses_.end() || smaller.dashWidths.empty() || larger->dashWidths.empty()) continue;
        if (std::abs(smaller.AverageWidth() - larger->AverageWidth()) > 1) continue;
        std::vector<int>& sums = larger->dashWidths;
        // The larger size has ten bins more, so the sums fit. The smaller size keeps its own
        // histogram and takes over just the gaps.
        std::transform(smaller.dashWidths.begin(), smaller.dashWidths.end(), sums.begin(), sums.begin(), std::plus());
        FindGaps(*larger);
        smaller.gaps = larger->gaps;
    }
}

}  // namespace tav::postcheck
