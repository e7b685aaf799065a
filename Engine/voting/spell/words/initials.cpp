// Initials such as "J.R.", and the numbers such as "5." that look like them.
#include "voting/spell/numbers/number_forms.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastObjectsOfItem = 4;

/// Nothing when the test leaves the word to the next.
using Answer = std::optional<bool>;

// The constant true lets callers propose and report the word as settled in one expression. A
// caller that passes kThird must first make sure that there is a third word.
bool Take(SpellRun& run, const Words& words, Source from = Source::kSecond) {
    run.propose.Replace(words.first, from == Source::kThird ? words.third : words.second, from);
    return true;
}

/// The word starts a line, and text other than a further initial follows.
bool HeadsListItem(const Phrase& word) {
    // With the word's end at 10, the result needs at least 14 objects. This is tested before the
    // word after is looked up. In "J. R. Smith" the "R." shows that "J." is an initial and not a
    // list item.
    return word.FollowsLineEnd() && word.end + kLeastObjectsOfItem <= word.result->GetObjNum() &&
           !IsMonogram(word.WordAfter().TextOnward().substr(0, 2));
}

bool FollowsMonth(const Phrase& word) { return IsMonth(word.WordBefore().Text()); }

// More than half of the line's codes must be digits, with the half rounded down: 5 of 9 are
// enough, but 10 codes need 6.
bool IsAmongDigits(const SpellRun& run, const Phrase& word) {
    const Reading line(run.LineOf(run.first, word.first));
    return line.census.digits > line.Length() / 2;
}

/// Whether a reading in the place of `word` completes "P. O.".
bool CompletesPostOffice(const Phrase& word, const Phrase& reading) {
    // The size test must come first, because the subtraction would wrap around on a shorter text.
    const Codes before = word.TextBefore();
    return before.size() >= 2 && Spells(before.substr(before.size() - 2), "P.") && Spells(reading.Text(), "O.");
}

/// These small letters have the shape of their capitals.
bool DiffersOnlyInCase(const Phrase& first, const Phrase& second) {
    return IsOneOf(first.FirstCode(), "opsvwc") && first.Text() != second.Text() &&
           std::ranges::equal(first.Text(), second.Text(), {}, CVChrExpert::toLower, CVChrExpert::toLower);
}

// The first reading starts with a digit. False leaves the word unsettled and ends Monograms, true
// settles it, and an empty answer lets the later tests of Monograms run.
Answer NumberOrInitial(SpellRun& run, const Words& words) {
    if (HeadsListItem(words.first)) return false;
    if (FollowsMonth(words.first)) return true;
    if (CompletesPostOffice(words.first, words.second)) return Take(run, words);
    return IsAmongDigits(run, words.first) ? Answer(false) : std::nullopt;
}

// The contexts that speak for a number in NumberOrInitial make this method take the second's
// number. After "P." a first reading of "O." is settled as it stands, with no proposal.
Answer InitialOrNumber(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    if (HeadsListItem(first) || FollowsMonth(first) || IsAmongDigits(run, first)) return Take(run, words);
    return CompletesPostOffice(first, first) ? Answer(true) : std::nullopt;
}

Answer JudgeTwoCodes(SpellRun& run, const Words& words) {
    const Word& second = words.second;
    if (DiffersOnlyInCase(words.first, second)) return false;
    if (run.chars.IsDigit(words.first.FirstCode())) return NumberOrInitial(run, words);
    // The caller has checked the length of the first word only, so the second's is tested here.
    const bool secondIsNumber =
        second.Length() == 2 && run.chars.IsDigit(second.FirstCode()) && second.LastCode() == CHR_PERIOD;
    return secondIsNumber && IsMonogram(words.first.Text()) ? InitialOrNumber(run, words) : std::nullopt;
}

}  // namespace

// True means that the word is settled, either kept as an initial or replaced by another engine's
// reading.
bool Monograms(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    // A second word of 2 codes gives a limit of 5, so a first word of 6 codes is refused as too
    // different in length.
    if (5 * words.second.Length() / 2 < first.Length()) return false;
    // The condition tests whether there is an answer, not its value, so an answer of false also
    // returns at once.
    if (const Answer answer = first.Length() == 2 ? JudgeTwoCodes(run, words) : std::nullopt) return *answer;
    if (!first.links.HasBreaks()) {
        if (IsMonogram(first.Text())) return true;
        if (IsMonogram(words.second.Text())) return Take(run, words);
    }
    // The third reading has to line up with the first without breaks, and is proposed only if it
    // would change the text.
    return words.HasThird() && !words.firstToThird.HasBreaks() && IsMonogram(words.third.Text()) &&
           words.third.Text() != first.Text() && Take(run, words, Source::kThird);
}

}  // namespace tav::spell
