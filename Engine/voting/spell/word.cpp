/*
 * Finds words and lines among the objects of a result and sums up how a range of objects relates
 * to its partners in another result. Phrases and links are index ranges, with `end` one past the
 * last object. The word functions widen an index to the word around it, GetSyncObjs carries a
 * range across, and MapWordObj counts the differences and measures the gaps that the rules weigh.
 */
#include "voting/spell/word.h"

#include <tav/vote_helpers.hpp>

namespace tav::spell {
namespace {

constexpr UINT kLineSlack = 8;

BYTE& CounterFor(wco& census, WCHAR code, const CVChrExpert& chars) {
    if (chars.IsAlpha(code)) return census.diffLetters;
    if (chars.IsDigit(code)) return census.diffDigits;
    if (IsOneOf(code, "\"'`")) return census.diffQuotes;
    if (IsOneOf(code, "()[]{}")) return census.diffBrackets;
    return census.diffOthers;
}

}  // namespace

bool InSameLine(const CVoteObj& a, const CVoteObj& b) {
    // Only the top of `a` counts, so the order of arguments matters. For `b` from 100 to 130, tops
    // from 93 to 138 pass.
    return a.top <= b.Bottom() + kLineSlack && a.top + kLineSlack > b.top;
}

// ---- Phrases ----

CVRect Phrase::GetWordRect() const {
    CVRect box = CVRect::Nothing();
    for (const CVoteObj& object : Objects()) {
        box = CVRect::FromEdges(std::min(box.left, object.left), std::min(box.top, object.top),
                                std::max(box.right, object.Right()), std::max(box.bottom, object.Bottom()));
    }
    return box;
}

Phrase Phrase::WordBefore() const { return StartsPage() ? Phrase() : WordAt(*result, first - 1); }

Phrase Phrase::WordAfter() const { return WordAt(*result, end); }

Phrase WordAt(const CVoteRes& result, UINT object) {
    // An index past the last object gives an empty phrase, which is what WordAfter returns at the
    // end of the page.
    return object < result.GetObjNum() ? Phrase(result, WordAround(result, object)) : Phrase();
}

Phrase WordFrom(const CVoteRes& result, UINT object) {
    Phrase word = WordAt(result, object);
    // Cuts off what precedes the object: 7 in the word [5, 9) gives [7, 9).
    if (word.Exists()) word.first = object;
    return word;
}

// Words come whole even where the phrase cuts them: [6, 10) over the words [5, 8) and [8, 12)
// returns both in full.
std::vector<Phrase> WordsOf(const Phrase& phrase) {
    std::vector<Phrase> words;
    for (UINT object = phrase.first; object < phrase.end; object = words.back().end) {
        words.emplace_back(*phrase.result, WordAround(*phrase.result, object));
    }
    return words;
}

// ---- Links ----

UINT Links::CountWith(ObjectRange range, differin_t bits) const {
    return std::ranges::count_if(range.Indexes(), [&](UINT object) { return table_->HasAny(object, bits); });
}

std::optional<ObjectRange> Links::GetSyncObjs(ObjectRange range) const {
    UINT first = 0;
    UINT count = 0;
    if (!Exists() || !::GetSyncObjs(table_, range.first, range.Count(), first, count)) return std::nullopt;
    return Run(first, count);
}

std::optional<ObjectRange> Links::GetSyncWord(ObjectRange range) const {
    const std::optional<ObjectRange> partners = GetSyncObjs(range);
    if (!partners) return std::nullopt;
    const ObjectRange word = WordAround(*to_, partners->first);
    // Partners [20, 24) whose first word is [18, 22) give [18, 24): the start moves back to the
    // word's, and the later end wins.
    return ObjectRange{word.first, std::max(partners->end, word.end)};
}

wco Links::MapWordObj(ObjectRange range) const {
    const CVChrExpert chars;
    wco census;
    Mean breakGap, innerGap, width;
    for (UINT index : range.Indexes()) {
        const CVoteObj& object = From()[index];
        census.crossing += Crosses(index);
        census.marked += IsFlagged(object);
        census.lineEnds += object.EndsLine();
        width.Add(object.width);
        if (TextDiffers(index)) {
            ++census.differing;
            ++CounterFor(census, From().FirstCode(index), chars);
        }
        if (IsUnpaired(index)) {
            // An object without a partner counts here whatever its code is.
            ++census.unpaired;
            ++census.diffOthers;
        }

        // A word that ends in objects without partners ends where the other result has no say.
        const bool followsDisputedBlank = index > range.first && BlankDiffers(index - 1);
        const bool isBreak = BlankDiffers(index) || (IsUnpaired(index) && object.EndsWord() && !followsDisputedBlank);
        // Once the array is full, further breaks are dropped, though their gaps still enter the
        // mean.
        if (isBreak && census.breakCount < wco::kMostBreaks) census.breaks[census.breakCount++] = index;

        // The gap behind the last object belongs to no pair inside the range, and there may be no
        // next object to measure.
        if (index + 1 == range.end) break;
        // Overlapping boxes count as a gap of 0, so they cannot pull the mean below it.
        const UINT gap = std::max(GapBetween(object, From()[index + 1]), 0);
        if (BlankDiffers(index)) {
            // Disputed blanks are averaged apart from the other gaps, so that
            // SecondSplitsAtWideGap can compare the two. A line end is left out of the inner gaps,
            // as the next object stands on another line.
            breakGap.Add(gap);
        } else if (!object.EndsLine()) {
            innerGap.Add(gap);
        }
    }
    census.breakGap = breakGap.Value();
    census.innerGap = innerGap.Value();
    census.avgWidth = width.Value();
    return census;
}

}  // namespace tav::spell
