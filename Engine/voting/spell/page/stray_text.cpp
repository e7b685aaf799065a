// Text that only the first engine has read is deleted when it looks like dirt, a rule or the edge of a picture.
#include "platform/stop.h"
#include "voting/spell/numbers/number_forms.h"
#include "voting/spell/page/unpaired_text.h"

namespace tav::spell {
namespace {

// Pieces up to this length on the last line are never called garbage, whether they hold digits or
// not.
constexpr UINT kLongestPageNumber = 6;

// The two upper limits bound the work on pages full of strokes; what exceeds them is not collected
// and so not deleted.
constexpr size_t kMostColumns = 32;
constexpr size_t kMostStrokesOfColumn = 256;
constexpr size_t kLeastStrokesOfRule = 3;
constexpr UINT kColumnWidth = 10;

// "i" and "j" are marks here although the census counts them as letters, so one code can weigh on
// both sides in IsGarbage.
bool IsGarbageMark(WCHAR code) {
    return IsOneOf(code, ".,;:-_'\"%/ij`") || code == CHR_BULLET || code == CHR_REJECTED || code == kDegreeSign ||
           code == CHR_LOW_DOUBLE_QUOTE;
}

bool IsStrokeMark(WCHAR code) { return IsOneOf(code, "Ilji1:;'") || code == CHR_REJECTED; }

/// The toggle by which the object before a deleted phrase takes over its line end, or else its blank.
DWORD BreakLeftBy(const Phrase& phrase) {
    // The result is a toggle, not a setting, so it is given only when the object before lacks the
    // break. Otherwise the deletion would remove a break that is there. A line end takes
    // precedence over a blank.
    if (phrase.StartsPage()) return kNoToggle;
    if (phrase.LastObject().EndsLine() && !phrase.FollowsLineEnd()) return kToggleLineEnd;
    return phrase.LastObject().EndsWord() && !phrase.FollowsWordEnd() ? kToggleBlank : kNoToggle;
}

/// Without the parts of words at its ends, as long as something is left.
Phrase WholeWordsOf(Phrase piece) {
    // A piece over 10 to 20 that starts inside the word 8 to 12 and ends inside the word 18 to 22
    // becomes 12 to 18. A piece within a single word is left as it is, because trimming would
    // empty it.
    const UINT firstWordEnd = WordAt(*piece.result, piece.first).end;
    if (!piece.StartsPage() && !piece.FollowsWordEnd() && firstWordEnd < piece.end) piece.first = firstWordEnd;
    const UINT lastWord = WordAt(*piece.result, piece.Last()).first;
    if (!piece.LastObject().EndsWord() && lastWord > piece.first) piece.end = lastWord;
    return piece;
}

/// Objects of the first result without partners in the second, within one line.
class StrayPiece {
public:
    // The word can reach beyond the piece on both sides, which lets a single mark be judged by the
    // number or word around it.
    StrayPiece(SpellRun& run, const Phrase& piece) : run_(run), piece_(piece), word_(WordAt(run.first, piece.first)) {}

    void Judge() {
        // The Settle methods return true when the matter is closed, whether by deletion or by
        // keeping the text. On false, the later and more general tests go on.
        if (piece_.Length() == 1 && SettleSingleCode()) return;
        // Inside a line, a single object that is still open can only go as a stop in front of a
        // word. The word follows directly, so no break is passed on.
        if (piece_.Count() == 1 && !run_.IsWholeLine(piece_)) {
            if (IsStopBeforeWord()) run_.propose.Delete(piece_);
            return;
        }
        if (IsConfirmedByThird() || std::ranges::any_of(piece_.Text(), IsBullet)) return;
        if (piece_.Length() <= 2 && SettleShortPiece()) return;
        // Rows of nothing but hyphens or periods stay, as they may be leaders or rules that belong
        // to the page.
        if (piece_.ConsistsOf(piece_.census.hyphens) || piece_.ConsistsOf(piece_.census.periods)) return;
        if ((piece_.IsWholeWords() && piece_.ConsistsOf(piece_.RuleCodes())) || IsGarbage()) {
            // The mask drops the blank: only a line end is handed to the object before.
            run_.propose.Delete(piece_, BreakLeftBy(piece_) & kToggleLineEnd);
        }
    }

private:
    bool Delete() {
        run_.propose.Delete(piece_, BreakLeftBy(piece_));
        return true;
    }

