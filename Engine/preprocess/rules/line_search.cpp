// The search for rules. One pass over the rows gathers long runs into bands; a finished band is a rule when straight,
// parallel lines fit its upper and its lower edge. At the end, rules that continue each other are joined.
#include <tav/image_ops.h>
#include <tav/rule_lines.h>

#include <atomic>
#include <cmath>

#include "preprocess/rules/found_line.h"
#include "preprocess/rules/line_bands.h"
#include "preprocess/rules/line_search_display.h"
#include "preprocess/rules/profile_fit.h"
#include "preprocess/rules/search_support.h"

using namespace tav;

static_assert(sizeof(tagTAVLINE) == 24 && sizeof(tagTAVBOX) == 112);

namespace {

constexpr int kDefaultTolerance = 16;
/// What lies this near the edge of the page is the scanner's border.
constexpr int kBorderMargin = 8;
constexpr double kEdgeDivergence = 0.02;
constexpr double kLongEdgeDivergence = 0.015;
constexpr int kEndTestLength = 5;
constexpr int kThinEndMean = 2;
constexpr int kThinEndMaximum = 3;

std::atomic<CImage*> overlayImage = nullptr;

struct LineLimits {
    int minLength, maxLength;
    int maxThickness;
    int maxSlope;  ///< per 1000
    int tolerance;
};

struct BandEdges {
    EdgeProfile top;
    EdgeProfile bottom;  ///< the row below the last ink
};

BandEdges BandProfiles(const LineBand& band, int start, int end) {
    BandEdges edges;
    edges.top = edges.bottom = {start, std::vector<int>(end - start, EdgeProfile::kUncovered)};
    for (const LineBand::RawRun& run : band.runs) {
        // The end is clipped because EvaluateBand may cut the band short; the start needs no
        // clipping, as band.start is the least of all.
        for (int i = run.start - start, last = std::min(run.end, end) - start; i < last; ++i) {
            int& top = edges.top.rows[i];
            // Merged bands may have their runs out of row order, hence minimum and maximum. The
            // bottom can do without a test only if kUncovered is less than every row.
            top = top == EdgeProfile::kUncovered ? run.row : std::min(top, run.row);
            edges.bottom.rows[i] = std::max(edges.bottom.rows[i], run.row + 1);
        }
    }
    return edges;
}

template <class Test>
bool HoldsOnMostPositions(const EdgeProfile& profile, const Test& test) {
    const auto holds = [&](int row) { return row != EdgeProfile::kUncovered && test(row); };
    // Uncovered positions count against the test: of 10 positions 6 must hold, of 9 five.
    return std::ranges::count_if(profile.rows, holds) > std::ssize(profile.rows) / 2;
}

/// A line of text falls into many short stretches; a rule, and above all a thick one, does not.
bool IsUnbroken(const ProfileCoverage& coverage, int length, int meanThickness) {
    const bool isLongAndThin = length > 200 && meanThickness < length / 80;
    // A length of 400 with a mean thickness of 3 allows one long stretch for every 25 covered
    // pixels, 16 when all are covered; a thickness of 12 allows only 4.
    const int lengthPerStretch = isLongAndThin ? 25 : meanThickness < 9 ? 50 : 100;
    return coverage.coveredLength / lengthPerStretch >= coverage.longStretches;
}

bool AreMostlyStraight(const EdgeFit& top, const EdgeFit& bottom, int length) {
    const double topLength = top.AcceptedLength(), bottomLength = bottom.AcceptedLength();
    // For a length of 200, accepted lengths of 60 and 140 pass; 40 and 180 fail, because each edge
    // has to give at least 50.
    return topLength + bottomLength >= length && std::min(topLength, bottomLength) >= length / 4;
}

bool IsThinBetween(const BandEdges& edges, int from, int to) {
    int sum = 0, maximum = 0;
    for (int x = from; x < to; ++x) {
        const int thickness = edges.bottom.At(x) - edges.top.At(x);
        sum += thickness;
        maximum = std::max(maximum, thickness);
    }
    // Five columns of 1, 2, 2, 2 and 3 pixels just pass with a sum of 10; a single column of 4
    // fails whatever the sum.
    return sum <= kThinEndMean * (to - from) && maximum <= kThinEndMaximum;
}

// Needs at least one interval, and looks at no more than five columns at the outer ends of the
// first and the last. JoinLines bridges more than one pixel only between ends marked thin here.
void LineEndTypes(FoundLine& line, const BandEdges& edges, std::span<const FitInterval> intervals) {
    const FitInterval first = intervals.front(), last = intervals.back();
    line.startsThin = IsThinBetween(edges, first.start, std::min(first.start + kEndTestLength, first.end));
    line.endsThin = IsThinBetween(edges, std::max(last.end - kEndTestLength, last.start), last.end);
}

class LineSearchContext {
public:
    LineSearchContext(const LockedBitmap& page, BinScale scale, const RECT& area, bool vertical, LineLimits limits)
        : page_(page),
          scale_(scale),
          vertical_(vertical),
          limits_(limits),
          area_(vertical ? Transposed(area) : area),
          pageRows_(vertical ? page.Width() : page.Height()),
          display_(page, area, vertical) {
        const SIZE dpi = scale.ResolutionToImage(page.Image().Resolution());
        resolution_ = vertical ? LineResolution{dpi.cy, dpi.cx} : LineResolution{dpi.cx, dpi.cy};
    }

