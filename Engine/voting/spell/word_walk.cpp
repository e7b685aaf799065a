/*
 * Walks the words of the first engine's result and puts the disputed ones through a fixed list of
 * steps until one settles the word. WalkWords() picks a word and its counterpart in the second
 * result, PairUp() takes the first censuses, and Examine() runs the steps in order. The steps
 * share one Words record: ReadAllThree() adds the third word, the second word's links and the
 * dictionary's answers, so a step that needs those has to stand after it. Corrections go to
 * run.propose, while the verdict tells whether the word is done and where the walk goes on.
 */
#include "voting/spell/word_walk.h"

#include "platform/stop.h"

namespace tav::spell {
namespace {

// ---- Looking at the word ----

Verdict OverlongFirst(SpellRun& run, Words& words) {
    const Word& first = words.first;
    // A word of 64 codes needs at least 49 letters to be handled here, as 48 is exactly three
    // quarters. Long runs of digits or rule characters are thus left to the later steps.
    if (first.Length() < kLongWord || first.links.Crosses() || first.census.letters <= 3 * first.Length() / 4) {
        return kDeclined;
    }
    if (FirstisTooLong(run, first, words.second.first, Source::kSecond, words.next)) return words.next;
    if (!run.HasThird() || words.ThirdLacksFirst() || words.firstToThird.Crosses()) return kDeclined;
    // words.third is still absent at this point, because ReadAllThree() comes later, so the third
    // word is looked up through the links. The word then counts as settled whether or not that
    // helped: words.next holds the word's end from PairUp() unless FirstisTooLong() has moved it.
    const Phrase third = run.partners13.PartnerWord(first.first);
    if (third.Exists()) FirstisTooLong(run, first, third.first, Source::kThird, words.next);
    return words.next;
}

// Settles the word without proposing anything. Its place before ReadAllThree() matters: that step
// looks up the second word without testing its length, as it does for the third.
Verdict OverlongSecond(SpellRun&, Words& words) { return SettledIf(words.second.Length() >= kLongWord); }

Verdict Accents(SpellRun& run, Words& words) {
    return SettledUpToNext(IsGoodAccented(run, words.first, words.next), words);
}

/// "ii" is a Roman numeral to a dictionary, but far more often a broken "u" or "n".
bool IsKnownWord(SpellRun& run, const Phrase& word) {
    // TextOnward() reads past the end of the word, so the two codes may also come from two
    // neighbouring words.
    return run.IsKnown(word) && !StartsWith(word.TextOnward(), "ii");
}

/// Does the costly part of the examination, on which all later steps rest.
Verdict ReadAllThree(SpellRun& run, Words& words) {
    // PairUp() leaves these links empty, so that a word settled by the first steps does not cost a
    // second census.
    words.second.links = run.partners21.MapWordObj(words.second);
    words.first.known = IsKnownWord(run, words.first);
    words.second.known = IsKnownWord(run, words.second);
    // Without a third word, words.third stays absent and its counts stay 0. Later steps have to
    // ask HasThird() where a count of 0 would mislead them.
    if (!run.HasThird() || words.ThirdLacksFirst()) return kDeclined;

    words.third = Word(run.partners13.PartnerWord(words.first.first));
    if (!words.HasThird()) return kDeclined;
    words.third.links = run.partners31.MapWordObj(words.third);
    words.third.known = words.third.Length() < kLongWord && IsKnownWord(run, words.third);
    // When all three engines spell the same codes there is nothing to choose between, and the word
    // stays as it is.
    return SettledIf(words.SecondAndThirdAgree() && words.first.Text() == words.second.Text());
}

// A word also gets into the walk when the third engine alone disputes it. DisputedByThirdOnly()
// has had its turn by now, so such a word ends here, and the steps below can count on a difference
// between the first two results.
Verdict SecondAgrees(SpellRun& run, Words& words) {
    if (!run.partners12.WordDiffers(words.first.first)) return kSettled;
    return SettledIf(!run.HasThird() && words.first.Text() == words.second.Text());
}

/// Most of the second word answers to some other place of the first result.
Verdict MisplacedSecond(SpellRun& run, Words& words) {
    const Word& second = words.second;
    const UINT half = second.Count() / 2;
    // A second word that starts at or before the end of the first one is taken to be in its place.
    // A word of one object has a half of 0 and is declined here too, since its unpaired count
    // cannot be below that.
    if (run.partners21.PlaceOf(second.first) <= words.first.end || second.links.unpaired >= half) return kDeclined;
    const auto liesElsewhere = [&](UINT object) { return !words.first.Contains(run.partners21.PlaceOf(object)); };
    // The first object is left out of the count because the test above has already placed it
    // elsewhere. With 6 objects, at most 2 may be unpaired, and at least 4 of the remaining 5 must
    // point outside the first word.
    return SettledIf(std::ranges::count_if(ObjectRange{second.first + 1, second.end}.Indexes(), liesElsewhere) > half);
}

// ---- Special kinds of words ----

Verdict TechnicalWord(SpellRun& run, Words& words) { return SettledIf(IsChemicals(run, words)); }

Verdict Initials(SpellRun& run, Words& words) { return SettledIf(Monograms(run, words)); }

Verdict Superscripts(SpellRun& run, Words& words) {
    if (words.first.links.HasBreaks() || (words.second.known && words.second.IsAllLetters())) return kDeclined;
    // Raised and lowered characters are much smaller than plain text, so the height check is off
    // while their replacements are proposed.
    const ScopedFlag anyHeight(run.propose.heightCheck, false);
    return SettledIf(DoSuperscript(run, words.first, words.second));
}

bool HasForeignLetters(const Word& word) { return word.census.cyrillics > 0 || word.census.greeks > 0; }

Verdict ForeignScript(SpellRun& run, Words& words) {
    const Word& first = words.first;
    if (first.known || !HasForeignLetters(first) || first.links.Crosses() || words.firstToThird.Crosses())
        return kDeclined;
    // Two witnesses for foreign letters confirm the first reading. An absent third word has empty
    // counts and so confirms nothing.
    if (HasForeignLetters(words.second) && HasForeignLetters(words.third)) return kDeclined;
    // The result is ignored on purpose: the word is settled even when no replacement was possible,
    // and words.next has been set in either case.
    DoCyrillicandGreek(run, words);
    return SettledUpToNext(true, words);
}

/// "Il" at the start of a French sentence, read as a Roman two.
Verdict FrenchPronoun(SpellRun& run, Words& words) {
    const Word& first = words.first;
    if (!run.LanguageIs("French") || !Spells(first.Text(), "II") || !Spells(words.second.Text(), "Il"))
        return kDeclined;
    // After a letter or one of these marks on the same line, as in "Louis II", the numeral is
    // plausible and stays. At the start of a page or line, or after a full stop, the pronoun is
    // taken.
    const bool insideSentence = !first.StartsPage() && !first.FollowsLineEnd() &&
                                (run.chars.IsAlpha(first.CodeBefore()) || IsOneOf(first.CodeBefore(), ":,;"));
    return insideSentence ? kDeclined : TakeSecondWord(run, words);
}

Verdict ShortWord(SpellRun& run, Words& words) {
    return SettledIf(words.first.Count() <= kMostObjectsOfShortWord && !words.first.links.HasBreaks() &&
                     CurtWords(run, words));
}

Verdict BadLine(SpellRun& run, Words& words) {
    if (run.LanguageIs("German")) return kDeclined;
    const ScopedFlag anyHeight(run.propose.heightCheck, false);
    return SettledUpToNext(GarbageLine(run, words.first.first, words.next), words);
}

// An absent word passes this test, since its 0 letters are all of its 0 codes. That is why
// LargeCharacters() asks HasThird() first.
bool IsSubstantial(const Word& word) { return word.Count() > 2 || word.IsAllLetters(); }

Verdict LargeCharacters(SpellRun& run, Words& words) {
    const bool useThird = words.HasThird() && IsSubstantial(words.third);
    if (!useThird && !IsSubstantial(words.second)) return kDeclined;
    const ScopedFlag anyHeight(run.propose.heightCheck, false);
    return SettledUpToNext(RSizeCorr(run, words, useThird ? Source::kThird : Source::kSecond), words);
}

// ---- Blanks, case and punctuation ----

bool DiffersByOneBlank(const Word& word) {
    // Strings such as "(12)-5" may differ in their characters as well, as long as one blank is all
    // that divides them otherwise.
    const bool isCode = word.ConsistsOf(word.census.hyphens + word.census.brackets + word.census.digits);
    const wco& links = word.links;
    return (links.differing == 0 || isCode) && links.breakCount == 1 && links.unpaired == 0 && !links.Crosses();
}

Verdict BlankAtPunctuation(SpellRun& run, Words& words) {
    // Each side is tested against the other, since objects without a partner show up in the census
    // of their own side. Having passed, breaks[0] is sure to hold an object and not VOTE_NO_INDEX.
    if (!DiffersByOneBlank(words.first) || !DiffersByOneBlank(words.second)) return kDeclined;
    return SettledIf(PunctandSpace(run, words.first.links) || SpaceAndPar(run, words.first.links.breaks[0]));
}

Verdict DisputedBlanks(SpellRun& run, Words& words) {
    if (!words.first.links.HasBreaks()) return kDeclined;
    const ScopedFlag loose(run.propose.looseHeight, true);
    return SettledUpToNext(DoWordEnd(run, words), words);
}

/// Not in German, whose nouns are capitalised anywhere.
Verdict CaseInSentence(SpellRun& run, Words& words) {
    return SettledIf(words.first.known && words.second.known && !run.LanguageIs("German") && UpLowInSent(run, words));
}

Verdict WordEnding(SpellRun& run, Words& words) {
    // The two rules are tried in this order, and the second runs if the first changes nothing.
    return SettledIf(!words.first.links.HasBreaks() && (WordEndPunct(run, words) || WordEndPerCol(run, words)));
}

Verdict LostPunctuation(SpellRun& run, Words& words) { return SettledIf(RWeChars(run, words)); }

Verdict PunctuationBlank(SpellRun& run, Words& words) { return SettledIf(PunctandSpace(run, words.first.links)); }

Verdict Compound(SpellRun& run, Words& words) {
    constexpr UINT kCapacity = 128;
    if (WordInLineEnd(words.first, kCapacity) || WordInLineEnd(words.second, kCapacity)) return kDeclined;
    return SettledIf(FromHyphToHyph(run, words));
}

Verdict NeitherKnown(SpellRun& run, Words& words) {
    return SettledIf(!words.first.known && !words.second.known && CollectWords(run, words));
}

// ---- The walk ----

using Step = Verdict (*)(SpellRun&, Words&);

// The order is part of the logic, because a step runs when all those above it have declined and
// may rely on what they ruled out. Moving a step above ReadAllThree() would show it no dictionary
// answers, no third word and no links of the second word.
constexpr Step kSteps[] = {
    OverlongFirst,
    OverlongSecond,
    Accents,
    ReadAllThree,
    DisputedByThirdOnly,
    SecondAgrees,
    MisplacedSecond,
    // The first two engines read the same place differently.
    TechnicalWord,
    Initials,
    PunctuationOfBothOthers,
    FlaggedNumber,
    Superscripts,
    ForeignScript,
    FrenchPronoun,
    ShortWord,
    ThirdConfirmsFirst,
    BothOthersSplitAlike,
    EuroAmount,
    BadLine,
    RuleOrPageNumber,
    DropCapOfBothOthers,
    LargeCharacters,
    BlankAtPunctuation,
    DisputedBlanks,
    Numbers,
    CaseInSentence,
    WordEnding,
    SecondAndThirdAgree,
    HardlyAnyLetters,
    // Both readings have two letters or more, and the dictionary decides.
    LostPunctuation,
    PoorComparison,
    OnlySecondKnown,
    OnlyFirstKnown,
    BothKnown,
    PunctuationBlank,
    Compound,
    CommonShortWord,
    NeitherKnown,
    OnlyThirdKnown,
};

/// Returns where the walk goes on.
UINT Examine(SpellRun& run, Words& words) {
    for (Step step : kSteps) {
        // The test is for the presence of a verdict, so kSettled counts although its value is 0.
        // For a word that ends at object 14, kSettled gives 14 and a rule that took in the next
        // word may give 19. The maximum keeps the walk from going back or standing still.
        if (const Verdict verdict = step(run, words)) return std::max(*verdict, words.first.end);
    }
    run.propose.NoteUndecided(words.first, words.second);
    return words.first.end;
}

bool IsDisputed(const SpellRun& run, const Phrase& word) {
    // The flag is read at the word's first object alone.
    return run.partners12.WordDiffers(word.first) || (run.HasThird() && run.partners13.WordDiffers(word.first));
}

Words PairUp(const SpellRun& run, const Phrase& first, const Phrase& second) {
    Words words;
    words.first = Word(first);
    words.first.links = run.partners12.MapWordObj(first);
    words.second = Word(second);
    if (run.HasThird()) words.firstToThird = run.partners13.MapWordObj(first);
    words.next = first.end;
    return words;
}

}  // namespace

void WalkWords(SpellRun& run) {
    UINT lastSecond = VOTE_NO_INDEX;
    for (UINT position = 0; position < run.first.GetObjNum();) {
        const Phrase first = WordAt(run.first, position);
        // Moved before any test, so that each way of skipping a word still advances the loop.
        position = first.end;
        if (!IsDisputed(run, first) || run.partners12.AllUnpaired(first)) continue;
        const Phrase second = run.partners12.PartnerWord(first.first);
        // One second word may answer to several first words: with "to day" against "today", the
        // examination of "to" covers both, and "day" is skipped. The exchange records the new word
        // in the same breath, even if it turns out to be a list mark below.
        if (!second.Exists() || std::exchange(lastSecond, second.first) == second.first) continue;

        ThrowIfStopped();
        // Both flags start afresh for each word, so the gate on sizes does not depend on the word
        // before.
        run.propose.heightCheck = true;
        run.propose.looseHeight = false;
        if (IsListMark(first.FirstCode())) continue;
        Words words = PairUp(run, first, second);
        position = Examine(run, words);
    }
}

}  // namespace tav::spell