    bool IsOnLastLine() const { return run_.LineOf(run_.first, piece_.first).EndsPage(); }
    // The digits may be anywhere in the surrounding word, not just in the piece itself.
    bool MayBePageNumber() const { return word_.census.digits > 0 && IsOnLastLine(); }
    bool IsInNumber() const { return word_.census.digits > word_.Length() / 2; }
    bool ThirdLacksIt() const { return run_.HasThird() && run_.partners13.IsUnpaired(piece_.first); }

    bool HasReasonToStay(WCHAR code) const {
        if (IsOneOf(code, "{}[]") || MayBePageNumber()) return true;
        // In a longer word this line decides alone: the period of "3.14" stays, since three of
        // four codes are digits. The tests below are for a word of one code.
        if (word_.Length() > 1) return (code == CHR_PERIOD && IsInNumber()) || word_.IsAllLetters();
        return word_.census.currencies > 0 || IsBullet(code) || code == kDegreeSign || code == CHR_EQUALS;
    }

    bool SettleSingleCode() {
        const WCHAR code = piece_.FirstCode();
        if (HasReasonToStay(code)) return true;
        // The quote in "1'234" goes: four digits are more than half of five codes.
        const bool isQuoteInNumber =
            IsOneOf(code, "'\"") && word_.census.digits + word_.Separators() > word_.Length() / 2;
        const bool isColonInWord = IsOneOf(code, ":;") && !piece_.LastObject().EndsWord();
        if (ThirdLacksIt() || isQuoteInNumber || isColonInWord) return Delete();
        // A letter or digit that reaches this point is kept. Other signs go back to Judge
        // undecided.
        return run_.chars.IsAlphaNumeric(code);
    }

    // ".then" qualifies with four letters in five codes. The margin of two allows for the stop
    // itself and one further code that is not a letter.
    bool IsStopBeforeWord() const {
        return IsPeriodOrComma(piece_.FirstCode()) && word_.first == piece_.first && word_.Count() > 1 &&
               word_.census.letters > 0 && word_.census.letters + 2 >= word_.Length();
    }

    bool IsConfirmedByThird() const {
        // Without this test the text comparison could start from an object that has no true
        // partner, or run through text in another order.
        if (!run_.HasThird() || run_.partners13.AnyHas(piece_, DIFF_MISSING | DIFF_ORDER)) return false;
        return Phrase(*run_.third, run_.partners13.PartnerRun(piece_.first)).TextOnward().starts_with(piece_.Text());
    }

    // Digits and currency are kept before the third engine is consulted. A short piece goes only
    // if that engine lacks it and it holds some sign; with letters it stays, and the rest returns
    // to Judge.
    bool SettleShortPiece() {
        const wc& census = piece_.census;
        if (word_.census.currencies > 0 || MayBePageNumber() || (census.digits > 0 && IsInNumber())) return true;
        if (ThirdLacksIt() && !piece_.ConsistsOf(census.letters + census.digits)) return Delete();
        return census.letters > 0;
    }

    bool IsGarbage() const {
        const Codes text = piece_.Text();
        const UINT length = text.size();
        UINT marks = 0;
        UINT runs = 0;
        for (size_t i = 0; i < length; ++i) {
            marks += IsGarbageMark(text[i]);
            // A run is counted at its first mark, so ".,a;" has three marks in two runs. At i = 0
            // the index wraps to the largest value, and CodeAt must answer that with something
            // other than a mark.
            runs += IsGarbageMark(text[i]) && !IsGarbageMark(CodeAt(text, i - 1));
        }
        const wc& census = piece_.census;
        // Text that is half periods or half hyphens is spared before any of the shares below are
        // looked at.
        const bool mayBeLeader = std::max(census.periods, census.hyphens) >= length / 2;
        if (marks == 0 || mayBeLeader || (length <= kLongestPageNumber && IsOnLastLine())) return false;
        // "a.b,c;" is ragged: six codes, three letters and three runs, where two would do. Many
        // short runs mark broken text better than one long run does.
        const bool isRagged = length >= 6 && census.letters + census.digits <= length / 2 && runs >= length / 3;
        // The share needed falls as other evidence grows: three quarters for marks in a single
        // run, two thirds in several runs, and half in text of more than 16 codes.
        return isRagged || (marks >= 2 * length / 3 && runs >= 2) || marks >= 3 * length / 4 ||
               (length > 16 && marks >= length / 2);
    }

