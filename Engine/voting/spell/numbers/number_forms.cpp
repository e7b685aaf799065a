// No dictionary holds numbers, so they are judged by their form and by the words before them.
#include "voting/spell/numbers/number_forms.h"

namespace tav::spell {
namespace {

// IsMonth wants one of these as the whole word, while FitsContext finds them inside longer ones,
// so "Jan" also serves for "January" there.
constexpr std::string_view kMonths[] = {"Jan",  "Feb", "Mar",  "Apr", "May",  "Jun", "Jul", "July", "Aug",
                                        "Sept", "Oct", "Nov",  "Dec", "JAN",  "FEB", "MAR", "APR",  "MAY",
                                        "JUN",  "JUL", "JULY", "AUG", "SEPt", "OCT", "NOV", "DEC"};
constexpr std::string_view kTelephoneWords[] = {"Tel",    "Fax", "Tlx", "Call", "Phone", "Admin",
                                                "Facsim", "TEL", "FAX", "TLX",  "CALL"};

constexpr size_t kContextLength = 16;
constexpr size_t kMostListed = 16;
constexpr size_t kYearDigits = 4;
constexpr size_t kGroupDigits = 3;
constexpr size_t kMostGroupSeparators = 3;
constexpr UINT kLeastObjectsOfSeveralNumbers = 8;

// The case must agree, which is why the tables repeat words in capitals.
bool Mentions(Codes context, std::span<const std::string_view> words) {
    return std::ranges::any_of(words, [context](std::string_view word) {
        return !std::ranges::search(context, word, {}, {}, AsciiCode).empty();
    });
}

bool StartsWithCentury(Codes codes) { return StartsWith(codes, "19") || StartsWith(codes, "20"); }

bool StartsWithYear(Codes codes) {
    // A shorter text fails, as does "200,", which has only three digits among its first four
    // codes.
    return StartsWithCentury(codes) && CVChrExpert().MapWord(codes.substr(0, kYearDigits)).digits == kYearDigits;
}

/// Whether all neighbours in a list lie the same distance apart.
bool AreSpacedBy(std::span<const size_t> positions, size_t distance) {
    // A list of fewer than two positions passes, having no neighbours to compare.
    return std::ranges::adjacent_find(positions, [=](size_t a, size_t b) { return b - a != distance; }) ==
           positions.end();
}

bool HasOnlyNumberCodes(Codes codes, const wc& census) {
    return census.letters + census.digits + census.periods + census.commas + census.brackets + census.hyphens +
               census.currencies + census.percents >=
           codes.size();
}

/// A comma inside the decimals, or one before a year, which wants a blank after it.
bool HasMisplacedComma(Codes codes) {
    for (size_t comma = codes.find(CHR_COMMA); comma != codes.npos; comma = codes.find(CHR_COMMA, comma + 1)) {
        // "1.234,5" is refused here, but the closing comma of "1.5," is let through.
        if (codes.find(CHR_PERIOD) < comma && comma + 1 < codes.size()) return true;
        // "5,1999" is refused. "1,200" is not, since "200" is too short for a year.
        if (StartsWithYear(codes.substr(comma + 1))) return true;
    }
    return false;
}

/// Nothing when the periods and commas leave it open whether the number is good.
std::optional<bool> JudgeSeparators(Codes codes, const wc& census) {
    if (HasMisplacedComma(codes)) return false;
    std::vector<size_t> separators;
    for (size_t i = 0; i < codes.size() && separators.size() < kMostListed; ++i) {
        if (IsPeriodOrComma(codes[i])) separators.push_back(i);
    }
    if (separators.empty()) return std::nullopt;

    const size_t tail = codes.size() - separators.back() - 1;
    const bool groupsThousands = AreSpacedBy(separators, kGroupDigits + 1);
    // "1,234" and "12," are settled here, whatever stands before them.
    if (separators.size() == 1 && census.commas == 1 && (tail == 0 || tail == kGroupDigits)) return true;
    // "1,234,567.89" has separators at 1, 5 and 9, each 4 apart, and is good. In "1,23,456" they
    // are at 1 and 4, so it is bad.
    if (census.periods < 2 && census.commas > 1) return groupsThousands && separators.size() <= kMostGroupSeparators;
    const bool secondEndsSentence = census.periods == 2 && tail == 0;
    // "1.23.4" is bad. "1.5." stays open because its last period may end a sentence, and
    // "1,234.56" because its separators are 4 apart.
    if (separators.size() == 2 && !groupsThousands && !secondEndsSentence) return false;
    return std::nullopt;
}

bool FitsContext(Codes codes, const wc& census, Codes before) {
    // With fewer than 16 codes before it, a number that its separators leave open is not good.
    if (before.size() < kContextLength) return false;
    const Codes context = before.substr(before.size() - kContextLength);
    const bool isDay = codes.size() < kYearDigits && census.digits + census.periods == codes.size();
    const bool isAreaCode = census.brackets == 2 && census.digits + 2 == codes.size();
    // A month takes precedence over a telephone word: only a year or a short number such as "12."
    // may follow it. After a telephone word, only digits in a pair of brackets, such as "(212)",
    // are good.
    if (Mentions(context, kMonths)) return StartsWithYear(codes) || isDay;
    return !Mentions(context, kTelephoneWords) || isAreaCode;
}

bool IsGoodNumber(const Reading& word) { return IsGoodDigit(word.Text(), word.census, word.TextBefore()); }

/// The words into which one engine splits what the other reads as one number.
struct NumberPieces {
    void Add(SpellRun& run, const Reading& word) {
        // Only the list of ends is capped; the counts below still take in every piece.
        if (ends.size() < kMostListed) ends.push_back(word.end);
        codes += word.Length();
        digits += word.census.digits;
        UINT next = word.end;
        // Pieces of two or three codes with at least two digits count neither as good nor as bad.
        if (word.census.digits < 2) {
            ++bad;
        } else if (word.Length() > kGroupDigits && (YearAndMixedNumbers(run, word, next) || IsGoodNumber(word))) {
            ++good;
        }
    }

