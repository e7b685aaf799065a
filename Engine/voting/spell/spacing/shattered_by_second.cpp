// One word of the first result that the second reads as three or more.
#include "voting/spell/spacing/blanks.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastGroupedLength = 12;
/// How many objects the second result's last word may run on past the first word.
constexpr UINT kLongestOverhang = 11;
constexpr int kLargestCountDifference = 15;
/// Longer text counts as letter-spaced even without a blank after every letter.
constexpr UINT kLongSpacedText = 12;
constexpr UINT kLeastObjectsBeforeCapital = 3;

/// The same stretch of the page in both results.
struct Span {
    Phrase first;
    Phrase second;
};

// One decision about one word, used up within the call. The members before Decide's last steps are
// tried in a fixed order, and several of them make proposals while they test, so a rule can't be
// moved without changing what the later ones get to see.
class ShatteredWord {
public:
    // The initializers of census_ and links_ read word_, so word_ must stay declared before them.
    // All three refer into the caller's words, which has to outlive this object.
    ShatteredWord(SpellRun& run, Words& words, const Phrase& first, const Phrase& second)
        : run_(run),
          words_(words),
          first_(first),
          second_(second),
          word_(words.first),
          census_(word_.census),
          links_(word_.links) {}

    bool Decide();

private:
    // Proposes nothing itself: the first engine's objects stand, apart from what a rule has
    // already proposed.
    bool Keep() { return SettleUpTo(words_, first_.end); }
    bool TakeSecond() { return SettleByReplacing(run_, words_, first_, second_); }
    // The length compared is the first word's count of objects, and both texts are read on from
    // their starts, so the second's may run over its blanks.
    bool SameText() const { return AgreeOver(first_.TextOnward(), second_.TextOnward(), first_.Count()); }
    // With an average width of 20, a gap of 11 is wide and one of 10 is not.
    bool HasWideGaps() const { return links_.breakGap > links_.avgWidth / 2; }

    bool IsSpacedRepetition() const;
    bool GroupedNumber();
    bool IsSpacedDate() const;
    bool BlanksAroundHyphens();
    bool ThirdSeesOneWord() const;
    std::optional<Span> WholeSpan() const;
    bool IsLetterSpaced(const Span& span) const;
    bool LongWordOfThird();
    bool TakeGoodPieces(const std::optional<Span>& span);
    bool IsBetterPiece(const Reading& piece);
    void BlanksBeforeCapitals();

    SpellRun& run_;
    Words& words_;
    const Phrase first_;
    const Phrase second_;
    const Word& word_;  ///< the first word before it was widened, of which the two censuses are
    const wc& census_;
    const wco& links_;
};

// A false result means that no rule has settled the word. Proposals may exist even then, because
// the last step can add blanks before capitals and still leave the word open.
bool ShatteredWord::Decide() {
    if (IsSpacedRepetition()) return TakeSecond();
    const bool isNumber = IsNumberWithOneLetter(word_, first_.Count());
    const bool isGood = isNumber ? IsGoodDigit(first_.Text(), census_, first_.TextBefore()) : word_.known;
    // Grouping and the date rule must come before the test of isGood below, which would keep a
    // good number just as the first engine has it.
    if (isNumber && isGood && GroupedNumber()) return true;
    if (IsSpacedDate()) return TakeSecond();

    // A word made up at least half of one kind of rule code is not kept merely for being good, so
    // the later rules can still exchange it for a cleaner leader.
    const bool isLeader = word_.RuleCodes() >= first_.Count() / 2 && word_.RuleKinds() == 1;
    // The order counts here: BlanksAroundHyphens proposes toggles as it tests, and the address
    // check before it keeps those blanks out of addresses.
    if (IsWholeAddress(first_) || BlanksAroundHyphens() || (isGood && !isLeader) || ThirdSeesOneWord()) return Keep();

    const std::optional<Span> span = WholeSpan();
    if (span && IsLetterSpaced(*span)) return SettleByReplacing(run_, words_, span->first, span->second);
    if (LongWordOfThird() || TakeGoodPieces(span)) return true;
    BlanksBeforeCapitals();
    return false;
}

/// A row of one character, such as stars, at wide intervals.
bool ShatteredWord::IsSpacedRepetition() const {
    // Periods are left to other rules. For the rest the gap must reach both limits: with an
    // average width of 20 and an inner gap of 10 they are 25 and 15, so 25 decides.
    const WCHAR code = first_.FirstCode();
    return code != CHR_PERIOD && first_.Text().find_first_not_of(code) == Codes::npos && SameText() &&
           links_.breakGap >= std::max(5 * links_.avgWidth / 4, 3 * links_.innerGap / 2);
}

