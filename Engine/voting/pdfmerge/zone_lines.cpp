// The lines of each logical zone of a text layer: found anew, put in reading order, and joined where they share a row.
#include <algorithm>
#include <tav/image.hpp>

#include "platform/rect.h"
#include "voting/pdfmerge/pdf_letters.h"

namespace tav::pdfmerge {
namespace {

using Zones = std::span<const CZone>;

// Letters of different lines share at most this much of the smaller height.
constexpr int kMostOverlap = 7;
constexpr int kOverlapParts = 24;
constexpr size_t kLongestSelectionSort = 17;

struct Line {
    explicit Line(LetterRun run) : letters(run), top(run.front().top) {
        for (const tagLETTER& letter : run) {
            top = std::min<int64_t>(top, letter.top);
            baseline += BaselineY(letter);
        }
        baseline /= std::ssize(run);
    }

    int64_t Ascent() const { return baseline - top; }

    LetterRun letters;
    int64_t top;
    int64_t baseline = 0;
};

/// Letters after the last line end make no line.
std::vector<Line> EndedLines(LetterRun letters) {
    std::vector<Line> lines;
    for (LetterRun run : CutIntoLines(letters)) {
        if (EndsLine(run.back())) lines.emplace_back(run);
    }
    return lines;
}

// ---- Collecting ----

/// Each sequence number once, in the order of the zones.
std::vector<int> LogicalZones(Zones zones) {
    std::vector<int> sequences;
    for (const CZone& zone : zones) {
        if (std::ranges::count(sequences, zone.seq) == 0) sequences.push_back(zone.seq);
    }
    return sequences;
}

Letters CollectLetters(std::span<const tagLETTER> source, Zones zones, int sequence) {
    Letters letters;
    while (!source.empty()) {
        const std::span<const tagLETTER> glyph = LeadingGlyph(source);
        source = source.subspan(glyph.size());
        const tagLETTER& first = glyph.front();
        if (first.zone >= zones.size() || zones[first.zone].seq != sequence) continue;
        if (!letters.empty() && RepeatsPrevious(first, letters.back())) {
            TakeBreaks(letters.back(), first);
        } else {
            for (const tagLETTER& letter : glyph) letters.emplace_back(letter).zone = first.zone;
            SetBits(letters[letters.size() - glyph.size()].marks, TAV_MARK_SHARES_BOX, false);
        }
    }
    return letters;
}

// ---- Cutting ----

/// `line` is the box of the line so far, which ends with `last`.
bool StartsNewLine(const RECT& line, const tagLETTER& last, const tagLETTER& next) {
    const int lastBaseline = std::max(BaselineY(last), 0);
    const int nextBaseline = std::max(BaselineY(next), 0);
    // The top of a period or a comma says little of the line that it stands on.
    const bool isTiny = Height(line) > 3 * next.height;
    const int nextTop = isTiny ? std::max(next.top - Height(line) / 2, 0) : next.top;
    const bool leavesRow = lastBaseline != nextBaseline && (nextBaseline + 1 < last.top || lastBaseline + 1 < nextTop);
    return leavesRow &&
           kOverlapParts * OverlapY(line, Box(next)) <= kMostOverlap * std::min<int>(Height(line), next.height);
}

void MarkLineEnds(LetterRun letters) {
    RECT line = Box(letters.front());
    for (size_t i = 1; i < letters.size(); ++i) {
        const bool startsLine = StartsNewLine(line, letters[i - 1], letters[i]);
        if (startsLine) letters[i - 1].layout |= TAV_LETTER_LINE_END;
        line = startsLine ? Box(letters[i]) : Union(line, Box(letters[i]));
    }
}

// ---- Sorting ----

bool ShareRow(const Line& a, const Line& b) {
    const int64_t shared = std::min(a.baseline, b.baseline) - std::max(a.top, b.top);
    return shared > 0 && std::max(a.Ascent(), b.Ascent()) < 2 * shared;
}

bool ComesAfter(const Line& a, const Line& b) {
    return ShareRow(a, b) ? a.letters.front().left > b.letters.front().left : a.baseline > b.baseline;
}

/// Returns the place of the pivot.
size_t Partition(std::span<Line> lines) {
    std::swap(lines[0], lines[(lines.size() - 1) / 2]);
    size_t up = 1;
    size_t down = lines.size() - 1;
    while (true) {
        while (up < lines.size() && !ComesAfter(lines[up], lines[0])) ++up;
        while (down > 0 && !ComesAfter(lines[0], lines[down])) --down;
        if (down < up) break;
        std::swap(lines[up++], lines[down--]);
    }
    std::swap(lines[0], lines[down]);
    return down;
}

/// The order is not transitive, which the standard sorts cannot take, and so the method decides the result.
void SortLines(std::span<Line> lines) {
    while (lines.size() > kLongestSelectionSort) {
        const size_t pivot = Partition(lines);
        std::span<Line> smaller = lines.first(pivot);
        lines = lines.subspan(pivot + 1);
        if (smaller.size() > lines.size()) std::swap(smaller, lines);
        SortLines(smaller);
    }
    for (size_t place = lines.size(); place-- > 1;) {
        size_t greatest = place;
        for (size_t i = 0; i < place; ++i) {
            if (ComesAfter(lines[i], lines[greatest])) greatest = i;
        }
        std::swap(lines[place], lines[greatest]);
    }
}

// ---- Joining ----

bool Continues(const Line& later, const Line& earlier) {
    return later.top < earlier.baseline && earlier.letters.back().left < Right(later.letters.front());
}

/// Joins each line to the one that continues it, where `mayJoin` holds for the two letters that meet.
template <class Predicate>
void JoinLines(std::span<const Line> lines, Predicate mayJoin) {
    for (size_t i = 1; i < lines.size(); ++i) {
        tagLETTER& last = lines[i - 1].letters.back();
        if (Continues(lines[i], lines[i - 1]) && mayJoin(last, lines[i].letters.front())) {
            SetBits(last.layout, TAV_LETTER_LINE_END, false);
        }
    }
}

void AppendRelined(Letters& page, LetterRun letters, Zones zones) {
    MarkLineEnds(letters);
    std::vector<Line> lines = EndedLines(letters);
    const auto rest = lines.empty() ? letters.begin() : lines.back().letters.end();
    for (const Line& line : lines) StartWordAt(line.letters.front());
    SortLines(lines);
    JoinLines(lines, [&](const tagLETTER& a, const tagLETTER& b) {
        const RECT common = Intersection(zones[a.zone].rect, zones[b.zone].rect);
        return a.zone == b.zone || (Width(common) >= 0 && Height(common) >= 0);
    });
    for (const Line& line : lines) page.insert(page.end(), line.letters.begin(), line.letters.end());
    page.insert(page.end(), rest, letters.end());
}

void CutToImage(tagLETTER& letter, const CImage& image) {
    letter.width = static_cast<WORD>(std::clamp<int>(image.Width() - letter.left, 0, letter.width));
    letter.height = static_cast<WORD>(std::clamp<int>(image.Height() - letter.top, 0, letter.height));
}

}  // namespace

Letters RelinePdfZones(const CImage& image, std::span<const tagLETTER> source) {
    Letters page;
    page.reserve(source.size());
    for (int sequence : LogicalZones(image.Zones())) {
        Letters letters = CollectLetters(source, image.Zones(), sequence);
        if (!letters.empty()) AppendRelined(page, letters, image.Zones());
    }
    for (tagLETTER& letter : page) CutToImage(letter, image);
    return page;
}

void JoinRowLines(LetterRun letters, const CImage& image) {
    const auto areApart = [&](const tagLETTER& a, const tagLETTER& b) {
        return image.Zone(a.zone).seq != image.Zone(b.zone).seq;
    };
    for (LetterRun logicalZone : CutBetween(letters, areApart)) {
        JoinLines(EndedLines(logicalZone), [](const tagLETTER&, const tagLETTER&) { return true; });
    }
}

}  // namespace tav::pdfmerge
