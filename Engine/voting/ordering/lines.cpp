// The lines of a side: as the engine read them, and as its fragments make them now.
#include <numeric>

#include "voting/ordering/link_side.h"

namespace tav {
namespace {

/// Lower objects are punctuation or dirt, and say little about a line.
constexpr int kLowestCharacter = 9;
// Dropping two values from a short line would lose too much of it, so shorter lines use the plain
// mean.
constexpr size_t kFewestForTrimmedMean = 15;

// A flag on either side is enough, so clearing a break means clearing it on both fragments.
bool LineBreaksBetween(const CFragment& earlier, const CFragment& later) {
    return earlier.EndsLine() || later.StartsLine();
}

/// The objects of one line.
class LineObjects {
public:
    LineObjects() = default;
    LineObjects(const CVoteRes& result, ObjectRange objects) { AddWithBoxes(result, objects); }

    // Takes the fragment's own box, which may have been stretched beyond its objects. An inserted
    // fragment has a count of 0 and so adds a box but no objects.
    void Add(const CVoteRes& result, const CFragment& fragment) {
        Enclose(box_, fragment.box);
        for (UINT index : fragment.Objects().Indexes()) objects_.push_back(&result[index]);
    }
    void AddWithBoxes(const CVoteRes& result, ObjectRange objects) {
        for (UINT index : objects.Indexes()) {
            Enclose(box_, result[index]);
            objects_.push_back(&result[index]);
        }
    }

    const CVRect& Box() const { return box_; }

    line_average Average() const {
        std::vector<const CVoteObj*> counted = objects_;
        std::erase_if(counted, [](const CVoteObj* object) { return object->height < kLowestCharacter; });
        // Decided before the fallback below, so a line with nothing but low objects is averaged in
        // full, without trimming.
        const bool trimmed = counted.size() >= kFewestForTrimmedMean;
        if (counted.empty()) counted = objects_;
        if (counted.empty()) return {};

        const auto mean = [&](auto measure) {
            const auto values = counted | std::views::transform(measure);
            const Extent sum = std::accumulate(values.begin(), values.end(), Extent{});
            if (!trimmed) return static_cast<UINT>(sum / std::ssize(counted));
            // Each measure drops its own extremes, so the objects left out for the tops may differ
            // from those for the bottoms. Of 15 values, 13 are averaged.
            const auto [least, greatest] = std::ranges::minmax(values);
            return static_cast<UINT>((sum - least - greatest) / (std::ssize(counted) - 2));
        };
        return {mean(&CVoteObj::top), mean(&CVoteObj::Bottom), mean(&CVoteObj::BaselineY)};
    }

private:
    CVRect box_ = CVRect::Nothing();
    std::vector<const CVoteObj*> objects_;
};

}  // namespace

// ---- As read ----

int LinkSide::ReadLineOf(UINT object) const {
    return static_cast<int>(std::ranges::upper_bound(lineStarts_, object) - lineStarts_.begin()) - 1;
}

ObjectRange LinkSide::ReadLineObjects(int line) const {
    // Callers may ask for the lines next to the first and last, so a number out of range gives an
    // empty range.
    if (line < 0 || line >= ReadLineCount()) return {};
    return {lineStarts_[line], line + 1 < ReadLineCount() ? lineStarts_[line + 1] : result.GetObjNum()};
}

std::optional<CVRect> LinkSide::ReadLineBox(int line) const {
    if (line < 0 || line >= ReadLineCount()) return std::nullopt;
    return lineBoxes_[line];
}

// ---- As the fragments make them ----

void LinkSide::calculateLinesfromFragments() {
    // Has to run again after fragments or their breaks change, as getLineRect reads the boxes
    // stored here.
    std::vector<LineObjects> lines;
    const CFragment* previous = nullptr;
    for (const CFragment& fragment : fragments) {
        // Skipped before previous is set, so breaks flagged on discarded fragments start no line.
        if (fragment.IsDiscarded()) continue;
        if (!previous || LineBreaksBetween(*previous, fragment)) lines.emplace_back();
        lines.back().Add(result, fragment);
        previous = &fragment;
    }
    if (!lines.empty()) {
        // The part may begin or end in mid-line, so the objects outside it on those lines are
        // added to the first and last line. If only one line is left, it gets both.
        lines.front().AddWithBoxes(result, {ReadLineObjects(firstLine).first, part.first});
        lines.back().AddWithBoxes(result, {part.end, ReadLineObjects(lastLine).end});
    }

    partLineBoxes_.clear();
    lineAverages_.clear();
    const auto addReadLine = [&](int line) {
        if (ReadLineBox(line)) lineAverages_.push_back(LineObjects(result, ReadLineObjects(line)).Average());
    };
    // The averages are framed by the lines above and below the part, where they exist. With a line
    // above, the part's first line is therefore at index 1, unlike in partLineBoxes_.
    addReadLine(firstLine - 1);
    for (const LineObjects& line : lines) {
        partLineBoxes_.push_back(line.Box());
        lineAverages_.push_back(line.Average());
    }
    addReadLine(lastLine + 1);
}

std::optional<CVRect> LinkSide::getLineRect(int line) const {
    return IsPartLine(line) ? partLineBoxes_[line - firstLine] : ReadLineBox(ReadLineFor(line));
}

CVRect LinkSide::getLineSubRect(const CVRect& region, int line) const {
    CVRect bounds = CVRect::Nothing();
    if (IsPartLine(line)) {
        for (const CFragment& fragment : fragments) {
            // The fragment must lie within the region over its full height, though not its full
            // width. For lines outside the part, meeting the region is enough.
            const bool withinRegion =
                fragment.box.Meets(region) && OverlapY(fragment.box, region) == HeightOf(fragment.box);
            if (withinRegion && !fragment.IsDiscarded()) Enclose(bounds, fragment.box);
        }
    } else {
        for (UINT index : ReadLineObjects(ReadLineFor(line)).Indexes()) {
            if (region.Meets(result[index])) Enclose(bounds, result[index]);
        }
    }
    return bounds;
}

// Counts the breaks up to the position, so two breaks after a firstLine of 4 give 6. A discarded
// fragment gets the line of the last remaining one before it.
int LinkSide::getLineIndex(int position) const {
    int line = firstLine;
    const CFragment* previous = nullptr;
    for (const CFragment& fragment : std::span(fragments).first(position + 1)) {
        if (fragment.IsDiscarded()) continue;
        line += previous && LineBreaksBetween(*previous, fragment);
        previous = &fragment;
    }
    return line;
}

int LinkSide::getLineIndexOfObject(UINT object) const {
    if (part.Contains(object)) return getLineIndex(PositionHolding(object));
    return object < part.first ? ReadLineOf(object) : ReadLineOf(object) - LostLines();
}

bool LinkSide::lines_cover(UINT a, UINT b) const {
    const int lineOfA = getLineIndexOfObject(a);
    const int lineOfB = getLineIndexOfObject(b);
    if (lineOfA == lineOfB) return true;
    const CVRect boxA = getLineRect(lineOfA).value_or(CVRect());
    const CVRect boxB = getLineRect(lineOfB).value_or(CVRect());
    return OverlapY(boxA, boxB) >= (HeightOf(boxA) + HeightOf(boxB)) / 8;
}

}  // namespace tav
