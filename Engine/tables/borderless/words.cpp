// Letters to words, and the neighbours of each word in its line and in the lines above and below.
#include <algorithm>
#include <numeric>
#include <tav/letter.hpp>

#include "platform/rect.h"
#include "platform/stop.h"
#include "tables/borderless/ng_table.h"

namespace tav::borderless {
namespace {

// Groups the run of letters into words, numbers their lines and links each word to its neighbours
// through pointers. BuildWords comes first, since FindTextMargins and LinkWordsVertically read the
// boxes, zones and line numbers it stores. For a whole zone the letters' end flags alone decide;
// otherwise distance, rules and horizontal overlap also count.
constexpr int kMarginBinWidth = 16;

/// Whether a letter lies too far from a word to continue it, whatever its flags say.
bool IsAstray(const RECT& letter, const RECT& word, SIZE dpi) {
    const int reachX = std::max({Width(word), Width(letter), dpi.cx / 6});
    // A gap shows as a negative overlap. At 300 dpi, gaps of up to 50 pixels are tolerated around
    // even the smallest letters.
    const int reachY = std::max(4 * std::max(Height(word), Height(letter)), dpi.cy / 6);
    return letter.left < word.left || OverlapX(letter, word) < -reachX || OverlapY(letter, word) < -reachY;
}

}  // namespace

bool IsCurrencySign(WCHAR code) {
    return code == '$'_chr || code == CHR_EURO || code == MakeCode(CHR_BASE_POUND) || code == MakeCode(CHR_BASE_YEN);
}

NGWORD CNGTable::ReadWord(int firstLetter) const {
    NGWORD word;
    word.firstLetter = firstLetter;
    word.rect = Box(letters[firstLetter]);
    word.zone = letters[firstLetter].zone;
    for (const tagLETTER& letter : letters.subspan(firstLetter)) {
        // The first letter is compared with its own box and stays, so a word is never empty and
        // BuildWords always advances.
        if (!IsWholeZone() && IsAstray(Box(letter), word.rect, dpi)) break;
        word.rect = Union(word.rect, Box(letter));
        word.counts += {1, ChrIsAlpha(letter.code) != 0, IsSeparator(letter.code)};
        if (EndsWord(letter) || EndsLine(letter)) break;
    }
    return word;
}

void CNGTable::BuildWords() {
    NGWORD* previous = nullptr;
    for (int first = 0; first < std::ssize(letters); first = previous->LastLetter() + 1) {
        NGWORD& word = words.emplace_back(ReadWord(first));
        if (previous && previous->zone == word.zone) {
            word.line = previous->line + EndsLine(letters[previous->LastLetter()]);
            const RECT gap{previous->rect.right, word.rect.top, word.rect.left, word.rect.bottom};
            if (word.line == previous->line && (IsWholeZone() || !rules.Separate(gap))) {
                // The links point into words, so adding a word must not move the earlier ones.
                word.previous = previous;
                previous->next = &word;
            }
        }
        previous = &word;
    }
}

void CNGTable::FindTextMargins() {
    const int lastBin = pageSize.cx / kMarginBinWidth;
    std::vector<int> coverage(lastBin + 1);
    for (const NGWORD& word : words) {
        if (word.rect.right > pageSize.cx) continue;
        // Marks where cover begins and ends; the running sum turns this into words per bin. A word
        // from 40 to 100 adds one to bins 2 to 5.
        ++coverage[word.rect.left / kMarginBinWidth];
        --coverage[word.rect.right / kMarginBinWidth];
    }
    std::partial_sum(coverage.begin(), coverage.end(), coverage.begin());

    leftMargin = 0;
    rightMargin = pageSize.cx;
    // A few words at the very edge of the page are dirt.
    const bool skipsEdge = lastBin < 1 || coverage[0] <= coverage[1] / 2;
    for (int bin = skipsEdge ? 1 : 0; bin < lastBin; ++bin) {
        if (coverage[bin] == 0) continue;
        leftMargin = bin * kMarginBinWidth;
        break;
    }
    for (int bin = lastBin - 1; bin >= 1; --bin) {
        if (coverage[bin] == 0) continue;
        // The last covered bin is followed by the one in which the word ends: for bin 5 the margin
        // is 112, just past a word ending at 100.
        rightMargin = (bin + 2) * kMarginBinWidth;
        break;
    }
}

void CNGTable::LinkWordsVertically() {
    auto nextLine = words.begin();
    for (auto word = words.begin(); word != words.end(); ++word) {
        ThrowIfStopped();
        // True at the first word of each line; the others in the line reuse the result.
        if (word == nextLine) {
            nextLine = std::find_if(word, words.end(), [&](const NGWORD& other) {
                return other.zone != word->zone || other.line != word->line;
            });
        }
        for (auto lower = nextLine; lower != words.end() && lower->zone == word->zone; ++lower) {
            if (!IsWholeZone()) {
                if (lower->line != word->line + 1) break;
                if (lower->rect.right < word->rect.left) continue;
                // Stopping here relies on the words of a line running from left to right.
                if (lower->rect.left > word->rect.right) break;
            }
            word->below.push_back(&*lower);
            lower->above.push_back(&*word);
        }
    }
}

}  // namespace tav::borderless
