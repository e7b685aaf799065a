// Single characters of a number that the first engine takes for something of the same look.
#include "voting/spell/numbers/number_forms.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastLineObjects = 12;
constexpr UINT kManyDigits = 12;
constexpr int kMostWidenings = 16;
constexpr UINT kRaisedBy = 2;

/// Euro, pound, yen, cent and the general currency sign.
constexpr Codes kCurrencySigns = u"\x4524\x2085\x2086\x2084\x4324";

struct Exchange {
    ObjectRange target;
    ObjectRange source;
};

/// The ranges around an object and its partners that answer to each other exactly.
std::optional<Exchange> ExchangeAround(const SpellRun& run, UINT object, Source from) {
    ObjectRange source = run.LinksTo(from).PartnerRun(object);
    for (int round = 0; round < kMostWidenings; ++round) {
        const auto target = run.LinksFrom(from).GetSyncObjs(source);
        const auto again = target ? run.LinksTo(from).GetSyncObjs(*target) : std::nullopt;
        if (!again) break;
        if (again->first == source.first && again->end == source.end) return Exchange{*target, source};
        source = *again;
    }
    return std::nullopt;
}

/// What the third engine reads for an object; 0 when it has nothing there.
WCHAR ThirdCode(const SpellRun& run, UINT object) {
    return run.HasThird() && run.partners13.PartnerCount(object) > 0 ? run.partners13.PartnerCode(object) : WCHAR{};
}

/// A quote or a semicolon after the number, or a bracket that has its counterpart.
bool FramesNumber(const Word& word, UINT object) {
    const WCHAR code = word.result->FirstCode(object);
    return (IsOneOf(code, "\"';") && (*word.result)[object].EndsWord()) ||
           (IsOneOf(code, "()[]{}") && word.census.brackets % 2 == 0);
}

bool IsLineOfNumbers(SpellRun& run, UINT object) {
    UINT index = 0;
    const Phrase line = run.LineOf(run.first, object, &index);
    LineMark& mark = run.lineMarks[index];
    if (mark == LineMark::kUnknown) {
        CVSpellExpert::CVChrStat statistics;
        statistics.DoChrStat(run.first, line.first, line.Count());
        const bool hasManyDigits = statistics.digits > kManyDigits && statistics.digits >= statistics.chars / 2;
        mark = hasManyDigits ? LineMark::kNumbers : LineMark::kText;
    }
    return mark == LineMark::kNumbers;
}

/// On a line of numbers any other engine's digit is believed. The first that is found settles the word.
bool TakeDigitOnLineOfNumbers(SpellRun& run, const Word& word) {
    for (UINT object : word.Indexes()) {
        const WCHAR code = run.first.FirstCode(object);
        const bool isDisputed =
            run.partners12.TextDiffers(object) || (run.HasThird() && run.partners13.TextDiffers(object));
        const bool mayStand = run.chars.IsDigit(code) || IsOperator(code) || IsOneOf(code, "Ee") || code == CHR_EURO;
        if (!isDisputed || mayStand || FramesNumber(word, object)) continue;
        const bool secondHasDigit = run.chars.IsDigit(run.partners12.PartnerCode(object));
        if (!secondHasDigit && !run.chars.IsDigit(ThirdCode(run, object))) continue;
        if (!IsLineOfNumbers(run, word.first)) return false;

        const Source from = secondHasDigit ? Source::kSecond : Source::kThird;
        const std::optional<Exchange> exchange = ExchangeAround(run, object, from);
        if (!exchange) continue;
        run.propose.Replace(exchange->target, exchange->source, from);
        if (secondHasDigit) run.propose.NoteUndecided(exchange->target, exchange->source);
        return true;
    }
    return false;
}

bool MayStandInNumber(const SpellRun& run, const Word& word, UINT object) {
    const WCHAR code = run.first.FirstCode(object);
    const bool isSmallPoint =
        code == CHR_PERIOD && object > 0 && 3 * run.first[object].height < 2 * run.first[object - 1].height;
    return run.chars.IsDigit(code) || IsOneOf(code, "Ee:$*+=I") || kCurrencySigns.find(code) != Codes::npos ||
           isSmallPoint || FramesNumber(word, object);
}

