// Two words of the first result, a head and a tail, that the second reads as one.
#include <tav/zone.hpp>

#include "voting/spell/spacing/blanks.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastGroupedLength = 4;
/// Narrower gaps, in pixels, are no sign of a blank.
constexpr UINT kLeastBlankGap = 4;

/// Rule characters only, underscores among others.
bool IsJumbledLeader(const Reading& word) {
    // A row of underscores alone has one kind of rule character and so is not jumbled.
    return word.ConsistsOf(word.RuleCodes()) && word.census.underscores > 0 && word.RuleKinds() > 1;
}

// Decides one disputed blank between a head and a tail. Decide tries shapes first, then the
// dictionary, then mixtures and majority, and stops at the first test that settles the pair. The
// object holds references to the run and the words, so it lives for one decision only.
class JoinedWords {
public:
    // Members are initialised in the order of their declaration, and `pair_` must precede
    // `lookup_`, which reads its text. `breaks[0]` exists because DoWordEnd sends only words with
    // exactly one break here.
    JoinedWords(SpellRun& run, Words& words, const Phrase& tail)
        : run_(run),
          words_(words),
          head_(words.first),
          tail_(tail),
          pair_(head_.Through(tail)),
          second_(words.second),
          third_(ThirdWordAt(run, head_)),
          joint_(run.partners12.PlaceOf(head_.links.breaks[0])),
          gap_(GapBetween(head_.LastObject(), tail.FirstObject())),
          lookup_(run, pair_, second_) {}

    bool Decide();

private:
    // Proposes nothing, but moves the walk past the tail so that it is not judged again.
    bool KeepPair() { return SettleUpTo(words_, pair_.end); }
    bool Join() { return SettleByReplacing(run_, words_, pair_, second_); }
    // With an inner gap of 3 and a factor of 3 the gap must exceed 9. With an inner gap of 0 any
    // positive gap passes.
    bool GapExceeds(UINT innerGaps) const { return gap_ > static_cast<int>(innerGaps * head_.links.innerGap); }
    bool ThirdReadsAsSecond() const { return third_.Exists() && third_.Text() == second_.Text(); }

    bool SignStandsAlone() const;
    bool IsSpacedPunctuation() const;
    bool Superscripts();
    bool IsSpacedDate() const;
    bool IsStrayStroke() const;
    bool ReplaceHeadAndDropStrays();
    bool DecideByDictionary();
    bool GroupedNumber();
    bool CleanLeader();
    bool ThirdConfirmsPair() const;
    bool TakeLongerThird();
    bool TakeTwoSecondWords();
    bool SplitSecondText();
    bool MixReadings();
    bool FollowBothOthers();

    SpellRun& run_;
    Words& words_;
    const Word& head_;
    const Reading tail_;
    const Phrase pair_;
    const Word& second_;
    const Phrase third_;
    const UINT joint_;  ///< the object of the second result after which the first has its blank
    const int gap_;     ///< between head and tail
    const Lookup lookup_;
    // Both are set at the start of DecideByDictionary and read again by CleanLeader, which must
    // therefore run after that.
    bool headIsGood_ = false;
    bool tailIsGood_ = false;
};

bool JoinedWords::Decide() {
    // These two settle the blank without a proposal and leave `words_.next` at the 0 that OneSpace
    // wrote.
    if (SignStandsAlone() || IsSpacedPunctuation()) return true;
    if (IsHyperLink(second_.Text())) return Join();

    // Empty when the joint is the last object of the second word; the word then counts as paired
    // with the tail.
    const ObjectRange afterJoint = {joint_ + 1, second_.end};
    const bool secondEndsUnpaired = !afterJoint.IsEmpty() && run_.partners21.AllUnpaired(afterJoint);
    if (!secondEndsUnpaired && Superscripts()) return KeepPair();
    if (IsSpacedDate()) return true;
    if (IsLeader(second_) && !head_.LastObject().EndsLine() && StandsApart(second_, gap_)) return KeepPair();

    // When the second word has nothing to do with the tail, only the third engine can speak for it.
    if (secondEndsUnpaired) return ThirdReadsAsSecond() && SettleByReplacing(run_, words_, head_, second_);
    // The tail has no partner at all, so the second word can stand for the head only.
    if (run_.partners12.AllUnpaired(tail_)) return ThirdReadsAsSecond() && ReplaceHeadAndDropStrays();
    return DecideByDictionary() || MixReadings() || FollowBothOthers();
}

// ---- Shapes ----

/// A currency sign or a bullet that is set off from its neighbour.
bool JoinedWords::SignStandsAlone() const {
    // An amount with its sign behind it, such as "100 $".
    if (head_.ConsistsOf(head_.census.digits + head_.Separators()) && Spells(tail_.Text(), "$") && GapExceeds(3))
        return true;
    if (head_.Length() != 1) return false;
    const wco& links = second_.links;
    // The break must be a quarter wider than the smaller of character width and inner gap: with 20
    // and 8 it must exceed 10.
    return IsBullet(head_.FirstCode()) ||
           (head_.census.currencies == 1 && links.breakGap > 5 * std::min(links.avgWidth, links.innerGap) / 4);
}

