// Years and other numbers in which one engine reads letters.
#include "voting/spell/numbers/number_forms.h"

namespace tav::spell {
namespace {

/// Both read a year, and only disagree on the period or comma after it.
bool DisputeOnlyStop(const Reading& ours, const Reading& year) {
    // Five codes stand for "1998." and six for "(1998,". Both readings must have the same length,
    // so "1998." against "1998" is no dispute about the stop alone.
    const auto hasShape = [](const Reading& word, UINT length) {
        return word.Length() == length && IsPeriodOrComma(word.LastCode()) &&
               (length == 5 || word.FirstCode() == '('_chr);
    };
    return ours.census.digits == 4 &&
           ((hasShape(ours, 5) && hasShape(year, 5)) || (hasShape(ours, 6) && hasShape(year, 6)));
}

// Our reading must hold a digit as well as a letter or separator, as "l998" does against "1998".
// Two readings made of digits alone are left undecided here.
bool IsMisreadYear(const Reading& ours, const Reading& theirs) {
    return IsYear(theirs) && ours.census.digits > 0 && ours.census.letters + ours.Separators() > 0 &&
           !DisputeOnlyStop(ours, theirs);
}

/// What a number is made of, without its currency, its unit and the punctuation after it.
class Figure {
public:
    Figure(Codes codes, const CVChrExpert& chars) {
        // The order matters: the stop has to go before the unit behind it comes to light, so
        // "$12m." shrinks to "12". At most one code goes at each step.
        if (CodeAt(codes, 0) == '$'_chr || CodeAt(codes, 0) == kPoundSign) codes.remove_prefix(1);
        if (!codes.empty() && chars.IsPunct(codes.back())) codes.remove_suffix(1);
        if (!codes.empty() && IsOneOf(codes.back(), "m%s")) codes.remove_suffix(1);
        length_ = codes.size();
        for (size_t i = 0; i < length_; ++i) {
            // A period or comma is a numeral only between other codes. "1,5" gives three numerals,
            // while ".5" gives one for a length of two and so is no number.
            const bool isInner = i > 0 && i + 1 < length_;
            // Tested before the letters, so that "1E5" stays a pure number with two numerals and
            // one exponent.
            if (IsOneOf(codes[i], "Ee")) {
                ++exponents_;
            } else if (chars.IsAlpha(codes[i])) {
                ++letters_;
            } else if (chars.IsDigit(codes[i]) || (isInner && IsPeriodOrComma(codes[i]))) {
                ++numerals_;
            }
        }
    }

    bool IsPureNumber() const { return IsNumber() && letters_ == 0; }
    bool IsNumberWithLetters() const { return IsNumber() && letters_ > 0; }

private:
    // A code that fits no class is left uncounted, the sum falls short of the length, and both
    // public tests fail.
    bool IsNumber() const { return length_ >= 2 && numerals_ > 0 && numerals_ + exponents_ + letters_ == length_; }

    size_t length_ = 0;
    UINT numerals_ = 0;
    UINT exponents_ = 0;
    UINT letters_ = 0;
};

}  // namespace

bool YearAndMixedNumbers(SpellRun& run, const Phrase& word, UINT& next) {
    const Links& links = run.LinksOf(*word.result);
    const auto theirRange = links.GetSyncWord(word);
    // The word is mapped to the other result and back, so the range compared may be wider or
    // narrower than the word passed in. Ranges that reach the last object of either result are
    // refused.
    const auto ourRange = theirRange ? run.LinksOf(links.To()).GetSyncObjs(*theirRange) : std::nullopt;
    if (!ourRange || ourRange->end >= links.From().GetObjNum() || theirRange->end >= links.To().GetObjNum())
        return false;
    if (links.AnyHas(*ourRange, DIFF_ORDER) || run.LinksOf(links.To()).AnyHas(*theirRange, DIFF_ORDER)) return false;

    const Reading ours({links.From(), *ourRange});
    const Reading theirs({links.To(), *theirRange});
    // Only a word of the first result may lead to proposals. For a word of another result the
    // answer is still true, but `next` stays as it was.
    const bool mayPropose = word.result == &run.first;
    if (IsMisreadYear(ours, theirs)) {
        // CanInsert is asked before anything is deleted; otherwise a refused insertion would leave
        // the year's old objects removed with nothing in their place.
        if (mayPropose && run.propose.CanInsert(theirs)) {
            next = std::max(ours.end, run.propose.DelSyncObjs(run.partners21, theirs) + 1);
            run.propose.Insert(ours.first, theirs);
        }
        return true;
    }
    // "l5" against "15" gets here and takes the number. The opposite case, our number against
    // their letters, returns false.
    if (!Figure(ours.Text(), run.chars).IsNumberWithLetters() || !Figure(theirs.Text(), run.chars).IsPureNumber()) {
        return false;
    }
    if (mayPropose) {
        run.propose.Replace(ours, theirs);
        next = ours.end;
    }
    return true;
}

}  // namespace tav::spell
