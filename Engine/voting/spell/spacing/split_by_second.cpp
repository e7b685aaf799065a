// One word of the first result that the second reads as two: a head and a tail.
#include "voting/spell/spacing/blanks.h"

namespace tav::spell {
namespace {

constexpr UINT kLeastGroupedLength = 4;
constexpr UINT kLeastPieceLength = 3;

// Weighs the first engine's whole word against the second's head and tail, with the third as a
// witness. Decide fills the three flags that most of the later rules rest on.
class SplitWord {
public:
    // Needs at least one break in the first word's links, as breaks[0] is read without a check.
    // The pair is built from head_, and third_, break_ and lookup_ from first_, so the members
    // must keep their order.
    SplitWord(SpellRun& run, Words& words, const Phrase& tail)
        : run_(run),
          words_(words),
          first_(words.first),
          head_(words.second),
          tail_(tail),
          pair_(head_.Through(tail)),
          third_(ThirdWordAt(run, first_)),
          break_(first_.links.breaks[0]),
          lookup_(run, first_, pair_) {}

    bool Decide();

private:
    bool Keep() { return SettleUpTo(words_, first_.end); }
    bool TakePair() { return SettleByReplacing(run_, words_, first_, pair_); }
    // Compares as many codes as the first word has. Given the head, the comparison therefore goes
    // on into the tail, and so tests the second engine's whole text.
    bool ReadsAsFirst(const Phrase& other) const {
        return AgreeOver(first_.Text(), other.TextOnward(), first_.Length());
    }
    // Each piece may carry one sign beside its letters, such as a closing period. Meaningful only
    // after Decide has set the flags.
    bool BothPiecesAreWords() const {
        return headIsGood_ && tailIsGood_ && head_.census.letters + 1 >= head_.Length() &&
               tail_.census.letters + 1 >= tail_.Length();
    }

    bool DottedLeader();
    bool Superscripts();
    bool GroupedNumber();
    bool ThirdDecides();
    bool CurrencySign();
    bool LeaderBesideText();
    bool ThirdSeesNoBlank() const;
    bool PiecesSpeakForSplit() const;
    bool TakeSplit();
    bool SplitOwnText();
    bool JoinSecondText();

