/*
 * Boxes are swept from left to right: those that start a line are numbered by their bottom edges,
 * and the others take the line of a box before them. GroupRegionLines runs this numbering, cuts
 * tall boxes down and, if it cut something, numbers again with the new rectangles. The boxes end
 * up sorted in place by line and left edge, and EmitLines relies on that order to turn each run of
 * equal line numbers into one record.
 */
#include "layout/blocks/line_grouping.h"

#include <algorithm>

#include "layout/regions/sorting.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kNone = -1;

/// The rectangle by which a box looks for its line. A dash barely shares rows with the words beside it, so it is given
/// more.
RECT Reach(const DECOMPBOX& box, SIZE dpi) {
    return box.flags & kBoxFlat ? Inflated(box.rect, 0, dpi.cy / 30) : box.rect;
}

// Half of either height is enough, so a small box matches a tall one: heights 10 and 40 with 6
// shared rows pass, since 6 > 5.
bool ShareMostRows(const RECT& a, const RECT& b) {
    const int overlap = OverlapY(a, b);
    return overlap > Height(a) / 2 || overlap > Height(b) / 2;
}

bool HasLeftNeighbour(std::span<const DECOMPBOX> before, const RECT& probe) {
    const auto isNeighbour = [&](const DECOMPBOX& box) {
        return Overlaps(box.rect, probe) && ShareMostRows(box.rect, probe);
    };
    return std::any_of(before.rbegin(), before.rend(), isNeighbour);
}

/// The box of `before` whose line `word` belongs to, of those that share more than `minOverlap` rows with it.
int FindLineMate(std::span<const DECOMPBOX> before, const RECT& word, int minOverlap) {
    int upper = kNone;  // the nearest box that reaches as high as the word
    int lower = kNone;  // the nearest that reaches as low
    for (int k = std::ssize(before) - 1; k >= 0 && (upper == kNone || lower == kNone); --k) {
        const RECT& other = before[k].rect;
        if (other.bottom < word.top || other.top > word.bottom) continue;
        // A box that shares most rows settles the matter at once, even if a nearer box was already
        // noted as upper or lower.
        if (ShareMostRows(other, word)) return k;
        if (OverlapY(other, word) <= minOverlap) continue;
        if (upper == kNone && other.top <= word.top) upper = k;
        if (lower == kNone && other.bottom >= word.bottom) lower = k;
    }
    if (upper > 0 && lower > 0 && OverlapY(before[upper].rect, word) > OverlapY(before[lower].rect, word)) return upper;
    return lower != kNone ? lower : upper;
}

// Needs the boxes in order of their left edges and the starting boxes numbered. Each box looks
// only at earlier ones, whose lines are settled by then. The first box has nothing before it, so
// it is always a start and can serve as the last resort.
void AssignBoxesToLines(std::span<DECOMPBOX> boxes, SIZE dpi) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].flags & kBoxStartsLine) continue;
        const RECT word = Reach(boxes[i], dpi);
        int mate = FindLineMate(boxes.first(i), word, Height(word) / 8);
        // The first search asks for more than an eighth of the height, 5 rows for a word 40 high;
        // this one takes any shared row.
        if (mate == kNone) mate = FindLineMate(boxes.first(i), word, 0);
        boxes[i].line = boxes[mate == kNone ? 0 : mate].line;
    }
}

/// Calls `visit` with each run of boxes of one line.
template <class Box, class Visit>
void ForEachLine(std::span<Box> boxes, Visit visit) {
    for (auto first = boxes.begin(); first != boxes.end();) {
        const auto end =
            std::find_if(first, boxes.end(), [&](const DECOMPBOX& box) { return box.line != first->line; });
        visit(std::span<Box>(first, end));
        first = end;
    }
}

void SortBoxesByLine(std::span<DECOMPBOX> boxes) {
    // This may come only after the assignment, which needs the plain left-to-right order.
    QSortByKey(boxes, [](const DECOMPBOX& box) { return std::tuple(box.line, box.rect.left); });
    ForEachLine(boxes, [](std::span<DECOMPBOX> line) { line.back().flags |= kBoxEndsLine; });
}

