// Finds superscripts and subscripts: whole words off the baseline of their neighbours, and letters off that of their
// word.
#include <tav/documents.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <vector>

#include "recognition/letters/letter_pass.h"

using namespace tav;

namespace {

using Letters = std::span<tagLETTER>;

// Words up to this length are not examined, but they still serve as neighbours when a longer word
// is judged.
constexpr size_t kLongestIgnoredWord = 3;
constexpr size_t kLongestShortWord = 10;

enum class Shift { kNone, kRaised, kLowered };

/// Heights above the baseline, in tenths of the letter's size. A letter is raised when both its edges lie above the
/// first two, and lowered when both lie below the other two.
struct Limits {
    int raisedTop, raisedBottom, loweredTop, loweredBottom;
};

struct CharacterShape {
    std::string_view ascii;
    std::u16string_view otherCodes;
    Limits limits;
};

constexpr Limits kLikeSmallX = {6, 2, 3, -1};
constexpr CharacterShape kShapes[] = {
    {"!#$&@%?0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZbdfhkli", u"", {9, 2, 6, -1}},
    {":acemnorsuvwxz", u"", kLikeSmallX},
    {"\"'*^`", u"\x5B27\x5D27\x5B22\x5D22\x415E\x4127", {11, 6, 6, 2}},  // and curly quotes, circumflex, acute
    {"()", u"", {11, 2, 6, -1}},
    {"/[\\]{|}", u"", {11, 2, 6, -2}},
    {"+", u"", {7, 3, 4, -1}},
    {"<=>", u"", {7, 3, 3, -1}},
    {",", u"\x2927\x2922", {3, 2, 0, -2}},  // and low quotes
    {".", u"", {3, 2, 0, -1}},
    {"-", u"", {8, 7, 1, 0}},
    {"~", u"\x417E", {8, 7, 3, 0}},  // and small tilde
    {";", u"", {8, 2, 3, -2}},
    {"_", u"", {3, 2, -3, -3}},
    {"gpq", u"", {6, -1, 3, -2}},
    {"j", u"", {11, -1, 6, -2}},
    {"t", u"", {8, 2, 6, -1}},
    {"y", u"", {9, -1, 3, -2}},
    {"", u"\x2082", {10, 9, 6, 2}},  // degree
};

// A character in no row of the table is treated like a small x. The ASCII column is translated to
// the internal code before the comparison, while the other column already holds such codes.
Limits LimitsOf(WCHAR code) {
    for (const CharacterShape& shape : kShapes) {
        const bool isListed = std::ranges::find(shape.ascii, code, AsciiCode) != shape.ascii.end();
        if (isListed || shape.otherCodes.find(code) != shape.otherCodes.npos) return shape.limits;
    }
    return kLikeSmallX;
}

/// Signs that are set as indexes more readily than other characters.
struct Sign {
    std::u16string_view codes;
    // The sign must then be all that is left of the word. The letters TM count at the end of a
    // word, but not when another letter follows them.
    bool endsWord;

