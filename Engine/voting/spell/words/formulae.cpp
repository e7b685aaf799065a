// Words that are no plain text: raised and lowered characters, trade marks, chemical formulae, and Cyrillic or Greek
// letters on a page in Latin script.
#include <tav/vote_experts.hpp>

#include "voting/spell/numbers/number_forms.h"

namespace tav::spell {
namespace {

constexpr std::string_view kOneLetterElements = "BFPYIKSNOCUVHW";
// Read in steps of two, a capital and its small letter, so the length must stay even. The order of
// the pairs does not matter.
constexpr std::string_view kTwoLetterElements =
    "CaClLiMgMnMoNaAcAlCuFeAmSiSbAuTiArAsBaBeBiBrNiPbRbCeCsZnZrAgEsErEuGaGeHeHgIrCdCoCrNeSnPd"
    "PtPuPoRaRnRuSrSeFmFrGdHaHfHoInYbCfKrKuCmLaLrLuMdNdNpNbNoOsPrPmPaReRhSmScTlTaTcTeTbThTmXe";

constexpr WCHAR kRegisteredSign = MakeCode('(', 'R');
constexpr WCHAR kCopyrightSign = MakeCode('(', 'C');

constexpr int kAlwaysSmallHeight = 30;
constexpr int kIndexSlack = 2;
// Dictionary terms of up to this many codes are too easily met by chance to replace a reading in
// TakeBetterWord().
constexpr UINT kLongestUntrustedTerm = 3;

bool IsElementSymbol(WCHAR capital, WCHAR small) {
    // A dot lost in print or scanning must not hide symbols such as "Si" or "Li".
    if (small == CHR_DOTLESS_I) small = CHR_SMALL_I;
    for (size_t i = 0; i < kTwoLetterElements.size(); i += 2) {
        if (AsciiCode(kTwoLetterElements[i]) == capital && AsciiCode(kTwoLetterElements[i + 1]) == small) return true;
    }
    return false;
}

bool IsTechnicalTerm(const Phrase& word) {
    tagLANGUAGES found = LANG_NONE;
    return !word.IsEmpty() &&
           CVExpertsHolder::GetExperts().spell.CheckInOurDict(&found, word.Text().data(), word.Length());
}

bool IsCircledSign(WCHAR code) { return code == kRegisteredSign || code == kCopyrightSign; }

UINT Middle(const CVoteObj& object) { return object.top + object.height / 2; }
// Coordinates grow downwards, so a smaller bottom is a higher one.
bool StandsAbove(const CVoteObj& object, const CVoteObj& base) { return object.Bottom() < Middle(base); }

// Compares an object with the one before it. For a base with top 100, middle 120 and bottom 140, a
// raised object ends from 98 to 119 and starts no lower than 102; a lowered one starts from 120 to
// 141 and ends below 138. Objects in different zones never qualify, whatever their boxes.
bool IsRaisedOrLowered(const CVoteObj& object, const CVoteObj& base) {
    const bool isRaised =
        StandsAbove(object, base) && object.Bottom() + kIndexSlack >= base.top && object.top <= base.top + kIndexSlack;
    const bool isLowered = object.top >= Middle(base) && object.top < base.Bottom() + kIndexSlack &&
                           object.Bottom() + kIndexSlack > base.Bottom();
    return object.zone == base.zone && (isRaised || isLowered);
}

/// Beside a drop capital every letter looks raised.
bool StartsWithGiant(const Phrase& word) {
    // Beside a letter 20 high, the first must be taller than 50. Beside one only 10 high, the
    // fixed limit of 30 applies instead of 25.
    return word.Count() > 1 &&
           word.Objects()[0].height > std::max(kAlwaysSmallHeight, 5 * word.Objects()[1].height / 2);
}

/// The minus of an exponent, which only the second engine has seen.
bool InsertRaisedMinus(SpellRun& run, const Phrase& first, const Phrase& second) {
    // The index is that of an object in the whole second result, so the checks below make sure
    // that there is a neighbour on either side of it.
    const UINT minus = second.ObjectOfCode(IsHyphen(second.Text()));
    // Without a partner, the place of the minus is that of the exponent.
    const UINT exponent = run.partners21.PlaceOf(minus) + !run.partners21.IsUnpaired(minus);
    // The exponent must lie inside the first word and have a base before it.
    if (minus == 0 || minus >= second.Last() || exponent < 2 || exponent >= first.end) return false;
    const CVoteObj& base = run.first[exponent - 1];
    // The minus and the code after it must both stand above the second engine's base, and the
    // first engine's exponent above its own. A hyphen on the line fails this.
    const bool isRaised = StandsAbove(run.second[minus], run.second[minus - 1]) &&
                          StandsAbove(run.second[minus + 1], run.second[minus - 1]) &&
                          StandsAbove(run.first[exponent], base);
    // The blank bit of the base is handed on as the toggle, so a toggle is asked for just where
    // the base carries that bit.
    return isRaised && ChrIsAlNum(run.first.FirstCode(exponent)) &&
           run.propose.Insert(exponent, Run(minus, 1), base.marks & kToggleBlank);
}

/// A first word that has an index or an exponent, or that has the capitals of a formula.
class Formula {
public:
    Formula(SpellRun& run, const Phrase& first, const Phrase& second)
        : run_(run), word_(first), second_(second), text_(first.Text()) {
        for (UINT position = 0; position < text_.size(); ++position) {
            // Later hits overwrite earlier ones. Each code is compared with the object just before
            // it, so in a raised "TM" it is the T that counts, as the M stands level with it.
            if (IsIndexAt(position)) index_ = position;
            if (!run.chars.IsUpper(text_[position])) continue;
            capitalHeight_.Add(ObjectAt(position).height);
            capitalTop_.Add(ObjectAt(position).top);
        }
    }

