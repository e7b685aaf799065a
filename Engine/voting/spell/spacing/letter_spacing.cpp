// Letter-spaced words, which one engine reads as a word and another as single letters. They keep their blanks.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr UINT kLongSpacedWord = 8;

/// The word as each engine has it. The third may be absent.
struct SpacedWord {
    Phrase first;
    Phrase second;
    Phrase third;
    bool secondKnown = false;
};

/// Absent when the word has no place in the other result.
Phrase SyncWord(const Links& links, const Phrase& word) {
    const std::optional<ObjectRange> range = links.GetSyncWord(word);
    return range ? Phrase(links.To(), *range) : Phrase();
}

/// Whether the first result has a wide blank after nearly every letter of the word.
bool IsSpacedOut(const Word& second) {
    const wco& links = second.links;
    const UINT most = 3 * second.Length() / 4;
    const bool breaksEverywhere =
        links.breakCount + 1 == second.Length() || (second.Length() >= kLongSpacedWord && links.breakCount >= most);
    return breaksEverywhere && links.breakGap > links.avgWidth / 2 && second.census.letters > most;
}

/// Whether most gaps of a word of so many objects are disputed, and wider than its letters.
bool HasWideBreaks(const wco& links, UINT count) {
    return links.breakCount > count / 2 && links.breakGap > links.avgWidth;
}

bool IsAllCapitals(const Phrase& word) { return word.Exists() && Reading(word).census.capitals == word.Length(); }

void TakeLetterByLetter(SpellRun& run, ObjectRange target, ObjectRange source, Source from, DWORD between) {
    const auto canInsert = [&](UINT object) { return run.propose.CanInsert(Run(object, 1), from); };
    if (!std::ranges::all_of(source.Indexes(), canInsert)) return;
    // A letter that an earlier proposal has put or kept there would stand beside the source's.
    const auto holdsLetter = [&](UINT object) { return run.propose.HoldsLetter(object); };
    if (std::ranges::any_of(target.Indexes(), holdsLetter)) return;
    run.propose.Delete(target);
    for (UINT object : source.Indexes()) {
        run.propose.Insert(target.first, Run(object, 1), object == source.first ? kNoToggle : between, from);
    }
}

/// The source's letters for all of the first word. The engines split a letter-spaced word in different places, so
/// the first word may reach past the source's word, and the rest of it would be lost.
ObjectRange LettersForAll(const Links& toSource, const Phrase& first, ObjectRange source) {
    source.Include(toSource.GetSyncObjs(first).value_or(source));
    return source;
}

/// A dictionary word is better than a first reading that is none, and so is a word of capitals.
std::optional<Source> BetterSource(SpellRun& run, const SpacedWord& word) {
    if (run.IsKnown(word.first)) return std::nullopt;
    if (word.secondKnown) return Source::kSecond;
    if (word.third.Exists() && run.IsKnown(word.third)) return Source::kThird;
    if (IsAllCapitals(word.first)) return std::nullopt;
    if (IsAllCapitals(word.second)) return Source::kSecond;
    return IsAllCapitals(word.third) ? std::optional(Source::kThird) : std::nullopt;
}

bool HasWideGaps(const Phrase& word) {
    const CVoteRes& result = *word.result;
    int pairs = 0;
    int gaps = 0;
    int widths = word.LastObject().width;
    for (UINT object = word.first; object < word.Last(); ++object) {
        if (result[object + 1].left <= result[object].left || result.FirstCode(object) == CHR_PERIOD) continue;
        ++pairs;
        gaps += GapBetween(result[object], result[object + 1]);
        widths += result[object].width;
    }
    return pairs > 0 && gaps / pairs >= 3 * (widths / (pairs + 1)) / 4;
}

/// The walk has passed these words, so their blanks go straight into the result.
void SpaceOutEarlierWords(SpellRun& run, const Phrase& from) {
    for (Phrase word = from.WordBefore(); word.Exists() && !word.LastObject().EndsLine(); word = word.WordBefore()) {
        if (!HasWideGaps(word)) continue;
        for (UINT object : word.Indexes()) run.first[object].SetMarks(VOTE_MARK_WORD_END, true);
    }
}

/// The third engine's word is the whole one, so the others are taken as wide as that.
void WidenToThird(SpellRun& run, SpacedWord& word) {
    if (const Phrase first = SyncWord(run.partners31, word.third); first.Exists()) word.first = first;
    if (const Phrase second = SyncWord(run.partners32, word.third); second.Exists()) word.second = second;
    word.secondKnown = run.IsKnown(word.second);
}

bool ThinnedWords(SpellRun& run, SpacedWord word, const Words& words) {
    // Where the third engine has blanks, wide ones, in most gaps of the first word, the words are taken as wide as
    // the third's.
    if (word.third.Exists() && HasWideBreaks(words.firstToThird, word.first.Count())) WidenToThird(run, word);
    const Reading second(word.second);
    if (second.census.periods > second.Length() / 2 || (second.census.capitals == 0 && second.Length() <= 2))
        return false;

    const std::optional<Source> better = BetterSource(run, word);
    if (better == Source::kSecond) {
        // Widened to the third's word, the two words need not answer to each other any more.
        word.first.Include(run.partners21.GetSyncObjs(second).value_or(word.first));
        TakeLetterByLetter(run, word.first, LettersForAll(run.partners12, word.first, second), Source::kSecond,
                           kToggleBlank);
    } else if (better == Source::kThird) {
        word.first.Include(run.partners31.GetSyncObjs(word.third).value_or(word.first));
        // The third's letters get blanks between them where its word and the first disagree on blanks.
        TakeLetterByLetter(run, word.first, LettersForAll(run.partners13, word.first, word.third), Source::kThird,
                           words.third.links.HasBreaks() ? kToggleBlank : kNoToggle);
    }
    SpaceOutEarlierWords(run, word.first);
    return true;
}

}  // namespace

bool Thinned(SpellRun& run, Words& words) {
    const Word& second = words.second;
    const Phrase first = SyncWord(run.partners21, second);
    if (second.links.Crosses() || !first.Exists()) return false;
    // Or the first engine has wide blanks in most gaps of the third engine's word: the word-end rule hands on the
    // third word's census against the first as the one to weigh here.
    if (!IsSpacedOut(second) && !HasWideBreaks(words.third.links, first.Count())) return false;
    if (!ThinnedWords(run, {first, second, SyncWord(run.partners23, second), second.known}, words)) return false;
    words.next = first.end;
    return true;
}

}  // namespace tav::spell