    SpellRun& run_;
    Words& words_;
    const Word& first_;
    const Word& head_;
    const Reading tail_;
    const Phrase pair_;
    const Phrase third_;
    const UINT break_;  ///< the object of the first word after which the second result has its blank
    const Lookup lookup_;
    // These stay false until Decide has looked the texts up, so DottedLeader and Superscripts,
    // which run earlier, can't rely on them.
    bool firstIsGood_ = false;
    bool headIsGood_ = false;
    bool tailIsGood_ = false;
};

bool SplitWord::Decide() {
    if (DottedLeader()) return true;
    if (IsHyperLink(first_.Text()) || Superscripts()) return Keep();

    const bool isNumber = IsPlainNumber(first_);
    firstIsGood_ = isNumber ? IsGoodDigit(first_.Text(), first_.census, first_.TextBefore()) : lookup_.Knows(first_);
    // Grouping is tried while firstIsGood_ still has its strict meaning. The next line widens it
    // to words that are known once a hyphen at the line end is left out.
    if (isNumber && firstIsGood_ && GroupedNumber()) return true;
    firstIsGood_ = firstIsGood_ || lookup_.KnowsWithoutLineEndHyphen(first_);
    headIsGood_ = lookup_.KnowsWord(head_, head_.Text());
    tailIsGood_ = lookup_.KnowsWord(head_, tail_.Text());

    if (ThirdDecides() || CurrencySign() || LeaderBesideText()) return true;
    // A good first word outweighs the second engine's blank, but only after the rules above have
    // had the chance to take the blank.
    if (firstIsGood_ || ThirdSeesNoBlank()) return Keep();
    // The conditional binds more loosely than the ||, so when the pieces speak for the split and
    // TakeSplit refuses, the two other ways are not tried.
    return PiecesSpeakForSplit() ? TakeSplit() : SplitOwnText() || JoinSecondText();
}

bool SplitWord::DottedLeader() {
    if (!IsLeader(first_) || head_.LastObject().EndsLine()) return false;
    const UINT dots = first_.census.periods;
    // Of 20 dots the second must have kept fewer than 5 to count as having lost them. Below four
    // dots the quarter is zero and the test can't hold.
    const bool secondLostDots = dots > first_.Length() / 2 && head_.census.periods + tail_.census.periods < dots / 4;
    if (secondLostDots) return Keep();
    return StandsApart(first_, GapBetween(head_.LastObject(), tail_.FirstObject())) && TakePair();
}

bool SplitWord::Superscripts() {
    // Where both other engines agree with the first on every code, there is no disputed sign that
    // could be a superscript.
    if (!run_.HasThird() || (first_.links.differing == 0 && words_.firstToThird.differing == 0)) return false;
    const ScopedFlag anyHeight(run_.propose.heightCheck, false);
    return DoSuperscript(run_, first_, pair_);
}

/// A number that both other engines read in groups.
bool SplitWord::GroupedNumber() {
    // The third engine must show a blank as well, so the second alone can't break up a number.
    if (first_.Length() < kLeastGroupedLength || first_.links.Crosses() || !words_.firstToThird.HasBreaks())
        return false;
    UINT count = 0;
    return IsGoodSyncDigit(run_, run_.partners12, first_, head_.first, count) &&
           SettleByReplacing(run_, words_, first_, Run(head_.first, count));
}

bool SplitWord::ThirdDecides() {
    // Integer division makes this strict for odd lengths: in a word of seven codes, three digits
    // are enough to leave the third engine out.
    if (!run_.HasThird() || words_.ThirdLacksFirst() || first_.census.digits >= first_.Length() / 2) return false;
    // Two good words from the second engine outweigh the third when the first word is not good.
    // Otherwise the third counts only if it has the same text as the first.
    if ((!firstIsGood_ && BothPiecesAreWords()) || !ReadsAsFirst(third_)) return false;
    if (!words_.firstToThird.HasBreaks()) return Keep();
    if (words_.firstToThird.breaks[0] != break_ || !ReadsAsFirst(head_)) return false;
    // All three engines agree on the letters, and two on the blank, so only the blank is changed
    // and the first engine's objects remain.
    run_.propose.Toggle(break_ + 1, kToggleBlank);
    return Keep();
}

bool SplitWord::CurrencySign() {
    const wco& links = first_.links;
    // With an average width of 30 and an inner gap of 28 the limits are 20 and 35, so a gap of 36
    // is wide. An inner gap of 8 lowers the second limit to 10, and 20 decides.
    const bool isWideGap =
        links.breakGap > 2 * links.avgWidth / 3 && links.breakGap > 5 * std::min(links.avgWidth, links.innerGap) / 4;
    // Matches an amount such as "100" before "$". The line after it matches a lone currency sign
    // before any tail.
    const bool signFollows = head_.ConsistsOf(head_.census.digits + head_.Separators()) && Spells(tail_.Text(), "$");
    const bool signLeads = head_.Length() == 1 && head_.census.currencies == 1;
    // TakePair makes the proposal, so it must stay the last of the conditions.
    return ReadsAsFirst(head_) && isWideGap && (signFollows || signLeads) && TakePair();
}

/// The first engine read a leader as a jumble, and the second as a clean one beside a word.
bool SplitWord::LeaderBesideText() {
    const wc& census = first_.census;
    const bool isJumble = first_.RuleCodes() + census.bullets >= first_.Length() / 2 &&
                          census.bullets + census.underscores > 0 &&
                          census.hyphens + census.periods + census.bullets > 0;
    if (!isJumble) return false;
    // Where the tail begins in the first result; it parts the jumble from the text beside it.
    const UINT boundary = run_.partners21.PlaceOf(tail_.first);
    if (tail_.IsUniformRule()) {
        // The leader is clean either way. The second's text beside it is taken only if it is a
        // known word; otherwise the first engine's text there is kept.
        if (headIsGood_) return TakePair();
        run_.propose.Replace({boundary, first_.end}, tail_);
        return true;
    }
    if (!head_.IsUniformRule()) return false;
    if (tailIsGood_) return TakePair();
    // A boundary at the word's start would leave an empty range to replace. In that case nothing
    // is proposed, yet the rule still counts as applied.
    if (boundary > first_.first && boundary < run_.first.GetObjNum())
        run_.propose.Replace({first_.first, boundary}, head_);
    return true;
}

// Unlike ThirdDecides, this accepts a third text that differs from the first, provided that the
// second agrees with the first and the lengths match.
bool SplitWord::ThirdSeesNoBlank() const {
    return third_.Exists() && !words_.firstToThird.HasBreaks() && words_.firstToThird.unpaired == 0 &&
           third_.Length() == first_.Length() && (ReadsAsFirst(third_) || ReadsAsFirst(head_)) && !BothPiecesAreWords();
}

/// One good piece is enough when the engines agree on the text, and that is a plain word.
bool SplitWord::PiecesSpeakForSplit() const {
    // Equal flags decide at once: two good pieces split the word, two bad ones don't.
    if (headIsGood_ == tailIsGood_) return headIsGood_;
    const UINT signs = first_.census.hyphens + first_.Separators();
    // Two pieces of three codes or more, and one hyphen or separator at most, keep a chance hit on
    // a short piece from splitting the word.
    return ReadsAsFirst(head_) && std::min(head_.Length(), tail_.Length()) >= kLeastPieceLength && signs <= 1 &&
           first_.ConsistsOf(first_.census.letters + signs);
}

bool SplitWord::TakeSplit() {
    // In a short pair crossed links leave too little to show which objects belong together, so the
    // split is refused.
    if (!BoxesMeet(first_, tail_) || (first_.links.Crosses() && pair_.Count() <= 4)) return false;
    const wc& census = first_.census;
    if (first_.ConsistsOf(census.digits + census.hyphens + census.underscores + census.letters) && IsIndexed(first_)) {
        // An index belongs to its word: the text is taken, but not the blank.
        if (run_.propose.Replace({first_.first, break_}, head_).recorded) {
            run_.propose.AddObjFromRes({break_, first_.end}, tail_, kToggleBlank);
        }
    } else {
        run_.propose.Replace(first_, pair_);
    }
    return true;
}

/// The first engine's text with the second's blank.
bool SplitWord::SplitOwnText() {
    // The blank follows break_, so that object still belongs to the head: in "ofthe", with the
    // break after the f, the pieces are "of" and "the".
    const Phrase head(run_.first, {first_.first, break_ + 1});
    const Phrase tail(run_.first, {head.end, first_.end});
    if (!lookup_.KnowsWord(first_, head.Text()) || !lookup_.KnowsWord(first_, tail.Text())) return false;
    // The mark must be set before the next line, which hands this same object to AddObj as the
    // model for the proposal.
    run_.first[break_].SetMarks(VOTE_MARK_WORD_END, true);
    run_.propose.AddObj(Run(break_, 1), run_.first.Text(break_), run_.first[break_]);
    return true;
}

/// The second engine's text without its blank.
bool SplitWord::JoinSecondText() {
    const Reading joined(pair_);
    // Each object of the first word needs a partner in order, or the joined text could replace
    // something it doesn't cover.
    if (first_.links.Crosses() || first_.links.unpaired > 0 ||
        !joined.ConsistsOf(joined.census.letters + joined.census.digits) || !lookup_.Knows(joined)) {
        return false;
    }
    const auto target = run_.partners21.GetSyncObjs(joined);
    if (!target) return false;
    run_.propose.AddObj(*target, joined.Text(), joined.LastObject());
    // The partners of the pair may reach past the first word, so the walk goes on from their end
    // and not from the word's.
    return SettleUpTo(words_, target->end);
}

}  // namespace

bool SplitBySecond(SpellRun& run, Words& words) {
    const Word& first = words.first;
    // Expects the caller to have found a break already, since breaks[0] is read unchecked.
    const ObjectRange afterBreak = {first.links.breaks[0] + 1, first.end};
    // With no partner after the blank there is no tail to compare. Only a single object left over
    // is still tried, and only with a third engine.
    if (run.partners12.AllUnpaired(afterBreak)) {
        return run.HasThird() && afterBreak.Count() == 1 && LastInsert(run, first, words.second.first);
    }
    const Phrase tail = WordFrom(run.second, words.second.end);
    // The tail must follow on the same line and have at least one partner in the first result, or
    // the two texts would not cover the same stretch.
    if (!tail.Exists() || JumpsUp(words.second, tail) || run.partners21.AllUnpaired(tail)) return false;
    return SplitWord(run, words, tail).Decide();
}

}  // namespace tav::spell