    bool Begins(Letters letters) const {
        if (endsWord ? letters.size() != codes.size() : letters.size() < codes.size()) return false;
        return std::ranges::equal(codes, letters.first(codes.size()), {}, {},
                                  [](const tagLETTER& l) { return l.code; });
    }
};

constexpr Sign kSigns[] = {
    {u"\x4328", false},       // copyright
    {u"\x5228", false},       // registered
    {u"\x2054\x204D", true},  // the letters TM
    {u"\x5428", true},        // trade mark
};

/// Stands in for a size of 0, from one page to the next too.
int lastKnownSize = 10;

// Adds the style bit to those the letters already have, and clears none.
void Mark(Letters letters, Shift shift) {
    if (shift == Shift::kNone) return;
    for (tagLETTER& letter : letters)
        letter.style |= shift == Shift::kRaised ? TAV_STYLE_SUPERSCRIPT : TAV_STYLE_SUBSCRIPT;
}

// ---- Words ----

struct Word {
    // A view into the page's letters, not a copy. Marking a word thus changes the image, and the
    // letters just before and after it can be reached by pointer.
    Letters letters;
    int baseline;
};

/// Taken from among the lowest, since more letters are raised than lowered.
int ReferenceBaseline(Letters letters) {
    std::vector<int> baselines;
    for (const tagLETTER& letter : letters) baselines.push_back(BaselineY(letter));
    // y grows downwards, so the greatest values are the lowest baselines. Of 3 letters this takes
    // the second lowest, of 8 the third lowest, and the index stays below the count even for a
    // single letter.
    const auto reference = baselines.begin() + (letters.size() + 2) / 4;
    std::ranges::nth_element(baselines, reference, std::greater());
    return *reference;
}

// A word ends at a line end, before a letter with a space in front, or before a space character.
// Space characters after a word belong to none. The first letter is taken unseen, so each word has
// at least one and the loop moves on.
std::vector<Word> CutIntoWords(Letters page) {
    std::vector<Word> words;
    for (size_t start = 0, end; start < page.size(); start = end) {
        end = start + 1;
        while (end < page.size() && !HasSpaceBefore(page[end]) && !EndsLine(page[end - 1]) &&
               !ChrIsSpace(page[end].code)) {
            ++end;
        }
        const Letters letters = page.subspan(start, end - start);
        words.push_back({letters, ReferenceBaseline(letters)});
        while (end < page.size() && ChrIsSpace(page[end].code)) ++end;
    }
    return words;
}

/// As against a run of signs or noise.
bool ReadsAsWord(const Word& word) {
    size_t letters = 0, digits = 0;
    for (const tagLETTER& letter : word.letters) {
        if (ChrIsAlpha(letter.code)) {
            ++letters;
        } else if (ChrIsDigit(letter.code)) {
            ++digits;
        }
    }
    // Up to ten characters, a single letter or digit is enough. Longer runs need more of them than
    // of other signs, or else many digits: 1 letter, 5 digits and 6 signs fail the first test, 6
    // against 6, but pass the second.
    if (word.letters.size() <= kLongestShortWord) return letters + digits > 0;
    const size_t others = word.letters.size() - letters - digits;
    return letters + digits > others || (letters < 2 && digits > 4);
}

bool IsDropCap(const tagLETTER& letter) { return letter.marks & TAV_MARK_DROP_CAP; }

class IndexFinder {
public:
    explicit IndexFinder(const CImage& image) : page_(image.Letters()), dpi_(image.YResolution()) {}

    // Tries a word first as a whole index, which needs a neighbour on both sides, and goes on to
    // its single letters only if its baseline can be relied on. Where a word is settled or given
    // up as a whole, `last_` is reset, so that no row of dots continues across it. Ignored short
    // words leave it as it is.
    void Run() {
        const std::vector<Word> words = CutIntoWords(page_);
        for (size_t index = 0; index < words.size(); ++index) {
            const Word& word = words[index];
            if (word.letters.size() <= kLongestIgnoredWord) continue;
            const bool isLast = index + 1 == words.size();
            if (!ReadsAsWord(word)) {
                last_ = {};
            } else if (index > 0 && !isLast && IsWholeIndex(words[index - 1], word, words[index + 1])) {
                // A whole index lies outside the band between its neighbours' baselines, so
                // comparing it with one of them tells the side. A greater y is lower on the page.
                Mark(word.letters, words[index - 1].baseline <= word.baseline ? Shift::kLowered : Shift::kRaised);
                last_ = {};
            } else if (!isLast && BaselineStepsAfter(word, words[index + 1])) {
                last_ = {};
            } else {
                ExamineLetters(word);
            }
        }
    }

private:
    struct Examined {
        Shift shift = Shift::kNone;
        WCHAR code = 0;
    };

    // A point size of 12 at 300 dpi gives 36. The result can be 0, which ShiftOfLetter has to
    // allow for.
    int PixelSize(const tagLETTER& letter) const { return letter.pointSize * dpi_ / 100; }

    /// Then the word's own baseline is not to be trusted.
    bool BaselineStepsAfter(const Word& word, const Word& next) const {
        const tagLETTER& last = word.letters.back();
        if (EndsLine(last)) return false;
        // Exists because the caller has made sure that there is a next word. It may be a space
        // character, which belongs to neither word.
        const tagLETTER& following = *(&last + 1);
        const int size = std::min(PixelSize(word.letters.front()), PixelSize(following));
        // The step counts from just over a third of the smaller size: at size 36, 13 pixels are
        // enough and 12 are not. No step is reported when the following letter begins four sizes
        // or more to the left.
        return last.left < following.left + 4 * size && size < 3 * std::abs(next.baseline - word.baseline);
    }

