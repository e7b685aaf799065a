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

/// Exponents, indices and trade marks.
bool DoSuperscript(SpellRun& run, const Phrase& first, const Phrase& second);
/// Whether one of the objects is followed by one that hangs below it.
bool IsIndexed(const Phrase& phrase);
/// Technical terms from the voting's own word list.
bool IsChemicals(SpellRun& run, const Words& words);
/// Takes a Latin reading for a Cyrillic or Greek one, outside Cyrillic zones.
bool DoCyrillicandGreek(SpellRun& run, Words& words);
/// Initials.
bool Monograms(SpellRun& run, const Words& words);
/// Words in very large characters, against the word of one source.
bool RSizeCorr(SpellRun& run, Words& words, Source from);
/// An overlong word against the words of a source from `sourceStart` on.
bool FirstisTooLong(SpellRun& run, ObjectRange word, UINT sourceStart, Source from, UINT& next);
/// A last character that only the first engine read.
bool LastInsert(SpellRun& run, const Phrase& first, UINT secondStart);
/// Takes a common short word of English for a rarer reading.
bool CurtWords(SpellRun& run, const Words& words);
/// The labels of telephone, fax and telex numbers.
bool WordEndPerCol(SpellRun& run, const Words& words);
/// Mixes two unknown readings into a known word.
bool CollectWords(SpellRun& run, Words& words);
/// Dashed, dotted and underlined rules.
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
/// Takes the second number when it has the better form.
bool BetterDigit(SpellRun& run, const Words& words);
/// `word` is of the first or the second result.
bool YearAndMixedNumbers(SpellRun& run, const Phrase& word, UINT& next);
/// Digits that the first engine reads as something else.
bool RNumbers(SpellRun& run, const Words& words);
/// Dollar and percent signs that the first engine reads as something else.
bool RDollars(SpellRun& run, ObjectRange second);
/// A period or comma that the first engine has lost under the last letter.
bool RWeChars(SpellRun& run, const Words& words);
/// The page number on the lowest line.
bool RPageEndNumber(SpellRun& run, const Words& words);
/// Numbers whose objects the engine has flagged.
bool Okflag(SpellRun& run, const Words& words);

// ---- page/: whole lines, and the passes after the walk ----

/// Replaces the rest of a line that has no real word by a good line of the second result.
bool GarbageLine(SpellRun& run, UINT position, UINT& next);
/// Settles the undecided word that the page repeats most.
void PageSpecific(SpellRun& run);
/// Deletes noise that only the first engine has read.
void InsertLine(SpellRun& run);
/// Inserts text that only the second engine has read.
void MissingLine(SpellRun& run);
/// Inserts the drop capitals that only the third engine has read.
void MissingDropCapKvx(SpellRun& run);

// ---- Rules that the agent does not use ----

/// Where most numbers of a column have one kind of separator, the others get it too.
void ExamWords(SpellRun& run);
/// Judges one object by the few around it.
bool ThinWords(SpellRun& run, UINT position, UINT& next);
/// Takes the second reading of a bold word.
bool RBolds(SpellRun& run, const Words& words);
/// A dollar sign at the head of an amount.
bool RDollars(SpellRun& run, const Reading& first, const Phrase& second);
/// Deletes a line of signs that the second result lacks.
bool RInsertGarbage(SpellRun& run, UINT position, UINT& next);
/// Ends the words that go on over a line end. True when there was one.
bool RemoveSoftHyphen(CVoteRes& result, ObjectRange range);

}  // namespace tav::spell
