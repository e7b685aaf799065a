// Sends a word with disputed blanks to the rule for its case.
#include "voting/spell/spacing/blanks.h"

namespace tav::spell {
namespace {

// Floor for the jump that JumpsUp asks for, in box units. A word 12 high still needs more than 30,
// so a slightly raised neighbour in small type does not pass for a new column.
constexpr int kLeastJump = 30;
constexpr int kPitchesOfWideGap = 3;

/// `secondBreaks` counts the disputed blanks of the second word. A word's own end is one of them when the other
/// engine reads on.
bool MoreSpace(SpellRun& run, Words& words, UINT secondBreaks) {
    const UINT firstBreaks = words.first.links.breakCount;
    Phrase first = words.first;
    Phrase second = words.second;
    // Only the local phrases are widened; `words` keeps its own extents for the handlers.
    if (!words.first.links.Crosses() && !words.second.links.Crosses()) {
        run.WidenToEachOther(first, second, Source::kSecond);
    }
    // Exactly one side may have several breaks. With 3 against 2, or 2 against 0, neither line
    // applies and the word goes to the next rule.
    if (firstBreaks > 1 && secondBreaks == 1) return ShatteredBySecond(run, words, first, second);
    return firstBreaks == 1 && secondBreaks > 1 && ShatteredByFirst(run, words, first, second);
}

bool OneSpace(SpellRun& run, Words& words) {
    words.next = 0;
    // A break before the last object lies inside the first word, so the second engine splits it. A
    // break at the last object is the word's own end, where the second engine reads on.
    return words.first.links.breaks[0] < words.first.Last() ? SplitBySecond(run, words) : JoinedBySecond(run, words);
}

/// The code that comes after an object's first, whichever object holds it.
WCHAR SecondCodeFrom(const CVoteRes& result, UINT object) {
    // Index 1 is the second code of a merged object, or else the first code of the next one. "a,"
    // gives the comma whether it is one box or two.
    return CodeAt(Phrase(result, Run(object, 1)).TextOnward(), 1);
}

}  // namespace

bool DoWordEnd(SpellRun& run, Words& words) {
    const UINT firstBreaks = words.first.links.breakCount;
    const UINT secondBreaks = run.partners21.CountWith(words.second, DIFF_WORDEND);
    const bool several = firstBreaks > 1 || secondBreaks > 1;
    if ((several || words.third.links.HasBreaks()) && Thinned(run, words)) return true;
    if (several) return MoreSpace(run, words, secondBreaks);
    // One break is left at most. It must be on the first side, and two single-object words are not
    // worth a decision.
    if (firstBreaks != 1 || (words.first.Count() < 2 && words.second.Count() < 2)) return false;
    return OneSpace(run, words);
}

bool PunctandSpace(SpellRun& run, const wco& links) {
    if (links.breakCount != 1) return false;
    const UINT object = links.breaks[0];
    const UINT partner = run.partners12.PlaceOf(object);
    // Without a partner in the second result there is nothing to compare, so the first reading
    // stands.
    if (partner >= run.second.GetObjNum()) return true;
    if (object + 1 == run.first.GetObjNum() || partner + 1 == run.second.GetObjNum()) return false;
    if (!IsPeriodOrComma(SecondCodeFrom(run.first, object)) || !IsPeriodOrComma(SecondCodeFrom(run.second, partner))) {
        return false;
    }
    if (!run.first[object].EndsWord()) return true;
    // The blank goes only if the second engine has none there. An object with two codes already
    // holds the mark itself, so its blank follows the punctuation and must stay.
    if (run.second[partner].EndsWord() || run.first.CodeCount(object) == 2) return false;
    // A blank is addressed by the object after it.
    run.propose.Toggle(object + 1, kToggleBlank);
    return true;
}

// ---- Shared by the cases ----

bool Lookup::Knows(const Phrase& near, Codes text) const {
    // Empty and overlong texts count as unknown and never reach the expert.
    if (text.empty() || text.size() >= kLongWord) return false;
    return compounds_ ? expert_.CheckHyphenWord(near.result, near.first, text.data(), text.size())
                      : expert_.CheckWord(near.result, near.first, text.data(), text.size());
}

bool Lookup::KnowsWithoutLineEndHyphen(const Phrase& word) const {
    const std::optional<std::u16string> joined = WordInLineEnd(word, kLongWord);
    return joined && Knows(word, *joined);
}

bool IsWideAbbreviation(const Phrase& word) {
    const Codes codes = word.TextOnward();
    return StartsWith(codes, "U.S.") || StartsWith(codes, "U.K.") || StartsWith(codes, "N.Y.");
}

bool JumpsUp(const Phrase& word, const Phrase& next) {
    const CVoteObj& start = word.FirstObject();
    // Tops grow down the page, so the signed difference is positive only if the next word ends
    // above this one's top. With a top of 500 and a bottom of 460 the jump is 40: enough for a
    // word 20 high, too little for one 45 high.
    return static_cast<int>(start.top - next.FirstObject().Bottom()) > std::max<int>(kLeastJump, start.height);
}

bool StandsApart(const Phrase& leader, int gap) {
    const int width = static_cast<int>(leader.LastObject().Right() - leader.FirstObject().left);
    // The pitch is rounded down: 20 objects over 205 pixels give 10, so the gap must exceed 30.
    // The leader must not be empty, or this divides by zero.
    return gap > kPitchesOfWideGap * (width / static_cast<int>(leader.Count()));
}

}  // namespace tav::spell