    // Tries the remedies from the most to the least certain evidence and returns whether the word
    // is done. A word without an index has to look like a formula to get past the first block. One
    // with an index goes through trade marks first, then whole words, degrees and single symbols.
    bool Settle() {
        const wc& census = word_.census;
        if (index_) {
            if (SettleTradeMark()) return true;
            if (IsIndexDoubled()) return false;
        } else if (census.capitals < 2 || census.digits >= census.capitals || !HasCapitalsOfFormula()) {
            return false;
        }
        if (TakeBetterWord() || MendDegrees()) return true;
        // MendSymbols() finds objects by adding a position to the start of the word, which holds
        // only with one code per object.
        if (census.capitals > 0 && HasCapitalsOfFormula() && word_.Count() == text_.size()) {
            if (census.capitals < census.letters && !HasTwoLetterElement()) return false;
            if (MendSymbols()) return true;
        }
        // A raised or lowered code is enough to settle the word unchanged, which keeps the later
        // steps from replacing it with a flat reading. A formula without one goes on to them.
        return index_.has_value();
    }

private:
    const CVoteObj& ObjectAt(UINT position) const { return run_.first[word_.ObjectOfCode(position)]; }

    /// These stand high or low by nature.
    bool IsSmallSign(WCHAR code) const {
        // Next to a comma or an underscore a plain letter would seem raised, and the sign itself
        // lowered, so IsIndexAt() rejects these on both sides.
        return run_.chars.IsPunct(code) || code == '_'_chr || code == CHR_BULLET || code == CHR_REJECTED;
    }

    bool IsIndexAt(UINT position) const {
        const UINT object = word_.ObjectOfCode(position);
        return position > 0 && object > 0 && IsRaisedOrLowered(run_.first[object], run_.first[object - 1]) &&
               !IsSmallSign(text_[position]) && !IsSmallSign(text_[position - 1]);
    }

    bool IsIndexDoubled() const {
        // The code before exists, because IsIndexAt() never accepts position 0. The one after may
        // not, and then reads as 0.
        const WCHAR code = text_[*index_];
        return code == text_[*index_ - 1] || code == CodeAt(text_, *index_ + 1);
    }

    bool HasCapitalsOfFormula() const {
        const wc& census = word_.census;
        // With small letters present, half of the letters must be capitals: "NaCl" has 2 of 4 and
        // passes, "Word" has 1 of 4 and fails. In capitals alone, each must be an element by
        // itself: "H2SO4" passes, "NASA" fails on its two A's. A word without letters can pass as
        // well, so Settle() also checks the number of capitals.
        if (census.capitals < census.letters) return census.capitals >= census.letters / 2;
        return std::ranges::count_if(text_, [](WCHAR code) { return IsOneOf(code, kOneLetterElements); }) ==
               census.letters;
    }

    bool HasTwoLetterElement() const { return std::ranges::adjacent_find(text_, IsElementSymbol) != text_.end(); }

    bool SettleTradeMark() {
        const UINT object = word_.ObjectOfCode(*index_);
        // The sign is already read correctly, so the word is settled without a proposal.
        if (object == word_.Last() && IsCircledSign(text_[*index_])) return true;
        return StartsWith(word_.TextOnward().substr(*index_), "TM") || TakeTradeMark(object, Source::kSecond) ||
               (run_.HasThird() && TakeTradeMark(object, Source::kThird));
    }

