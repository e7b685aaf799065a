// Letters that a PDF draws more than once in the same place.
#include <algorithm>
#include <tav/charcode.hpp>

#include "platform/rect.h"
#include "platform/stop.h"
#include "voting/pdfmerge/pdf_letters.h"

namespace tav::pdfmerge {
namespace {

constexpr int kAlikePercent = 90;

// How much of the smaller box two copies must share. A small shift takes much from a narrow or a flat letter.

int NeighbourSharePercent(WCHAR code) { return code == CHR_HYPHEN ? 45 : code == CHR_PERIOD ? 55 : 75; }

int DistantSharePercent(WCHAR code) {
    switch (code) {
        case CHR_HYPHEN:
            return 15;
        case CHR_PERIOD:
            return 25;
        case 'I'_chr:
        case 'l'_chr:
        case '|'_chr:
        case 'i'_chr:
            return 20;
        case 'f'_chr:
            return 50;
        default:
            return 40;
    }
}

bool AreAlike(int a, int b) { return std::max(a, b) * kAlikePercent < std::min(a, b) * 100; }

bool AreOverlappingTwins(const tagLETTER& a, const tagLETTER& b) {
    return UnicodeOf(a) == UnicodeOf(b) && AreAlike(a.height, b.height) && AreAlike(a.width, b.width) &&
           Overlaps(Box(a), Box(b));
}

/// Whether overlapping boxes share more than, just, or less than a percentage of the smaller one.
std::strong_ordering CompareShare(const tagLETTER& a, const tagLETTER& b, int percent) {
    return Area(Intersection(Box(a), Box(b))) * 100 <=> std::min(Area(Box(a)), Area(Box(b))) * percent;
}

/// Marks the copies of `letter` in a run that lies before it. Their blanks and breaks pass to their neighbours.
void DropCopies(LetterRun run, const tagLETTER& letter) {
    for (size_t i = run.size(); i-- > 0;) {
        tagLETTER& copy = run[i];
        if (!AreOverlappingTwins(copy, letter) || CompareShare(copy, letter, DistantSharePercent(letter.code)) < 0) {
            continue;
        }
        if (i > 0) TakeBreaks(run[i - 1], copy);
        tagLETTER& next = run.data()[i + 1];  // at the latest, `letter` itself
        if (!EndsLine(copy)) next.spaces = std::max(next.spaces, copy.spaces);
        copy.zone = kDroppedZone;
    }
}

/// The letters of a line before one of them, but for equal letters in its box, as in the ligature "ff".
LetterRun BeforeGlyph(LetterRun line, size_t index) {
    const tagLETTER& letter = line[index];
    while (index > 0 && Box(line[index - 1]) == Box(letter) && UnicodeOf(line[index - 1]) == UnicodeOf(letter)) --index;
    return line.first(index);
}

RECT BoxAround(LetterRun line) {
    RECT box = Box(line.front());
    for (const tagLETTER& letter : line) box = Union(box, Box(letter));
    return box;
}

}  // namespace

bool RepeatsPrevious(const tagLETTER& letter, const tagLETTER& previous) {
    return !HasSpaceBefore(letter) && AreOverlappingTwins(letter, previous) &&
           CompareShare(letter, previous, NeighbourSharePercent(letter.code)) > 0;
}

void RemoveOverprints(Letters& letters) {
    const std::vector<LetterRun> lines = CutIntoLines(letters);
    std::vector<RECT> boxes(lines.size());
    std::ranges::transform(lines, boxes.begin(), BoxAround);

    for (size_t line = lines.size(); line-- > 0;) {
        ThrowIfStopped();
        std::vector<LetterRun> linesBeneath;
        for (size_t earlier = line; earlier-- > 0;) {
            if (Overlaps(boxes[earlier], boxes[line])) linesBeneath.push_back(lines[earlier]);
        }
        for (size_t i = lines[line].size(); i-- > 0;) {
            DropCopies(BeforeGlyph(lines[line], i), lines[line][i]);
            for (LetterRun beneath : linesBeneath) DropCopies(beneath, lines[line][i]);
        }
    }
    std::erase_if(letters, [](const tagLETTER& letter) { return letter.zone == kDroppedZone; });
}

}  // namespace tav::pdfmerge