    /// False when the page cannot be read.
    bool Search() {
        // At 300 dots per inch, bands up to 200 pixels get the small fixed tolerance and longer
        // ones the caller's.
        BandTracker tracker(2 * resolution_.along / 3, limits_.tolerance);
        const auto addRow = [&](int row, std::span<const TAV_RUN> runs) {
            // The last row has to be recognised, since it makes the tracker give up the bands
            // still active.
            for (const LineBand& band : tracker.AddRow(row, runs, row + 1 == Height(area_)))
                if (HasWantedLength(band)) EvaluateBand(band);
        };
        // The area is turned back here, because the runs are fetched by page coordinates and a
        // direction.
        if (!ForEachLineOfRuns(page_.Image(), vertical_ ? Transposed(area_) : area_, vertical_, addRow)) return false;
        JoinLines(lines_, resolution_);
        return true;
    }

    tagTAVERR LinesToArray(tagTAVLINE** array, int* count) const {
        std::vector<tagTAVLINE> records;
        for (const FoundLine& line : lines_) {
            tagTAVLINE record = {.x1 = scale_.ToImage(line.x1),
                                 .y1 = scale_.ToImage(line.y1),
                                 .x2 = scale_.ToImage(line.x2),
                                 .y2 = scale_.ToImage(line.y2),
                                 .kind = TAV_LINE_RULE,
                                 .reserved = {},
                                 .thickness = static_cast<WORD>(std::max(scale_.ToImage(line.thickness), 1)),
                                 .style = TAV_LINE_SOLID};
            // A vertical search holds its lines transposed; the swap gives them back in page
            // coordinates.
            if (vertical_) {
                std::swap(record.x1, record.y1);
                std::swap(record.x2, record.y2);
            }
            records.push_back(record);
        }
        return HandOutLines(records, array, count);
    }

private:
    // Applied to bands before the joining: pieces under minLength never get as far as JoinLines,
    // and a joined rule may be longer than maxLength.
    bool HasWantedLength(const LineBand& band) const {
        return band.Length() >= limits_.minLength &&
               (limits_.maxLength == TAV_LINE_ANY_LENGTH || band.Length() <= limits_.maxLength);
    }

    // A band that merely touches the margin, such as a slanting rule, stays: more than half of its
    // edge has to lie inside.
    bool NearTopBorder(const LineBand& band, const EdgeProfile& top) const {
        return area_.top + band.firstRow < kBorderMargin &&
               HoldsOnMostPositions(top, [](int row) { return row < kBorderMargin; });
    }

    bool NearBottomBorder(const LineBand& band, const EdgeProfile& bottom) const {
        // `bottom` holds the row below the ink, hence > in the second test where the first, on an
        // ink row, has >=.
        return area_.top + band.lastRow >= pageRows_ - kBorderMargin &&
               HoldsOnMostPositions(bottom, [&](int row) { return row > Height(area_) - kBorderMargin; });
    }

    // Short edges may diverge more: by 0.04 at a length of 54, by 0.02 from 104 on. Above one inch
    // 0.015 holds as well. Only the top slope is compared with maxSlope, as the divergence ties
    // the bottom to it.
    bool AreLevelAndParallel(const EdgeFit& top, const EdgeFit& bottom, int length) const {
        const double divergence = std::abs(top.slope - bottom.slope);
        return std::abs(top.slope) <= limits_.maxSlope / 1000.0 &&
               divergence <= std::max(2.0 / (length - 4), kEdgeDivergence) &&
               (length <= resolution_.along || divergence <= kLongEdgeDivergence);
    }

