// The order of words and letters within the lines of a text layer.
#include <algorithm>
#include <tav/image.hpp>
#include <utility>

#include "voting/pdfmerge/pdf_letters.h"

namespace tav::pdfmerge {
namespace {

// The least gap between words, in thousandths of the font size.
constexpr int kWordGap = 135;
constexpr int kLargeFontWordGap = 160;
constexpr int kLargeFontPoints = 30;
constexpr int64_t kMillipointsPerInch = 72000;

int LeftOf(const tagLETTER& letter) { return letter.left; }

/// The last letter of a line never starts a word.
std::vector<LetterRun> CutIntoWords(LetterRun line) {
    return CutBetween(
        line, [&](const tagLETTER&, const tagLETTER& next) { return HasSpaceBefore(next) && &next != &line.back(); });
}

/// True when it has found a gap.
bool MarkWordGaps(LetterRun word, int resolution) {
    bool marked = false;
    for (size_t i = 1; i < word.size(); ++i) {
        const int points = std::max(word[i - 1].pointSize, word[i].pointSize);
        const int64_t share = points < kLargeFontPoints ? kWordGap : kLargeFontWordGap;
        if ((word[i].left - Right(word[i - 1])) * kMillipointsPerInch <= resolution * share * points) continue;
        ++word[i].spaces;
        marked = true;
    }
    return marked;
}

/// The blanks stay before the word, and the breaks after it.
void SortLetters(LetterRun word) {
    const BYTE spaces = std::exchange(word.front().spaces, 0);
    const tagLETTER last = word.back();
    SetBits(word.back().layout, kHardBreak, false);
    std::ranges::stable_sort(word, {}, LeftOf);
    word.front().spaces = spaces;
    TakeBreaks(word.back(), last);
}

void AppendInOrder(Letters& ordered, LetterRun line, int resolution) {
    std::vector<LetterRun> words = CutIntoWords(line);
    bool hasNewWords = false;
    for (LetterRun word : words) {
        if (word.back().left >= word.front().left) continue;
        SortLetters(word);
        hasNewWords |= MarkWordGaps(word, resolution);
    }
    if (hasNewWords) words = CutIntoWords(line);

    SetBits(line.back().layout, TAV_LETTER_LINE_END, false);
    std::ranges::stable_sort(words, {}, [](LetterRun word) { return LeftOf(word.front()); });
    for (LetterRun word : words) ordered.insert(ordered.end(), word.begin(), word.end());
    SetBits(ordered.back().layout, TAV_LETTER_LINE_END, true);
}

}  // namespace

Letters OrderPdfLines(const CImage& image, Letters letters) {
    Letters ordered;
    ordered.reserve(letters.size());
    for (LetterRun line : CutIntoLines(letters)) AppendInOrder(ordered, line, image.YResolution());
    return ordered;
}

}  // namespace tav::pdfmerge