    bool IsWholeIndex(const Word& previous, const Word& word, const Word& next) const {
        const tagLETTER& first = word.letters.front();
        // Looks at the letter before the word, so this must not be called for the first word of
        // the page.
        const bool startsLine = EndsLine(*(&first - 1));
        if (startsLine || IsDropCap(first) || !ReadsAsWord(previous) || !ReadsAsWord(next)) return false;

        const int size = PixelSize(previous.letters.front());
        const auto [upper, lower] = std::minmax(previous.baseline, next.baseline);
        // The two neighbours may differ by a fifteenth of the size: at size 36 by 2 pixels, but
        // not by 3.
        const bool neighboursAgree = 15 * (lower - upper) <= size;
        // The distance is 0 for a baseline between those of the neighbours. It must exceed a
        // seventh of the size, so at size 36 the word has to be at least 6 pixels off.
        const int distance = std::abs(word.baseline - std::clamp(word.baseline, upper, lower));
        return neighboursAgree && size >= PixelSize(first) && size < 7 * distance;
    }

    Shift ShiftOfLetter(const tagLETTER& letter, int baseline) const {
        if (PixelSize(letter) != 0) lastKnownSize = PixelSize(letter);
        const int size = lastKnownSize;
        const Limits limits = LimitsOf(letter.code);
        // Multiplied by 10 to match limits in tenths. A small x of size 36 is raised when its top
        // is at least 22 pixels above the baseline and its bottom at least 8. It is lowered when
        // its top is at most 10 above and its bottom at least 4 below.
        const int top = 10 * (baseline - letter.top), bottom = 10 * (baseline - Bottom(letter));
        if (top > limits.raisedTop * size && bottom > limits.raisedBottom * size) return Shift::kRaised;
        if (top < limits.loweredTop * size && bottom < limits.loweredBottom * size) return Shift::kLowered;
        return Shift::kNone;
    }

    Shift ShiftOfSign(Letters sign, int baseline) const {
        // The sign is judged by the box around all its letters and by its largest size. At size 36
        // it is raised with its top above 32 and its bottom above 12, and lowered with its top
        // under 18 and its bottom under -3.
        int size = 0, top = INT_MIN, bottom = INT_MAX;  // heights above the baseline
        for (const tagLETTER& letter : sign) {
            size = std::max(size, PixelSize(letter));
            top = std::max(top, baseline - letter.top);
            bottom = std::min(bottom, baseline - Bottom(letter));
        }
        if (top > size * 10 / 11 && bottom > size * 5 / 15) return Shift::kRaised;
        if (top < size * 5 / 10 && bottom < -size / 10) return Shift::kLowered;
        return Shift::kNone;
    }

    /// Examines the first of the letters, or the sign that they begin with, and returns how many it has dealt with.
    size_t ExamineFirst(Letters rest, int baseline) {
        const WCHAR code = rest.front().code;
        Shift shift = ShiftOfLetter(rest.front(), baseline);
        // A row of dots stays on the level on which it has begun.
        const bool followsDot = last_.code == CHR_PERIOD || last_.code == CHR_COMMA;
        // Only a full stop is held back like this, though a comma before it counts too. The
        // character before may come from an earlier word.
        if (code == CHR_PERIOD && followsDot && shift != last_.shift) shift = Shift::kNone;

        size_t count = 1;
        // Signs are tried only when the first letter alone shows no shift. If the sign shows none
        // either, the count stays 1, and its second letter is examined on its own in the next
        // round.
        for (const Sign& sign : kSigns) {
            if (shift != Shift::kNone || !sign.Begins(rest)) continue;
            shift = ShiftOfSign(rest.first(sign.codes.size()), baseline);
            if (shift != Shift::kNone) count = sign.codes.size();
        }
        Mark(rest.first(count), shift);
        last_ = {shift, code};
        return count;
    }

    void ExamineLetters(const Word& word) {
        for (Letters rest = word.letters; !rest.empty();) {
            const tagLETTER& letter = rest.front();
            const bool isSkipped = IsRejected(letter) || letter.code == CHR_BULLET || IsDropCap(letter);
            // Skipped letters do not change `last_`, so a row of dots goes on past them. Each
            // round takes at least one letter, which ends the loop.
            rest = rest.subspan(isSkipped ? 1 : ExamineFirst(rest, word.baseline));
        }
    }

    const Letters page_;
    const int dpi_;
    Examined last_;
};

}  // namespace

tagTAVERR FlagIndexLetters(HIMG image) {
    return RunLetterPass(image, [](const CImage& page) { IndexFinder(page).Run(); });
}