    // The length of the first piece is not tested: ends at 2, 5 and 8, as for "12 345 678", are 3
    // apart and pass.
    bool AreDigitGroups() const { return digits == codes && AreSpacedBy(ends, kGroupDigits); }

    std::vector<size_t> ends;
    UINT codes = 0;
    UINT digits = 0;
    UINT good = 0;
    UINT bad = 0;
};

}  // namespace

bool IsMonth(Codes word) {
    return std::ranges::any_of(kMonths, [word](std::string_view month) { return Spells(word, month); });
}

bool IsYear(const Reading& word) {
    const Codes text = word.Text();
    // This comes first because four digits also guarantee the four codes that the accesses and the
    // subtraction below rely on.
    if (word.census.digits != kYearDigits) return false;
    if (!StartsWithCentury(text) && !StartsWith(text, "(19") && !StartsWith(text.substr(1), "20")) return false;
    const bool isDecorated = text.front() == '('_chr || CodeAt(text, kYearDigits) == 's'_chr;
    const bool endsInPunctuation = CVChrExpert().IsPunct(text.back());
    // One code beyond the digits may be a bracket, an s or punctuation, as in "(1999" or "1990s".
    // Two must be a decoration together with punctuation at the end.
    switch (text.size() - kYearDigits) {
        case 0:
            return true;
        case 1:
            return isDecorated || endsInPunctuation || text.back() == ')'_chr;
        case 2:
            return isDecorated && endsInPunctuation;
        default:
            return false;
    }
}

bool IsGoodDigit(Codes codes, const wc& census, Codes before) {
    // A row of periods passes without any digit, and so does an empty text, where both counts are
    // 0.
    if (census.periods == codes.size()) return true;
    if (census.digits == 0 || !HasOnlyNumberCodes(codes, census)) return false;
    const std::optional<bool> verdict = JudgeSeparators(codes, census);
    // The words before matter only when the separators give no verdict.
    return verdict ? *verdict : FitsContext(codes, census, before);
}

bool IsGoodSyncDigit(SpellRun& run, const Links& links, ObjectRange number, UINT from, UINT& count) {
    // `from` and `end` are places in the other result, and `from` must not lie beyond `end`, or
    // the unsigned count wraps. The count is set before any test, so the caller has it on failure
    // too.
    const UINT end = links.PlaceOf(number.end);
    count = end - from;
    if (end >= links.To().GetObjNum()) return false;
    NumberPieces pieces;
    for (const Phrase& word : WordsOf({links.To(), {from, end}})) pieces.Add(run, Reading(word));
    if (pieces.ends.size() < 2) return false;

    const Reading whole({links.From(), number});
    // A year is held back: "1 999" has ends 3 apart, but "1999" must then pass the test below,
    // which four objects are too few for.
    if (pieces.AreDigitGroups() && whole.Separators() == 0 && !IsYear(whole)) return true;
    return number.Count() >= kLeastObjectsOfSeveralNumbers && pieces.good > pieces.bad;
}

bool BetterDigit(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    const bool isScrap =
        second.Length() < 3 && (first.Length() > second.Length() + 3 || first.Length() < second.Length());
    // A second reading of one or two codes is dropped when the first is shorter, or longer by more
    // than three: "12" may replace five codes but not six.
    if (isScrap || !IsGoodNumber(second)) return false;

    const auto isGrouped = [](const Word& word) { return word.ConsistsOf(word.census.digits + word.census.commas); };
    const bool firstLacksCommas = isGrouped(first) && isGrouped(second) && first.census.commas < second.census.commas;
    // A good first reading stays unless it merely lacks commas, as "1234567" does beside
    // "1,234,567".
    if (IsGoodNumber(first) && !firstLacksCommas) return false;
    run.propose.Replace(first, second);
    return true;
}

}  // namespace tav::spell
