#include "reader/phrase.h"

#include <cmath>

namespace tav::engine {
namespace {

constexpr std::size_t kFewestLettersForSlope = 8;
constexpr double kSteepestSlope = 0.1;

/// The boxes that are not punctuation or dirt, from left to right.
std::vector<Box> LetterBoxes(const std::vector<Blob>& blobs) {
    // Weighted by width, so that a shower of specks does not outvote the letters.
    std::vector<int> heights;
    for (const Blob& blob : blobs) heights.insert(heights.end(), blob.box.Width(), blob.box.Height());
    const int typical = Quantile(std::move(heights), 0.5);

    std::vector<Box> boxes;
    for (const Blob& blob : blobs) {
        if (5 * blob.box.Height() >= 3 * typical) boxes.push_back(blob.box);
    }
    std::ranges::stable_sort(boxes, {}, &Box::CenterX);
    return boxes;
}

/// The median slope between the feet of letters that lie far apart, which descenders do not disturb.
double SlopeOfFeet(const std::vector<Box>& letters) {
    if (letters.size() < kFewestLettersForSlope) return 0;
    std::vector<double> slopes;
    for (const std::size_t distance : {letters.size() / 3, letters.size() / 2, 2 * letters.size() / 3}) {
        for (std::size_t i = distance; i < letters.size(); ++i) {
            const Box &from = letters[i - distance], &to = letters[i];
            slopes.push_back((to.bottom - from.bottom) / std::max<double>(1, to.CenterX() - from.CenterX()));
        }
    }
    return std::clamp(Quantile(std::move(slopes), 0.5), -kSteepestSlope, kSteepestSlope);
}

}  // namespace

void Phrase::Measure() {
    const std::vector<Box> letters = LetterBoxes(blobs);
    slope = SlopeOfFeet(letters);

    std::vector<double> feet, rises;
    for (const Box& letter : letters) feet.push_back(letter.bottom - slope * letter.CenterX());
    baselineAtZero = Quantile(std::move(feet), 0.4);
    for (const Box& letter : letters) rises.push_back(BaselineAt(letter.CenterX()) - letter.top);
    bodyHeight = std::max<int>(1, std::lround(Quantile(rises, 0.25)));
    ascent = std::max<int>(bodyHeight, std::lround(Quantile(std::move(rises), 0.92)));
}

}  // namespace tav::engine