bool ShatteredWord::GroupedNumber() {
    // IsGoodSyncDigit gets count before Run uses it to say how many of the second's objects are
    // taken, so the order of the conditions matters.
    UINT count = 0;
    return first_.Length() >= kLeastGroupedLength &&
           IsGoodSyncDigit(run_, run_.partners12, first_, second_.first, count) &&
           SettleByReplacing(run_, words_, first_, Run(second_.first, count));
}

/// A page number between dashes, or a date whose blanks follow groups of digits.
bool ShatteredWord::IsSpacedDate() const {
    if (DateCodes(word_) != first_.Length() || census_.hyphens + census_.slashes == 0 || !SameText() ||
        !HasWideGaps()) {
        return false;
    }
    // "-12-" has two digits and a length of four, so 2 + 2 matches and the blanks need no further
    // look.
    if (first_.FirstCode() == CHR_HYPHEN && first_.LastCode() == CHR_HYPHEN && census_.digits + 2 == first_.Length()) {
        return true;
    }
    // Counts the digits since the last disputed blank. In "12-05 14-06" four digits stand before
    // the blank, which is accepted, and the count starts again for the next group.
    UINT digits = 0;
    for (UINT object : first_.Indexes()) {
        const WCHAR code = run_.first.FirstCode(object);
        digits += run_.chars.IsDigit(code);
        if (!run_.partners12.BlankDiffers(object)) continue;
        // A single digit may stand alone only at the very start of the word, as the 3 in "3
        // 10/12". Elsewhere a blank after one digit, or right after a hyphen or slash, refuses the
        // date.
        const bool isLeadingDigit = object == first_.first && digits == 1;
        if (!isLeadingDigit && (digits < 2 || IsOneOf(code, "-/"))) return false;
        digits = 0;
    }
    return true;
}

/// Takes the second result's blanks where they stand beside a hyphen.
bool ShatteredWord::BlanksAroundHyphens() {
    // Up to two signs other than letters and hyphens are allowed: "well-known," has one hyphen and
    // nine letters, and 1 + 9 + 2 is not below its length of 11.
    if (census_.hyphens == 0 || census_.digits > 0 || census_.hyphens + census_.letters + 2 < first_.Length() ||
        !HasWideGaps()) {
        return false;
    }
    bool toggled = false;
    const auto takeBlankBefore = [&](UINT object) {
        // The links hold a blank at the object before it, while the toggle names the object after
        // it, hence the difference of one.
        if (!run_.partners12.BlankDiffers(object - 1)) return;
        run_.propose.Toggle(object, kToggleBlank);
        toggled = true;
    };
    for (UINT position = 0; position < first_.Length(); ++position) {
        if (first_.Text()[position] != CHR_HYPHEN) continue;
        // The text is counted in codes and the blanks in objects, and one object may hold several
        // codes.
        const UINT hyphen = first_.ObjectOfCode(position);
        if (hyphen > 1) takeBlankBefore(hyphen);
        if (hyphen + 1 < run_.first.GetObjNum()) takeBlankBefore(hyphen + 1);
    }
    return toggled;
}

// The third engine must pair every object, agree on each and show no blank. The second's blank
// must be narrow as well, or the third's word alone would override a visible gap.
bool ShatteredWord::ThirdSeesOneWord() const {
    const wco& third = words_.firstToThird;
    const wco& second = words_.second.links;
    return run_.HasThird() && third.unpaired == 0 && third.differing == 0 && !third.HasBreaks() &&
           second.breakGap < second.avgWidth / 2;
}

/// The word with its partners, grown to the end of the second result's last word.
std::optional<Span> ShatteredWord::WholeSpan() const {
    const auto partners = links_.Crosses() ? std::nullopt : run_.partners12.GetSyncObjs(first_);
    if (!partners) return std::nullopt;
    Span span{first_, {run_.second, *partners}};
    const UINT wordEnd = WordAt(run_.second, span.second.Last()).end;
    if (wordEnd == partners->end || wordEnd - partners->end > kLongestOverhang) return span;

    span.second.end = wordEnd;
    // The counts are unsigned, so 5 - 9 wraps; the cast turns it back into -4 before the absolute
    // value is taken.
    if (std::abs(static_cast<int>(first_.Count() - span.second.Count())) > kLargestCountDifference) return span;
    // The second range has grown, so its partners are looked up again to make the first range
    // cover the same stretch.
    const auto back = run_.partners21.GetSyncObjs(span.second);
    if (!back) return std::nullopt;
    return Span{{run_.first, *back}, span.second};
}