    void EvaluateBand(const LineBand& band) {
        // A band holds a run of more than 24 pixels, so the length stays positive after the last
        // column is cut off, and can be divided by.
        const int start = band.start, end = std::min(band.end, Width(area_) - 1);
        const int length = end - start;
        const BandEdges edges = BandProfiles(band, start, end);
        display_.DrawProfiles(edges.top, edges.bottom);
        if (NearTopBorder(band, edges.top) || NearBottomBorder(band, edges.bottom)) return;

        const int meanThickness = std::max(RoundToPixel(static_cast<double>(band.totalLength) / length), 1);
        // BandProfiles covers both edges at the same positions, so the intervals found on the
        // bottom serve the top as well.
        const ProfileCoverage coverage = SplitProfile(edges.bottom);
        if (!IsUnbroken(coverage, length, meanThickness)) return;

        const std::optional<EdgeFit> top = FitProfileLine(edges.top, coverage.intervals);
        const std::optional<EdgeFit> bottom = top ? FitProfileLine(edges.bottom, coverage.intervals) : std::nullopt;
        if (!bottom) return;
        display_.DrawFits(*top, *bottom);
        if (!AreMostlyStraight(*top, *bottom, length) || !AreLevelAndParallel(*top, *bottom, length)) return;

        const double middle = (start + end) / 2.0;
        // The fits count from the corner of the area, and its top is added only here; the
        // thickness is a difference and needs no offset.
        const auto middleRow = [&](int x) { return area_.top + RoundToPixel((top->RowAt(x) + bottom->RowAt(x)) / 2); };
        FoundLine line = {.x1 = area_.left + start,
                          .y1 = middleRow(start),
                          .x2 = area_.left + end,
                          .y2 = middleRow(end),
                          .thickness = std::max(RoundToPixel(bottom->RowAt(middle) - top->RowAt(middle)), 1)};
        if (line.thickness > limits_.maxThickness) return;
        // At 300 dots per inch, a line under 600 pixels has to pass this further test against the
        // page itself.
        if (length < 2 * resolution_.along && !ShortLineTest(line, page_, vertical_)) return;
        LineEndTypes(line, edges, coverage.intervals);
        lines_.push_back(line);
    }

    // Held by reference, so the page has to outlive the context.
    const LockedBitmap& page_;
    BinScale scale_;
    bool vertical_;
    LineLimits limits_;
    RECT area_;  ///< transposed for a vertical search, as the lines are
    int pageRows_;
    LineResolution resolution_;
    LineSearchDisplay display_;
    std::vector<FoundLine> lines_;
};

}  // namespace

tagTAVERR ImgSearchLine(CImage* image, const RECT* rect, BOOL vertical, tagTAVLINE** lines, int* count, int minLength,
                        int maxLength, int maxThickness, int maxSlope) {
    return ImgSearchLine2(image, rect, vertical, lines, count, minLength, maxLength, maxThickness, maxSlope,
                          kDefaultTolerance);
}

// The outputs are cleared before the search begins, so on an error the caller finds null and 0.
tagTAVERR ImgSearchLine2(CImage* image, const RECT* rect, BOOL vertical, tagTAVLINE** lines, int* count, int minLength,
                         int maxLength, int maxThickness, int maxSlope, int tolerance) {
    *lines = nullptr;
    *count = 0;
    return RunSearch([&] {
        CImage* const bin = GetBinImg(image);
        if (!bin) return GetImgErrorCode();
        const LockedBitmap page(*bin);
        if (!page) return TAV_ERR_MEMORY;
        // `rect` comes in pixels of the caller's image and is scaled to the black-and-white one;
        // LinesToArray scales the results back.
        const BinScale scale(*image, *bin);
        LineSearchContext context(page, scale, rect ? scale.ToBin(*rect) : bin->Bounds(), vertical != 0,
                                  {minLength, maxLength, maxThickness, maxSlope, tolerance});
        return context.Search() ? context.LinesToArray(lines, count) : TAV_ERR_MEMORY;
    });
}

void SearchLined(CImage* image) { overlayImage = image; }
