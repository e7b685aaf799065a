/*
 * Judges whether a page is upright or turned by counting letters that rise above the mean line
 * against those that drop below the base line. Each chain is cut to its first letter boxes, and
 * splitting their tops and bottoms into two groups yields the two lines. Lines shaped like body
 * text add to the totals of the page, where a clear lead decides. Lines of other shapes are still
 * returned as samples.
 */
#include "preprocess/skew/ascender_count.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "platform/rect.h"

namespace tav {
namespace {

constexpr std::size_t kFewestLetters = 5;
constexpr std::size_t kLettersInSample = 26;
constexpr std::size_t kLettersCounted = 16;
constexpr std::size_t kMaxLineBoxes = 400;
constexpr int kClearSeparation = 3;
constexpr int kTwoMeansRounds = 10;

struct Count {
    int ascenders = 0;
    int descenders = 0;
};

/// The first letters of a chain, without dashes and the like.
std::vector<RECT> LetterBoxes(const Chain& chain, const PageScale& scale) {
    std::vector<RECT> boxes;
    for (const SkewItem& item : chain) {
        // Drops boxes more than twice as wide as high: at a scaled width of 30, a height of 14
        // goes and 15 stays.
        if (2 * scale.ScaledHeight(item.height) >= scale.ScaledWidth(item.width)) boxes.push_back(item.Box());
        if (boxes.size() == kLettersInSample) break;
    }
    return boxes;
}

bool IsBodyTextLine(const RECT& line, const PageScale& scale) {
    // At 300 dpi this admits heights from 20 to 75.
    return Width(line) >= 5 * Height(line) && Height(line) >= scale.dpi.cy / 15 && Height(line) <= scale.dpi.cy / 4;
}

/// The value that parts one edge of the boxes into two groups; nothing when the groups do not stand clearly apart.
std::optional<int> TwoMeans(std::span<const RECT> boxes, int32_t RECT::*edge) {
    const int64_t count = boxes.size();
    int64_t total = 0;
    for (const RECT& box : boxes) total += box.*edge;

    int64_t threshold = total / count, separation = 0;
    for (int round = 0; round < kTwoMeansRounds; ++round) {
        int64_t lowSum = 0, lowCount = 0;
        for (const RECT& box : boxes) {
            if (box.*edge >= threshold) continue;
            lowSum += box.*edge;
            ++lowCount;
        }
        const int64_t highCount = count - lowCount;
        const int64_t low = lowCount ? lowSum / lowCount : threshold;
        const int64_t high = highCount ? (total - lowSum) / highCount : threshold;
        threshold = (low + high + 1) / 2;
        // The variance between the groups. Eight tops at 10 and eight at 20 give 100 * 64 / 256 =
        // 25, which is clear; equal tops leave one group empty and give 0.
        separation = (high - low) * (high - low) * lowCount * highCount / (count * count);
    }
    return separation >= kClearSeparation ? std::optional<int>(threshold) : std::nullopt;
}

/// Nothing counts in a line where half of the letters stick out: its mean line or its base line is wrong.
Count CountLine(std::span<const RECT> letters, const RECT& line) {
    const int meanLine = TwoMeans(letters, &RECT::top).value_or(line.top);
    const int baseLine = TwoMeans(letters, &RECT::bottom).value_or(line.bottom);
    Count count;
    for (const RECT& letter : letters) {
        // Thin strokes are not counted, yet they still belong to the number that is halved below.
        if (Height(letter) >= 3 * Width(letter)) continue;
        count.ascenders += letter.top < meanLine;
        count.descenders += letter.bottom > baseLine;
    }
    const int half = letters.size() / 2;
    return count.ascenders < half && count.descenders < half ? count : Count{};
}

/// The more letters were counted, the smaller the lead that decides.
bool Outweighs(int count, int other) {
    // With 20 letters, 12 against 8 wins because 12 > 10, but 11 against 9 does not because the
    // limit is 11.
    const int total = count + other;
    if (total <= 8) return false;
    if (total <= 15) return count > 4 * other;
    if (total <= 150) return count > 5 * other / 4;
    return count > 6 * other / 5;
}

}  // namespace

UpDownVerdict UpDownByAscenders(std::span<const Chain> chains, const PageScale& scale) {
    UpDownVerdict verdict;
    Count page;
    for (const Chain& chain : chains) {
        const std::vector<RECT> letters = LetterBoxes(chain, scale);
        if (letters.size() < kFewestLetters) continue;
        const RECT line = std::accumulate(letters.begin(), letters.end(), letters.front(), Union);
        // Recorded before the body text test, so headings can serve as samples too. The length is
        // that of the whole chain.
        if (verdict.lines.size() < kMaxLineBoxes) verdict.lines.push_back({line, static_cast<int>(chain.size())});
        if (!IsBodyTextLine(line, scale)) continue;
        const Count count = CountLine(std::span(letters).first(std::min(letters.size(), kLettersCounted)), line);
        page.ascenders += count.ascenders;
        page.descenders += count.descenders;
    }
    std::ranges::stable_sort(verdict.lines, {}, [](const SkewLineBox& line) { return line.box.bottom; });

    const auto [fewer, more] = std::minmax(page.ascenders, page.descenders);
    // Grows with both the number of letters and the lead: 30 against 10 gives 40 * 31 / 11 = 112.
    // Adding 1 keeps the divisor above zero.
    verdict.confidence = (fewer + more) * (more + 1) / (fewer + 1);
    if (Outweighs(page.ascenders, page.descenders)) verdict.way = UpDown::Upright;
    if (Outweighs(page.descenders, page.ascenders)) verdict.way = UpDown::Turned;
    return verdict;
}

}  // namespace tav
