/*
 * Rates how much a rectangle of an image looks like regular lines of text, from -5 to 5, by its
 * count of black pixels per row. The entry point fills the caller's profile array, and a
 * short-lived RowProfile reads it through a span. Scoring first settles areas that are blank, low
 * or too dark, then records peaks in the caller's array, and gives each its valleys, edges and
 * flags in that order, since each step reads what the one before stored. The last step compares
 * the lines with each other.
 */
#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <span>
#include <tav/histograms.hpp>
#include <tav/image.hpp>
#include <tav/row_profile.hpp>

#include "platform/rect.h"

namespace tav {
namespace {

/// The black pixels of each row of an area, and what can be read from them.
class RowProfile {
public:
    RowProfile(std::span<const DWORD> rows, int width, SIZE dpi)
        : rows_(rows), width_(width), height_(static_cast<int>(rows.size())), dpi_(dpi) {}

    // The early returns leave `count` as the caller set it, so a score can come with no peaks at
    // all. An inked extent also proves that there are at least two rows, which the sum from row 1
    // relies on.
    int Score(std::span<PEEK> room, int& count, int& kind) const {
        const std::optional<int> extent = InkedExtent();
        if (!extent) return Empty(kind);
        if (*extent < dpi_.cy / 2) return 1;
        const int64_t ink = Sum(1, height_ - 1);
        if (const int score = DensityScore(ink)) return score;

        const Peaks peaks = FindPeaks(room);
        count = peaks.count;
        if (count == 0) {
            // Without peaks, ink below a twentieth of a square inch counts as empty: 4500 pixels
            // at 300 dpi. More ink than that is a shapeless mass, and scores worse the taller it
            // is.
            if (ink < int64_t{dpi_.cx} * dpi_.cy / 20) return Empty(kind);
            return *extent > 2 * dpi_.cy ? -5 : *extent > dpi_.cy ? -4 : -3;
        }
        const int thickness = peaks.totalThickness / count;
        if (thickness > dpi_.cy) return count <= 2 && thickness <= 2 * dpi_.cy ? -1 : -2;
        if (thickness > dpi_.cy / 4) kind = PROFILE_THICK_LINES;

        const std::span<PEEK> lines = room.first(count);
        for (int i = 0; i < count; ++i) {
            PEEK& line = lines[i];
            line.topValley = FindValley(line.peakRow, i > 0 ? lines[i - 1].peakRow : 0);
            line.bottomValley = FindValley(line.peakRow, i + 1 < count ? lines[i + 1].peakRow : height_ - 1);
            FindLineEdges(line);
            line.flags = Irregularities(line);
        }
        return RegularityScore(lines, kind);
    }

private:
    struct Peaks {
        int count = 0;
        int totalThickness = 0;
    };

    static int Empty(int& kind) {
        kind = PROFILE_EMPTY;
        return 0;
    }

    int At(int y) const { return static_cast<int>(rows_[y]); }
    int64_t Sum(int first, int last) const { return std::accumulate(&rows_[first], &rows_[last] + 1, int64_t{0}); }
    /// Both end rows are summed, but only the distance between them is counted.
    int64_t Level(int first, int last) const { return Sum(first, last) / std::max(last - first, 1); }

    /// From the first row with ink to the last. The top row is not looked at.
    std::optional<int> InkedExtent() const {
        // The division rounds down, so in areas narrower than 1024 pixels a single black pixel is
        // ink, while a width of 2550 takes three.
        const auto hasInk = [&](int y) { return At(y) > width_ / 1024; };
        int first = 1, last = height_ - 1;
        while (first <= last && !hasInk(first)) ++first;
        if (first > last) return std::nullopt;
        while (!hasInk(last)) --last;
        return last - first;
    }

