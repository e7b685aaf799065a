/*
 * Matches the symbols of a phrase to its ink by finding the cheapest way to deal slices out in
 * order. StackBlobs merges parts that stand above each other, AppendSlices cuts the stacks at thin
 * places, and Dealer fills a table of costs and traces the best path back into the symbols' boxes.
 * On entry those boxes hold the recogniser's guesses, which the costs read; on return they hold
 * the ink. Symbols left without ink are then dropped, and a few look-alikes are changed by their
 * new boxes.
 */
#include "reader/letter_boxes.h"

#include <tav/charcode.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace tav::engine {
namespace {

// Lengths are in ascents. A cost of 1 is about that of a clearly wrong shape.
constexpr double kNarrowestSlice = 0.14;
constexpr double kWidestLetter = 2.4;
constexpr double kGuessTolerance = 0.5;
constexpr double kFarthestFromGuess = 4;
constexpr double kWordGap = 0.25;
constexpr double kLeastDescent = 0.1;
constexpr double kCutCost = 0.5;
constexpr double kCutCostPerInk = 3;
constexpr double kInnerGapCost = 7;
constexpr double kWidthCost = 3;
constexpr double kHeightCost = 2.5;
constexpr double kGuessCost = 0.4;
constexpr double kMissingWordGapCost = 6;
constexpr double kUnusedInkCost = 30;
constexpr double kInklessLetterCost = 4;
constexpr double kInklessSignCost = 0.6;

/// A blob together with those above and below it, or a part of that between two thin places.
struct Slice {
    Box box;
    int pixels = 0;
    double cutCost = 0;  ///< of beginning a letter here; 0 at a natural boundary
};

/// The blobs that stand above each other, as the parts of an "i" do.
std::vector<Blob> StackBlobs(const Phrase& phrase) {
    std::vector<const Blob*> blobs;
    for (const Blob& blob : phrase.blobs) blobs.push_back(&blob);
    // Ordering by twice the centre brings the dot of an "i" next to its stem, since a blob is
    // compared with the latest stack alone.
    std::ranges::stable_sort(blobs, {}, [](const Blob* blob) { return blob->box.left + blob->box.right; });

    std::vector<Blob> stacks;
    for (const Blob* blob : blobs) {
        const auto isStacked = [&](const Box& last) {
            const Box shared = last.Within(blob->box);
            const int narrower = std::min(last.Width(), blob->box.Width());
            // A full stop under the arm of an "r" or a "Y" is a letter of its own.
            return shared.Height() <= 0 && 2 * shared.Width() >= narrower;
        };
        if (stacks.empty() || !isStacked(stacks.back().box)) stacks.emplace_back();
        for (const Run& run : blob->runs) stacks.back().Add(run);
    }
    return stacks;
}

// Adds at least one slice for the stack. The first keeps a cut cost of 0, which marks a natural
// boundary; GoOnFrom tells the gaps between stacks from cuts by that 0.
void AppendSlices(const Blob& stack, double ascent, std::vector<Slice>& slices) {
    const int width = stack.box.Width();
    std::vector<Slice> columns(width);
    for (const Run& run : stack.runs) {
        for (int x = run.left; x < run.right; ++x) {
            Slice& column = columns[x - stack.box.left];
            column.box.Include({x, run.y, x + 1, run.y + 1});
            ++column.pixels;
        }
    }

    // With an ascent of 50 the reach is 7, and a column is compared with three neighbours on
    // either side.
    const int reach = std::max(2, static_cast<int>(kNarrowestSlice * ascent));
    const auto isThinnestNearby = [&](int x) {
        const auto nearby = std::span(columns).subspan(x - reach / 2, 2 * (reach / 2) + 1);
        return columns[x].pixels == std::ranges::min(nearby, {}, &Slice::pixels).pixels;
    };
    slices.emplace_back();
    for (int x = 0, start = 0; x < width; ++x) {
        // The two distance checks must come before isThinnestNearby, as they keep its window
        // inside the columns. Asking for pixels prevents an empty slice where a stack has a blank
        // column.
        if (x - start >= reach && width - x >= reach && slices.back().pixels && isThinnestNearby(x)) {
            // Cutting through 5 pixels at an ascent of 50 costs 0.5 + 3 * 5 / 50 = 0.8.
            slices.push_back({{}, 0, kCutCost + kCutCostPerInk * columns[x].pixels / ascent});
            start = x;
        }
        if (!columns[x].pixels) continue;
        slices.back().box.Include(columns[x].box);
        slices.back().pixels += columns[x].pixels;
    }
}

bool IsAmong(WCHAR unicode, std::u16string_view characters) { return characters.find(unicode) != characters.npos; }

/// What a character usually looks like.
struct Shape {
    double width;
    int bands;  ///< CHR_BAND_ bits
    bool hasGaps;
    bool isImaginable;  ///< a small sign, which the recogniser tends to see in serifs and at the ends of lines
};

Shape ShapeOf(WCHAR unicode) {
    constexpr std::pair<std::u16string_view, double> kWidths[] = {
        {u".,:;'‘’!|", 0.19}, {u"iljI1()[]`", 0.32}, {u"tfr-/\\J\"“”„*", 0.45},
        {u"mM%&@", 1.1},      {u"w", 1.0},           {u"W—…", 1.35}};
    Shape shape = {.width = ChrUIsUpper(unicode) ? 0.88 : 0.64,
                   .bands = 0,
                   .hasGaps = IsAmong(unicode, u"\"“”„«»%…"),
                   .isImaginable = IsAmong(unicode, u".,'‘’`\"“”*_|")};
    // The table overrides the default by case: "I" is upper case, yet gets 0.32 and not 0.88.
    for (const auto& [characters, width] : kWidths) {
        if (IsAmong(unicode, characters)) shape.width = width;
    }
    ChrUSizeAttrib(unicode, &shape.bands);
    return shape;
}

// Dynamic programming over a table with a row for each number of symbols dealt and a column for
// each number of slices used up. Both sequences keep their order, and a symbol takes a run of
// adjoining slices or none.
class Dealer {
public:
    Dealer(std::span<Symbol> symbols, const Phrase& phrase)
        : symbols_(symbols), phrase_(phrase), ascent_(phrase.ascent) {
        for (const Blob& stack : StackBlobs(phrase)) AppendSlices(stack, ascent_, slices_);
        best_.resize((symbols.size() + 1) * (slices_.size() + 1));
    }

