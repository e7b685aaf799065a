// Words that the dictionary cannot settle: short ones, labels, rules, and those of which it knows neither reading.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

// Compares the readings of a word by fixed lists and by counts of signs, and proposes another
// reading where it fits better. Two of the rules share one helper that prefers the second reading
// to the third. The rules for labels and for ruled lines also return true when the first reading
// is good as it stands, so true does not imply a replacement. The rule that mixes readings first
// makes both cover the same stretch of text.
constexpr std::string_view kColumnLabels[] = {"Tel.:", "Fax.:", "Tlx.:"};
constexpr UINT kMixingCapacity = 128;
constexpr UINT kLongRule = 10;

/// The numbers 15 and 10 are easily read as "is" and "to".
bool MayBeNumber(const SpellRun& run, const Words& words) {
    const Word& first = words.first;
    if (first.census.digits == 0) return false;
    // "15" is a number at once; a single digit, or digits mixed with letters, must pass the tests
    // below.
    if (first.ConsistsOf(first.census.digits) && first.Length() >= 2) return true;
    const auto readsIs = [](const Phrase& word) {
        return StartsWithAnyCase(word.TextOnward(), "IS") || StartsWithAnyCase(word.TextOnward(), "is");
    };
    if (readsIs(words.second) || readsIs(words.third)) return true;
    const Reading line(run.LineOf(run.first, first.first));
    // Against "to", digits count as a number only in a line that is not nearly all letters. The
    // division drops the remainder: for a length of 24 the bound is 96 / 5 = 19, so 18 letters
    // pass and 19 do not.
    return StartsWithAnyCase(words.second.TextOnward(), "to") && line.census.letters < 4 * line.Length() / 5;
}

bool IsColumnLabel(const Phrase& word) {
    return std::ranges::any_of(kColumnLabels, [&](std::string_view label) {
        // Equal length turns the comparison of the beginning into one of the whole word.
        return word.Length() == label.size() && StartsWithAnyCase(word.Text(), label);
    });
}

/// The second word if it passes a test, or else the third.
template <class Test>
bool TakeOtherWord(SpellRun& run, const Words& words, Test passes, bool mayAskThird) {
    if (passes(words.second)) {
        run.propose.Replace(words.first, words.second);
    } else if (mayAskThird && words.HasThird() && passes(words.third)) {
        run.propose.Replace(words.first, words.third, Source::kThird);
    } else {
        return false;
    }
    return true;
}

// Two kinds of rule signs within one word speak for a misread line, since a drawn rule repeats one
// sign.
bool IsMixedRule(const Reading& word) { return word.RuleKinds() >= 2; }

/// A long rule of which the other engine has seen little.
bool IsLoneRule(const Word& word, UINT firstLength) {
    // With 12 signs, at least 7 must lack a partner. The last bound is half the length of the
    // first reading, whichever word is tested.
    return word.Count() > kLongRule && word.links.unpaired > word.Count() / 2 &&
           word.CommonestRuleCode() > firstLength / 2;
}

}  // namespace

bool CurtWords(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    if (MayBeNumber(run, words) || first.ConsistsOf(first.census.capitals) || !words.AreEnglish()) return false;
    const auto isCommon = [&](const Phrase& word) { return run.ShortWordGrade(word) == VOTE_CURT_COMMON; };
    // The third reading is asked only if no blank is disputed between it and the first, or else it
    // might cover a different stretch of text.
    const bool thirdHasSameBlanks = !words.firstToThird.HasBreaks() && !words.third.links.HasBreaks();
    // A first reading that is itself common is kept, and the rule then returns false.
    return !isCommon(first) && TakeOtherWord(run, words, isCommon, thirdHasSameBlanks);
}

bool WordEndPerCol(SpellRun& run, const Words& words) {
    return IsColumnLabel(words.first) || TakeOtherWord(run, words, IsColumnLabel, /*mayAskThird=*/true);
}

bool CollectWords(SpellRun& run, Words& words) {
    const wco& firstLinks = words.first.links;
    const wco& secondLinks = words.second.links;
    // With at most one break on either side, breaks[0] below is the only one there is.
    if (firstLinks.breakCount > 1 || secondLinks.breakCount > 1) return false;

    // Across one disputed blank, the shorter reading takes in its next word.
    Phrase first = words.first;
    Phrase second = words.second;
    const auto isWellLinked = [](const wco& links) { return !links.Crosses() && links.unpaired == 0; };
    if (firstLinks.HasBreaks() && isWellLinked(firstLinks) && isWellLinked(secondLinks)) {
        // A break at the last object of the first reading means that this reading is the shorter:
        // "some" against "something" grows by "thing". Otherwise the second reading is widened. If
        // no partner is found, the word stays as it was.
        if (firstLinks.breaks[0] == first.Last()) {
            first = {run.first, run.partners21.GetSyncWord(second).value_or(first)};
        } else {
            second = {run.second, run.partners12.GetSyncWord(first).value_or(second)};
        }
    }
    // Both attempts aim at the first reading; the second is made only when the first fails.
    return CollectWordFromOthers(run, first, first, kMixingCapacity, words.next) ||
           CollectWordFromOthers(run, second, first, kMixingCapacity, words.next);
}

bool HyphenLine(SpellRun& run, Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    // Set before any test, so the caller finds it changed even when the result is false.
    words.next = first.end;
    if (second.IsUniformRule() && IsMixedRule(first)) {
        run.propose.Replace(first, second);
        return true;
    }
    // A uniform first reading stands against a mixed second one, so nothing is proposed.
    return (first.IsUniformRule() && IsMixedRule(second)) || IsLoneRule(first, first.Length()) ||
           IsLoneRule(second, first.Length());
}

}  // namespace tav::spell
