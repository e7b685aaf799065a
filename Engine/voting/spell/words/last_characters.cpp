// One character at the end of a word that one of the engines lacks.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

/// These letters reach out over the period or comma after them.
constexpr std::string_view kOverhangingLetters = "yvwfr";

/// A sentence goes on after a comma, and a new one starts after a period.
bool SuitsNextWord(const SpellRun& run, const Phrase& word, WCHAR punctuation) {
    if (punctuation == CHR_PERIOD) return !run.chars.IsLower(word.CodeAfter());
    return !word.EndsPage() && !run.chars.IsUpper(word.CodeAfter()) && !IsInProperName(word);
}

}  // namespace

bool RWeChars(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    if (run.LanguageIs("English") && IsSmallWord(first.Text())) return false;
    const bool hidesPunctuation = IsOneOf(first.LastCode(), kOverhangingLetters) &&
                                  IsPeriodOrComma(second.LastCode()) &&
                                  CodeAt(second.Text(), second.Text().size() - 2) == first.LastCode();
    if (!hidesPunctuation || !SuitsNextWord(run, first, second.LastCode())) return false;
    // The letter gives up its marks, since the punctuation brings its own.
    run.propose.Insert(first.end, Run(second.Last(), 1), first.LastObject().marks | kToggleBlank);
    return true;
}

bool LastInsert(SpellRun& run, const Phrase& first, UINT secondStart) {
    if (run.chars.IsAlpha(first.LastCode()) || IsFlagged(first.LastObject())) return true;
    const Phrase second = WordAt(run.second, secondStart);
    if (!run.HasThird() || run.partners13.PartnerWord(first.first).Text() != second.Text()) return false;
    run.propose.Replace(first, {secondStart, second.end});
    return true;
}

}  // namespace tav::spell
