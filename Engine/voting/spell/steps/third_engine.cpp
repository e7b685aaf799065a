// The steps of the word walk in which the third engine's reading sides with the first or with the second.
#include <tav/vote_quotes_agent.hpp>

#include "voting/spell/word_walk.h"

namespace tav::spell {
namespace {

bool BlanksAgree(const Words& words) { return !words.first.links.HasBreaks() && !words.second.links.HasBreaks(); }

// One separator each, but a period in only one of them, as in "1.5" against "1,5".
// ThirdConfirmsFirst does not let a majority decide such a pair.
bool DifferByPeriodAgainstComma(const Word& a, const Word& b) {
    return a.Separators() == 1 && b.Separators() == 1 && a.census.periods != b.census.periods;
}

// "The" against "the" in the middle of a line counts; at the start of a line or page it does not.
// The codes after the first must be identical.
bool DifferByInitialCaseInsideLine(const SpellRun& run, const Word& first, const Word& second) {
    if (first.StartsPage() || first.FollowsLineEnd() || first.Length() != second.Length()) return false;
    return run.chars.IsUpper(first.FirstCode()) != run.chars.IsUpper(second.FirstCode()) &&
           first.Text().substr(1) == second.Text().substr(1);
}

/// Only the second engine has a blank inside the word, but the boxes bear it out.
bool SecondSplitsAtWideGap(const SpellRun& run, const Words& words) {
    const Word& first = words.first;
    // The disputed blanks must be at least twice as wide as the other gaps in the word: with an
    // inner gap of 6, a break gap of 12 passes and 11 does not. An inner gap of 0 is refused,
    // because any break gap would pass against it.
    return first.links.HasBreaks() && !words.firstToThird.HasBreaks() && first.links.innerGap > 0 &&
           first.links.breakGap >= 2 * first.links.innerGap && first.Length() > words.second.Length() &&
           !run.chars.IsPunct(first.LastCode());
}

/// A letter or a number of up to two digits, perhaps in quotes or with its period.
bool CouldBeDropCap(const Word& word) {
    // Accepts "A", "7", "12", "'A" and "A.", but not "AB", which has two letters, nor "A,", whose
    // mark is neither a leading quote nor a period.
    if (word.Length() == 1) return word.census.letters == 1 || word.census.digits == 1;
    if (word.Length() != 2) return false;
    const bool isDressedLetter = IsOneOf(word.FirstCode(), "'\"") || word.LastCode() == CHR_PERIOD;
    return word.census.digits == 2 || (word.census.letters == 1 && isDressedLetter);
}

bool TowersAtLineStart(const Word& word) {
    // The height is measured against the next object of the same result, which is why a word that
    // ends the page is ruled out first. Over a neighbour 30 high, 61 passes and 60 does not.
    return !word.EndsPage() && word.FirstObject().height > 2 * (*word.result)[word.end].height &&
           (word.StartsPage() || word.FollowsLineEnd());
}

/// Whether the partners of a word begin with the other word and end inside it.
bool NestsIn(const Links& links, const Phrase& word, const Phrase& other) {
    // For a word whose first object leads to [20, 21) and whose last leads to [22, 23), the other
    // word [20, 24) passes. One that starts at 19 fails, as the starts must coincide.
    const ObjectRange head = links.PartnerRun(word.first);
    const ObjectRange tail = links.PartnerRun(word.Last());
    return head.first == other.first && head.end <= other.end && other.Contains(tail.first) && tail.end <= other.end;
}

/// A dictionary word of the first engine gives way only to another one that is no worse in its brackets.
bool KnownFirstHolds(const Words& words) {
    const Word& first = words.first;
    // Between two single codes the dictionary's word carries no weight, so the first reading does
    // not hold there.
    if (!first.known || (first.Length() == 1 && words.second.Length() == 1)) return false;
    const auto pairsBrackets = [](const Word& word) {
        return word.census.brackets > 0 && word.census.brackets % 2 == 0;
    };
    // With all three known, a first reading "(word)" still holds against a second "(word", because
    // its two brackets pair and the single one does not.
    return !words.second.known || !words.third.known || first.FirstCode() == '`'_chr ||
           (pairsBrackets(first) && !pairsBrackets(words.second));
}

bool DiffersInQuotesOrBracketsOnly(const wco& links) {
    return links.diffLetters == 0 && links.diffDigits == 0 && (links.diffQuotes > 0 || links.diffBrackets > 0);
}

/// Whether the quotes agent finds the first reading's bracket or quote to be right.
bool QuotesAgentKeepsFirst(SpellRun& run, const Words& words) {
    CVAgentQuotes quotes;
    quotes.SetUp(run.sync12, &run.first);
    const UINT own = words.first.first, rival = words.second.first;
    UINT position = 0, count = 0, source = 0, sourceCount = 0;
    // The quotes are asked about only if the brackets did not already favour the first reading.
    // Just the choice counts; the positions and counts that the calls fill in are dropped.
    return quotes.DoParanthesis(run.expert, own, rival, position, count, source, sourceCount) == VOTE_CHOICE_FIRST ||
           quotes.Doquotes(own, rival, position, count, source, sourceCount) == VOTE_CHOICE_FIRST;
}

}  // namespace

Verdict DisputedByThirdOnly(SpellRun& run, Words& words) {
    const Word& first = words.first;
    // A word on which the first two engines differ is left to the other steps; here they agree and
    // only the third can object.
    if (!run.HasThird() || Spells(first.Text(), "m") || run.partners12.WordDiffers(first.first)) return kDeclined;
    {
        // The height check is off for DoSuperscript alone; the block ends before CurtWords is
        // called.
        const ScopedFlag anyHeight(run.propose.heightCheck, false);
        if (DoSuperscript(run, first, words.second)) return kSettled;
    }
    return SettledIf(!words.firstToThird.HasBreaks() && !words.third.links.HasBreaks() &&
                     first.Count() <= kMostObjectsOfShortWord && CurtWords(run, words));
}

Verdict PunctuationOfBothOthers(SpellRun& run, Words& words) {
    const Word& first = words.first;
    if (!words.HasThird() || first.links.HasBreaks() || !IsPeriodOrComma(first.LastCode())) return kDeclined;
    // Words that are at least half digits are left to the number steps: "12." has 2 digits against
    // a limit of 1. The lower bound of 1 lets a lone period through, since its half length is 0
    // and 0 digits would otherwise reach it.
    if (first.census.digits >= std::max(first.Length() / 2, 1u)) return kDeclined;
    const UINT stem = first.Length() - 1;
    // Up to the final mark all three must agree, so that only the mark is left for WordEndPunct to
    // decide. It is called last because it may already act on the word.
    return SettledIf(AgreeOver(first.Text(), words.second.TextOnward(), stem) &&
                     AgreeOver(first.Text(), words.third.TextOnward(), stem) && WordEndPunct(run, words));
}

Verdict ThirdConfirmsFirst(SpellRun& run, Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    if (!words.HasThird() || first.Text() != words.third.Text()) return kDeclined;
    // If the first and third read "today" and the second only "to", the blanks disagree, yet the
    // majority may still stand.
    const bool secondIsPiece = !words.firstToThird.HasBreaks() && first.Length() > second.Length();
    if (!(BlanksAgree(words) || secondIsPiece) || DifferByPeriodAgainstComma(first, second)) return kDeclined;

    // When the dictionary backs only the second reading, two equal votes still win, unless an
    // object of the first word lies in a suspect word.
    if (!first.known && second.known) return SettledIf(std::ranges::none_of(first.Objects(), &CVoteObj::InSuspectWord));
    return SettledIf(!DifferByInitialCaseInsideLine(run, first, second) && !SecondSplitsAtWideGap(run, words));
}

/// The other two read the same text, and agree on blanks that the first lacks.
Verdict BothOthersSplitAlike(SpellRun& run, Words& words) {
    const Word& first = words.first;
    // A disputed blank at the last object lies behind the word, not inside it, and so splits
    // nothing.
    if (!words.HasThird() || !words.second.links.HasBreaks() || first.links.breaks[0] >= first.Last()) return kDeclined;
    if (first.links.Crosses() || words.firstToThird.Crosses()) return kDeclined;
    if (words.second.first + first.Count() >= run.second.GetObjNum() ||
        words.third.first + first.Count() >= run.third->GetObjNum()) {
        return kDeclined;
    }
    const auto inSecond = run.partners12.GetSyncObjs(first);
    const auto inThird = run.partners13.GetSyncObjs(first);
    if (!inSecond || !inThird) return kDeclined;

    const Phrase second(run.second, *inSecond);
    const Phrase third(*run.third, *inThird);
    // For a first reading "inthe" both others must have the same letters and end a word at the
    // same objects, here after "n". Ranges of different length also fail this comparison.
    if (second.Text() != first.Text() || third.Text() != first.Text() ||
        !std::ranges::equal(second.Objects(), third.Objects(), {}, &CVoteObj::EndsWord, &CVoteObj::EndsWord)) {
        return kDeclined;
    }
    // The text that was compared, which need not start where the second engine's word does.
    run.propose.Replace(first, second);
    return kSettled;
}

Verdict DropCapOfBothOthers(SpellRun& run, Words& words) {
    const Word& first = words.first;
    const Word& capital = words.second;
    if (!BlanksAgree(words) || !words.SecondAndThirdAgree() || !CouldBeDropCap(capital) ||
        !TowersAtLineStart(capital)) {
        return kDeclined;
    }
    // The object before this word may have the very box of the capital. Then the first engine has
    // read the drop cap already, and the present word is a surplus reading to be deleted. The
    // StartsPage test keeps `first.first - 1` from going below 0.
    const bool firstHasItAlready =
        !first.StartsPage() && run.first[first.first - 1].Rect() == capital.FirstObject().Rect();
    if (firstHasItAlready) {
        run.propose.Delete(first);
        return kSettled;
    }
    // Crossed links are tolerated only if each word's partners start with the other word and stay
    // inside it.
    const bool matches =
        !first.links.Crosses() || (NestsIn(run.partners12, first, capital) && NestsIn(run.partners21, capital, first));
    return matches ? TakeSecondWord(run, words) : kDeclined;
}

Verdict SecondAndThirdAgree(SpellRun& run, Words& words) {
    const Word& first = words.first;
    if (!BlanksAgree(words) || !words.SecondAndThirdAgree()) return kDeclined;
    if (StartsWith(first.TextOnward(), "and") || Spells(first.Text(), "O.") || KnownFirstHolds(words)) return kDeclined;
    // A majority on letters says little about brackets and quotes, so the quotes agent may keep
    // the first reading here.
    if (DiffersInQuotesOrBracketsOnly(first.links) && QuotesAgentKeepsFirst(run, words)) return kDeclined;
    return TakeSecondWord(run, words);
}

}  // namespace tav::spell