/// High punctuation after a blank, as French has it.
bool JoinedWords::IsSpacedPunctuation() const {
    if (tail_.Length() != 1 || !IsOneOf(tail_.FirstCode(), "!:;")) return false;
    // One sign among the letters is allowed in longer words: "l'eau" has 5 codes and 4 letters.
    const bool followsWord = head_.IsAllLetters() || (head_.Length() > 3 && head_.ConsistsOf(head_.census.letters + 1));
    if (followsWord && GapExceeds(4)) return true;
    const CZone* zone = run_.ZoneOf(head_.LastObject());
    // In a French zone the blank needs no minimum width, but the engines must agree on the whole
    // head.
    return head_.links.differing == 0 && zone && zone->language == LANG_FRENCH;
}

bool JoinedWords::Superscripts() {
    const ScopedFlag anyHeight(run_.propose.heightCheck, false);
    return DoSuperscript(run_, pair_, second_);
}

bool JoinedWords::IsSpacedDate() const {
    const UINT length = second_.Length();
    // Four digits that look like a year are no spaced date, so a blank inside "1998" is not
    // protected here.
    const bool isYear = length == 4 && (StartsWith(second_.Text(), "19") || StartsWith(second_.Text(), "20"));
    if (second_.links.Crosses() || !second_.ConsistsOf(DateCodes(second_)) || length < 3 || isYear ||
        tail_.Length() < 2) {
        return false;
    }
    const auto covered = run_.partners21.GetSyncObjs(second_);
    if (!covered) return false;
    // The first engine's objects must be date codes as well, since the second engine may have
    // misread letters as digits.
    const Reading date({run_.first, *covered});
    if (!date.ConsistsOf(DateCodes(date))) return false;

    const wco& links = second_.links;
    if (length == 3) return head_.Length() == 1 && tail_.Length() == 2 && links.breakGap > 2 * links.innerGap;
    // Two thirds of a character is enough here: at an average width of 18 the gap must exceed 12.
    // Three codes, split one and two, are weaker evidence and are held against the inner gap
    // instead.
    return head_.Length() >= 2 && links.breakGap > 2 * links.avgWidth / 3;
}

/// The tail is a mark at the end of the line, away from the text.
bool JoinedWords::IsStrayStroke() const {
    const WCHAR code = tail_.FirstCode();
    // The fixed least gap matters where the inner gap is 0 or 1 and the relative test would pass
    // almost anything.
    return tail_.Count() == 1 && tail_.FirstObject().EndsLine() &&
           (run_.chars.IsPunct(code) || IsOneOf(code, "Iilj")) && GapExceeds(2) &&
           gap_ > static_cast<int>(kLeastBlankGap);
}

bool JoinedWords::ReplaceHeadAndDropStrays() {
    // Deletions follow only a recorded replacement; otherwise text would vanish with nothing in
    // its place.
    if (run_.propose.Replace(head_, second_).recorded) {
        if (IsStrayStroke()) run_.propose.Delete(tail_);
        for (UINT object : second_.Indexes()) {
            const ObjectRange partners = run_.partners21.PartnerRun(object);
            if (!partners.IsEmpty() && partners.first >= head_.end) run_.propose.Delete(partners);
        }
    }
    // Ends at the head, so the walk still comes to the tail.
    return SettleUpTo(words_, head_.end);
}

// ---- By the dictionary ----

bool JoinedWords::DecideByDictionary() {
    headIsGood_ = lookup_.KnowsWord(head_, head_.Text());
    // The tail is looked up in the head's zone, so both halves are judged alike.
    tailIsGood_ = lookup_.KnowsWord(head_, tail_.Text());
    const bool isNumber = IsPlainNumber(second_);
    bool secondIsGood =
        isNumber ? IsGoodDigit(second_.Text(), second_.census, second_.TextBefore()) : lookup_.Knows(second_);
    // Comes before any joining, because a number that is good as a whole may still be rightly
    // printed in groups.
    if (isNumber && secondIsGood && GroupedNumber()) return true;
    secondIsGood = secondIsGood || lookup_.KnowsWithoutLineEndHyphen(second_);
    if (CleanLeader()) return true;

    if (!secondIsGood) return headIsGood_ && tailIsGood_ ? KeepPair() : SplitSecondText();
    // The second reading has lost too many letters to replace the head: for 9 letters it needs at
    // least 4.
    if (second_.census.letters < head_.census.letters / 2) return SplitSecondText();
    if (!BoxesMeet(second_, tail_)) return TakeTwoSecondWords();
    // The first engine's blank wins if the third confirms it. Otherwise a longer third word is
    // preferred to the second, and Join always settles what remains.
    return ThirdConfirmsPair() ? KeepPair() : TakeLongerThird() || Join();
}

/// The first engine rightly reads the number in groups.
bool JoinedWords::GroupedNumber() {
    if (second_.Length() < kLeastGroupedLength || head_.links.Crosses()) return false;
    UINT count = 0;
    return IsGoodSyncDigit(run_, run_.partners21, second_, head_.first, count) &&
           SettleUpTo(words_, head_.first + count);
}