    void Deal() {
        Best(0, 0).cost = 0;
        // Steps lead to a later slice or to the next symbol, so in this order an entry has its
        // final cost before it is built upon.
        for (std::size_t symbol = 0; symbol <= symbols_.size(); ++symbol) {
            const Shape shape = symbol < symbols_.size() ? ShapeOf(symbols_[symbol].unicode) : Shape{};
            for (std::size_t slice = 0; slice <= slices_.size(); ++slice) GoOnFrom(symbol, slice, shape);
        }
        TraceBack();
    }

private:
    /// The cheapest way found to deal so many slices to so many symbols, and its last step.
    struct Step {
        float cost = std::numeric_limits<float>::infinity();
        uint16_t slices = 0;
        bool toSymbol = false;
    };

    Step& Best(std::size_t symbols, std::size_t slices) { return best_[symbols * (slices_.size() + 1) + slices]; }

    // Offers the ways on from one entry: leave a slice unused, leave the symbol without ink, or
    // give it the next one, two or more slices.
    void GoOnFrom(std::size_t symbol, std::size_t first, const Shape& shape) {
        const double sofar = Best(symbol, first).cost;
        if (std::isinf(sofar)) return;
        const auto offer = [&](bool toSymbol, std::size_t count, double cost) {
            Step& step = Best(symbol + toSymbol, first + count);
            if (sofar + cost < step.cost)
                step = {static_cast<float>(sofar + cost), static_cast<uint16_t>(count), toSymbol};
        };
        if (first < slices_.size()) {
            // Measured against the square of the ascent, so that print size does not matter: 100
            // stray pixels at an ascent of 50 cost 30 * 100 / 2500 = 1.2.
            offer(false, 1, slices_[first].cutCost + kUnusedInkCost * slices_[first].pixels / (ascent_ * ascent_));
        }
        if (symbol == symbols_.size()) return;
        offer(true, 0, shape.isImaginable ? kInklessSignCost : kInklessLetterCost);
        if (first == slices_.size() || DistanceFromGuess(symbols_[symbol], slices_[first].box) > kFarthestFromGuess) {
            return;
        }

        double cost = StartCost(symbols_[symbol], first);
        Box box;
        for (std::size_t last = first; last < slices_.size(); ++last) {
            const Slice& slice = slices_[last];
            // The letter would span two separate stacks. A gap of 5 at an ascent of 50 costs 0.25
            // + 0.7, and the sum stays on for the wider choices that follow. Thin places inside a
            // letter cost nothing.
            if (last > first && slice.cutCost == 0 && !shape.hasGaps) {
                cost += kCutCost / 2 + kInnerGapCost * std::max(0, box.GapTo(slice.box)) / ascent_;
            }
            box.Include(slice.box);
            // The first slice is exempt, so that a single slice that is too wide can still find a
            // symbol.
            if (last > first && box.Width() > kWidestLetter * ascent_) break;
            const double astray = std::max(0.0, DistanceFromGuess(symbols_[symbol], box) - kGuessTolerance);
            offer(true, last - first + 1, cost + ShapeCost(shape, box) + kGuessCost * astray);
        }
    }

