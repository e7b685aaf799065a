// Rules that the word walk calls and that have no body yet: each declines. Delete a line when its rule is written.
#include "voting/spell/rules.h"

namespace tav::spell {

// clang-format off
bool DoSuperscript(SpellRun&, const Phrase&, const Phrase&, const Phrase&) { return false; }  // TODO(DoSuperscript)
bool IsIndexed(const Phrase&) { return false; }  // TODO(IsIndexed)
bool IsChemicals(SpellRun&, const Words&) { return false; }  // TODO(IsChemicals)
bool DoCyrillicandGreek(SpellRun&, Words&) { return false; }  // TODO(DoCyrillicandGreek)
bool Monograms(SpellRun&, const Words&) { return false; }  // TODO(Monograms)
bool RSizeCorr(SpellRun&, Words&, Source) { return false; }  // TODO(RSizeCorr)
bool FirstisTooLong(SpellRun&, ObjectRange, UINT, Source, UINT&) { return false; }  // TODO(FirstisTooLong)
bool LastInsert(SpellRun&, const Phrase&, UINT) { return false; }  // TODO(LastInsert)
bool CurtWords(SpellRun&, const Words&) { return false; }  // TODO(CurtWords)
bool WordEndPerCol(SpellRun&, const Words&) { return false; }  // TODO(WordEndPerCol)
bool CollectWords(SpellRun&, Words&) { return false; }  // TODO(CollectWords)
bool HyphenLine(SpellRun&, Words&) { return false; }  // TODO(HyphenLine)
bool SpaceAndPar(SpellRun&, UINT) { return false; }  // TODO(SpaceAndPar)
bool Thinned(SpellRun&, Words&) { return false; }  // TODO(Thinned)
bool IsGoodDigit(Codes, const wc&, Codes) { return false; }  // TODO(IsGoodDigit)
bool IsGoodSyncDigit(SpellRun&, const Links&, ObjectRange, UINT, UINT&) { return false; }  // TODO(IsGoodSyncDigit)
bool BetterDigit(SpellRun&, const Words&) { return false; }  // TODO(BetterDigit)
bool YearAndMixedNumbers(SpellRun&, const Phrase&, UINT&) { return false; }  // TODO(YearAndMixedNumbers)
bool RNumbers(SpellRun&, const Words&) { return false; }  // TODO(RNumbers)
bool RDollars(SpellRun&, ObjectRange) { return false; }  // TODO(RDollars)
bool RWeChars(SpellRun&, const Words&) { return false; }  // TODO(RWeChars)
bool RPageEndNumber(SpellRun&, const Words&) { return false; }  // TODO(RPageEndNumber)
bool Okflag(SpellRun&, const Words&) { return false; }  // TODO(Okflag)
bool GarbageLine(SpellRun&, UINT, UINT&) { return false; }  // TODO(GarbageLine)
void PageSpecific(SpellRun&) {}  // TODO(PageSpecific)
void InsertLine(SpellRun&) {}  // TODO(InsertLine)
void MissingLine(SpellRun&) {}  // TODO(MissingLine)
void MissingDropCapKvx(SpellRun&) {}  // TODO(MissingDropCapKvx)
// clang-format on

}  // namespace tav::spell
