// The case of a word's first letter and the punctuation at its end, judged by where sentences start and end.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

// Decides between two readings of a word that differ in the case of the first letter or in the
// sign at the end. Each of the two rules at the bottom asks a judge for a winner and touches the
// text only when the second reading wins; a win of the first leaves everything as it stands. Their
// return value therefore says that the question was settled, not that something was replaced. The
// judges take the edges of the page first, where one neighbour is lacking, and then the text
// around the word.
enum class Winner { kNone, kFirst, kSecond };

// ---- Proper names ----

/// Whether the nearest word on one side, small words aside, is capitalised or is a year in brackets.
bool NameGoesOn(const Phrase& word, Phrase (Phrase::*neighbour)() const) {
    // The member pointer lets one walk serve both directions. A small word is passed over only
    // while another word lies beyond it: from "Bank" in "Bank of England" the walk skips "of" and
    // judges "England".
    Phrase nearest = (word.*neighbour)();
    while (IsSmallWord(nearest.Text()) && (nearest.*neighbour)().Exists()) nearest = (nearest.*neighbour)();
    const CVChrExpert chars;
    const Codes codes = nearest.TextOnward();
    // A leading sign that is no letter is stepped over, so "(Smith" is judged by its S. "(1"
    // stands for the start of a year such as "(1987)".
    return StartsWith(codes, "(1") || chars.IsUpper(CodeAt(codes, chars.IsAlpha(CodeAt(codes, 0)) ? 0 : 1));
}

// ---- The first letter ----

/// Whether a capital belongs at the start of the word; nothing when the text before it does not tell.
std::optional<bool> CapitalIsDue(const SpellRun& run, const Words& words, const Word& lowerCase) {
    const WCHAR before1 = words.first.CodeBefore();
    const WCHAR before2 = words.second.CodeBefore();
    // The name is asked about first, so that a word between two capitalised ones gets its capital
    // even after a comma or a small letter. The other tests need the same kind of sign before both
    // readings.
    if (IsInProperName(lowerCase) || (IsSentenceStop(before1) && IsSentenceStop(before2))) return true;
    if (run.chars.IsLower(before1) && run.chars.IsLower(before2)) return false;
    if (before1 == CHR_COMMA && before2 == CHR_COMMA) return false;
    // The start of a line can only speak for a capital. Elsewhere the answer stays open, and the
    // caller then settles nothing.
    return words.first.FollowsLineEnd() ? std::optional(true) : std::nullopt;
}

Winner JudgeInitial(const SpellRun& run, const Words& words) {
    const CVChrExpert& chars = run.chars;
    // Nothing stands before the first word of a page, so a capital is evidence enough by itself.
    // If both readings have one, the first wins.
    if (words.first.StartsPage() || words.second.StartsPage()) {
        if (chars.IsUpper(words.first.FirstCode())) return Winner::kFirst;
        return chars.IsUpper(words.second.FirstCode()) ? Winner::kSecond : Winner::kNone;
    }
    const auto isQuoted = [](const Word& word) { return word.Length() > 1 && IsOneOf(word.FirstCode(), "\"'"); };
    // The quotation mark is skipped only if both readings have one, so that letters in the same
    // place are compared. If just one has it, a mark meets a letter, which is no difference of
    // case, and the result is kNone.
    const UINT initial = isQuoted(words.first) && isQuoted(words.second) ? 1 : 0;
    const WCHAR initial1 = CodeAt(words.first.Text(), initial);
    const WCHAR initial2 = CodeAt(words.second.Text(), initial);
    const bool firstHasCapital = chars.IsUpper(initial1) && chars.IsLower(initial2);
    if (!firstHasCapital && !(chars.IsUpper(initial2) && chars.IsLower(initial1))) return Winner::kNone;

    const std::optional<bool> due = CapitalIsDue(run, words, firstHasCapital ? words.second : words.first);
    if (!due) return Winner::kNone;
    // With no capital due and a small letter in the first reading, both sides are false and the
    // first wins. With a capital due, the same reading loses.
    return *due == firstHasCapital ? Winner::kFirst : Winner::kSecond;
}

// ---- The last sign ----

struct Ending {
    explicit Ending(const Word& word) : stop(IsSentenceStop(word.LastCode())), comma(word.LastCode() == CHR_COMMA) {}
    bool IsBare() const { return !stop && !comma; }

    bool stop;
    bool comma;
};