    double DistanceFromGuess(const Symbol& symbol, const Box& box) const {
        return std::max(0, symbol.box.GapTo(box)) / ascent_;
    }

    double StartCost(const Symbol& symbol, std::size_t first) const {
        if (first == 0) return 0;
        const double gap = std::max(0, slices_[first].box.left - slices_[first - 1].box.right) / ascent_;
        // A word that starts after a gap of 0.05 pays 6 * 0.2 = 1.2. Within a word, gaps up to
        // 0.25 are free, and one of 0.65 pays 0.4.
        const double misfit = symbol.startsWord ? kMissingWordGapCost * (kWordGap - gap) : gap - kWordGap;
        return slices_[first].cutCost + std::clamp(misfit, 0.0, 1.5);
    }

    double ShapeCost(const Shape& shape, const Box& box) const {
        const double baseline = phrase_.BaselineAt(box.CenterX());
        // Heights above the baseline, so the bottom of a descender is negative.
        const double top = (baseline - box.top) / ascent_, bottom = (baseline - box.bottom) / ascent_;
        const auto outside = [](double value, double low, double high) {
            return std::abs(value - std::clamp(value, low, high));
        };
        double misfit = 0;
        if (shape.bands & (CHR_BAND_CAP_HEIGHT | CHR_BAND_ABOVE_CAPS)) misfit += outside(top, 0.8, 1.4);
        if (shape.bands & CHR_BAND_DESCENDER) misfit += outside(bottom, -0.5, -0.1);
        // Letters of x-height alone must not rise like tall ones or hang down. The next line also
        // asks the wider ones to reach at least half the ascent.
        if (shape.bands == CHR_BAND_X_HEIGHT) misfit += outside(top, 0, 0.85) + outside(bottom, -0.1, 0.5);
        if (shape.width > 0.5 && shape.bands & CHR_BAND_X_HEIGHT) misfit += outside(top, 0.5, 1.4);
        // A width of 0.64 leaves 0.512 to 0.768 free; a box 0.9 wide pays 3 * 0.132, about 0.4.
        return kHeightCost * misfit + kWidthCost * outside(box.Width() / ascent_, 0.8 * shape.width, 1.2 * shape.width);
    }

    // Walks from the full table entry back to the one without symbols. Slices still left then are
    // unused ink before the first symbol.
    void TraceBack() {
        for (std::size_t symbol = symbols_.size(), slice = slices_.size(); symbol > 0;) {
            const Step step = Best(symbol, slice);
            slice -= step.slices;
            if (!step.toSymbol) continue;
            Box box;
            for (const Slice& part : std::span(slices_).subspan(slice, step.slices)) box.Include(part.box);
            // An entry counts symbols, so the step into entry n belongs to symbol n - 1. A step of
            // no slices leaves the box empty, which DropInkless looks for.
            symbols_[--symbol].box = box;
        }
    }

    std::span<Symbol> symbols_;
    const Phrase& phrase_;
    double ascent_;
    std::vector<Slice> slices_;
    std::vector<Step> best_;
};

/// The recogniser sometimes sees a sign that is not there, or one letter as two.
void DropInkless(std::vector<Symbol>& symbols) {
    // The start of a word passes to the next symbol before the erasure. Going from left to right
    // carries it over several inkless symbols in a row.
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
        if (symbols[i].box.IsEmpty()) symbols[i + 1].startsWord |= symbols[i].startsWord;
    }
    std::erase_if(symbols, [](const Symbol& symbol) { return symbol.box.IsEmpty(); });
}

WCHAR TellApart(const Symbol& symbol, const Phrase& phrase) {
    const Box& box = symbol.box;
    const double descent = (box.bottom - phrase.BaselineAt(box.CenterX())) / phrase.ascent;
    // Up to a quarter higher than wide: 5 by 4 pixels is round, 6 by 4 is not.
    const bool isRound = 4 * box.Height() <= 5 * box.Width();
    if (symbol.unicode == ',' && descent < kLeastDescent && isRound) return '.';
    if (symbol.unicode == '|' && descent < kLeastDescent && box.Height() <= 1.1 * phrase.ascent) return 'I';
    return symbol.unicode;
}

}  // namespace

void SnapToInk(std::vector<Symbol>& symbols, const Phrase& phrase) {
    if (symbols.empty()) return;
    if (phrase.isInitial) {
        // A drop capital is one character, so further symbols are discarded. The check for an
        // empty list above keeps this from inventing one.
        symbols.resize(1);
        symbols[0].box = phrase.box;
        return;
    }
    Dealer(symbols, phrase).Deal();
    DropInkless(symbols);
    for (Symbol& symbol : symbols) symbol.unicode = TellApart(symbol, phrase);
}

}  // namespace tav::engine