    bool TakeTradeMark(UINT object, Source from) {
        const Links& back = run_.LinksFrom(from);
        // The partner of the raised object is where the other engine should have the mark.
        // WordFrom() drops what precedes it in that word.
        const Phrase mark = WordFrom(run_.Result(from), run_.LinksTo(from).PlaceOf(object));
        if (object == word_.Last() && IsCircledSign(mark.FirstCode())) {
            // The first engine may have broken the sign into several objects, so as many are
            // replaced as the other engine's sign has partners.
            run_.propose.Replace(Run(object, back.PartnerCount(mark.first)), Run(mark.first, 1), from);
            return true;
        }
        const ObjectRange letters = Run(mark.first, 2);
        // Both letters must lead back to one run of the first result; otherwise there is no clear
        // target, and the next engine is tried.
        const auto target = StartsWith(mark.TextOnward(), "TM") ? back.GetSyncObjs(letters) : std::nullopt;
        if (target) run_.propose.Replace(*target, letters, from);
        return target.has_value();
    }

    /// A reading that both others share, or a technical term.
    bool TakeBetterWord() {
        const auto take = [this](const Phrase& word, Source from) {
            run_.propose.Replace(word_, word, from);
            return true;
        };
        const auto isBetterTerm = [this](const Phrase& word) {
            return word_.census.digits > 0 && word.Length() > kLongestUntrustedTerm && IsTechnicalTerm(word);
        };
        if (run_.HasThird()) {
            const UINT place = run_.partners13.PlaceOf(word_.first);
            // Agreement of the two others is enough by itself, with no need of a dictionary or of
            // digits in the first reading.
            if (WordAt(*run_.third, place).Text() == second_.Text()) {
                // The second engine's word may reach into the first engine's words beside this one, whose letters
                // it spells too.
                ObjectRange target = word_;
                target.Include(run_.partners21.GetSyncObjs(second_).value_or(target));
                run_.propose.Replace(target, second_);
                return true;
            }
            // The third engine's term is preferred to the second's. It starts at the partner of
            // the first object, so anything ahead of that in the third word is left out.
            if (const Phrase third = WordFrom(*run_.third, place); isBetterTerm(third))
                return take(third, Source::kThird);
        }
        return isBetterTerm(second_) && take(second_, Source::kSecond);
    }

    /// Digits stand before a degree sign, and its unit follows without a blank.
    bool MendDegrees() {
        if (!index_ || text_[*index_] != kDegreeSign || word_.census.letters == 0) return false;
        bool mended = false;
        for (UINT position = 0; position < *index_; ++position) {
            const UINT object = word_.ObjectOfCode(position);
            const Reading rival({run_.second, run_.partners12.PartnerRun(object)});
            // In "3O°C" against "30°C" the O is replaced by the second engine's 0. The test for an
            // empty rival is needed, because no codes at all would count as consisting of digits.
            if (!run_.chars.IsAlpha(text_[position]) || rival.IsEmpty() || !rival.ConsistsOf(rival.census.digits))
                continue;
            run_.propose.Replace(Run(object, 1), rival);
            mended = true;
        }
        const UINT sign = word_.ObjectOfCode(*index_);
        // The blank after the sign goes when the second engine disputes it.
        if (sign + 1 < run_.first.GetObjNum() && run_.first[sign].EndsWord() && run_.partners12.BlankDiffers(sign)) {
            run_.propose.Toggle(sign + 1, kToggleBlank);
            mended = true;
        }
        return mended;
    }

    /// A zero as tall as the capitals, after a symbol or an index.
    bool IsOxygen(UINT position) const {
        const CVoteObj& zero = ObjectAt(position);
        const UINT height = capitalHeight_.Value();
        // With capitals 40 high and their tops at 100, the zero must be taller than 30 and start
        // above 113. A lowered digit fails one or the other.
        if (position == 0 || zero.height <= 3 * height / 4 || zero.top >= capitalTop_.Value() + height / 3)
            return false;
        const WCHAR before = text_[position - 1];
        // A digit before the zero must hang clearly lower, as an index does; beside a digit of its
        // own level the zero is part of a number. A comma counts like an index, since
        // IsBetterSymbol() may turn it into a digit.
        return before == CHR_COMMA || run_.chars.IsAlpha(before) ||
               (run_.chars.IsDigit(before) && ObjectAt(position - 1).top > zero.top + height / 3);
    }

    // Each case needs the rival engine to offer the very code expected: a digit for a comma, "O"
    // for the zero of "H2S04", "l" for the 1 of "A1Cl". Other codes are left alone.
    bool IsBetterSymbol(UINT position, WCHAR rival) const {
        switch (text_[position]) {
            case CHR_COMMA:
                return run_.chars.IsDigit(rival);
            case '0'_chr:
                return rival == 'O'_chr && IsOxygen(position);
            case '1'_chr:
                return rival == 'l'_chr && CodeAt(text_, position - 1) == 'A'_chr;
            default:
                return false;
        }
    }

