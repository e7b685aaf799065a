// Text that only the second engine has read goes into the first result when it looks real.
#include "platform/stop.h"
#include "voting/spell/numbers/number_forms.h"
#include "voting/spell/page/unpaired_text.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastLongWords = 4;
constexpr UINT kLeastRuleLength = 12;
constexpr int kLeastDropCapHeight = 50;
// Objects lower than this, such as periods, have a top far from that of their line and so say
// little about its level.
constexpr int kSpeckHeight = 12;
constexpr int kMostLineOverlap = 10;

/// Objects of the second result without partners, within one line.
class MissingPiece {
public:
    MissingPiece(SpellRun& run, const Phrase& piece) : run_(run), piece_(piece), words_(WordsOf(piece)) {}

    // Any one of these tests is enough. Each covers text that the others would refuse, such as a
    // lone percent sign, a single letter or a rule.
    bool LooksReal() const {
        return ReadsAsWords() || Spells(piece_.Text(), "%") || IsConfirmedByThird() || IsLargeText() || IsRule() ||
               IsSum();
    }

    /// The whole words that the piece touches.
    ObjectRange WholeWords() const { return {words_.front().first, words_.back().end}; }

private:
    bool ReadsAsWords() const {
        const wc& census = piece_.census;
        const UINT length = piece_.Length();
        UINT known = 0;
        UINT knownLong = 0;
        for (const Phrase& word : words_) {
            if (!run_.IsRealWord(word)) continue;
            ++known;
            knownLong += word.Count() >= kTellingWord;
        }
        // A lone word needs no dictionary: three codes or more, with at most one that is not a
        // letter. "don't" passes; "a1b2" has two letters of four and fails.
        if (words_.size() == 1) return length >= 3 && census.letters + 1 >= length;
        // The divisions round down: of four words two must be known, and of 14 codes nine must be
        // letters or digits. Four long known words make up for many unknown ones, provided that
        // letters are more than half of the codes.
        return (known >= 2 * words_.size() / 3 && census.digits + census.letters >= 2 * length / 3) ||
               (knownLong >= kLeastLongWords && census.letters > length / 2);
    }

    // At most two objects at the start of a line or page, the last over twice as high as the
    // object that follows and over 50 pixels. Beside text 30 high it must exceed 60; beside text
    // 20 high, 50 is the limit. The bounds test comes first because the next object is read.
    bool HasDropCapShape() const {
        const int height = piece_.LastObject().height;
        return piece_.Count() <= 2 && piece_.end + 1 < run_.second.GetObjNum() &&
               height > std::max(2 * run_.second[piece_.end].height, kLeastDropCapHeight) &&
               (piece_.StartsPage() || piece_.FollowsLineEnd());
    }

    // A single letter or digit is weak evidence, so the third engine must have the same code in
    // exactly the same rectangle; a shift of one pixel is enough to refuse it. Large characters
    // are left to IsLargeText.
    bool IsConfirmedByThird() const {
        if (!run_.HasThird() || piece_.Length() != 1 || !run_.chars.IsAlphaNumeric(piece_.FirstCode())) return false;
        if (IsHeadlineSize(piece_.FirstObject()) || HasDropCapShape()) return false;
        const Links& links = run_.partners23;
        return !links.IsUnpaired(piece_.first) && links.PartnerCode(piece_.first) == piece_.FirstCode() &&
               links.To()[links.PlaceOf(piece_.first)].Rect() == piece_.FirstObject().Rect();
    }

    /// Tall objects that are mostly strokes are the edges of a picture or a table.
    bool IsLargeText() const {
        UINT tall = 0;
        UINT strokes = 0;
        for (UINT object : piece_.Indexes()) {
            if (!IsHeadlineSize(run_.second[object])) continue;
            ++tall;
            strokes += IsOneOf(run_.second.FirstCode(object), "I1");
        }
        // Halves round down, so a lone tall "I" is refused (one stroke against a limit of zero),
        // while "In" passes with one stroke of two tall objects.
        if ((tall == 0 && !HasDropCapShape()) || strokes > tall / 2) return false;
        const wc& census = piece_.census;
        // One or two codes are accepted only as capitals or with a digit among them.
        return piece_.Length() >= 3 || piece_.ConsistsOf(census.capitals) || census.digits > 0;
    }

    // Hyphens count as a rule only when they fill a whole line; a shorter row, or one beside other
    // text, gets no support from this test.
    bool IsRule() const {
        return piece_.ConsistsOf(piece_.census.hyphens) && piece_.Length() >= kLeastRuleLength &&
               run_.IsWholeLine(piece_);
    }

    /// Several words of mostly ones or zeros are more likely a pattern than numbers.
    bool IsSum() const {
        const wc& census = piece_.census;
        const UINT operators = std::ranges::count_if(piece_.Text(), IsOperator);
        const UINT zeros = std::ranges::count(piece_.Text(), '0'_chr);
        // "12+7.5" is varied, with one "1" in six codes. "10 10" is not, with two in four, and
        // being two words it is refused.
        const bool isVaried = std::max(census.ones, zeros) < piece_.Length() / 2;
        return census.digits >= 2 && census.digits >= 2 * operators && piece_.ConsistsOf(census.digits + operators) &&
               (isVaried || words_.size() == 1);
    }

