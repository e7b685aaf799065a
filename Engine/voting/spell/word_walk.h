// The spell agent's walk over the words of the first result, and the steps that each disputed word goes through.
#pragma once

#include "voting/spell/rules.h"

namespace tav::spell {

/// Tries the steps on every word that another engine reads otherwise, until one settles it.
void WalkWords(SpellRun& run);

/// Nothing when a step leaves the word to the next. Otherwise the object at which the walk goes on, unless that lies
/// before the word's end.
using Verdict = std::optional<UINT>;
inline constexpr Verdict kDeclined = std::nullopt;
inline constexpr Verdict kSettled = 0;

inline Verdict SettledIf(bool settled) { return settled ? kSettled : kDeclined; }
/// For a rule that reports where the walk goes on.
inline Verdict SettledUpToNext(bool settled, const Words& words) {
    return settled && words.next != VOTE_NO_INDEX ? words.next : SettledIf(settled);
}

inline constexpr UINT kMostObjectsOfShortWord = 5;

inline Verdict TakeSecondWord(SpellRun& run, const Words& words) {
    run.propose.Replace(words.first, words.second);
    return kSettled;
}

// ---- steps/third_engine.cpp: the third reading as a witness ----

Verdict DisputedByThirdOnly(SpellRun& run, Words& words);
Verdict PunctuationOfBothOthers(SpellRun& run, Words& words);
Verdict ThirdConfirmsFirst(SpellRun& run, Words& words);
Verdict BothOthersSplitAlike(SpellRun& run, Words& words);
Verdict DropCapOfBothOthers(SpellRun& run, Words& words);
Verdict SecondAndThirdAgree(SpellRun& run, Words& words);

// ---- steps/numbers.cpp ----

/// Also decides whether a decimal point is to be kept.
Verdict FlaggedNumber(SpellRun& run, Words& words);
Verdict EuroAmount(SpellRun& run, Words& words);
Verdict RuleOrPageNumber(SpellRun& run, Words& words);
Verdict Numbers(SpellRun& run, Words& words);
Verdict HardlyAnyLetters(SpellRun& run, Words& words);

// ---- steps/dictionary.cpp: two words of letters ----

Verdict PoorComparison(SpellRun& run, Words& words);
Verdict OnlySecondKnown(SpellRun& run, Words& words);
Verdict OnlyFirstKnown(SpellRun& run, Words& words);
Verdict BothKnown(SpellRun& run, Words& words);
Verdict CommonShortWord(SpellRun& run, Words& words);
Verdict OnlyThirdKnown(SpellRun& run, Words& words);

}  // namespace tav::spell
