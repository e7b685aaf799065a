/*
 * Turns the ink of a zone into lines of phrases. PrintOf cleans the blobs, ShareOut splits them by
 * table cell, and a PhraseFinder for each share chains blobs from left to right and builds
 * phrases, beginning with the strongest chain. Later chains are first offered to the phrases
 * already found, then tried as drop capitals or as letters of several lines run together, and what
 * remains becomes a phrase of its own. At the end phrases of the whole zone lend each other their
 * proportions and are joined into lines from the top down.
 */
#include "reader/line_finder.h"

#include <cmath>
#include <limits>

namespace tav::engine {
namespace {

// Lengths in letter heights.
constexpr double kWidestGap = 4;
constexpr double kPunctuationReach = 1.5;
constexpr double kHeightRatioInChain = 2.1;
constexpr double kDescent = 0.6;
constexpr double kAccentRoom = 0.45;
constexpr double kUsualAscent = 1.45;
constexpr double kWidestLeading = 3;
constexpr double kSmallestInitial = 2.6;

/// Ink no larger than this is dirt: two pixels at 300 dpi.
constexpr int kSpecksPerSquareInch = 45000;
/// A zone with more black than this is white print on black.
constexpr double kInverseShare = 0.65;

/// Blobs from left to right, and the band in which the last few of them lie.
struct Chain {
    std::vector<Blob> blobs;
    double top = 0;
    double bottom = 0;
    int right = 0;
    int length = 0;  ///< the sum of the widths

    double Height() const { return bottom - top; }

    /// How well the box continues the chain, up to 1; 0 when it does not.
    double Fit(const Box& box) const {
        const auto [low, high] = std::minmax<double>({Height(), 1.0 * box.Height()});
        // Negative when the box lies wholly above or below the band, which the next test rejects.
        const double shared = std::min<double>(bottom, box.bottom) - std::max<double>(top, box.top);
        if (high > kHeightRatioInChain * low || shared < 0.55 * low) return 0;
        // A chain that has come some way is more likely the line itself than one of quotes or commas.
        return shared / high * (blobs.size() < 3 ? 0.6 : 1);
    }

    void Add(Blob blob) {
        // The weights run 1, 1/2, 1/3, 1/4 and then stay at 1/5. The first blob thus sets the
        // band, and later the band drifts with a sloping line.
        const double weight = 1.0 / std::min<std::size_t>(blobs.size() + 1, 5);
        top += weight * (blob.box.top - top);
        bottom += weight * (blob.box.bottom - bottom);
        right = std::max(right, blob.box.right);
        length += blob.box.Width();
        blobs.push_back(std::move(blob));
    }
};

/// Those of most blobs first.
std::vector<Chain> MakeChains(std::vector<Blob> blobs) {
    std::ranges::stable_sort(blobs, {}, [](const Blob& blob) { return blob.box.left; });
    std::vector<Chain> chains;
    std::vector<std::size_t> open;
    for (Blob& blob : blobs) {
        // Blobs arrive by their left edge, so a chain left too far behind cannot be continued by a
        // later one. The list holds indices because chains may move in memory as more are added.
        std::erase_if(open,
                      [&](std::size_t i) { return blob.box.left - chains[i].right > kWidestGap * chains[i].Height(); });
        const auto fit = [&](std::size_t i) { return chains[i].Fit(blob.box); };
        auto best = std::ranges::max_element(open, {}, fit);
        if (best == open.end() || fit(*best) == 0) {
            best = open.insert(open.end(), chains.size());
            chains.emplace_back();
        }
        chains[*best].Add(std::move(blob));
    }
    // The total width decides between chains with equally many blobs.
    const auto strength = [](const Chain& chain) { return std::pair(chain.blobs.size(), chain.length); };
    std::ranges::stable_sort(chains, std::greater(), strength);
    return chains;
}

class PhraseFinder {
public:
    explicit PhraseFinder(int dpi) : leastHeight_(LeastLetterHeight(dpi)) {}