/// The second engine's leader replaces a jumbled one; a good word beside it stays.
bool JoinedWords::CleanLeader() {
    if (second_.RuleCodes() < second_.Length() / 2 || second_.RuleKinds() != 1) return false;
    // The second result's object at the tail's start divides its leader from the word beside it.
    const UINT boundary = run_.partners12.PlaceOf(tail_.first);
    if (IsJumbledLeader(head_)) {
        // With no good word to protect, the whole pair gives way to the second reading.
        if (!tailIsGood_) return Join();
        run_.propose.Replace(head_, {second_.first, boundary});
    } else if (IsJumbledLeader(tail_)) {
        if (!headIsGood_) return Join();
        run_.propose.Replace(tail_, {boundary, second_.end});
    } else {
        return false;
    }
    return KeepPair();
}

bool JoinedWords::ThirdConfirmsPair() const {
    // The third text is read onward past its word end, since a third engine that sees the blank
    // too ends its word at the head.
    if (!AgreeOver(pair_.Text(), third_.TextOnward(), pair_.Length()) || words_.firstToThird.HasBreaks() ||
        IsWideAbbreviation(second_)) {
        return false;
    }
    const wco& links = second_.links;
    // An inner gap of 4 asks for a break of 7; for an inner gap of 2 the formula gives 3 and the
    // floor of 4 applies.
    const bool isWideGap = links.innerGap > 0 && links.breakGap >= std::max(7 * links.innerGap / 4, kLeastBlankGap);
    return isWideGap || head_.census.letters + tail_.census.letters > second_.census.letters ||
           head_.census.digits + tail_.census.digits > second_.census.digits;
}

bool JoinedWords::TakeLongerThird() {
    // Against a second word of 5 codes the third needs at least 9, and more letters too.
    if (words_.third.census.letters <= second_.census.letters || third_.Length() <= second_.Length() + 3) return false;
    if (!lookup_.Knows(third_) || !BoxesMeet(third_, tail_)) return false;
    // The target comes from the third word's own partners and need not equal the pair.
    const auto target = run_.partners31.GetSyncObjs(third_);
    return target && SettleByReplacing(run_, words_, *target, third_, Source::kThird);
}

/// The tail answers to the second result's next word.
bool JoinedWords::TakeTwoSecondWords() {
    const Phrase next = WordFrom(run_.second, second_.end);
    // Both second words go in together, so the tail's text is not lost when the pair is replaced.
    return next.Exists() && !run_.partners21.AnyHas(next, DIFF_MERGE) && lookup_.Knows(second_, next.Text()) &&
           BoxesMeet(next, tail_) && SettleByReplacing(run_, words_, pair_, second_.Through(next));
}

/// The second engine's text with the first's blank.
bool JoinedWords::SplitSecondText() {
    // The joint is a place in the whole second result and can lie outside this word.
    if (!second_.Contains(joint_)) return false;
    const Phrase head(run_.second, {second_.first, joint_ + 1});
    const Phrase tail(run_.second, {head.end, second_.end});
    // Both halves must be known before anything is proposed. If the joint is the last object the
    // tail is empty, which Knows rejects.
    if (!lookup_.Knows(second_, head.Text()) || !lookup_.Knows(second_, tail.Text())) return false;
    // The tail is added only after a recorded head, with the toggle that carries the first
    // engine's blank.
    if (run_.propose.Replace(head_, head).recorded) run_.propose.AddObjFromRes(tail_, tail, kToggleBlank);
    return KeepPair();
}

// ---- Last resorts ----

bool JoinedWords::MixReadings() {
    const auto isHalfLetters = [](const Word& word) { return word.census.letters >= word.Length() / 2; };
    // CollectWordFromOthers sets `words_.next` itself.
    return !head_.links.Crosses() && isHalfLetters(head_) && isHalfLetters(second_) &&
           CollectWordFromOthers(run_, second_, pair_, kLongWord, words_.next);
}

bool JoinedWords::FollowBothOthers() {
    if (!ThirdReadsAsSecond()) return false;
    if (BoxesMeet(tail_, second_)) return Join();
    // The whole second word goes in at the head's first object. The partners of its other objects
    // are then deleted, or their text would stand beside the new word.
    if (run_.propose.Replace(Run(head_.first, 1), second_).recorded) {
        for (UINT object = second_.first + 1; object < second_.end; ++object) {
            if (!run_.partners21.IsUnpaired(object)) run_.propose.Delete(run_.partners21.PartnerRun(object));
        }
    }
    return SettleUpTo(words_, head_.end);
}

}  // namespace

bool JoinedBySecond(SpellRun& run, Words& words) {
    // With fewer than three letters in the second word there is too little evidence to join across
    // such a break.
    if (words.first.links.Crosses() && words.second.census.letters < 3) return false;
    const Phrase tail = WordFrom(run.first, words.first.end);
    // A tail well above the head starts a new column, so the two are not joined.
    return tail.Exists() && !JumpsUp(words.first, tail) && JoinedWords(run, words, tail).Decide();
}

}  // namespace tav::spell
