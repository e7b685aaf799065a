// The last steps of the word walk: both readings are words of letters, and the dictionary's verdicts choose.
#include "voting/spell/word_walk.h"

namespace tav::spell {
namespace {

/// How far from the first word's start the third word's may answer.
constexpr int kStartSlack = 2;

/// How many objects of a word begin with the code of their partner.
int Agreement(const Links& links, const Phrase& word) {
    return std::ranges::count_if(word.Indexes(), [&](UINT object) {
        return links.PlaceOf(object) < links.To().GetObjNum() &&
               links.PartnerCode(object) == links.From().FirstCode(object);
    });
}

/// Whether a reading is so much further from the first word than its rival that its verdict does not count. The
/// shorter a word is, the less it means that a dictionary has it.
bool IsOutlier(const Word& word, int agreement, int rivalAgreement, int half) {
    const int lag = rivalAgreement - agreement;
    const UINT letters = word.census.letters;
    if (rivalAgreement > half && agreement < half) return true;
    if (lag <= 0) return false;
    return !word.known || word.census.capitals > 1 || (letters <= 2 && word.Separators() > 0) ||
           (letters <= 4 && lag >= 2) || (letters < 6 && lag >= 3);
}

/// The source, if any, that the other two readings speak against.
std::optional<Source> Distrusted(const SpellRun& run, const Words& words) {
    if (!run.HasThird()) return std::nullopt;
    const int withSecond = Agreement(run.partners12, words.first);
    const int withThird = Agreement(run.partners13, words.first);
    const int half = words.first.Length() / 2;
    if (IsOutlier(words.second, withSecond, withThird, half)) return Source::kSecond;
    if (IsOutlier(words.third, withThird, withSecond, half)) return Source::kThird;
    return std::nullopt;
}

bool SecondIsTrusted(const SpellRun& run, const Words& words) {
    return words.second.known && Distrusted(run, words) != Source::kSecond;
}

Verdict PutSecondInItsPlace(SpellRun& run, const Words& words, const Placement& place) {
    const Word& first = words.first;
    ReplaceKeepingBreaks(run, place, words.second);
    // An index belongs to its word, whatever blank the second engine saw before it.
    const UINT formulaCodes = first.census.hyphens + first.census.brackets + first.census.digits + first.census.letters;
    if (first.links.HasBreaks() && formulaCodes == first.Count() && IsIndexed(first)) {
        run.propose.Toggle(place.target.end, kToggleBlank);
    }
    return place.target.end;
}

/// For a second word whose partners make no run.
void PutSecondOverFirst(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    const auto isTangled = [](const Word& word) { return word.links.Crosses() && word.links.HasBreaks(); };
    if ((isTangled(first) || isTangled(second)) && second.Count() < first.Count() / 2) return;
    if (first.links.HasBreaks() && second.census.letters < 4) return;

    const Outcome outcome = ReplaceKeepingBreaks(run, {first}, second);
    if (!outcome.recorded || first.links.Crosses() || !second.links.Crosses()) return;
    // The first engine has letters of this word elsewhere.
    for (UINT object : second.Indexes()) {
        const ObjectRange strays = run.partners21.PartnerRun(object);
        if (strays.first > 0 && strays.first < run.first.GetObjNum()) run.propose.Delete(strays);
    }
}

/// A speck before the word, read as a period or a comma.
bool StartsWithSpeck(const Word& word) {
    return IsPeriodOrComma(word.FirstCode()) && word.census.periods <= 1 && word.census.commas <= 1 &&
           word.ConsistsOf(word.census.letters + word.Separators()) && (word.StartsPage() || word.FollowsWordEnd()) &&
           !word.FirstObject().EndsWord();
}

bool IsLettersWithBrackets(const Word& word, UINT brackets) {
    return word.census.brackets == brackets && word.ConsistsOf(word.census.letters + brackets);
}

bool IsLettersWithDigits(const Word& word) {
    return word.census.digits > 0 && word.ConsistsOf(word.census.letters + word.census.digits);
}

/// Where the third word starts in the first result.
std::optional<UINT> StartOfThird(const SpellRun& run, const Words& words) {
    if (const auto head = run.partners31.GetSyncObjs(Run(words.third.first, 2))) return head->first;
    const std::span<const UINT> partners = run.partners31.Partners(words.third.first);
    if (partners.size() > 2) return std::nullopt;
    for (UINT partner : partners) {
        if (std::abs(static_cast<int>(partner - words.first.first)) <= kStartSlack) return partner;
    }
    return partners.size() == 1 ? std::optional(words.first.first) : std::nullopt;
}

}  // namespace

Verdict PoorComparison(SpellRun& run, Words& words) {
    const auto hasFewLetters = [](const Word& word) { return word.census.letters < word.Length() / 3; };
    if (words.second.census.rejects > 0 || hasFewLetters(words.first) || hasFewLetters(words.second)) return kSettled;
    return SettledIf(!run.HasThird() &&
                     Agreement(run.partners12, words.first) < static_cast<int>(words.first.Length() / 2));
}

Verdict OnlySecondKnown(SpellRun& run, Words& words) {
    const Word& first = words.first;
    if (first.known || !SecondIsTrusted(run, words)) return kDeclined;
    if (first.links.HasBreaks() && words.second.census.letters <= first.census.letters) return kDeclined;
    if (const auto place = ChangeHalfWordInLineEnd(run.partners21, words.second)) {
        return PutSecondInItsPlace(run, words, *place);
    }
    PutSecondOverFirst(run, words);
    return kSettled;
}

Verdict OnlyFirstKnown(SpellRun& run, Words& words) {
    if (!words.first.known || words.second.known) return kDeclined;
    PunctandSpace(run, words.first.links);
    return kSettled;
}

Verdict BothKnown(SpellRun& run, Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    if (!first.known || !SecondIsTrusted(run, words)) return kDeclined;
    if (StartsWithSpeck(first) && second.IsAllLetters()) return TakeSecondWord(run, words);
    if ((IsLettersWithBrackets(first, 1) && IsLettersWithBrackets(second, 2)) ||
        (IsLettersWithDigits(first) && second.IsAllLetters())) {
        ReplaceKeepingBreaks(run, {first}, second);
        return kSettled;
    }
    return kDeclined;
}

/// A rare short word of English against a common one.
Verdict CommonShortWord(SpellRun& run, Words& words) {
    if (!words.first.known || !SecondIsTrusted(run, words)) return kDeclined;
    const bool secondIsCommoner = words.AreEnglish() && run.ShortWordGrade(words.second) == VOTE_CURT_COMMON &&
                                  run.ShortWordGrade(words.first) == VOTE_CURT_UNKNOWN;
    return secondIsCommoner ? TakeSecondWord(run, words) : kDeclined;
}

Verdict OnlyThirdKnown(SpellRun& run, Words& words) {
    const Word& first = words.first;
    const Word& third = words.third;
    if (first.known || !third.known || third.Length() < 3 || !third.IsAllLetters()) return kDeclined;
    if (Distrusted(run, words) == Source::kThird) return kDeclined;
    const std::optional<UINT> start = StartOfThird(run, words);
    const auto tail = run.partners31.GetSyncObjs(Run(third.Last(), 1));
    if (!start || !tail) return kDeclined;

    const ObjectRange target = {std::min(*start, first.first),
                                std::max(first.end, tail->first + run.partners31.PartnerCount(third.Last()))};
    const wco& links = words.firstToThird;
    if (links.breakCount > 1) return kSettled;
    if (!links.HasBreaks() || links.breaks[0] == first.Last()) {
        run.propose.Replace(target, third, Source::kThird);
    } else if (const Phrase rest = third.WordAfter();
               rest.Count() >= 2 && run.IsKnown(rest) && run.partners31.PlaceOf(rest.first) < target.end) {
        run.propose.Replace(target, third.Through(rest), Source::kThird);
    }
    return kSettled;
}

}  // namespace tav::spell