    SpellRun& run_;
    const Reading piece_;
    const std::vector<Phrase> words_;
};

/// The object of the first result, before or after the gap, that is more level with the piece.
UINT NearestObject(const SpellRun& run, const Phrase& piece) {
    // The place may lie behind the last object when the piece ends the page, hence the limit. The
    // first result must have at least one object.
    const UINT after = std::min(run.partners21.PlaceOf(piece.first), run.first.GetObjNum() - 1);
    const auto offset = [&](UINT object) { return Distance(piece.FirstObject().top, run.first[object].top); };
    // On equal offsets the object after the gap wins. Testing for zero first keeps `after - 1`
    // from wrapping round.
    if (after == 0 || offset(after) <= offset(after - 1)) return after;
    const UINT before = after - 1;
    // A speck gives way to the object before it, whose top shows better where the line runs.
    return before > 0 && run.first[before].height < kSpeckHeight ? before - 1 : before;
}

/// Before, after or inside the nearest line.
UINT InsertionPoint(const SpellRun& run, const Phrase& piece) {
    // The whole piece is placed by its first object alone, measured against one object of the
    // line.
    const UINT nearest = NearestObject(run, piece);
    const Phrase line = run.LineOf(run.first, nearest);
    const CVoteObj& head = piece.FirstObject();
    const CVoteObj& beside = run.first[nearest];
    if (head.Bottom() < beside.top) return line.first;
    const int overlap = static_cast<int>(beside.Bottom() - head.top);
    // A small overlap still counts as below the line. With a neighbour 30 high that ends at 130, a
    // piece starting at 122 overlaps by 8 and goes after the line. For low neighbours the limit is
    // their height less one.
    if (overlap <= std::min(beside.height - 1, kMostLineOverlap) || head.Bottom() == beside.top) return line.end;
    // Within the line, the place is before the first object that starts to the right of the
    // piece's first object.
    UINT place = line.first;
    while (place < line.end && run.first[place].left <= head.Right()) ++place;
    return place;
}

// The two results are compared at the object before the gap: if one ends a line there and the
// other does not, the line end is toggled. At the start of either page there is no such object to
// compare.
void InsertPiece(SpellRun& run, UINT place, const Phrase& piece) {
    const bool lineEndsDiffer =
        place > 0 && !piece.StartsPage() && run.first[place - 1].EndsLine() != piece.FollowsLineEnd();
    run.propose.AddObjFromResIns(Run(place, 0), piece, lineEndsDiffer ? kToggleLineEnd : kNoToggle);
}

void CompleteWords(SpellRun& run, ObjectRange words) {
    const std::optional<ObjectRange> target = run.partners21.GetSyncWord(words);
    // Ranges exclude their end, so a proposal over 4 to 6 does not touch a target that starts at
    // 6. Where they do overlap, the earlier proposal stands and this one is dropped.
    const auto touches = [&](const CVAgentObj& other) {
        return other.position < target->end && other.End() > target->first;
    };
    if (target && std::ranges::none_of(run.propose.Proposals(), touches)) run.propose.Replace(*target, words);
}

void Missings(SpellRun& run, const Phrase& piece) {
    // MissingLine passes an empty piece whenever its split leaves nothing on one side.
    // MissingPiece needs at least one word, so this test has to come first.
    if (piece.IsEmpty()) return;
    if (std::ranges::any_of(run.lineRuns, [&](ObjectRange used) { return used.Contains(piece); })) return;
    const MissingPiece missing(run, piece);
    if (!missing.LooksReal()) return;

    // The place is found first because the search for a drop capital's neighbours starts from it.
    const UINT place = InsertionPoint(run, piece);
    const bool isSettled = MissingDropCap3(run, place, piece);
    // Inserting part of a word would leave fragments beside the first engine's reading, so the
    // words are replaced whole. This happens even when the drop capital rule has answered true;
    // that answer only holds back a plain insertion.
    if (!run.IsWholeLine(piece) && !piece.IsWholeWords()) {
        CompleteWords(run, missing.WholeWords());
    } else if (!isSettled) {
        InsertPiece(run, place, piece);
    }
}

}  // namespace

void MissingLine(SpellRun& run) {
    for (const Phrase& piece : UnpairedPieces(run, run.second)) {
        ThrowIfStopped();
        // A word that the piece only begins is judged by itself, and a piece inside one word as a whole.
        const UINT lastWord = piece.LastObject().EndsLine() || piece.EndsPage()
                                  ? piece.end
                                  : std::max(piece.WordAfter().first, piece.first);
        // The two calls share `lastWord` as a border, so each object is judged once. If the piece
        // ends with its last word, the second range is empty; if it lies inside one word, the
        // first is.
        Missings(run, {run.second, {piece.first, lastWord}});
        Missings(run, {run.second, {lastWord, piece.end}});
    }
}

}  // namespace tav::spell