    // Gives its phrases away at the end, so a finder serves for one call; the && holds callers to
    // that.
    std::vector<Phrase> Find(std::vector<Blob> blobs) && {
        std::vector<Blob> letters, marks;
        // Marks such as dots and commas wait until the phrases stand, since they would make poor
        // chains. Those that find no host in the end are dropped.
        for (Blob& blob : blobs) (blob.box.Height() >= leastHeight_ ? letters : marks).push_back(std::move(blob));
        for (Chain& chain : MakeChains(std::move(letters))) Place(std::move(chain.blobs));
        // Phrases may have gained blobs since they were measured. An initial keeps the measures it
        // borrowed from its first line.
        for (Phrase& phrase : phrases_) {
            if (!phrase.isInitial) phrase.Measure();
        }
        std::ranges::stable_sort(marks, {}, [](const Blob& blob) { return blob.box.left; });
        Absorb(marks);
        return std::move(phrases_);
    }

private:
    void Place(std::vector<Blob> chain) {
        Absorb(chain);
        // Both tests hand the blob over when they return true, so it must leave the chain. The
        // initial is tried first, or a drop capital might be cut up between its lines.
        std::erase_if(chain, [&](const Blob& blob) { return TakeAsInitial(blob) || CutBetweenLines(blob); });
        if (chain.empty()) return;
        Phrase& phrase = phrases_.emplace_back();
        for (Blob& blob : chain) phrase.Add(std::move(blob));
        phrase.Measure();
    }

    /// Gives away the blobs that lie on the line of some phrase. Going both ways lets a phrase grow at either end.
    void Absorb(std::vector<Blob>& blobs) {
        for (int direction = 0; direction < 2; ++direction) {
            std::vector<Blob> rest;
            for (Blob& blob : blobs) {
                if (Phrase* const host = HostOf(blob.box)) {
                    host->Add(std::move(blob));
                } else {
                    rest.push_back(std::move(blob));
                }
            }
            // Turns the leftovers round for the pass from the other side; after the second pass
            // they are back in their first order.
            std::ranges::reverse(rest);
            blobs = std::move(rest);
        }
    }

    Phrase* HostOf(const Box& box) {
        Phrase* host = nullptr;
        double nearest = std::numeric_limits<double>::max();
        for (Phrase& phrase : phrases_) {
            if (phrase.isInitial || !LiesOnLine(box, phrase)) continue;
            // Dots and accents float higher above a line than commas hang below it.
            const double centre = phrase.BaselineAt(box.CenterX()) - 0.7 * phrase.bodyHeight;
            // Height counts ten times as much as the gap: 10 pixels off the line weigh as much as
            // 100 pixels of distance along it.
            const double distance = std::abs(box.CenterY() - centre) + 0.1 * std::max(0, box.GapTo(phrase.box));
            if (distance < nearest) std::tie(host, nearest) = std::pair(&phrase, distance);
        }
        return host;
    }

    static bool LiesOnLine(const Box& box, const Phrase& phrase) {
        const double body = phrase.bodyHeight;
        // With a body of 20, a dot 9 high and 8 wide may lie 30 pixels from the phrase, a letter
        // 80.
        const bool isMark = 2 * box.Height() < body && box.Width() < body / 2;
        if (box.GapTo(phrase.box) > (isMark ? kPunctuationReach : kWidestGap) * body) return false;
        const double baseline = phrase.BaselineAt(box.CenterX());
        // With a body of 20 and an ascent of 29, the centre may lie from 38 above the baseline to
        // 12 below it. The edges may go 10 further.
        const double top = baseline - phrase.ascent - kAccentRoom * body, bottom = baseline + kDescent * body;
        const double overhang = 0.5 * body;
        return top <= box.CenterY() && box.CenterY() <= bottom && box.top >= top - overhang &&
               box.bottom <= bottom + overhang;
    }

