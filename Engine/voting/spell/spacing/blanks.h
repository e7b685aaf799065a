// The four ways in which the first two results can dispute the blanks of a word, and what their rules share.
#pragma once

#include "voting/spell/rules.h"

namespace tav::spell {

/// The second result has one blank inside the first word.
bool SplitBySecond(SpellRun& run, Words& words);
/// The second result lacks the blank after the first word.
bool JoinedBySecond(SpellRun& run, Words& words);
/// The second result has several blanks inside the first word. Both phrases are the words widened to each other.
bool ShatteredBySecond(SpellRun& run, Words& words, const Phrase& first, const Phrase& second);
/// The first result has several blanks inside the second word.
bool ShatteredByFirst(SpellRun& run, Words& words, const Phrase& first, const Phrase& second);

/// Asks the dictionaries about readings of one place, as compounds when both engines see a hyphen there.
class Lookup {
public:
    Lookup(SpellRun& run, const Phrase& first, const Phrase& second)
        : expert_(run.expert), compounds_(IsHyphen0(first.Text()) && IsHyphen0(second.Text())) {}

    /// `near` names the zone.
    bool Knows(const Phrase& near, Codes text) const;
    bool Knows(const Phrase& word) const { return Knows(word, word.Text()); }
    /// A word of at least two codes.
    bool KnowsWord(const Phrase& near, Codes text) const { return text.size() >= 2 && Knows(near, text); }
    bool KnowsWithoutLineEndHyphen(const Phrase& word) const;

private:
    CVSpellExpert& expert_;
    bool compounds_;
};

inline bool IsPlainNumber(const Reading& word) {
    return word.ConsistsOf(word.census.digits + word.Separators() + word.census.brackets);
}
/// Whether such a number, with one letter at most, accounts for `count` objects.
inline bool IsNumberWithOneLetter(const Reading& word, UINT count) {
    const wc& census = word.census;
    return census.letters <= 1 && census.digits + word.Separators() + census.brackets + census.letters == count;
}
inline bool IsWholeAddress(const Phrase& phrase) { return phrase.Length() < 127 && IsHyperLink(phrase.Text()); }
/// The codes that a date or a serial number is made of.
inline UINT DateCodes(const Reading& word) { return word.census.digits + word.census.slashes + word.census.hyphens; }
/// A long word that is mostly one rule character.
inline bool IsLeader(const Reading& word) { return word.Length() > 15 && word.CommonestRuleCode() > word.Length() / 2; }

/// Abbreviations whose periods leave gaps as wide as blanks.
bool IsWideAbbreviation(const Phrase& word);
/// Whether the next word lies well above this one, as at the head of a new column.
bool JumpsUp(const Phrase& word, const Phrase& next);
/// Whether the gap between a leader and the word beside it is wide against the leader's own pitch.
bool StandsApart(const Phrase& leader, int gap);
inline bool BoxesMeet(const Phrase& a, const Phrase& b) { return a.GetWordRect().Meets(b.GetWordRect()); }
/// The third result's word at the start of the first word, even when the two share no box.
inline Phrase ThirdWordAt(const SpellRun& run, const Phrase& first) {
    return run.HasThird() ? run.partners13.PartnerWord(first.first) : Phrase();
}

/// Ends a rule that has settled the text up to an object of the first result.
inline bool SettleUpTo(Words& words, UINT end) {
    words.next = end;
    return true;
}
inline bool SettleByReplacing(SpellRun& run, Words& words, ObjectRange target, ObjectRange source,
                              Source from = Source::kSecond) {
    run.propose.Replace(target, source, from);
    return SettleUpTo(words, target.end);
}

}  // namespace tav::spell
