/*
 * Decides whether characters keep one distance, from either of two sources. The meter takes one
 * chain of glyphs after another and gathers centre distances in a histogram, plus a mean for
 * chains that are long enough; Pitch() judges what has been gathered so far, so it belongs after
 * the last chain. The other way needs no glyphs: it profiles the ink in the columns of the image
 * and measures from gap to gap. Both answer kNoPitch when the evidence is thin or scattered.
 */
#include "layout/segments/pitch.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <tav/histograms.hpp>
#include <tav/image.hpp>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kFewestDistancesInLine = 5;
constexpr int kFewestLines = 5;
constexpr int kFewestColumnGaps = 8;
constexpr int kColumnWindow = 5;

// The floor is a 25th of an inch, 12 pixels at 300 dpi, and `limit` keeps the value inside the
// histogram.
bool IsPlausiblePitch(int pitch, int xResolution, int limit) {
    return pitch >= 1 && pitch >= xResolution / 25 && pitch < limit;
}

int64_t SumOfBins(const CHist& histogram, int first, int count) {
    const auto bins = histogram.bins.begin();
    return std::accumulate(bins + first, bins + std::min(first + count, CHist::kBinCount), int64_t{0});
}

/// The share of all values that `count` bins hold, in whole per cent.
int ShareOfBins(const CHist& histogram, int first, int count) {
    return static_cast<int>(SumOfBins(histogram, first, count) * 100 / histogram.total);
}

/// The centres of the characters, where glyphs that overlap from side to side are one character.
std::vector<int> CellCentres(const Chain& chain) {
    std::vector<int> centres;
    // The chain must not be empty. Glyphs at 0 to 10, 8 to 20 and 25 to 35 give the cells 0 to 20
    // and 25 to 35, so one distance of 20.
    RECT cell = chain.front()->box;
    for (const SEGMCOMP* glyph : std::span(chain).subspan(1)) {
        if (glyph->box.left < cell.right) {
            cell.right = glyph->box.right;
        } else {
            centres.push_back(CenterX(cell));
            cell = glyph->box;
        }
    }
    centres.push_back(CenterX(cell));
    return centres;
}

/// The distances between the lightest places of successive gaps.
CHist GapDistances(const std::vector<WORD>& ink) {
    const int width = static_cast<int>(ink.size());
    const int64_t average = std::accumulate(ink.begin(), ink.end(), int64_t{0}) / width;
    CHist distances;
    // Starting inside a gap, with a previous centre of 0, makes the first distance run from the
    // left edge of the area.
    bool inGap = true;
    int least = INT_MAX, first = 0, last = 0, previousCentre = 0;
    for (int x = 0; x < width; ++x) {
        if (!inGap) {
            // A gap opens below half the average but closes only above the full average, so that
            // ink wavering in between does not split it.
            inGap = ink[x] < average / 2;
            least = ink[x];
            first = last = x;
        } else if (ink[x] > average) {
            const int centre = (first + last) / 2;
            distances.Add(centre - previousCentre);
            previousCentre = centre;
            inGap = false;
        } else if (ink[x] <= least) {
            // A tie moves only `last`, which puts the centre in the middle of a flat bottom: equal
            // minima at columns 11 to 13 give 12.
            if (ink[x] < least) first = x;
            least = ink[x];
            last = x;
        }
    }
    return distances;
}

}  // namespace

void PitchMeter::Measure(const Chain& chain) {
    const std::vector<int> centres = CellCentres(chain);
    CMean line;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        line.Add(centres[i] - centres[i - 1]);
        distances_.Add(centres[i] - centres[i - 1]);
    }
    // The distances of a short chain still count in the histogram; only its mean is left out.
    if (line.Count() < kFewestDistancesInLine) return;
    pitchSum_ += line.Get(25, 3);
    ++lineCount_;
}

int PitchMeter::Pitch(int xResolution) const {
    if (lineCount_ < kFewestLines) return kNoPitch;
    const int pitch = pitchSum_ / lineCount_;
    // The range test comes first, as it keeps `pitch - 1` from being negative. For a pitch of 30,
    // bins 29 to 31 must hold at least 51 whole per cent.
    const bool isFixed =
        IsPlausiblePitch(pitch, xResolution, CHist::kBinCount) && ShareOfBins(distances_, pitch - 1, 3) > 50;
    return isFixed ? pitch : kNoPitch;
}

tagTAVERR PitchFromColumns(CImage& image, RECT area, int& pitch) {
    pitch = kNoPitch;
    if (Height(area) < image.YResolution() / 4) return TAV_OK;
    area.bottom = std::min(area.bottom, area.top + 2 * image.YResolution());
    std::vector<WORD> ink(Width(area));
    if (const tagTAVERR error = ImageRowHist(&image, &area, ink.data())) return error;

    const CHist distances = GapDistances(ink);
    int commonest = 0;
    distances.GetMax(commonest);
    if (distances.total < kFewestColumnGaps ||
        !IsPlausiblePitch(commonest, image.XResolution(), CHist::kBinCount - kColumnWindow / 2))
        return TAV_OK;
    // Of 20 distances, 9 are exactly 45 per cent and do not suffice; 10 do.
    for (int first = 0; first + kColumnWindow <= CHist::kBinCount; ++first)
        // More than 45 per cent, counted exactly.
        if (100 * SumOfBins(distances, first, kColumnWindow) > 45 * int64_t{distances.total}) pitch = commonest;
    return TAV_OK;
}

}  // namespace tav
