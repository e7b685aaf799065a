// How the tiny components of a zone lie to each other: in rows, in columns, or in blobs.
#include <cstdlib>

#include "preprocess/printtype/dot_measures.h"

namespace tav::printtype {
namespace {

constexpr int kFewestInPattern = 10;
constexpr int kFewestInColumn = 6;
/// A blob of more tiny boxes is a patch of shading if it is large, and with still more whatever its size.
constexpr int kCrowdedBlob = 150;
constexpr int kOvercrowdedBlob = 200;

/// The larger of the differences between the tops and between the bottoms.
int RowOffset(const RECT& a, const RECT& b) { return std::max(std::abs(a.top - b.top), std::abs(a.bottom - b.bottom)); }
int ColumnOffset(const RECT& a, const RECT& b) { return RowOffset(Transposed(a), Transposed(b)); }

/// Whether `isOutOfLine` holds for one of the later boxes that reach into the window.
template <class IsOutOfLine>
bool HasStrayNeighbour(std::span<const RECT> later, const RECT& window, IsOutOfLine isOutOfLine) {
    for (const RECT& box : later) {
        if (box.top >= window.bottom) break;
        if (Overlaps(box, window) && isOutOfLine(box)) return true;
    }
    return false;
}

/// The steps along a row of at least two boxes that are level, and as wide as the steps before them.
int EvenSteps(Boxes row, SIZE dpi) {
    SortBy(row, &RECT::left);
    int even = 0, expected = row[1].left - row[0].right;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const int gap = row[i].left - row[i - 1].right;
        if (std::abs(expected - gap) < dpi.cx / 100 && std::abs(row[i].top - row[i - 1].top) < dpi.cy / 100) {
            ++even;
        } else {
            expected = gap;
        }
    }
    return even;
}

bool IsRegularRow(const Boxes& row, SIZE dpi) {
    return row.size() >= kFewestInPattern && EvenSteps(row, dpi) >= 3 * std::ssize(row) / 4;
}

bool IsRegularColumn(Boxes boxes, SIZE dpi) {
    if (boxes.size() < kFewestInPattern) return false;
    SortBy(boxes, &RECT::left);
    int even = 0;
    Boxes column;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        column.push_back(Transposed(boxes[i]));
        if (i + 1 < boxes.size() && ColumnOffset(boxes[i], boxes[i + 1]) <= dpi.cx / 75) continue;
        if (column.size() >= kFewestInColumn) even += EvenSteps(column, {dpi.cy, dpi.cx});
        column.clear();
    }
    return even >= 3 * std::ssize(boxes) / 4;
}

struct Blob {
    RECT box;
    int tinyMerged = 0;
};

/// Takes out of `loose` all that can be reached from the seed in steps of a sixtieth of an inch.
Blob GrowBlob(const RECT& seed, Boxes& loose, const DotScale& scale) {
    Blob blob = {seed};
    while (true) {
        const RECT window = Inflated(blob.box, scale.dpi.cx / 60 + 1, scale.dpi.cy / 60 + 1);
        const auto next = std::ranges::find_if(loose, [&](const RECT& box) { return Overlaps(box, window); });
        if (next == loose.end()) return blob;
        blob.box = Union(blob.box, *next);
        blob.tinyMerged += scale.IsTiny(*next);
        loose.erase(next);
    }
}

bool IsShading(const Blob& blob, SIZE dpi) {
    const auto [shorter, longer] = std::minmax({Width(blob.box), Height(blob.box)});
    const bool isLarge = shorter >= dpi.cx / 6 && longer >= 2 * (dpi.cx / 6);
    return blob.tinyMerged > (isLarge ? kCrowdedBlob : kOvercrowdedBlob);
}

}  // namespace

RegularRows RegularRowsTest(const DotArea& area, const DotScale& scale) {
    const SIZE dpi = scale.dpi;
    const int tolerance = dpi.cy / 75;
    RegularRows regular;
    Boxes row;
    int wide = 0;
    const auto countRow = [&] {
        if (!IsRegularRow(row, dpi)) return;
        regular.narrow += static_cast<int>(row.size()) - wide;
        regular.wide += wide;
    };

    for (std::size_t i = 0; i < area.components.size(); ++i) {
        const RECT& box = area.components[i];
        const RECT window = {box.left - dpi.cx / 25, box.top, box.right + dpi.cx / 25, box.bottom + dpi.cy / 30};
        const auto isOutOfRow = [&](const RECT& other) { return RowOffset(box, other) >= tolerance; };
        if (!scale.IsFlat(box) || HasStrayNeighbour(std::span(area.components).subspan(i + 1), window, isOutOfRow))
            continue;

        if (row.empty() || RowOffset(box, row.front()) < tolerance) {
            row.push_back(box);
            wide += Width(box) > scale.tiny.cx;
            continue;
        }
        for (const RECT& dot : area.dots)
            if (RowOffset(dot, row.front()) < tolerance) row.push_back(dot);
        countRow();
        row = {box};
        wide = 0;
    }
    countRow();
    return regular;
}

int RegularColumnsTest(const DotArea& area, const DotScale& scale) {
    const SIZE dpi = scale.dpi;
    Boxes alone;
    for (std::size_t i = 0; i < area.components.size(); ++i) {
        const RECT& box = area.components[i];
        const RECT window = Inflated(box, dpi.cx / 30, dpi.cy / 25);
        const auto isOutOfColumn = [&](const RECT& other) { return ColumnOffset(box, other) >= dpi.cx / 75; };
        if (scale.IsTiny(box) && !HasStrayNeighbour(std::span(area.components).subspan(i + 1), window, isOutOfColumn))
            alone.push_back(box);
    }
    return IsRegularColumn(alone, dpi) ? static_cast<int>(alone.size()) : 0;
}

bool SpeckBlobsTest(const DotArea& area, const DotScale& scale) {
    Boxes loose = area.components;
    loose.insert(loose.end(), area.dots.begin(), area.dots.end());
    loose.insert(loose.end(), area.specks.begin(), area.specks.end());

    int blobs = 0, tinyBlobs = 0;
    while (true) {
        const auto next = std::ranges::find_if(loose, [&](const RECT& box) { return scale.IsTiny(box); });
        if (next == loose.end()) return tinyBlobs <= blobs / 2;
        const RECT seed = *next;
        loose.erase(next);
        const Blob blob = GrowBlob(seed, loose, scale);
        ++blobs;
        if (scale.IsTiny(blob.box)) {
            ++tinyBlobs;
        } else if (IsShading(blob, scale.dpi)) {
            return false;
        }
    }
}

}  // namespace tav::printtype