    /// Negative for an area that is too dark to be text.
    int DensityScore(int64_t ink) const {
        // The darkest limit must come first, because the first match returns: 85 percent ink
        // passes over 9 and gives -4.
        constexpr struct { int tenths, score; } kLimits[] = {{9, -5}, {8, -4}, {7, -2}, {6, -1}};
        for (const auto& limit : kLimits)
            if (ink > int64_t{width_} * height_ * limit.tenths / 10) return limit.score;
        return 0;
    }

    /// A peak is the highest place between two feet, where the profile falls below a quarter of it.
    Peaks FindPeaks(std::span<PEEK> room) const {
        Peaks peaks;
        int lowest = At(0);  // since the last peak
        int previousPeak = 0;
        for (int y = 1; y < height_ - 1 && peaks.count < std::ssize(room);) {
            const int value = At(y), footLevel = value / 4;
            lowest = std::min(lowest, value);
            int plateauEnd = y + 1;
            while (plateauEnd < height_ && At(plateauEnd) == value) ++plateauEnd;
            const bool isSummit = At(y - 1) < value && (plateauEnd == height_ || At(plateauEnd) < value);
            if (!isSummit || value <= dpi_.cx / 32) {
                y = plateauEnd;
                continue;
            }
            // The profile must have dropped below a quarter of this summit since the last peak: a
            // summit of 400 needs a row under 100 before it.
            if (lowest >= footLevel) {
                ++y;
                continue;
            }

            int upperFoot = plateauEnd - 2, lowerFoot = plateauEnd;
            while (upperFoot > previousPeak && At(upperFoot) >= footLevel) --upperFoot;
            while (lowerFoot < height_ && At(lowerFoot) >= footLevel && At(lowerFoot) <= value) ++lowerFoot;
            const bool risesAgain = lowerFoot < height_ && At(lowerFoot) > value;
            // A higher row before the lower foot means that the real peak is still to come, so the
            // search resumes there. Humps with feet less than a thirty-second of an inch apart are
            // passed over.
            if (risesAgain || lowerFoot - upperFoot < dpi_.cy / 32) {
                y = lowerFoot;
                continue;
            }
            y = previousPeak = plateauEnd - 1;
            room[peaks.count] = {};
            room[peaks.count++].peakRow = y;
            peaks.totalThickness += lowerFoot - upperFoot;
            // The loop looks at the recorded row once more. With `lowest` reset to the peak's own
            // value, that row fails the foot test and `y` moves on; otherwise a peak one row high
            // would be recorded again.
            lowest = value;
        }
        return peaks;
    }

    /// Where the profile last falls noticeably on the way from a peak to `limit`.
    int FindValley(int peak, int limit) const {
        const int step = limit < peak ? -1 : 1;
        // Each new valley must lie more than a thirty-second of the width below the last, so
        // ripples don't move it. At width 1600 and a peak of 800, a row of 760 is ignored and 740
        // is taken. Without such a drop the peak itself is returned.
        int valley = peak;
        for (int y = peak; y != limit + step; y += step)
            if (At(y) < At(valley) - width_ / 32) valley = y;
        return valley;
    }

    // The edges are the outermost rows above the average level. Three rows of 100 have a level of
    // 300 / 2 = 150, which none exceeds, so a flat stretch shrinks to its peak row.
    void FindLineEdges(PEEK& line) const {
        const int64_t average = Level(line.topValley, line.bottomValley);
        int top = line.topValley, bottom = line.bottomValley - 1;
        while (top <= line.bottomValley && At(top) <= average) ++top;
        while (bottom > top && At(bottom) <= average) --bottom;
        const bool standsOut = top <= line.bottomValley;
        line.lineTop = standsOut ? top : line.peakRow;
        line.lineBottom = standsOut ? std::max(bottom, top) : line.peakRow;
    }

