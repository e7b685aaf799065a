// The rules of the spell agent. A word rule returns true when it has settled the word, whether by a proposal or by
// keeping the first reading, and false to leave it to the next rule; word_walk.cpp has their order. A rule that takes
// `Words&` reports in `next` where the walk goes on.
#pragma once

#include "voting/spell/spell_run.h"

namespace tav::spell {

// ---- words/: accents, case, punctuation and hyphens ----

/// Takes an accented second reading, box by box, when it has exactly one good spelling.
bool IsGoodAccented(SpellRun& run, ObjectRange word, UINT& next);
/// Mixes both readings of `word`, of the first or the second result, into a dictionary word of fewer than `capacity`
/// codes, and proposes that for `target`.
bool CollectWordFromOthers(SpellRun& run, const Phrase& word, ObjectRange target, UINT capacity, UINT& next);
/// The case of the first letter, by whether a sentence starts there.
bool UpLowInSent(SpellRun& run, const Words& words);
/// Whether an English word stands between capitalised words.
bool IsInProperName(const Phrase& word);
/// A stop, a comma or nothing at the word's end, by the case of the words around it.
bool WordEndPunct(SpellRun& run, const Words& words);
/// Judges the parts of a compound one by one.
bool FromHyphToHyph(SpellRun& run, const Words& words);
/// The text of a word that is hyphenated at a line end, without that hyphen and cut to `capacity`.
std::optional<std::u16string> WordInLineEnd(const Phrase& word, UINT capacity);

/// Where a phrase belongs in the other result.
struct Placement {
    ObjectRange target;
    DWORD kind = kNoToggle;  ///< moves the line end when only the second half of a broken word has partners
};
std::optional<Placement> ChangeHalfWordInLineEnd(const Links& links, ObjectRange word);
/// Puts objects of the second result there, with the breaks at their end.
Outcome ReplaceKeepingBreaks(SpellRun& run, const Placement& place, ObjectRange second);

// ---- words/: words that the dictionary cannot judge ----

/// Exponents, indices and trade marks. `third` may be absent.
bool DoSuperscript(SpellRun& run, const Phrase& first, const Phrase& second, const Phrase& third);
/// Whether one of the objects is followed by one that hangs below it.
bool IsIndexed(const Phrase& phrase);
bool IsChemicals(SpellRun& run, const Words& words);
bool DoCyrillicandGreek(SpellRun& run, Words& words);
bool Monograms(SpellRun& run, const Words& words);
/// Words in very large characters, against the word of one source.
bool RSizeCorr(SpellRun& run, Words& words, Source from);
/// An overlong word against the words of a source from `sourceStart` on.
bool FirstisTooLong(SpellRun& run, ObjectRange word, UINT sourceStart, Source from, UINT& next);
/// A last character that only the first engine read.
bool LastInsert(SpellRun& run, const Phrase& first, UINT secondStart);
bool CurtWords(SpellRun& run, const Words& words);
bool WordEndPerCol(SpellRun& run, const Words& words);
bool CollectWords(SpellRun& run, Words& words);
bool HyphenLine(SpellRun& run, Words& words);

// ---- spacing/ ----

/// A word whose blanks the first two results place differently.
bool DoWordEnd(SpellRun& run, Words& words);
/// One disputed blank before a period or a comma.
bool PunctandSpace(SpellRun& run, const wco& links);
/// The blank after a bracket.
bool SpaceAndPar(SpellRun& run, UINT position);
/// Letter-spaced words.
bool Thinned(SpellRun& run, Words& words);

// ---- numbers/ ----

/// Whether the codes have the form of a number. `before` is all the text of the page before them.
bool IsGoodDigit(Codes codes, const wc& census, Codes before);
/// Whether a number is rightly split into the words that `links` leads to, which begin at `from`. `count` receives
/// their number of objects.
bool IsGoodSyncDigit(SpellRun& run, const Links& links, ObjectRange number, UINT from, UINT& count);
bool BetterDigit(SpellRun& run, const Words& words);
/// `word` is of the first or the second result.
bool YearAndMixedNumbers(SpellRun& run, const Phrase& word, UINT& next);
bool RNumbers(SpellRun& run, const Words& words);
bool RDollars(SpellRun& run, ObjectRange second);
bool RWeChars(SpellRun& run, const Words& words);
bool RPageEndNumber(SpellRun& run, const Words& words);
/// Numbers whose objects the engine has flagged.
bool Okflag(SpellRun& run, const Words& words);

// ---- page/: whole lines, and the passes after the walk ----

bool GarbageLine(SpellRun& run, UINT position, UINT& next);
void PageSpecific(SpellRun& run);
void InsertLine(SpellRun& run);
void MissingLine(SpellRun& run);
void MissingDropCapKvx(SpellRun& run);

}  // namespace tav::spell