bool ShatteredWord::IsLetterSpaced(const Span& span) const {
    const UINT length = span.first.Length();
    const auto isLoneSign = [&](UINT object) {
        return IsOneOf(run_.second.FirstCode(object), "-.,/") && WordAt(run_.second, object).Count() == 1;
    };
    // In text that is mostly letters, a sign standing alone as a word, such as a dash between
    // blanks, speaks for real words rather than for spaced letters.
    if (census_.letters >= 2 * length / 3 && std::ranges::any_of(span.second.Indexes(), isLoneSign)) return false;
    // Up to twelve codes, each gap must be a break: seven letters need six. The breaks must also
    // be over twice as wide as the gaps inside the pieces.
    return span.first.Text() == span.second.Text() && (length > kLongSpacedText || links_.breakCount + 1 == length) &&
           links_.breakGap > 2 * links_.innerGap;
}

/// Words that the first engine ran together, and that the third may have read well.
bool ShatteredWord::LongWordOfThird() {
    if (!run_.HasThird() || links_.Crosses() || words_.firstToThird.Crosses()) return false;
    const UINT count = first_.Count();
    // A word of nine objects needs at least seven letters, and the third engine must have a
    // partner for at least one object.
    if (word_.known || count <= 6 || census_.letters <= 2 * count / 3 || words_.firstToThird.unpaired == count)
        return false;
    // The second's pieces are measured up to the place where the first word ends, and must be
    // mostly letters too, or the third's word would be weighed against noise.
    const Reading pieces({run_.second, {second_.first, run_.partners12.PlaceOf(first_.end)}});
    const Phrase third = ThirdWordAt(run_, first_);
    if (pieces.census.letters <= 2 * pieces.Length() / 3 || !third.Exists()) return false;
    const ScopedFlag anyHeight(run_.propose.heightCheck, false);
    return FirstisTooLong(run_, first_, third.first, Source::kThird, words_.next);
}

/// A dictionary word, or a clean leader for a jumbled one.
bool ShatteredWord::IsBetterPiece(const Reading& piece) {
    // One sign beside the letters is allowed, so "word," still counts as a dictionary word.
    if (piece.census.letters + 1 >= piece.Length() && run_.IsKnown(piece)) return true;
    // Only the part of the first result under this piece is judged. A piece that covers nothing
    // there is weighed against the whole first word.
    const Phrase covered(run_.first, {run_.partners21.PlaceOf(piece.first), run_.partners21.PlaceOf(piece.end)});
    const Reading old(covered.IsEmpty() ? first_ : covered);
    return old.census.letters == 0 && old.RuleCodes() >= old.Length() / 2 && piece.IsUniformRule();
}

bool ShatteredWord::TakeGoodPieces(const std::optional<Span>& span) {
    // Pieces of two or three letters are too easily found in a dictionary by chance, so they count
    // only where the gaps are wide and the whole text reads like normal words.
    const bool shortWordsCount =
        span && HasWideGaps() && IsNormalWord(span->second.Text().substr(0, span->second.Count()));
    const UINT end = run_.partners12.PlaceOf(first_.end);
    UINT reached = span ? span->first.end : first_.end;
    bool taken = false;
    for (Phrase word = WordAt(run_.second, second_.first); word.Exists() && word.first < end; word = word.WordAfter()) {
        const Reading piece(word);
        const bool isLongEnough =
            piece.Length() >= 4 || (shortWordsCount && piece.Length() >= 2 && piece.IsAllLetters());
        if (!isLongEnough || run_.partners21.AllUnpaired(piece) || !IsBetterPiece(piece)) continue;
        taken = true;
        if (const auto target = run_.partners21.GetSyncObjs(piece)) {
            run_.propose.Replace(*target, piece);
            reached = target->end;
        }
    }
    // The last good piece may end before the word does: if it ends at 14 and the word at 20, the
    // word is settled up to 20. Without a good piece nothing is settled, and Decide goes on.
    return taken && SettleUpTo(words_, std::max(first_.end, reached));
}

/// "NewYorkTimes": a capital after a dictionary word starts a new one.
void ShatteredWord::BlanksBeforeCapitals() {
    const Codes text = first_.Text();
    if (census_.letters != text.size()) return;
    UINT start = first_.first;
    // Starts at the second code, since a capital at the very start has nothing before it to part
    // from.
    for (UINT position = 1; position < text.size(); ++position) {
        if (!run_.chars.IsUpper(text[position])) continue;
        const Phrase before(run_.first, {start, first_.ObjectOfCode(position)});
        if (before.Count() >= kLeastObjectsBeforeCapital && run_.IsKnownWhole(before)) {
            run_.propose.Toggle(before.end, kToggleBlank);
        }
        // The start moves to each capital even when no blank was proposed. In "McDonald" the piece
        // "Mc" is too short, and the next piece would begin at the D.
        start = before.end;
    }
}

}  // namespace

bool ShatteredBySecond(SpellRun& run, Words& words, const Phrase& first, const Phrase& second) {
    return ShatteredWord(run, words, first, second).Decide();
}

}  // namespace tav::spell
