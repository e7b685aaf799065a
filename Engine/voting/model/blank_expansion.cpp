// Blank counts from the page's geometry. Margins and wide gaps become runs of blanks, and those are then evened out so
// that words which stand below each other on the page do so in plain text too.
#include <tav/image.hpp>
#include <tav/letter.hpp>
#include <tav/vote_result.hpp>

using namespace tav;

namespace {

constexpr UINT kNarrowestBlank = 10;  // pixels
constexpr int kMostBlanks = 255;
constexpr int kMissesEndingColumn = 5;

/// A stretch of the page from left to right.
struct Span {
    explicit Span(const tagLETTER& letter) : left(letter.left), right(Right(letter)) {}

    bool Overlaps(const Span& other) const { return std::max(left, other.left) < std::min(right, other.right); }
    /// Widens to hold a span that it overlaps, and tells whether it did.
    bool Absorb(const Span& other) {
        if (!Overlaps(other)) return false;
        left = std::min(left, other.left);
        right = std::max(right, other.right);
        return true;
    }

    int left;
    int right;
};

/// A word that has more than one blank before it.
struct GapWord {
    std::span<tagLETTER> letters;
    int position;  ///< letters and blanks before it on its line
};

/// The words of a line that still have to be put into a column.
class GapLine {
public:
    void Add(const GapWord& word) { words_.push_back(word); }
    bool IsDone() const { return next_ == words_.size(); }
    const GapWord& First() const { return words_[next_]; }

    /// Moves the first word, and all after it, by so many blanks, and is done with it.
    void SettleFirst(int shift) {
        BYTE& blanks = words_[next_++].letters.front().spaces;
        const int moved = std::clamp(blanks + shift, 1, kMostBlanks);
        if (shift < 0) shift = moved - blanks;
        blanks = static_cast<BYTE>(moved);
        for (size_t i = next_; i < words_.size(); ++i) words_[i].position += shift;
    }

private:
    std::vector<GapWord> words_;
    size_t next_ = 0;
};

/// The words above and below a pivot word that start or end where it does.
class Column {
public:
    Column(std::span<GapLine> lines, int pivot)
        : starts_(lines[pivot].First().letters.front()), ends_(lines[pivot].First().letters.back()) {
        const int above = Grow(lines, pivot, -1);
        const int below = Grow(lines, pivot, +1);
        for (int line = above + 1; line < below; ++line) {
            if (line == pivot || Holds(lines[line])) members_.push_back(&lines[line]);
        }
    }

    void Align() {
        const int target = CommonestKey();
        for (GapLine* line : members_) line->SettleFirst(target - Key(*line));
    }

private:
    /// Returns the line at which it stopped.
    int Grow(std::span<const GapLine> lines, int pivot, int step) {
        int misses = 0;
        int line = pivot + step;
        for (; line >= 0 && line < std::ssize(lines); line += step) {
            misses = Absorb(lines[line]) ? 0 : misses + 1;
            if (misses == kMissesEndingColumn) break;
        }
        return line;
    }

    bool Absorb(const GapLine& line) {
        if (line.IsDone()) return false;
        const bool atStart = starts_.Absorb(Span(line.First().letters.front()));
        const bool atEnd = ends_.Absorb(Span(line.First().letters.back()));
        startHits_ += atStart;
        endHits_ += atEnd;
        return atStart || atEnd;
    }

    bool Holds(const GapLine& line) const {
        return !line.IsDone() && (starts_.Overlaps(Span(line.First().letters.front())) ||
                                  ends_.Overlaps(Span(line.First().letters.back())));
    }

    /// The position of the edge on which the column is aligned.
    int Key(const GapLine& line) const {
        const bool flushRight = startHits_ < endHits_;
        return line.First().position + (flushRight ? static_cast<int>(line.First().letters.size()) : 0);
    }

    int CommonestKey() const {
        struct Tally {
            int key;
            int count;
        };
        std::vector<Tally> tallies;
        for (const GapLine* line : members_) {
            const auto tally = std::ranges::find(tallies, Key(*line), &Tally::key);
            if (tally == tallies.end()) {
                tallies.push_back({Key(*line), 1});
            } else {
                ++tally->count;
            }
        }
        return std::ranges::max_element(tallies, {}, &Tally::count)->key;
    }

    Span starts_;
    Span ends_;
    int startHits_ = 0;
    int endHits_ = 0;
    std::vector<GapLine*> members_;
};

/// The line whose first open word lies furthest left; -1 when all are done.
int FindPivot(std::span<const GapLine> lines) {
    const auto leftOf = [&](int line) { return lines[line].First().letters.front().left; };
    int pivot = -1;
    for (int line = 0; line < std::ssize(lines); ++line) {
        if (!lines[line].IsDone() && (pivot < 0 || leftOf(line) < leftOf(pivot))) pivot = line;
    }
    return pivot;
}

/// Gives a word the blanks that fit into the gap before it, unless it has more. Returns the position after the word.
int PlaceWord(std::span<tagLETTER> word, int gap, UINT height, int position, GapLine& line) {
    const UINT blankWidth = std::max(3 * height / 4, kNarrowestBlank);
    const UINT fitting = std::min<UINT>(std::max(gap, 0) / blankWidth, kMostBlanks);
    BYTE& blanks = word.front().spaces;
    blanks = std::max(blanks, static_cast<BYTE>(fitting));
    position += blanks;
    if (blanks > 1) line.Add({word, position});
    return position + static_cast<int>(word.size());
}

}  // namespace

UINT CVoteRes::wordH(const tagLETTER*& letter, const tagLETTER* end, UINT resolution) {
    UINT points = 0;
    UINT count = 0;
    do {
        points += letter->pointSize;
        ++count;
        ++letter;
    } while (letter != end && !EndsLine(letter[-1]) && !HasSpaceBefore(*letter));
    return resolution * points / 100 / count;
}

void CVoteRes::expSpaces(tagLETTER* letters, UINT count, HIMG image) {
    const CImage* page = image ? CImage::CheckHandle(image) : nullptr;
    if (!page) return;
    const UINT resolution = page->YResolution();

    std::vector<GapLine> lines;
    int position = 0;
    UINT previousHeight = 0;
    for (const tagLETTER* next = letters; next != letters + count;) {
        tagLETTER* const first = letters + (next - letters);
        const UINT height = wordH(next, letters + count, resolution);
        const std::span<tagLETTER> word(first, next - first);
        if (first == letters || EndsLine(first[-1])) {
            // A line without a blank before it goes on with a hyphenated word, which must not be torn apart.
            const bool hasMargin = first == letters || HasSpaceBefore(*first);
            lines.emplace_back();
            position = hasMargin ? PlaceWord(word, first->left, height, 0, lines.back()) : 0;
        } else {
            const auto gap = static_cast<int16_t>(first->left - Right(first[-1]));
            position = PlaceWord(word, gap, std::min(previousHeight, height), position, lines.back());
        }
        previousHeight = height;
    }

    for (int pivot = FindPivot(lines); pivot >= 0; pivot = FindPivot(lines)) Column(lines, pivot).Align();
}
