/*
 * Builds whole text lines out of pieces, cell by cell, and marks in the letters where lines and
 * cells end. MeasureGroup gives a run of letters its box, type size and a baseline at both ends.
 * ArrangeGroupsInLines sorts such groups by cell and height on the page, then inserts them one
 * after another into the line being built; a group that does not fit closes that line and opens
 * the next. Groups change places in the vector, while the letters stay put and have just their
 * layout bits changed.
 */
#include "tables/letters/letter_groups.h"

#include <algorithm>
#include <cstdlib>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <tav/sort.hpp>

namespace tav {
namespace {

/// Neighbours in a line may overlap by so many pixels.
constexpr int kSideOverlap = 3;

int Median3(int a, int b, int c) { return std::clamp(c, std::min(a, b), std::max(a, b)); }

int BaselineOf(const tagLETTER& letter, int dpi, Baselines baselines) {
    if (baselines == Baselines::Recorded) return BaselineY(letter);
    switch (letter.code) {
        case '"'_chr:
        case '\''_chr:
        case '`'_chr:
            // Quotes hang at the top of the line, so the baseline is estimated a whole type size
            // below their top instead of at their bottom.
            return letter.top + SizeInPixels(letter, dpi);
        case CHR_HYPHEN:
        case CHR_SOFT_HYPHEN:
        case CHR_EM_DASH:
            return letter.top + SizeInPixels(letter, dpi) / 3;
        default:
            return Bottom(letter) - 1;
    }
}

int CompareGroups(const LetterGroup& a, const LetterGroup& b) {
    if (a.cell != b.cell) return a.cell - b.cell;
    return a.firstBaseline + a.lastBaseline - (b.firstBaseline + b.lastBaseline);
}

bool ShareBaseline(const LetterGroup& left, const LetterGroup& right) {
    // The facing ends are compared, so a slanting line still holds together. With sizes 30 and 24
    // the baselines may differ by up to 16 pixels, as 3 * 16 <= 2 * 24.
    return 3 * std::abs(left.lastBaseline - right.firstBaseline) <= 2 * std::min(left.size, right.size);
}

/// Moves the last of the groups to its place among the others, which form a line; false when it is no part of it.
bool JoinLine(std::span<LetterGroup> groups) {
    const auto newest = groups.end() - 1;
    const LetterGroup& group = *newest;
    const auto place = std::find_if(groups.begin(), newest,
                                    [&](const LetterGroup& other) { return other.left + kSideOverlap >= group.right; });
    if (place != groups.begin()) {
        const LetterGroup& before = place[-1];
        // With before.right at 100, a left edge of 97 passes and 96 is refused.
        if (group.left + kSideOverlap < before.right || !ShareBaseline(before, group)) return false;
    }
    if (place != newest && !ShareBaseline(group, *place)) return false;
    std::rotate(place, newest, groups.end());
    return true;
}

}  // namespace

LetterGroup MeasureGroup(std::span<const tagLETTER> letters, int first, int count, int cell, int dpi,
                         Baselines baselines) {
    const auto baseline = [&](int index) { return BaselineOf(letters[index], dpi, baselines); };
    const auto size = [&](int index) { return SizeInPixels(letters[index], dpi); };
    const int last = first + count - 1;

    // The first letter is read here, so count must be at least 1.
    LetterGroup group{first, count, cell, letters[first].left, Right(letters[first]), 0, 0, 0};
    for (const tagLETTER& letter : letters.subspan(first, count)) {
        group.left = std::min<int>(group.left, letter.left);
        group.right = std::max(group.right, Right(letter));
    }
    // Medians of three keep one odd letter from shifting the result: baselines 100, 108 and 101
    // give 101.
    if (count >= 3) {
        group.firstBaseline = Median3(baseline(first), baseline(first + 1), baseline(first + 2));
        group.lastBaseline = Median3(baseline(last - 2), baseline(last - 1), baseline(last));
        group.size = Median3(size(first), size(last), size((first + last) / 2));
    } else {
        group.firstBaseline = group.lastBaseline = (baseline(first) + baseline(last)) / 2;
        group.size = (size(first) + size(last)) / 2;
    }
    return group;
}

void ArrangeGroupsInLines(std::vector<LetterGroup>& groups, std::span<tagLETTER> letters) {
    if (groups.empty()) return;
    QSortItems(groups, CompareGroups);
    const auto mark = [&](const LetterGroup& group, unsigned bits, bool on) {
        SetBits(letters[group.Last()].layout, bits, on);
    };
    constexpr unsigned kEndsCell = TAV_LETTER_LINE_END | TAV_LETTER_CELL_END;

    // Old ends are cleared first, because a group that used to end a line may now get a right
    // neighbour.
    for (const LetterGroup& group : groups) mark(group, TAV_LETTER_LINE_END | TAV_LETTER_PARAGRAPH_END, false);
    auto lineStart = groups.begin();
    for (auto group = lineStart + 1; group != groups.end(); ++group) {
        const bool sameCell = group->cell == lineStart->cell;
        if (sameCell && JoinLine({lineStart, group + 1})) continue;
        // JoinLine keeps the line in order from left to right, so the group before this one is the
        // line's right end.
        mark(group[-1], sameCell ? unsigned{TAV_LETTER_LINE_END} : kEndsCell, true);
        lineStart = group;
    }
    mark(groups.back(), kEndsCell, true);
}

}  // namespace tav