    SpellRun& run_;
    const Reading piece_;
    const Reading word_;  ///< the one in which the piece starts
};

// ---- Vertical rules ----

/// A "1" is a stroke when it has no serifs to speak of, and no further digit close by.
bool IsBareOne(const Phrase& stroke) {
    const CVoteObj& one = stroke.FirstObject();
    // A serif "1" that is 30 high may be at most 6 wide to count as a stroke.
    if (one.style & TAV_STYLE_SERIF && one.width > one.height / 5) return false;
    const int gap = GapBetween(one, (*stroke.result)[stroke.end]);
    return stroke.EndsPage() || gap < 0 || gap >= one.height;
}

// The stroke must begin a word or be among the first two objects of the page. "1" alone gets a
// further test, because it may just as well be a real digit.
bool MayBeStroke(const Phrase& piece) {
    const auto isMark = [&](UINT object) { return IsStrokeMark(piece.result->FirstCode(object)); };
    return piece.Count() <= 2 && (piece.first <= 1 || piece.FollowsWordEnd()) &&
           std::ranges::all_of(piece.Indexes(), isMark) && (piece.FirstCode() != '1'_chr || IsBareOne(piece));
}

using Column = std::vector<Phrase>;

void AddToColumn(std::vector<Column>& columns, Phrase stroke) {
    // Only the part on the first object's line is kept, so a stroke never spans two lines.
    if (stroke.FirstObject().EndsLine()) stroke.end = stroke.first + 1;
    // Left edges are compared with the first stroke of the column, not the latest, so a column
    // cannot drift: one begun at 100 takes strokes from 91 to 109. When it is full, further
    // strokes there start a new column.
    const auto column = std::ranges::find_if(columns, [&](const Column& strokes) {
        return Distance(strokes.front().FirstObject().left, stroke.FirstObject().left) < kColumnWidth &&
               strokes.size() < kMostStrokesOfColumn;
    });
    if (column != columns.end()) {
        column->push_back(stroke);
    } else if (columns.size() < kMostColumns) {
        columns.push_back({stroke});
    }
}

/// Deletes the strokes that the third engine lacks and that stand one above the other.
void InsertVertLine(SpellRun& run) {
    if (!run.HasThird()) return;
    std::vector<Column> columns;
    for (UINT object = 0; object < run.first.GetObjNum(); ++object) {
        if (!run.partners13.IsUnpaired(object)) continue;
        // The piece grows up to the end of its word or the next object that the third engine has.
        Phrase piece(run.first, Run(object, 1));
        while (!piece.EndsPage() && !piece.LastObject().EndsWord() && run.partners13.IsUnpaired(piece.end)) ++piece.end;
        if (MayBeStroke(piece)) AddToColumn(columns, piece);
        // The loop's own increment then moves past the piece, so no object is collected twice.
        object = piece.Last();
    }
    for (const Column& strokes : columns) {
        // One or two strokes in a column may be real characters; three at the same left edge are
        // taken for a rule.
        if (strokes.size() < kLeastStrokesOfRule) continue;
        for (const Phrase& stroke : strokes) run.propose.Delete(stroke, BreakLeftBy(stroke));
    }
}

}  // namespace

void InsertLine(SpellRun& run) {
    for (const Phrase& piece : UnpairedPieces(run, run.first)) {
        ThrowIfStopped();
        StrayPiece(run, WholeWordsOf(piece)).Judge();
    }
    // The search for vertical rules goes over the whole first result again, because it relies on
    // the third engine's links, not on the pieces that the second engine lacks.
    InsertVertLine(run);
}

}  // namespace tav::spell
