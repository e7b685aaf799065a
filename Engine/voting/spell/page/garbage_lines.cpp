// A line in which the first engine has no real word gives way to one of which the second has read nearly all.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastGoodObjects = 7;
constexpr UINT kManyWords = 4;

// Letters, hyphens and quotes must account for all codes: "don't" passes with four letters and one
// quote, whereas a word with a digit or a comma fails.
bool IsWordOfLetters(const Reading& word) {
    const auto quotes = std::ranges::count_if(word.Text(), [](WCHAR code) { return IsOneOf(code, "\"'"); });
    return word.ConsistsOf(word.census.letters + word.census.hyphens + quotes);
}

// One unknown word is forgiven and the second ends the test. The forgiven word adds nothing to the
// digits or the other findings.
bool IsGoodLine(SpellRun& run, const Phrase& line) {
    if (line.Count() < kLeastGoodObjects) return false;
    UINT unknown = 0;
    UINT digits = 0;
    bool hasLongWord = false;
    bool hasWordOfLetters = false;
    for (const Phrase& phrase : WordsOf(line)) {
        if (!run.IsRealWord(phrase)) {
            if (++unknown > 1) return false;
            continue;
        }
        const Reading word(phrase);
        digits += word.census.digits;
        hasLongWord |= word.Count() >= kTellingWord;
        hasWordOfLetters |= IsWordOfLetters(word);
    }
    // A line without a word of letters must be digits throughout, one for each object. "1998 2004"
    // has eight of both, but a single comma would break the match.
    return hasLongWord && (hasWordOfLetters || digits == line.Count());
}

bool IsBadLine(SpellRun& run, const Reading& line) {
    const std::vector<Phrase> words = WordsOf(line);
    const wc& census = line.census;
    const UINT length = line.Length();
    // Whole division makes the limit an average below three codes: 11 codes in 4 words give 2,
    // which still counts as letter-spaced.
    const bool isLetterSpaced = words.size() >= kManyWords && length / words.size() <= 2;
    // Numbers and rows of periods yield few real words even when read well, so they are no
    // evidence of a bad line.
    if (isLetterSpaced || census.digits >= length / 2 || census.periods >= line.Count() / 2) return false;

    UINT knownWords = 0;
    for (const Phrase& word : words) {
        if (!run.IsRealWord(word)) continue;
        // A single real word of this size is enough to keep the whole line, whatever stands around
        // it.
        if (word.Count() >= kTellingWord) return false;
        // Short words count as known only when more than half of their codes are letters, so a
        // real word made of digits does not help the line.
        knownWords += Reading(word).census.letters > word.Length() / 2;
    }
    // Everything that is neither digit nor letter is a sign. The line is bad with at least one
    // sign per word on average, or when no more than half of its words are known.
    const UINT signs = length - census.digits - census.letters;
    return (signs >= words.size() || knownWords <= words.size() / 2) && !IsHyperLink(line.Text());
}

/// The rest of a line of the second result from a word on, with the words before it that the first result lacks.
Phrase RestOfLine(const SpellRun& run, Phrase line, UINT start) {
    while (start > line.first && run.partners21.IsUnpaired(start - 1)) --start;
    // When `start` falls inside a word, the line begins after that word, so that no tail of a word
    // is carried over.
    const Phrase word = WordAt(run.second, start);
    line.first = word.first == start ? start : word.end;
    return line;
}

/// Whether a line of the second result reaches into the lines around one of the first.
bool MeetsNeighbours(const SpellRun& run, UINT firstLine, UINT secondLine) {
    // The entry after `firstLine` exists because GarbageLine has already turned away a line that
    // ends the page.
    const CVRect& box = run.sync12.GetLineRects(&run.second)[secondLine];
    const CVArray<CVRect>& lines = run.sync12.GetLineRects(&run.first);
    return (firstLine > 0 && box.Meets(lines[firstLine - 1])) || box.Meets(lines[firstLine + 1]);
}

}  // namespace

bool GarbageLine(SpellRun& run, UINT position, UINT& next) {
    UINT badIndex = 0;
    Phrase bad = run.LineOf(run.first, position, &badIndex);
    // The judgement covers only the objects from `position` to the end of the line; what stands
    // before it stays.
    bad.first = position;
    if (bad.EndsPage() || !bad.LastObject().EndsWord()) return false;
    // A line wholly without partners is left to the rules for unpaired text, and one without a
    // difference in text needs no replacement.
    if (run.partners12.AllUnpaired(bad) || !run.partners12.AnyHas(bad, DIFF_TEXT | DIFF_MISSING)) return false;

    const Phrase partner = run.partners12.PartnerWord(position);
    if (!partner.Exists()) return false;
    UINT goodIndex = 0;
    const Phrase good = RestOfLine(run, run.LineOf(run.second, partner.first, &goodIndex), partner.first);
    // An entry in lineRuns means that this line of the second result has been used already. Using
    // it twice would repeat its text.
    if (!good.LastObject().EndsWord() || !run.lineRuns[goodIndex].IsEmpty()) return false;
    // A single object is too little for IsBadLine's counts, so there the good line alone decides.
    if (bad.Count() > 1 && !IsBadLine(run, Reading(bad))) return false;
    if (!IsGoodLine(run, good) || MeetsNeighbours(run, badIndex, goodIndex)) return false;

    run.propose.Replace(bad, good);
    // Missings looks up this record and skips the pieces inside it, which would otherwise be
    // inserted a second time.
    run.lineRuns[goodIndex] = good;
    next = bad.end;
    return true;
}

}  // namespace tav::spell