    bool TakeSymbol(UINT position, Source from) {
        const Links& links = run_.LinksTo(from);
        const UINT object = word_.first + position;
        // With two engines the links to the third do not exist, and nothing is taken.
        if (!links.Exists() || !IsBetterSymbol(position, links.PartnerCode(object))) return false;
        run_.propose.Replace(Run(object, 1), Run(links.PlaceOf(object), 1), from);
        return true;
    }

    bool MendSymbols() {
        bool mended = false;
        for (UINT position = 0; position < text_.size(); ++position) {
            // The third engine is asked about a position when the second has nothing better there.
            // All positions are tried, so one word may get several corrections.
            mended |= TakeSymbol(position, Source::kSecond) || TakeSymbol(position, Source::kThird);
        }
        return mended;
    }

    SpellRun& run_;
    const Reading word_;
    const Phrase second_;
    const Codes text_;
    std::optional<UINT> index_;  ///< the position of the last raised or lowered code
    Mean capitalHeight_;
    Mean capitalTop_;
};

/// Deleting and inserting passes the gate on sizes, which the indices of a formula would fail.
bool TakeTechnicalTerm(SpellRun& run, const Phrase& first, const Phrase& term, const wco& links, Source from) {
    if (links.differing == 0 || links.HasBreaks() || !IsTechnicalTerm(term)) return false;
    // Asked before anything is deleted, since a refused insertion would otherwise leave a hole.
    // The term is in the dictionary, so the word counts as settled even if it cannot be inserted.
    if (!run.propose.CanInsert(term, from)) return true;
    for (UINT object : term.Indexes()) {
        const ObjectRange partners = run.LinksFrom(from).PartnerRun(object);
        if (!partners.IsEmpty()) run.propose.Delete(partners, kNoToggle, from);
    }
    run.propose.Insert(first.first, term, kNoToggle, from);
    return true;
}

}  // namespace

bool IsIndexed(const Phrase& phrase) {
    // For a first object 30 high the reach is 11, so with a base that ends at 140 the next object
    // must start from 129 to 140. The phrase must have at least one object.
    const UINT reach = phrase.FirstObject().height / 3 + 1;
    const auto hangsBelow = [reach](const CVoteObj& base, const CVoteObj& next) {
        return next.top <= base.Bottom() && base.Bottom() - next.top <= reach;
    };
    const std::span<const CVoteObj> objects = phrase.Objects();
    return std::ranges::adjacent_find(objects, hangsBelow) != objects.end();
}

bool DoSuperscript(SpellRun& run, const Phrase& first, const Phrase& second) {
    if (StartsWithGiant(first) || StartsWithGiant(second)) return false;
    // When the second reading alone has the hyphen, the outcome of the insertion is final and the
    // search for a formula is not tried.
    if (!IsHyphen0(first.Text()) && IsHyphen0(second.Text())) return InsertRaisedMinus(run, first, second);
    return first.first + 1 < run.first.GetObjNum() && Formula(run, first, second).Settle();
}

// A first word that is a term already is kept as it is. The other two are then tried in turn,
// which needs the third word and the links that ReadAllThree() has filled in.
bool IsChemicals(SpellRun& run, const Words& words) {
    return (!words.first.links.HasBreaks() && IsTechnicalTerm(words.first)) ||
           TakeTechnicalTerm(run, words.first, words.second, words.second.links, Source::kSecond) ||
           TakeTechnicalTerm(run, words.first, words.third, words.firstToThird, Source::kThird);
}

bool DoCyrillicandGreek(SpellRun& run, Words& words) {
    words.next = words.first.end;
    const CZone* zone = run.ZoneOf(words.first.FirstObject());
    // Foreign letters are expected in a Cyrillic zone, and a second reading that has some too is
    // no better than the first.
    if ((zone && HasCyrillicLanguage(*zone)) || words.second.census.cyrillics + words.second.census.greeks > 0)
        return false;

    const auto widenedPartners = [](const Links& links, ObjectRange range, ObjectRange word) {
        std::optional<ObjectRange> partners = links.GetSyncObjs(range);
        // Partners 10 to 12 and a word from 11 to 15 give a run of 5 from 10. Such a run can go
        // beyond the end of the page, hence the check that follows.
        if (partners) partners = Stretched(*partners, word);
        return partners && partners->end <= links.To().GetObjNum() ? partners : std::nullopt;
    };
    const auto source = widenedPartners(run.partners12, words.first, words.second);
    // The way back starts from the widened source, so that the target covers all that the source
    // spells, and the walk resumes after it.
    const auto target = source ? widenedPartners(run.partners21, *source, words.first) : std::nullopt;
    if (!target) return false;
    run.propose.Replace(*target, *source);
    words.next = target->end;
    return true;
}

}  // namespace tav::spell