    /// The phrases beside or behind the box whose middle it crosses, from the top down.
    std::vector<Phrase*> LinesThrough(const Box& box) {
        std::vector<Phrase*> lines;
        for (Phrase& phrase : phrases_) {
            const double middle = phrase.MiddleAt(box.CenterX());
            const bool isNear = box.GapTo(phrase.box) <= kPunctuationReach * phrase.bodyHeight;
            if (!phrase.isInitial && isNear && box.top <= middle && middle < box.bottom) lines.push_back(&phrase);
        }
        std::ranges::stable_sort(lines, {}, [&](const Phrase* phrase) { return phrase->MiddleAt(box.CenterX()); });
        return lines;
    }

    /// A drop capital stands before its lines and on the baseline of the last one.
    bool TakeAsInitial(const Blob& blob) {
        const std::vector<Phrase*> lines = LinesThrough(blob.box);
        if (lines.size() < 2) return false;
        const Phrase& first = *lines.front();
        const auto follows = [&](const Phrase* line) { return line->box.left > blob.box.CenterX(); };
        // The blob must be at least 2.6 bodies high, the lines must begin to the right of its
        // middle, and its top may lie at most 0.3 bodies below the top of the first line.
        if (blob.box.Height() < kSmallestInitial * first.bodyHeight || !std::ranges::all_of(lines, follows) ||
            blob.box.top > first.BaselineAt(blob.box.right) - first.ascent + 0.3 * first.bodyHeight) {
            return false;
        }
        Phrase initial;
        initial.Add(blob);
        initial.isInitial = true;
        // Taken from the first line and not from the ink, which stands on the last one, so that
        // ShareLine can set the initial at the head of the first line.
        initial.baselineAtZero = first.BaselineAt(first.box.left);
        initial.bodyHeight = first.bodyHeight;
        initial.ascent = first.ascent;
        // This may move the phrases in memory, after which the pointers in lines and the reference
        // first are stale; it has to come last.
        phrases_.push_back(std::move(initial));
        return true;
    }

    /// Shares out letters of neighbouring lines that have run together.
    bool CutBetweenLines(const Blob& blob) {
        const std::vector<Phrase*> lines = LinesThrough(blob.box);
        // For two lines with a body of 20 the blob may be 120 high, and its gap and width together
        // may come to 80. Larger ink is left to become a phrase.
        if (lines.size() < 2 || blob.box.Height() > kWidestLeading * lines.size() * lines.front()->bodyHeight ||
            blob.box.GapTo(lines.front()->box) + blob.box.Width() > kWidestGap * lines.front()->bodyHeight) {
            return false;
        }
        const int x = blob.box.CenterX();
        auto run = blob.runs.begin();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Halfway between the space under this line and the tall letters of the next. With
            // baselines at 100 and 140, a body of 20 and an ascent of 29, that is (109 + 111) / 2
            // = 110. The last line takes the rest.
            const double limit = i + 1 == lines.size() ? blob.box.bottom
                                                       : (lines[i]->BaselineAt(x) + 0.45 * lines[i]->bodyHeight +
                                                          lines[i + 1]->BaselineAt(x) - lines[i + 1]->ascent) /
                                                             2;
            Blob part;
            // One iterator serves the whole loop because the runs of a blob are stored from the
            // top down.
            for (; run != blob.runs.end() && run->y < limit; ++run) part.Add(*run);
            if (part.pixels) lines[i]->Add(std::move(part));
        }
        return true;
    }

