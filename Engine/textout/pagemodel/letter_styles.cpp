// Evens out what the engines report letter by letter: point sizes and the bold bit.
#include <tav/text_model.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <span>
#include <tav/letter.hpp>

namespace tav {
namespace {

constexpr int kUnknownSize = 255;
constexpr int kFineResolution = 400;

/// Counts by the value of a byte.
using ByteHistogram = std::array<int, 256>;

/// The lowest of the fullest bins.
int Peak(const ByteHistogram& counts) { return static_cast<int>(std::ranges::max_element(counts) - counts.begin()); }

bool AreApart(int peak, int otherPeak) { return std::abs(peak - otherPeak) > 1; }

// Empties the bins around a peak, out to where the counts rise again. With counts 2, 9, 4, 1, 5, 7
// in bins 5 to 10 and the peak at 6, bins 1 to 8 are cleared and the next peak is 10.
void ClearHump(ByteHistogram& counts, int peak, int lastBin) {
    int first = peak;
    while (first > 1 && counts[first - 1] <= counts[first]) --first;
    int last = peak;
    while (last < lastBin && counts[last + 1] <= counts[last]) ++last;
    std::fill(counts.begin() + first, counts.begin() + last + 1, 0);
}

/// The stroke weight above which the letters are bold, if they fall into two kinds. Weight 0 means unmeasured.
std::optional<int> BoldThreshold(std::span<const tagLETTER> letters) {
    ByteHistogram all{};
    ByteHistogram bold{};
    ByteHistogram regular{};
    int heaviest = 0;
    for (const tagLETTER& letter : letters) {
        if (letter.weight > 0) ++all[letter.weight];
        (IsBold(letter) ? bold : regular)[letter.weight] += letter.weight > 0 ? 2 : 1;
        heaviest = std::max<int>(heaviest, letter.weight);
    }

    const int boldPeak = Peak(bold);
    const int regularPeak = Peak(regular);
    // A peak of 0 means that there are no such letters or that unmeasured ones prevail; these go
    // into bin 0 and count 1, against 2 for a measured letter. In that case, or when the peaks are
    // neighbours, the bold bits are set aside and the weights alone are tried.
    if (boldPeak != 0 && regularPeak != 0 && AreApart(boldPeak, regularPeak)) return (boldPeak + regularPeak) / 2;

    const int mainPeak = Peak(all);
    ClearHump(all, mainPeak, heaviest);
    const int secondPeak = Peak(all);
    if (secondPeak != 0 && AreApart(mainPeak, secondPeak)) return (mainPeak + secondPeak) / 2;
    return std::nullopt;
}

void CorrectBold(std::span<tagLETTER> window) {
    const std::optional<int> threshold = BoldThreshold(window);
    // With no second kind of weight to be found, the reported bold bits stay.
    if (!threshold) return;
    for (tagLETTER& letter : window) SetBits(letter.style, TAV_STYLE_BOLD, letter.weight > *threshold);
}

}  // namespace
}  // namespace tav

using namespace tav;

void BoldIgazit(tagLETTER* letters, int count) {
    if (!letters) return;
    for (int first = 0, last = 0; last < count; ++last) {
        if (!EndsZone(letters[last])) continue;
        // Weights are compared within one window. Letters after the last zone end are left alone,
        // so the ends must be marked beforehand.
        CorrectBold({letters + first, letters + last + 1});
        first = last + 1;
    }
}

void CharSimit(tagLETTER* letters, int count, int resolution) {
    if (!letters || count <= 0) return;
    const std::span all(letters, count);
    ByteHistogram remaining{};
    for (const tagLETTER& letter : all) ++remaining[letter.pointSize];
    // Letters of unknown size neither form a peak nor join one, and so keep 255.
    remaining[kUnknownSize] = 0;

    const int tolerance = resolution == kFineResolution ? 3 : 2;
    std::array<BYTE, 256> unified;
    std::iota(unified.begin(), unified.end(), 0);
    // The fullest size draws in its neighbours and their bins are emptied, so no size is drawn
    // twice and the loop ends. With 50 letters of size 10, 20 of 12, 5 of 13 and a tolerance of 2,
    // 12 becomes 10, while 13 is left on its own and stays.
    for (int peak = Peak(remaining); remaining[peak] > 0; peak = Peak(remaining)) {
        for (int size = std::max(peak - tolerance, 0); size <= std::min(peak + tolerance, kUnknownSize); ++size) {
            if (remaining[size] > 0) unified[size] = static_cast<BYTE>(peak);
            remaining[size] = 0;
        }
    }
    for (tagLETTER& letter : all) letter.pointSize = unified[letter.pointSize];
}
