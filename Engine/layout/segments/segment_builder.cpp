/*
 * Cuts the glyphs into words, one for each seed. The glyphs level with the seed are sorted from
 * left to right, cut at blanks and leaders, shortened if a tall glyph reaches into the row above,
 * shown to the meter and stored. Seeds come from the glyph table, except that a leader which ended
 * a word leaves a pending seed that goes first. The segments already stored are consulted while
 * later words are cut, so the order of the seeds affects the result.
 */
#include "layout/segments/segment_builder.h"

#include <algorithm>

#include "platform/rect.h"

namespace tav {
namespace {

/// So many tiny marks in a row are a leader, which is a segment of its own.
constexpr int kLeaderLength = 3;

}  // namespace

// A pitch of 30 allows an advance of 45; without a pitch, INT_MAX switches the test off.
CSegmentBuilder::CSegmentBuilder(GlyphTable& glyphs, int pitch)
    : glyphs_(glyphs), dpi_(glyphs.Dpi()), longestAdvance_(pitch == kNoPitch ? INT_MAX : 3 * pitch / 2) {}

GroupTable CSegmentBuilder::Build(PitchMeter* meter) && {
    for (;;) {
        // Another word may have claimed the pending glyph since it was noted.
        if (pendingSeed_ && !pendingSeed_->IsFree()) pendingSeed_ = nullptr;
        SEGMCOMP* seed = pendingSeed_ ? pendingSeed_ : glyphs_.NextSeed();
        if (!seed) return std::move(segments_);

        Chain line = glyphs_.CollectLine(*seed);
        SortByLeft(line);
        Chain word = CutWord(line, *seed, seed == pendingSeed_);
        ReleaseTallGlyph(word);
        if (meter) meter->Measure(word);
        AddSegment(std::move(word));
    }
}

bool CSegmentBuilder::IsTiny(const RECT& box) const { return Width(box) < dpi_.cx / 23 && Height(box) < dpi_.cy / 23; }

bool CSegmentBuilder::IsBlankBetween(const RECT& previous, const RECT& box) const {
    const int gap = box.left - previous.right;
    // A box as wide as the limit is probably several joined characters, whose centre says nothing
    // about cells.
    const bool skipsCell = CenterX(box) - CenterX(previous) > longestAdvance_ && Width(previous) < longestAdvance_;
    // Tiny marks are allowed a wider gap: 30 pixels at 300 dpi, against 25 for other glyphs.
    if (IsTiny(box)) return gap > dpi_.cx / 10 || skipsCell;
    return gap > dpi_.cx / 12 || (skipsCell && Width(box) < longestAdvance_);
}

/// The stretch of the line that holds the seed; or an earlier one, when a leader begins or ends before the seed.
Chain CSegmentBuilder::CutWord(const Chain& line, const SEGMCOMP& seed, bool seedWasPending) {
    Chain word;
    bool holdsSeed = false;
    bool inOpeningMarks = seedWasPending;
    int tinyRun = 0;
    for (SEGMCOMP* glyph : line) {
        const bool isTiny = IsTiny(glyph->box);
        if (!word.empty() && !isTiny) {
            if (inOpeningMarks && tinyRun >= kLeaderLength) return word;
            inOpeningMarks = false;
            tinyRun = 0;
        }
        if (!word.empty() && IsBlankBetween(word.back()->box, glyph->box)) {
            // A blank after the seed ends the word, while one before it only discards what was
            // gathered so far.
            if (holdsSeed) break;
            word.clear();
            tinyRun = 0;
        }
        word.push_back(glyph);
        holdsSeed |= glyph == &seed;
        if (!isTiny) continue;

        ++tinyRun;
        inOpeningMarks |= word.size() == 1;
        if (inOpeningMarks) continue;
        if (tinyRun == 1) pendingSeed_ = glyph;
        if (tinyRun == kLeaderLength) {
            // Takes the three marks back out, so five letters and three dots leave five letters.
            // The pending seed still points at the first mark.
            word.resize(word.size() - kLeaderLength);
            return word;
        }
    }
    // One or two marks are no leader and stay in the word, so no seed is left for them.
    pendingSeed_ = nullptr;
    return word;
}

/// Ends the word before a glyph that alone makes it reach into the line above.
void CSegmentBuilder::ReleaseTallGlyph(Chain& word) {
    const RECT box = BoxAround(word);
    const std::vector<int> touched = segments_.Overlapping(box);
    if (touched.empty()) return;
    RECT above = segments_[touched.front()].box;
    int glyphsAbove = 0;
    for (const int index : touched) {
        above = Union(above, segments_[index].box);
        glyphsAbove += segments_[index].Count();
    }
    const int depth = above.bottom - box.top;
    // At 300 dpi the word must reach at least 6 pixels into the row above, and at least a quarter
    // of its height.
    if (depth < dpi_.cy / 50 || depth < Height(above) / 4) return;
    if (glyphsAbove < 5 || glyphsAbove < std::ssize(word) / 5) return;

    const auto tallest = std::ranges::min_element(word, {}, [](const SEGMCOMP* glyph) { return glyph->box.top; });
    Chain others = word;
    std::erase(others, *tallest);
    // If the other glyphs reach up as well, the tall one is not the sole cause and the word stays
    // whole.
    if (!others.empty() && Overlaps(BoxAround(others), above)) return;
    glyphs_.Reconsider(**tallest);
    // When the tallest glyph comes first it is kept alone, so the word never becomes empty.
    word.erase(tallest == word.begin() ? tallest + 1 : tallest, word.end());
}

void CSegmentBuilder::AddSegment(Chain word) {
    SEGMGROUP& segment = segments_.Insert(std::move(word));
    for (SEGMCOMP& glyph : glyphs_.Ahead()) {
        // This early exit relies on the glyphs being ordered by bottom.
        if (glyph.box.bottom > segment.box.bottom) break;
        if (!glyph.IsAssigned() && Contains(segment.box, glyph.box)) segment.Add(glyph);
    }
}

}  // namespace tav