    int leastHeight_;
    std::vector<Phrase> phrases_;
};

std::vector<Blob> PrintOf(const PageZone& zone, SIZE dpi, bool dotted) {
    Ink ink = zone.ink;
    if (ink.Share(ink.Area()) > kInverseShare) ink.Invert();
    std::vector<Blob> blobs = FindBlobs(dotted ? JoinDots(ink, dpi) : ink);
    std::erase_if(blobs, [&](const Blob& blob) { return blob.pixels <= dpi.cx * dpi.cy / kSpecksPerSquareInch; });
    // Rules must go before pictures: a tall frame with letters attached would otherwise be thrown
    // out whole for its height.
    RemoveRules(blobs, dpi.cy);
    RemovePictures(blobs, dpi.cy);
    return blobs;
}

/// One list for each cell, and a last one for what lies in none.
std::vector<std::vector<Blob>> ShareOut(std::vector<Blob> blobs, const std::vector<Box>& cells) {
    std::vector<std::vector<Blob>> shares(cells.size() + 1);
    for (Blob& blob : blobs) {
        const auto holds = [&](const Box& cell) { return cell.Holds(blob.box.CenterX(), blob.box.CenterY()); };
        // When no cell holds the centre, the search ends at cells.size(), the index of the extra
        // list. Where cells overlap, the first one gets the blob.
        shares[std::ranges::find_if(cells, holds) - cells.begin()].push_back(std::move(blob));
    }
    return shares;
}

/// A word such as "cause" has no tall letter, and would look like capitals if it filled the height of its picture.
void LendAscent(std::vector<Phrase>& phrases) {
    const auto hasTallLetters = [](const Phrase& phrase) { return phrase.ascent >= 1.25 * phrase.bodyHeight; };
    std::vector<int> xHeights;
    for (const Phrase& phrase : phrases) {
        if (hasTallLetters(phrase)) xHeights.push_back(phrase.bodyHeight);
    }
    if (xHeights.empty()) return;
    const int xHeight = Quantile(std::move(xHeights), 0.5);
    for (Phrase& phrase : phrases) {
        // With a usual x-height of 20, a phrase with a body of 21 gets an ascent of 29. One with a
        // body of 29 is over the limit of 23 and is left as capitals.
        if (!hasTallLetters(phrase) && phrase.bodyHeight < 1.15 * xHeight) {
            phrase.ascent = std::max<int>(phrase.ascent, std::lround(kUsualAscent * xHeight));
        }
    }
}

bool ShareLine(const Phrase& a, const Phrase& b) {
    const auto [left, right] = std::minmax(a, b, [](auto& p, auto& q) { return p.box.left < q.box.left; });
    const int body = std::max(a.bodyHeight, b.bodyHeight);
    // Phrases may overlap by less than one body. Their baselines are compared at the ends that
    // face each other, so a slope across the page does not part them.
    return a.box.GapTo(b.box) > -body &&
           std::abs(left.BaselineAt(left.box.right) - right.BaselineAt(right.box.left)) < 0.7 * body;
}

std::vector<Line> JoinIntoLines(std::vector<Phrase> phrases) {
    // From left to right, so that back() is the neighbour to compare with when the next phrase is
    // placed.
    std::ranges::stable_sort(phrases, {}, [](const Phrase& phrase) { return phrase.box.left; });
    std::vector<Line> lines;
    for (Phrase& phrase : phrases) {
        auto line = std::ranges::find_if(lines, [&](const Line& found) { return ShareLine(found.back(), phrase); });
        if (line == lines.end()) line = lines.emplace(lines.end());
        line->push_back(std::move(phrase));
    }
    std::ranges::stable_sort(lines, {}, [](const Line& line) { return line[0].BaselineAt(line[0].box.left); });
    return lines;
}

}  // namespace

std::vector<Line> FindLines(const PageZone& zone, SIZE dpi, bool dotted) {
    std::vector<Phrase> phrases;
    // A phrase is built within one cell, so neighbouring columns do not chain together.
    // JoinIntoLines may still put phrases of several cells on one line.
    for (std::vector<Blob>& share : ShareOut(PrintOf(zone, dpi, dotted), zone.cells)) {
        for (Phrase& phrase : PhraseFinder(dpi.cy).Find(std::move(share))) phrases.push_back(std::move(phrase));
    }
    // Done over all cells at once, so that a cell with one short word can borrow from the rest of
    // the zone, and before the caller gets to use the ascents.
    LendAscent(phrases);
    return JoinIntoLines(std::move(phrases));
}

}  // namespace tav::engine