    /// A text line is darkest at the tops and the feet of its small letters. Its core lies between these two rows.
    int Irregularities(const PEEK& line) const {
        int flags = 0;
        if (At(line.peakRow) >= width_ * 15 / 16) {
            const bool isRule = line.bottomValley - line.topValley < dpi_.cy / 20;
            if (isRule) return 0;
            flags |= PEEK_FULL_WIDTH;
        }
        // Both ends climb to their nearest summit. A line with a single hump ends with both on the
        // same row, whose level is its own value, so it can't be flagged hollow.
        int coreTop = line.lineTop, coreBottom = line.lineBottom;
        while (coreTop < coreBottom && At(coreTop + 1) >= At(coreTop)) ++coreTop;
        while (coreBottom > coreTop && At(coreBottom - 1) >= At(coreBottom)) --coreBottom;
        const int64_t core = Level(coreTop, coreBottom);
        const int lightest = static_cast<int>(*std::min_element(&rows_[line.lineTop], &rows_[line.lineBottom] + 1));

        if (5 * (At(coreTop) + At(coreBottom)) < 9 * core) flags |= PEEK_HOLLOW;
        if (line.lineBottom - line.lineTop > dpi_.cy) flags |= PEEK_TALL;
        if (20 * lightest < 9 * core) flags |= PEEK_GAP;
        return flags;
    }

    /// The more lines are plain, and the more alike their heights, the better.
    int RegularityScore(std::span<const PEEK> lines, int& kind) const {
        const int all = static_cast<int>(lines.size());
        int plain = 0;
        int64_t heights = 0, squares = 0;
        for (const PEEK& line : lines) {
            if (line.flags != 0) continue;
            const int64_t height = line.lineBottom - line.lineTop;
            ++plain;
            heights += height;
            squares += height * height;
        }
        const int64_t mean = plain ? heights / plain : 0;
        // Both divisions round down: heights of 20 and 21 give 420 - 20 * 20 = 20. With one plain
        // line or none the variance is 0, so the negative scores for uneven heights don't apply.
        const int64_t variance = plain ? squares / plain - mean * mean : 0;

        if (plain > 2) {
            if (plain >= 19 * all / 20 && variance < 50) return 5;
            if (plain >= 4 * all / 5 && variance < 400) return variance < 100 ? 4 : 3;
            if (plain >= all / 2 && variance < 100) return 2;
        }
        if (plain == all && plain > 1 && variance < 50) return 2;
        if (plain >= all / 3 && plain > 4 && variance < 50) return 1;
        if (all > 2) {
            if (plain < all / 3 && variance > 400) return -5;
            if (plain < all / 2 && variance > 100) return variance > 200 ? -4 : -2;
        }
        if (plain == 1) {
            if (heights > dpi_.cy) return -1;
            kind = PROFILE_SINGLE_LINE;
        }
        return 0;
    }

    std::span<const DWORD> rows_;
    int width_;
    int height_;
    SIZE dpi_;
};

/// The counts come as 16-bit words and are widened where they lie, from the last one backwards.
bool CountRows(CImage& image, const RECT& area, DWORD* profile) {
    WORD* const narrow = reinterpret_cast<WORD*>(profile);
    if (ImageLineHist(&image, &area, narrow) != TAV_OK) return false;
    // Entry `y` covers the words 2y and 2y + 1, so going backwards overwrites only counts that
    // have already been read.
    for (int y = Height(area) - 1; y >= 0; --y) {
        WORD count;
        std::memcpy(&count, narrow + y, sizeof count);
        profile[y] = count;
    }
    return true;
}

}  // namespace
}  // namespace tav

// `profile` needs room for one DWORD per row of the area, and `peaks` for `capacity` entries. If
// counting fails, the result is 0 with `kind` still PROFILE_NORMAL, unlike an empty area.
int HistAnal(CImage* image, const RECT* rect, DWORD* profile, PEEK* peaks, int capacity, int& count, int& kind) {
    count = 0;
    kind = PROFILE_NORMAL;
    const RECT area = rect ? *rect : image->Bounds();
    if (!tav::CountRows(*image, area, profile)) return 0;
    const tav::RowProfile rows({profile, profile + tav::Height(area)}, tav::Width(area), image->Resolution());
    return rows.Score({peaks, peaks + std::max(capacity, 0)}, count, kind);
}
