// Finds the large first letters of lines: drop caps, which reach into the lines below, and raised initials.
#include <tav/documents.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <tav/letter.hpp>
#include <vector>

#include "recognition/letters/letter_pass.h"

using namespace tav;

namespace {

using Letters = std::span<tagLETTER>;

constexpr size_t kLettersSearched = 5;  ///< for a drop cap, from the start of a line
// In median heights of a line:
constexpr int kDropCapHeight = 2;
constexpr int kGapInOwnLine = 8;
constexpr int kGapInLinesBelow = 3;

// In numbers of letters:
constexpr size_t kFewestToTrim = 7;
constexpr size_t kMostWithOneTrimmed = 15;

constexpr WCHAR kQuotationMarks[] = {
    CHR_QUOTE, CHR_APOSTROPHE,        CHR_LOW_DOUBLE_QUOTE,  CHR_LOW_SINGLE_QUOTE,
    0x2F3C,  // single guillemets
    0x2F3E,    CHR_LEFT_DOUBLE_QUOTE, CHR_LEFT_SINGLE_QUOTE, CHR_RIGHT_DOUBLE_QUOTE, CHR_RIGHT_SINGLE_QUOTE};

// ---- Lines ----

/// The band of a line's ordinary letters.
struct Line {
    Letters letters;
    int top = INT_MAX;
    int bottom = INT_MIN;
    int medianHeight = 0;
};

struct Range {
    int low, high;
    bool Holds(int value) const { return value >= low && value <= high; }
};

/// Sorts the values, largest first, and leaves out a tenth at each end; of fewer values one, and in a short line none.
Range UsualRange(std::vector<int>& values, size_t lineLength) {
    std::ranges::sort(values, std::greater());
    const size_t count = values.size();
    if (count > kMostWithOneTrimmed) return {values[9 * count / 10], values[count / 10]};
    return lineLength < kFewestToTrim ? Range{values.back(), values.front()} : Range{values[count - 2], values[1]};
}

Line MeasureLine(Letters letters) {
    std::vector<int> tops, bottoms, heights;
    for (const tagLETTER& letter : letters) {
        tops.push_back(letter.top);
        bottoms.push_back(Bottom(letter));
    }
    const Range usualTops = UsualRange(tops, letters.size());
    const Range usualBottoms = UsualRange(bottoms, letters.size());
    const auto liesInBand = [&](const tagLETTER& letter) {
        return usualTops.Holds(letter.top) && usualBottoms.Holds(Bottom(letter));
    };
    for (const tagLETTER& letter : letters) {
        if (liesInBand(letter)) heights.push_back(letter.height);
    }
    const Range usualHeights = UsualRange(heights, letters.size());

    Line line{.letters = letters, .medianHeight = heights[heights.size() / 2]};
    for (const tagLETTER& letter : letters) {
        if (!liesInBand(letter) || !usualHeights.Holds(letter.height)) continue;
        line.top = std::min<int>(line.top, letter.top);
        line.bottom = std::max(line.bottom, Bottom(letter));
    }
    return line;
}

// ---- Initials ----

bool IsLetterOrDigit(const tagLETTER& letter) { return ChrIsDigit(letter.code) || ChrIsAlpha(letter.code); }

/// Letters and digits, perhaps after a quotation mark and before a full stop.
bool ReadsAsInitial(Letters run) {
    const bool opensWithQuote = std::ranges::count(kQuotationMarks, WCHAR{run.front().code}) > 0;
    if (!opensWithQuote && !IsLetterOrDigit(run.front())) return false;
    if (run.size() == 1) return true;
    return std::all_of(run.begin() + 1, run.end() - 1, IsLetterOrDigit) &&
           (IsLetterOrDigit(run.back()) || run.back().code == CHR_PERIOD);
}

void MarkInitial(Letters run, BYTE mark) {
    if (!ReadsAsInitial(run)) return;
    for (tagLETTER& letter : run) letter.marks |= mark;
}

size_t LinesReached(const tagLETTER& letter, std::span<const Line> below) {
    return std::ranges::find_if(below, [&](const Line& line) { return Bottom(letter) <= line.top; }) - below.begin();
}

/// The first run of letters near the start of the line that reach into the next one; empty when there is none.
Letters DropCapCandidate(const Line& line, std::span<const Line> below) {
    const Letters letters = line.letters;
    const size_t searched = std::min(letters.size(), kLettersSearched);
    size_t first = 0;
    while (first < searched && LinesReached(letters[first], below) == 0) ++first;
    if (first == searched) return {};
    const size_t limit = std::min(letters.size(), std::max(searched, first + 2));
    size_t end = first + 1;
    while (end < limit && LinesReached(letters[end], below) > 0) ++end;
    return letters.subspan(first, end - first);
}

/// Whether the group is large, and the text beside it begins near its right edge.
bool StandsAsDropCap(Letters group, const Line& line, std::span<const Line> below) {
    int left = INT_MAX, right = 0, height = 0;
    size_t reach = 0;
    for (const tagLETTER& letter : group) {
        left = std::min<int>(left, letter.left);
        right = std::max(right, Right(letter));
        height = std::max<int>(height, letter.height);
        reach = std::max(reach, LinesReached(letter, below));
    }
    const auto startsWithin = [&](const tagLETTER& letter, int gap) {
        return Range{left, right + gap * line.medianHeight}.Holds(letter.left);
    };
    const auto isSetBeside = [&](const Line& other) { return startsWithin(other.letters.front(), kGapInLinesBelow); };
    if (!std::ranges::all_of(below.first(reach), isSetBeside)) return false;

    // A group that ends its line has set that line's median itself.
    if (&group.back() == &line.letters.back()) return reach >= 2 && height >= kDropCapHeight * below[0].medianHeight;
    const tagLETTER& next = *(&group.back() + 1);
    return height >= kDropCapHeight * line.medianHeight && startsWithin(next, kGapInOwnLine);
}

void FlagRaisedInitial(const Line& line, const Line* above) {
    const auto isTall = [&](const tagLETTER& letter) { return 2 * letter.height > 5 * line.medianHeight; };
    const tagLETTER& first = line.letters.front();
    if (!isTall(first) || !IsLetterOrDigit(first)) return;
    if (above && (above->top + above->bottom) / 2 >= first.top) return;
    MarkInitial({line.letters.begin(), std::ranges::find_if_not(line.letters, isTall)}, TAV_MARK_RAISED_INITIAL);
}

void FlagInitialsOfZone(std::span<const Line> lines) {
    for (size_t index = 0; index + 1 < lines.size(); ++index) {
        const std::span<const Line> below = lines.subspan(index + 1);
        const Letters group = DropCapCandidate(lines[index], below);
        if (group.empty()) {
            FlagRaisedInitial(lines[index], index > 0 ? &lines[index - 1] : nullptr);
        } else if (StandsAsDropCap(group, lines[index], below)) {
            MarkInitial(group, TAV_MARK_DROP_CAP);
        }
    }
}

void FlagInitials(const CImage& image) {
    const Letters letters = image.Letters();
    std::vector<Line> lines;
    for (size_t start = 0, end = 1; end <= letters.size(); ++end) {
        const tagLETTER& last = letters[end - 1];
        const bool endsZone = end == letters.size() || letters[end].zone != last.zone;
        if (!endsZone && !EndsLine(last)) continue;
        lines.push_back(MeasureLine(letters.subspan(start, end - start)));
        start = end;
        if (!endsZone) continue;
        FlagInitialsOfZone(lines);
        lines.clear();
    }
}

}  // namespace

tagTAVERR FlagDropCapLetters(HIMG image) { return RunLetterPass(image, FlagInitials); }