void NumberRegionLines(SIZE dpi, DECOMPREGION& region, std::span<DECOMPBOX> boxes) {
    QSortByKey(boxes, [](const DECOMPBOX& box) { return box.rect.left; });

    std::vector<DECOMPBOX*> starts;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        DECOMPBOX& box = boxes[i];
        // The numbering can run twice, so the marks of the first run have to go; the trimmed and
        // drop capital marks stay.
        box.flags &= ~(kBoxStartsLine | kBoxEndsLine);
        // At 300 dpi a flat box is less than 10 high and more than 75 wide.
        if (Height(box.rect) < dpi.cy / 30 && Width(box.rect) > dpi.cx / 4) box.flags |= kBoxFlat;
        const RECT reach = Reach(box, dpi);
        if (HasLeftNeighbour(boxes.first(i), {region.rect.left, reach.top, reach.left, reach.bottom})) continue;
        box.flags |= kBoxStartsLine;
        starts.push_back(&box);
    }
    std::ranges::stable_sort(starts, {}, [](const DECOMPBOX* box) { return box->rect.bottom; });
    region.lineCount = 0;
    for (DECOMPBOX* start : starts) start->line = region.lineCount++;
    if (region.lineCount < 2) region.flags &= ~kRegionFixedPitch;

    AssignBoxesToLines(boxes, dpi);
    SortBoxesByLine(boxes);
}

void MarkDropCapital(std::span<DECOMPBOX> line, SIZE dpi) {
    int body = 0;
    for (const DECOMPBOX& box : line) {
        // In a trimmed box `aux` holds the old bottom edge, not a height.
        if (!(box.flags & kBoxTrimmed)) body = std::max(body, box.aux);
    }
    const bool isTextSize = body > dpi.cy / 20 && body < dpi.cy / 3;
    if (isTextSize && body * 3 / 2 < Height(line.front().rect)) line.front().flags |= kBoxDropCapital;
}

/// The mean height, weighted by width, of the boxes other than `leftOut`.
int MeanHeight(std::span<const DECOMPBOX> line, const DECOMPBOX* leftOut) {
    int64_t area = 0;
    int64_t width = 0;
    for (const DECOMPBOX& box : line) {
        if (&box == leftOut) continue;
        area += Area(box.rect);
        width += Width(box.rect);
    }
    // Boxes of 100 x 40 and 20 x 100 give 6000 / 120 = 50.
    return width > 0 ? static_cast<int>(area / width) : 0;
}

bool TrimTallestBox(std::span<DECOMPBOX> line) {
    DECOMPBOX& tallest = *std::ranges::max_element(line, {}, [](const DECOMPBOX& box) { return Height(box.rect); });
    if (MeanHeight(line, nullptr) * 3 / 2 >= Height(tallest.rect)) return false;
    const int bottom = tallest.rect.top + MeanHeight(line, &tallest);
    if (bottom >= tallest.rect.bottom) return false;
    // The old bottom edge is kept in `aux`, from which later steps can restore it; kBoxTrimmed
    // tells that it is there.
    tallest.aux = std::exchange(tallest.rect.bottom, bottom);
    tallest.flags |= kBoxTrimmed;
    return true;
}

/// Gives whether a box was trimmed. The heights in a line with a dash say nothing, so that is left alone.
bool TrimTallBoxes(std::span<DECOMPBOX> boxes, SIZE dpi) {
    bool trimmed = false;
    ForEachLine(boxes, [&](std::span<DECOMPBOX> line) {
        if (std::ranges::any_of(line, [](const DECOMPBOX& box) { return box.flags & kBoxFlat; })) return;
        // This reads `aux` as a body height, so it has to come before the trimming, which
        // overwrites it.
        MarkDropCapital(line, dpi);
        trimmed |= TrimTallestBox(line);
    });
    return trimmed;
}

}  // namespace

void GroupRegionLines(SIZE dpi, DECOMPREGION& region, std::span<DECOMPBOX> boxes) {
    NumberRegionLines(dpi, region, boxes);
    if (TrimTallBoxes(boxes, dpi)) NumberRegionLines(dpi, region, boxes);
}

void EmitLines(std::span<const DECOMPBOX> boxes, int firstBox, std::vector<DECOMPLINE>& lines) {
    ForEachLine(boxes, [&](std::span<const DECOMPBOX> words) {
        DECOMPLINE line{words.front().owner, static_cast<int>(words.size()), firstBox, words.front().rect};
        for (const DECOMPBOX& word : words) line.rect = Union(line.rect, word.rect);
        lines.push_back(line);
        firstBox += line.boxCount;
    });
}

}  // namespace tav
