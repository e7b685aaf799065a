// Recognition reads a table line by line across all its columns. This puts its letters in order cell by cell.
#include <tav/recognition.h>

#include <new>
#include <optional>
#include <tav/image.hpp>
#include <tav/letter_order.hpp>
#include <tav/table.hpp>
#include <tav/thresholds.hpp>

#include "tables/letters/letter_groups.h"
#include "tables/letters/zone_order.h"

using namespace tav;

namespace {

constexpr unsigned kPathBytes = 260;

INT_THRESHOLD test_sort_words("test_sort_words", 0, "Every word is sorted on its own", "bool");
INT_THRESHOLD test_sort_base("test_sort_base", 0, "Baselines are taken from the letter records", "bool");
INT_THRESHOLD test_sort_all("test_sort_all", 0, "Every table is sorted as a single cell", "bool");
ARRAY_THRESHOLD unsortedDumpPath("_save_lcs_nonsort", "", kPathBytes, "A file for the letters before the cell sort");
ARRAY_THRESHOLD sortedDumpPath("_save_lcs_sort", "", kPathBytes, "A file for the letters after the cell sort");

void WriteLetterDump(const char* path, std::span<const tagLETTER> letters) {
    if (*path) OcrWriteLcs2(letters.data(), static_cast<LONG>(letters.size()), path);
}

std::optional<int> CellOf(const tagLETTER& letter, const CZone& zone, bool useCells) {
    // Without cells the whole table counts as cell 0, and no lookup can fail.
    if (!useCells) return 0;
    const POINT center = CenterOf(letter);
    int cell, side;
    // The letter's center is moved into table coordinates. With tolerances of 0 it must lie in a
    // cell; a nonzero code means that it does not.
    if (zone.Table()->GetPointInfo({center.x - zone.rect.left, center.y - zone.rect.top}, 0, 0, &cell, &side))
        return {};
    return cell;
}

/// Also gives each letter its cell index. A word stays in the cell of its first letter. Nothing when that lies in none.
std::optional<std::vector<LetterGroup>> GroupLettersByCell(std::span<tagLETTER> letters, const CZone& zone, int dpi,
                                                           bool useCells) {
    const Baselines baselines = test_sort_base ? Baselines::Recorded : Baselines::Estimated;
    const int count = static_cast<int>(letters.size());
    std::vector<LetterGroup> groups;
    std::optional<int> cell = CellOf(letters[0], zone, useCells);
    // The loop has no test of the index: it returns at the last letter and ends early only when a
    // lookup finds no cell. The letters must not be empty, as the first one is read before it.
    for (int first = 0, i = 0; cell; ++i) {
        const int current = *cell;
        letters[i].cell = static_cast<WORD>(current);
        const bool isLast = i + 1 == count;
        if (!isLast) {
            // The cell can change only where a word or line ends, so no other letter causes a
            // lookup.
            if (!EndsLine(letters[i]) && !EndsWord(letters[i])) continue;
            cell = CellOf(letters[i + 1], zone, useCells);
            // From here `cell` belongs to the next word and `current` to this one. Words of one
            // line in cells 2, 2 and 3 make two groups, the first with two words. The end of a
            // line always closes a group.
            if (!EndsLine(letters[i]) && cell == current && !test_sort_words) continue;
        }
        groups.push_back(MeasureGroup(letters, first, i + 1 - first, current, dpi, baselines));
        if (isLast) return groups;
        first = i + 1;
    }
    return {};
}

// The groups must cover each item exactly once, or the result would differ in length from the
// source. Their indices refer to the old order.
template <class Item>
std::vector<Item> InGroupOrder(const Item* items, std::span<const LetterGroup> groups) {
    std::vector<Item> ordered;
    for (const LetterGroup& group : groups)
        ordered.insert(ordered.end(), items + group.first, items + group.Last() + 1);
    return ordered;
}

void ReorderLetters(std::span<tagLETTER> letters, std::span<const LetterGroup> groups, int* parallel) {
    std::vector<tagLETTER> ordered = InGroupOrder(letters.data(), groups);
    // The client's array gets the same order as the letters. The new sequence is built in full
    // before it is copied over the old one.
    if (parallel) std::ranges::copy(InGroupOrder(parallel, groups), parallel);
    int start = 0;
    for (const LetterGroup& group : groups) {
        // Groups that were apart may now be neighbours with no space between them, which would
        // fuse two words. With groups of 3 and 2 letters, only letter 3 is checked.
        if (start > 0 && !HasSpaceBefore(ordered[start]) && !EndsLine(ordered[start - 1])) ordered[start].spaces = 1;
        start += group.count;
    }
    std::ranges::copy(ordered, letters.begin());
}

}  // namespace

// Sorts in place, one table zone at a time. Returns 0 for a null image, when memory runs out, or
// when a word's first letter lies in no cell; zones done before that stay sorted.
int SortLettersByCells(CImage* image, int useCells, int* parallel) try {
    if (!image) return 0;
    const std::span<tagLETTER> letters = image->Letters();
    if (letters.empty()) return 1;
    WriteLetterDump(unsortedDumpPath.text(), letters);

    for (int index = 0; index < image->ZoneCount(); ++index) {
        const CZone& zone = image->Zone(index);
        if (zone.type != ZONE_TYPE_TABLE || !zone.Table()) continue;
        const std::span<tagLETTER> run = LettersOfZones(letters, index, index);
        if (run.empty()) continue;
        auto groups = GroupLettersByCell(run, zone, image->YResolution(), useCells && !test_sort_all);
        if (!groups) return 0;
        // Has to come before ReorderLetters, which moves the letters in the order the groups have
        // by then.
        ArrangeGroupsInLines(*groups, run);
        // The client's array runs parallel to all letters of the page, so a run that starts at
        // letter 40 uses it from entry 40.
        ReorderLetters(run, *groups, parallel ? parallel + (run.data() - letters.data()) : nullptr);
    }
    WriteLetterDump(sortedDumpPath.text(), letters);
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}
