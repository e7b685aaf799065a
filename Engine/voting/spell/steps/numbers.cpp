// The steps of the word walk for numbers, amounts and rules, on which a dictionary has nothing to say.
#include "voting/spell/word_walk.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastRuleCodes = 5;
/// So many ones are more likely a bar code or a hatching than a number.
constexpr UINT kTooManyOnes = 6;
constexpr UINT kLeastInsertedLength = 5;

/// The object of a number's first period, unless the second engine reads a time or a range there.
UINT DecimalPoint(const SpellRun& run, const Word& number) {
    const UINT point = number.ObjectOfCode(number.Text().find(CHR_PERIOD));
    const ObjectRange partners = run.partners12.PartnerRun(point);
    const Codes rival = Phrase(run.second, partners).TextOnward().substr(0, std::max(partners.Count(), 1u));
    if (std::ranges::any_of(rival, [](WCHAR code) { return IsOneOf(code, ":-"); })) return VOTE_NO_INDEX;
    return IsGoodDigit(number.Text(), number.census, number.TextBefore()) ? point : VOTE_NO_INDEX;
}

bool LooksLikeRule(const Words& words) {
    const auto isMostlyRule = [](const Word& word) { return word.RuleCodes() > word.Length() / 2; };
    return std::max(words.first.RuleCodes(), words.second.RuleCodes()) >= kLeastRuleCodes &&
           (isMostlyRule(words.first) || isMostlyRule(words.second));
}

/// Both are numbers, the first perhaps with a few strays.
bool AreRivalNumbers(const Word& first, const Word& second) {
    const auto isKnownNumber = [](const Word& word) { return word.known && word.census.digits > word.Length() / 2; };
    const wc& census = first.census;
    return isKnownNumber(first) && isKnownNumber(second) && census.letters <= 2 && census.underscores <= 1 &&
           first.ConsistsOf(census.digits + first.Separators() + census.letters + census.underscores) &&
           second.ConsistsOf(second.census.digits + second.Separators());
}

/// Of the words of letters, only those that begin like "IS" may be a misread number.
bool MayHideDigits(const Word& word) {
    const wc& census = word.census;
    if (census.digits == 0 && census.letters > 0 && census.letters == census.romanCapitals) return false;
    if (!word.IsAllLetters()) return true;
    if (word.Length() > 3 && word.known) return false;
    return StartsWithAnyCase(word.TextOnward(), "IS") || StartsWithAnyCase(word.TextOnward(), "is");
}

}  // namespace

Verdict FlaggedNumber(SpellRun& run, Words& words) {
    const Word& first = words.first;
    run.propose.splitPos = VOTE_NO_INDEX;
    if (first.links.marked == 0 || first.links.HasBreaks() || first.links.Crosses()) return kDeclined;
    if (Okflag(run, words) || first.census.digits == 0 || first.census.periods == 0) return kSettled;
    run.propose.splitPos = DecimalPoint(run, first);
    return kDeclined;
}

Verdict EuroAmount(SpellRun&, Words& words) {
    const Word& first = words.first;
    return SettledIf(first.census.euros > 0 &&
                     first.ConsistsOf(first.census.euros + first.Separators() + first.census.digits));
}

Verdict RuleOrPageNumber(SpellRun& run, Words& words) {
    if (words.first.links.Crosses() || words.second.links.Crosses()) return kDeclined;
    if (!words.first.links.HasBreaks() && LooksLikeRule(words) && HyphenLine(run, words)) return words.next;
    return SettledIf(RPageEndNumber(run, words));
}

Verdict Numbers(SpellRun& run, Words& words) {
    if (words.first.links.Crosses()) return kDeclined;
    if (words.second.census.ones < kTooManyOnes) {
        if (AreRivalNumbers(words.first, words.second) && BetterDigit(run, words)) return kSettled;
        if (MayHideDigits(words.first) && RNumbers(run, words)) return kSettled;
    }
    return SettledUpToNext(YearAndMixedNumbers(run, words.first, words.next), words);
}

Verdict HardlyAnyLetters(SpellRun& run, Words& words) {
    const Word& second = words.second;
    if (words.first.census.letters > 1 && second.census.letters > 1) return kDeclined;
    if (RDollars(run, second)) return kSettled;

    // The first engine saw only scraps of a good word.
    const bool isGoodWord =
        second.known && second.Length() >= kLeastInsertedLength && second.census.letters + 1 >= second.Length();
    if (!isGoodWord || second.links.unpaired == 0 || !run.propose.CanInsert(second)) return kSettled;
    const UINT next = run.propose.DelSyncObjs(run.partners21, second);
    run.propose.Insert(words.first.first, second);
    return next;
}

}  // namespace tav::spell
