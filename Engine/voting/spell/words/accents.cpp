// Accented words that the second engine read, and the first did not.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastLetters = 4;
// With 4 letters, a text of 7 codes passes (400 against 357) and one of 8 fails (400 against 408).
constexpr UINT kLeastLetterPercent = 51;

/// The run of `result` that is linked to a range of the other result; absent when there is none.
Phrase LinkedRun(const SpellRun& run, ObjectRange range, const CVoteRes& result) {
    UINT count = 0;
    const UINT start = run.sync12.GetSyncPairs(range.first, range.Count(), &result, count);
    return start < result.GetObjNum() && count > 0 ? Phrase(result, Run(start, count)) : Phrase();
}

// Widens a run to the start of its first word and the end of its last one. The phrase must not be
// empty or absent.
Phrase WholeWords(const Phrase& phrase) {
    return WordAt(*phrase.result, phrase.first).Through(WordAt(*phrase.result, phrase.Last()));
}

UINT WordCount(const Phrase& phrase) {
    // The last object is left out, as the blank after it lies outside the phrase. Four objects
    // with a blank after the second make two words. An empty phrase would make the count wrap.
    return 1 + std::ranges::count_if(phrase.Objects().first(phrase.Count() - 1), &CVoteObj::EndsWord);
}

bool IsAccentedWord(SpellRun& run, const Phrase& phrase) {
    const Codes text = phrase.Text();
    const auto language = static_cast<tagLANGUAGES>(phrase.FirstObject().language);
    if (text.size() < kLeastLetters || !run.chars.containAccentedLetter(text.data(), text.size(), language))
        return false;
    const UINT letters = run.chars.MapWord(text).letters;
    return letters >= kLeastLetters && letters * 100 >= text.size() * kLeastLetterPercent;
}

/// Puts the boxes of `second`, with the codes of `spelling`, in place of `first`.
void ProposeSpelling(SpellRun& run, const Phrase& first, const Phrase& second, Codes spelling) {
    for (UINT step = 0; step < second.Count(); ++step) {
        const UINT object = second.first + step;
        CVoteObj model = run.second[object];
        model.language = first.FirstObject().language;
        // The spelling is cut by the code counts of the second reading, so it has to match that
        // reading code for code.
        const Codes codes = spelling.substr(run.second.CodeCount(second.first, step), run.second.CodeCount(object));
        // Objects are replaced one for one while the first reading lasts, and the rest are
        // inserted at its end. With 4 objects against 5, the fifth gets an empty range at
        // first.end; with 5 against 4, the last is deleted after the loop.
        const ObjectRange target = step < first.Count() ? Run(first.first + step, 1) : Run(first.end, 0);
        // The spelling is that of one word, so a blank inside the second reading goes.
        const bool followsBlank = step > 0 && run.second[object - 1].EndsWord();
        run.propose.AddObj(target, codes, model, followsBlank ? kToggleBlank : kNoToggle);
    }
    if (second.Count() < first.Count()) run.propose.Delete({first.first + second.Count(), first.end});
}

}  // namespace

bool IsGoodAccented(SpellRun& run, ObjectRange word, UINT& next) {
    next = word.end;
    const CVoteObj& start = run.first[word.first];
    if (word.IsEmpty() || !start.HasLanguage()) return false;
    const Phrase partners = LinkedRun(run, word, run.second);
    if (!partners.Exists() || partners.FirstObject().language != start.language) return false;

    const Phrase second = WholeWords(partners);
    // Going to the second result and back can widen the run: if the second engine joined two
    // words, both of the first result's words are now covered.
    const Phrase linked = LinkedRun(run, second, run.first);
    if (!linked.Exists()) return false;
    const Phrase first = WholeWords(linked);
    // The widened run may start at an earlier word than the one tested above, and its language is
    // what the proposed objects receive.
    if (!first.FirstObject().HasLanguage()) return false;
    // The product admits one word against one, or one against two in either direction. Two against
    // two gives 4 and is refused.
    if (WordCount(first) * WordCount(second) > 2 || !IsAccentedWord(run, second)) return false;
    if (run.expert.possibleSameWord(&run.first, first.first, first.Count(), &run.second, second.first,
                                    second.Count())) {
        return false;
    }
    if (WordCount(first) == 1 && run.IsKnown(first)) return false;

    CVoteString spelling;
    // Anything but a result of exactly 1 leaves the word alone.
    if (run.expert.searchCorrectAccentedWord(spelling, true, run.sync12, &run.second, second.first, second.Count()) !=
        1) {
        return false;
    }
    // The replacement may reach past the word that was asked about, so the walk must resume after
    // all of it.
    next = first.end;
    ProposeSpelling(run, first, second, spelling.View());
    return true;
}

}  // namespace tav::spell