/// Where both read a number, the second engine's digits replace what has no business in one.
bool TakeDigitsOfSecond(SpellRun& run, const Words& words) {
    if (words.first.census.digits == 0 || words.second.census.digits == 0) return false;
    bool recorded = false;
    for (UINT object : words.first.Indexes()) {
        if (!run.partners12.TextDiffers(object) || !run.chars.IsDigit(run.partners12.PartnerCode(object))) continue;
        const bool isVouchedFor = run.first[object].engineHint || ThirdCode(run, object) == run.first.FirstCode(object);
        if (isVouchedFor || MayStandInNumber(run, words.first, object)) continue;
        if (const std::optional<Exchange> exchange = ExchangeAround(run, object, Source::kSecond)) {
            recorded |= run.propose.Replace(exchange->target, exchange->source).recorded;
        }
    }
    return recorded;
}

/// A flat period above the baseline, which is more likely a dash.
bool IsRaisedPeriod(const SpellRun& run, const Word& word, UINT object) {
    if (object == word.first || run.first.FirstCode(object) != CHR_PERIOD) return false;
    const CVoteObj& period = run.first[object];
    return period.Bottom() + kRaisedBy < run.first[object - 1].Bottom() && period.width > period.height &&
           run.chars.IsAlphaNumeric(run.first.FirstCode(object - 1));
}

/// How many of the leading codes may be a misread dollar sign.
UINT DollarLookAlikes(Codes codes) {
    if (IsPeriodOrComma(CodeAt(codes, 0)) && IsOneOf(CodeAt(codes, 1), "35S")) return 2;
    return IsOneOf(CodeAt(codes, 0), "35Ss") ? 1 : 0;
}

bool IsMisreadPercent(Codes codes) {
    if (codes.empty()) return false;
    const Codes rest = codes.substr(1);
    if (codes.front() == CHR_PERCENT) return rest.size() == 1 && IsOneOf(rest.front(), "o>a0");
    return codes.front() == kDegreeSign &&
           (Spells(rest, "/o") || Spells(rest, "io") || Spells(rest, "/") || Spells(rest, "/a"));
}

/// Puts one sign of the second result in the place of so many objects, if there are any.
bool TakeSign(SpellRun& run, UINT position, UINT count, UINT sign) {
    if (count > 0) run.propose.Replace(Run(position, count), Run(sign, 1));
    return count > 0;
}

}  // namespace

bool RNumbers(SpellRun& run, const Words& words) {
    if (run.LineOf(run.first, words.first.first).Count() < kLeastLineObjects) return false;
    return TakeDigitOnLineOfNumbers(run, words.first) || TakeDigitsOfSecond(run, words);
}

bool Okflag(SpellRun& run, const Words& words) {
    std::u16string flagged;
    UINT raisedPeriods = 0;
    for (UINT object : words.first.Indexes()) {
        if (!IsFlagged(run.first[object])) continue;
        flagged += run.first.FirstCode(object);
        raisedPeriods += IsRaisedPeriod(run, words.first, object);
    }
    const wc census = run.chars.MapWord(flagged);
    const bool flagsNumerals =
        census.letters == 0 && census.digits + census.periods > 0 && raisedPeriods < flagged.size();
    if (!flagsNumerals || words.second.census.percents > 0) return false;
    TakeDigitsOfSecond(run, words);
    return true;
}

bool RDollars(SpellRun& run, ObjectRange second) {
    UINT sign = second.first;
    while (sign < second.end && !run.partners21.TextDiffers(sign)) ++sign;
    if (sign == second.end) return false;

    const Phrase misread(run.first, run.partners21.PartnerRun(sign));
    switch (run.second.FirstCode(sign)) {
        case '$'_chr:
            return TakeSign(run, misread.first, DollarLookAlikes(misread.TextOnward()), sign);
        case CHR_PERCENT:
            return IsMisreadPercent(misread.Text()) && TakeSign(run, misread.first, misread.Count(), sign);
        default:
            return false;
    }
}

bool RDollars(SpellRun& run, const Reading& first, const Phrase& second) {
    const bool isAmount = first.census.digits + first.Separators() + 1 >= first.Length();
    return isAmount && second.FirstCode() == '$'_chr &&
           TakeSign(run, first.first, DollarLookAlikes(first.Text()), second.first);
}

}  // namespace tav::spell