/// Before a word in lower case, a stop is wrong.
Winner JudgeBeforeLowerCase(const CVChrExpert& chars, const Words& words) {
    const Ending first(words.first), second(words.second);
    if (first.stop == second.stop) return Winner::kNone;
    if (second.stop) return Winner::kFirst;
    // Only the first reading has a stop here. "end" beats "end.", but "U.S" does not beat "U.S.",
    // since after a capital the stop may belong to an abbreviation.
    const WCHAR last = words.second.LastCode();
    return second.comma || !(chars.IsPunct(last) || chars.IsUpper(last)) ? Winner::kSecond : Winner::kNone;
}

/// One capitalised word follows, in the midst of lower case.
bool SentenceSeemsToEnd(const CVChrExpert& chars, const Word& word) {
    const Phrase before = word.WordBefore();
    const Phrase next = word.WordAfter();
    const Phrase afterNext = next.WordAfter();
    // A missing word before or after the next one counts as fitting. "the house. The door" passes;
    // "met Mr. John Smith" does not, as two capitalised words follow.
    return chars.IsUpper(next.FirstCode()) && (!before.Exists() || chars.IsLower(before.FirstCode())) &&
           (!afterNext.Exists() || chars.IsLower(afterNext.FirstCode()) || chars.IsDigit(afterNext.FirstCode()));
}

Winner JudgeEnding(const CVChrExpert& chars, const Words& words) {
    const Ending first(words.first), second(words.second);
    if (first.IsBare() && second.IsBare()) return Winner::kNone;
    if (words.first.EndsPage() || words.second.EndsPage()) {
        // At the end of the page only a stop counts: a comma against a bare word settles nothing.
        if (first.stop == second.stop) return Winner::kNone;
        return first.stop ? Winner::kFirst : Winner::kSecond;
    }
    // When the text that follows in lower case does not decide, the tests below still get their
    // turn.
    if (chars.IsLower(words.first.CodeAfter()) && chars.IsLower(words.second.CodeAfter())) {
        if (const Winner winner = JudgeBeforeLowerCase(chars, words); winner != Winner::kNone) return winner;
    }
    // Since both were not bare, the first has a stop or a comma here, and being longer it has that
    // sign in addition to the word: "end," beats "end".
    if (second.IsBare() && words.first.Length() > words.second.Length()) return Winner::kFirst;
    if (!SentenceSeemsToEnd(chars, words.first)) return Winner::kNone;
    if (first.stop && second.comma) return Winner::kFirst;
    return second.stop && first.comma ? Winner::kSecond : Winner::kNone;
}

void TakeLastObject(SpellRun& run, const Word& second) {
    // Only the last object is exchanged, not the word. The way leads from the second reading to
    // its partners in the first and back again, so crossed links are refused before either range
    // is used.
    if (run.partners21.Crosses(second.Last())) return;
    const ObjectRange target = run.partners21.PartnerRun(second.Last());
    if (const auto source = run.partners12.GetSyncObjs(target)) run.propose.Replace(target, *source);
}

}  // namespace

bool IsInProperName(const Phrase& word) {
    const char* language = word.result->GetLanguageName();
    // A name is judged by both its neighbours, so words at the edges of the page are out. The test
    // for null has to come before the string_view, which may not be built from a null pointer.
    if (word.StartsPage() || word.EndsPage() || !language || std::string_view(language) != "English") return false;
    return !IsSmallWord(word.Text()) && NameGoesOn(word, &Phrase::WordAfter) && NameGoesOn(word, &Phrase::WordBefore);
}

bool UpLowInSent(SpellRun& run, const Words& words) {
    const Winner winner = JudgeInitial(run, words);
    if (winner == Winner::kSecond) {
        // If no place for half a word at a line end is found, the whole first word is replaced.
        const auto place = ChangeHalfWordInLineEnd(run.partners21, words.second);
        ReplaceKeepingBreaks(run, place.value_or(Placement{words.first}), words.second);
    }
    return winner != Winner::kNone;
}

bool WordEndPunct(SpellRun& run, const Words& words) {
    const auto cannotBeJudged = [](const Word& word) {
        // The middle test catches a word that begins with the last object of its result. In a word
        // of one sign, the end is the whole word.
        return word.StartsPage() || word.first + 1 == word.result->GetObjNum() || word.Length() == 1;
    };
    if (cannotBeJudged(words.first) || cannotBeJudged(words.second)) return false;
    const Winner winner = JudgeEnding(run.chars, words);
    if (winner == Winner::kSecond) TakeLastObject(run, words.second);
    return winner != Winner::kNone;
}

}  // namespace tav::spell
