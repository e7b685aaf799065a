// Three or more words of the first result that the second reads as one.
#include "voting/spell/spacing/blanks.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastGroupedLength = 8;
/// Gaps of at most so many pixels are no sign of blanks.
constexpr UINT kNarrowGap = 4;

/// `word` is the second word, `length` that of its widened run, and `covered` the first engine's reading of that.
bool IsSpacedDate(const Word& word, UINT length, const Reading& covered) {
    const wco& links = word.links;
    return !links.Crosses() && length > 4 && DateCodes(word) + 1 >= length && word.census.ones < 3 &&
           DateCodes(covered) + 1 >= covered.Length() &&
           links.breakGap > std::min(2 * links.avgWidth / 3, 2 * links.innerGap);
}

bool TakeThirdWord(SpellRun& run, Words& words, const Phrase& first) {
    if (!words.third.known || !words.firstToThird.HasBreaks() || words.firstToThird.unpaired == first.Count())
        return false;
    const Phrase third = ThirdWordAt(run, first);
    const auto target = run.partners31.GetSyncObjs(third);
    return target && SettleByReplacing(run, words, *target, third, Source::kThird);
}

/// Whether the boxes of the second word bear out the first engine's blanks.
bool GapsAreBlanks(const Reading& word, const wco& links) {
    if (links.breakGap <= kNarrowGap || word.census.percents > 0 || IsWideAbbreviation(word)) return false;
    if (links.breakGap > 5 * links.avgWidth / 4) return word.census.digits <= 2;
    return links.innerGap < links.breakGap / 5 && links.breakCount < 3 * word.Length() / 4 && word.census.digits == 0 &&
           word.census.periods < word.Length() / 2;
}

/// Puts the second word on the first of its partners and deletes the others. Returns how many objects that covers.
UINT ReplacePartners(SpellRun& run, const Phrase& second) {
    const bool hasLineEnd = std::ranges::any_of(second.Objects(), &CVoteObj::EndsLine);
    UINT covered = 0;
    UINT previous = VOTE_NO_INDEX;
    for (UINT partner : run.partners21.Table().Partners(second.first, second.Count())) {
        if (std::exchange(previous, partner) == partner) continue;
        const DWORD kind = run.first[partner].EndsLine() && !hasLineEnd ? kToggleLineEnd : kNoToggle;
        if (covered > 0) {
            run.propose.Delete(Run(partner, 1), kind);
        } else if (!run.propose.AddObjFromRes(Run(partner, 1), second, kind).recorded) {
            break;
        }
        ++covered;
    }
    return covered;
}

bool TakeSecondWord(SpellRun& run, Words& words, const Phrase& first, const Phrase& second) {
    if (run.partners21.AllUnpaired(second)) run.propose.Insert(first.first, second);
    const UINT end = std::min(first.first + ReplacePartners(run, second), run.first.GetObjNum());
    for (UINT object = first.first; object < end; ++object) {
        if (run.partners12.IsUnpaired(object)) run.propose.Delete(Run(object, 1));
    }
    return SettleUpTo(words, end);
}

}  // namespace

bool ShatteredByFirst(SpellRun& run, Words& words, const Phrase& first, const Phrase& second) {
    const Word& word = words.second;
    if (const auto covered = run.partners21.GetSyncObjs(second)) {
        if (IsSpacedDate(word, second.Length(), Reading({run.first, *covered}))) return SettleUpTo(words, covered->end);
        if (IsWholeAddress(second)) return SettleByReplacing(run, words, *covered, second);
    }

    const bool isNumber = IsNumberWithOneLetter(word, second.Count());
    const bool isGood = isNumber ? IsGoodDigit(second.Text(), word.census, second.TextBefore()) : word.known;
    if (!isGood) return TakeThirdWord(run, words, first);
    UINT count = 0;
    if (isNumber && second.Length() >= kLeastGroupedLength &&
        IsGoodSyncDigit(run, run.partners21, second, first.first, count)) {
        return SettleUpTo(words, first.first + count);
    }

    const ScopedFlag anyHeight(run.propose.heightCheck, false);
    if (GapsAreBlanks(Reading(WordFrom(run.second, second.first)), word.links)) return SettleUpTo(words, first.end);
    return TakeSecondWord(run, words, first, second);
}

}  // namespace tav::spell
