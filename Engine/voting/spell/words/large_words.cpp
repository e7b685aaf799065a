// Words in very large characters, which engines cut into objects differently, and words that are far too long.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr size_t kMostReplaced = 64;
constexpr UINT kLeastObjectsOfWord = 3;
constexpr UINT kLeastLengthSlack = 6;

// A phrase that yields no words counts as known, since all_of is true for an empty range.
bool AreAllKnown(SpellRun& run, const Phrase& phrase) {
    return std::ranges::all_of(WordsOf(phrase), [&](const Phrase& word) { return run.IsRealWord(word); });
}

/// One engine's large word against the first's.
class LargeWord {
public:
    // The object keeps references to the run and the words, so it must not outlive them. The two
    // phrases start as copies of the words and are widened only if neither set of links crosses.
    LargeWord(SpellRun& run, const Words& words, Source from)
        : run_(run),
          from_(from),
          firstWord_(words.first),
          sourceWord_(from == Source::kThird ? words.third : words.second),
          firstLinks_(from == Source::kThird ? words.firstToThird : words.first.links),
          first_(firstWord_),
          source_(sourceWord_) {
        if (!firstLinks_.Crosses() && !sourceWord_.links.Crosses()) run.WidenToEachOther(first_, source_, from);
    }

    // Only the source's objects are measured, after the widening; the size of the first's
    // characters plays no part.
    bool IsLarge() const { return std::ranges::any_of(source_.Objects(), IsHeadlineSize); }

    /// Returns where the walk goes on.
    UINT Settle() { return FirstIsGood() ? first_.end : TakeSource(); }

private:
    bool FirstIsGood() const {
        const bool isAsDetailed = first_.Count() >= source_.Count();
        if (!firstLinks_.HasBreaks()) {
            // An unknown first word is never kept here. A known one must have at least as many
            // objects as a known source, or at least three objects against an unknown one.
            return firstWord_.known && (sourceWord_.known ? isAsDetailed : first_.Count() >= kLeastObjectsOfWord);
        }
        // The minimum grows with the number of words, so two words need six objects between them.
        return first_.Count() >= kLeastObjectsOfWord * WordsOf(first_).size() && AreAllKnown(run_, first_) &&
               (isAsDetailed || AreAllKnown(run_, source_));
    }

    // Several source objects may share a partner, so each partner is listed once, in the order
    // met. Collection stops at kMostReplaced.
    std::vector<UINT> CoveredObjects() const {
        std::vector<UINT> covered;
        for (UINT partner : run_.LinksFrom(from_).Table().Partners(source_.first, source_.Count())) {
            if (covered.size() < kMostReplaced && std::ranges::count(covered, partner) == 0) covered.push_back(partner);
        }
        return covered;
    }

    UINT TakeSource() {
        const std::vector<UINT> covered = CoveredObjects();
        // The whole source replaces the first covered object, and the other covered objects are
        // deleted below. With nothing covered, the empty range turns the replacement into an
        // insertion at the start of the word.
        const ObjectRange target = covered.empty() ? Run(first_.first, 0) : Run(covered.front(), 1);
        // If the replacement is not recorded, none of the deletions may follow, or text would
        // vanish with nothing in its place.
        if (!run_.propose.Replace(target, source_, from_).recorded) return first_.end;
        for (UINT object : covered | std::views::drop(1)) Delete(object);

        const UINT next = RangeAround(covered).end;
        const UINT afterReplaced = first_.first + covered.size();
        for (UINT object = afterReplaced; object < first_.end; ++object) {
            if (LiesOffTheLine(run_.first[object])) Delete(object);
        }
        // The walk resumes at next, so objects before it without a partner in the source are
        // removed now.
        for (UINT object = first_.first; object < next; ++object) {
            if (run_.LinksTo(from_).IsUnpaired(object)) Delete(object);
        }
        // TakeBreaks reads the object before the position and toggles at the position, so both
        // must exist.
        if (afterReplaced > 0 && afterReplaced < run_.first.GetObjNum()) TakeBreaks(afterReplaced);
        return next;
    }

    void Delete(UINT object) { run_.propose.Delete(Run(object, 1), kNoToggle, from_); }

    bool LiesOffTheLine(const CVoteObj& object) const {
        // Vertical positions grow downwards. For a source object from 100 to 160, one with its
        // bottom at 95 lies off the line, while one that just touches 100 does not.
        return object.Bottom() < source_.FirstObject().top || object.top > source_.FirstObject().Bottom();
    }

    void TakeBreaks(UINT position) {
        // The exclusive or leaves the bits in which the two marks differ, and only those are
        // toggled.
        const DWORD differing = run_.first[position - 1].marks ^ source_.LastObject().marks;
        // A known source word does not change the blank before an object that has a partner; a
        // differing line end is toggled regardless.
        const bool keepsBlank = sourceWord_.known && !run_.LinksTo(from_).IsUnpaired(position);
        if (differing & kToggleLineEnd) run_.propose.Toggle(position, kToggleLineEnd, from_);
        if (differing & kToggleBlank && !keepsBlank) run_.propose.Toggle(position, kToggleBlank, from_);
    }

    SpellRun& run_;
    const Source from_;
    const Word& firstWord_;
    const Word& sourceWord_;
    const wco& firstLinks_;
    // Both words, widened to each other.
    Phrase first_;
    Phrase source_;
};

}  // namespace

// True tells that next has been set, whether the first's word was kept or replaced. On false, next
// is left alone.
bool RSizeCorr(SpellRun& run, Words& words, Source from) {
    LargeWord word(run, words, from);
    if (!word.IsLarge()) return false;
    words.next = word.Settle();
    return true;
}

bool FirstisTooLong(SpellRun& run, ObjectRange word, UINT sourceStart, Source from, UINT& next) {
    // Set before the tests, so that the caller can go on after the word when one of them fails.
    next = word.end;
    const UINT sourceEnd = run.LinksTo(from).PlaceOf(word.end);
    if (sourceEnd >= run.Result(from).GetObjNum()) return false;
    const std::vector<Phrase> pieces = WordsOf({run.Result(from), {sourceStart, sourceEnd}});
    const auto isKnown = [&](const Phrase& piece) { return piece.Count() < kLongWord && run.IsRealWord(piece); };
    // More than half of the pieces must be known: 3 of 4, or 3 of 5. An empty list fails as well,
    // which pieces.back() below depends on.
    if (std::ranges::count_if(pieces, isKnown) <= std::ssize(pieces) / 2) return false;

    const ObjectRange source{sourceStart, pieces.back().end};
    const std::optional<ObjectRange> partners = run.LinksFrom(from).GetSyncObjs(source);
    // A word of 40 objects may differ from its partners by at most 5, one of 100 by at most 9.
    if (!partners || Distance(partners->Count(), word.Count()) >= std::max(word.Count() / 10, kLeastLengthSlack)) {
        return false;
    }
    // The target covers the word and all partners of the source, and next moves past both so that
    // no replaced object is visited again.
    const ObjectRange target = Stretched(word, *partners);
    run.propose.Replace(target, source, from);
    next = target.end;
    return true;
}

}  // namespace tav::spell
