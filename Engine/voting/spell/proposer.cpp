/*
 * Turns edits of the first result into entries of the agent's list, after gates that may refuse,
 * trim or split them. AddObjFromRes checks bounds, fit and lost words, then hands an empty target
 * to RecordPoint and the rest to RecordRange, which shares out the objects that are still free.
 * `touched_` remembers the taken objects of the first result, while the agent's list is searched
 * for source objects already in use. Both grow from call to call, so the order of proposals
 * matters. Toggle, Mark and NoteUndecided go past the gates and leave `touched_` alone.
 */
#include "voting/spell/proposer.h"

#include <tav/image.hpp>

namespace tav::spell {
namespace {

constexpr ObjectRange kNoSource = {VOTE_NO_INDEX, VOTE_NO_INDEX};

// How far below a line the next one starts, in parts of an inch: surely, and when it also starts further left.
constexpr int kNewLineParts = 25;
constexpr int kLikelyNewLineParts = 100;

constexpr Outcome kRefused = {false, false};

// An empty range at the very end passes, which lets text be inserted after the last object.
bool IsWithin(ObjectRange range, const CVoteRes& result) {
    return range.first <= range.end && range.end <= result.GetObjNum();
}

// The comparison is strict: {2, 4} and {4, 6} do not overlap, and an empty range overlaps nothing.
bool Overlap(ObjectRange a, ObjectRange b) { return std::max(a.first, b.first) < std::min(a.end, b.end); }

bool OverlapVertically(const CVoteObj& a, const CVoteObj& b) { return a.top < b.Bottom() && a.Bottom() > b.top; }

/// Empty for a proposal that takes no objects from another result.
ObjectRange SourceObjects(const CVAgentObj& proposal) {
    return proposal.sourceIndex == VOTE_NO_INDEX ? ObjectRange() : Run(proposal.sourceIndex, proposal.sourceCount);
}

Source SourceOf(const CVAgentObj& proposal) { return proposal.fromThird ? Source::kThird : Source::kSecond; }

void SetFonttype(CVoteRes& result, ObjectRange range, BYTE style) {
    for (UINT object : range.Indexes()) result[object].style = style;
}

}  // namespace

// One edit on its way through the gates. An empty target means an insertion or a toggle, and a
// source that starts at VOTE_NO_INDEX means a deletion. The gates for fit, lost words and line
// ends look at exchanges, which have objects on both sides.
struct Proposer::Change {
    bool IsDeletion() const { return source.first == VOTE_NO_INDEX; }
    bool IsExchange() const { return !target.IsEmpty() && !source.IsEmpty(); }

    ObjectRange target;
    ObjectRange source;
    DWORD kind;
    Source from;
};

// The extra slot in `touched_` lets an insertion after the last object be noted like one before
// any other object. One Cyrillic zone is enough to make the whole page count as Cyrillic.
Proposer::Proposer(CVoteAgent& agent, const SpellPage& page)
    : agent_(agent),
      page_(page),
      touched_(page.first.GetObjNum() + 1),
      cyrillicPage_(std::ranges::any_of(page.image.Zones(), HasCyrillicLanguage)) {}

// ---- The gates ----

bool Proposer::IsInside(const Change& change) const {
    if (!IsWithin(change.target, page_.first)) return false;
    // A deletion has a marker instead of a source range, so there are no bounds to test and no
    // third result is needed.
    if (change.IsDeletion()) return true;
    return (change.from == Source::kSecond || page_.HasThird()) && IsWithin(change.source, page_.Result(change.from));
}

bool Proposer::FitsWorse(const Change& change) const {
    if (!change.IsExchange()) return false;
    const HeightCheck check = !heightCheck  ? HeightCheck::kOff
                              : looseHeight ? HeightCheck::kLoose
                                            : HeightCheck::kStrict;
    // A higher score means a worse fit, so a tie lets the replacement through. Both sides are
    // scored with the same height check, and `looseHeight` has no effect while `heightCheck` is
    // off.
    return Score({page_.Result(change.from), change.source}, check) > Score({page_.first, change.target}, check);
}

/// Whether the target holds most of another word of the source's engine, which nothing would bring back. That happens
/// where the first engine has run two words together, or has a stray letter of a word far from it.
bool Proposer::LosesWord(const Change& change) const {
    if (!change.IsExchange()) return false;
    const Links& links = page_.LinksTo(change.from);
    const auto isInSource = [&](UINT partner) { return change.source.Contains(partner); };
    std::vector<UINT> dropped;
    for (UINT object : change.target.Indexes()) {
        const std::span<const UINT> partners = links.Partners(object);
        // An object that is taken already, or that has a partner inside the source, loses nothing
        // through this change, so its partners do not count as dropped.
        if (IsTouched(object) || std::ranges::any_of(partners, isInSource)) continue;
        dropped.insert(dropped.end(), partners.begin(), partners.end());
    }
    return std::ranges::any_of(dropped, [&](UINT partner) {
        const Reading word(WordAt(links.To(), partner));
        const UINT held = std::ranges::count_if(dropped, [&](UINT other) { return word.Contains(other); });
        // More than half of the word must be dropped: three objects of four or five, two of two or
        // three. A word without letters or digits may go, and one that the source overlaps or a
        // proposal already uses is not lost.
        return held > word.Count() / 2 && word.census.letters + word.census.digits > 0 &&
               !Overlap(word, change.source) && !FindAgentObj2(word, change.from);
    });
}

/// Whether the text after the target starts a new line, although the source ends without a line end.
bool Proposer::LosesLineEnd(const Change& change) const {
    const CVoteRes& first = page_.first;
    const CVoteRes& source = page_.Result(change.from);
    const UINT next = change.target.end;
    // Without an object after both ranges there is no next line to compare. The test also makes
    // the indexes below valid, since an exchange has a source that is not empty.
    if (!change.IsExchange() || next >= first.GetObjNum() || change.source.end >= source.GetObjNum()) return false;

    const CVoteObj& last = source[change.source.end - 1];
    const int resolution = page_.image.YResolution();
    const auto startsNewLine = [&](const CVoteObj& object) {
        // At 300 dots per inch the object must start more than 12 pixels below the bottom of the
        // last one, or more than 3 if it also starts further left.
        return object.top > last.Bottom() + resolution / kNewLineParts ||
               (object.top > last.Bottom() + resolution / kLikelyNewLineParts && object.left < last.left);
    };
    if (last.EndsLine() || !startsNewLine(first[next])) return false;
    // One low object may be a comma or an index; the one after it tells.
    return next + 1 == first.GetObjNum() || first[next + 1].EndsLine() || startsNewLine(first[next + 1]);
}

/// Whether a proposal brings the same text from the other source.
bool Proposer::IsInsertedFromOther(ObjectRange source, Source from) const {
    // The source must not be empty, as its last object is looked up. Its two ends stand for the
    // whole: the text counts as brought in when either end lands in a range that a proposal from
    // the other source uses. If the first object has no partner, the answer is no.
    if (!page_.HasThird()) return false;
    const Links& across = from == Source::kThird ? page_.partners32 : page_.partners23;
    if (across.IsUnpaired(source.first)) return false;
    const UINT start = across.PlaceOf(source.first);
    const UINT last = across.PlaceOf(source.end - 1);
    return std::ranges::any_of(agent_.GetAgentArray(), [&](const CVAgentObj& proposal) {
        const ObjectRange used = SourceObjects(proposal);
        return SourceOf(proposal) != from && (used.Contains(start) || used.Contains(last));
    });
}

bool Proposer::RepeatsOtherSource(ObjectRange source, Source from) const {
    if (!page_.HasThird()) return false;
    const Links& across = from == Source::kThird ? page_.partners32 : page_.partners23;
    // Looks at each object by itself, unlike IsInsertedFromOther. If just the third of five source
    // objects has been brought in from the other engine, this finds it, while a test of the two
    // ends would not.
    const auto isBroughtIn = [&](UINT object) {
        if (across.IsUnpaired(object)) return false;
        const UINT place = across.PlaceOf(object);
        return std::ranges::any_of(agent_.GetAgentArray(), [&](const CVAgentObj& proposal) {
            return SourceOf(proposal) != from && SourceObjects(proposal).Contains(place);
        });
    };
    return std::ranges::any_of(source.Indexes(), isBroughtIn);
}

// An object that was merely vouched for through Mark() is not touched, so the mark alone gives
// false here.
bool Proposer::HoldsLetter(UINT position) const {
    // A removal holds its objects without a letter, and another proposal may well bring that letter back.
    return IsTouched(position) && std::ranges::any_of(agent_.GetAgentArray(), [&](const CVAgentObj& proposal) {
               return position >= proposal.position && position < proposal.End() &&
                      (proposal.IsMark() || proposal.NewCount() > 0);
           });
}

// Goes back from the source to the first result. If source object 7 answers to target object 4,
// and an earlier proposal has replaced 4, bringing in 7 would write that letter a second time.
bool Proposer::SpellsTakenObjects(const Change& change) const {
    const Links& back = page_.LinksFrom(change.from);
    return std::ranges::any_of(change.source.Indexes(), [&](UINT object) {
        return std::ranges::any_of(back.Partners(object),
                                   [&](UINT partner) { return change.target.Contains(partner) && HoldsLetter(partner); });
    });
}

// Makes the tests that an insertion meets in AddObjFromRes and RecordPoint, but records and
// touches nothing. Fit and lost words are left out because those gates pass whatever is not an
// exchange.
bool Proposer::CanInsert(ObjectRange source, Source from) const {
    return !source.IsEmpty() && IsInside({{}, source, kNoToggle, from}) && !FindAgentObj2(source, from) &&
           !IsInsertedFromOther(source, from);
}

// ---- Objects of another result ----

Outcome Proposer::AddObjFromRes(ObjectRange target, ObjectRange source, DWORD kind, Source from) {
    // Without this early return, a request to keep the target would go on to RecordRange and take
    // its objects.
    if (source.first == 0 && source.end == 0) return {true, false};
    const Change change{target, source, kind, from};
    if (!IsInside(change) || FitsWorse(change) || LosesWord(change)) return kRefused;
    // Engines disagree on the style of Cyrillic type, and a word should not change it halfway.
    if (cyrillicPage_ && !source.IsEmpty()) SetFonttype(page_.Result(from), source, page_.first[target.first].style);
    // Deletions pass this test, since an empty source is never found in use.
    if (FindAgentObj2(source, from)) return kRefused;
    return target.IsEmpty() ? Outcome{true, RecordPoint(change)} : RecordRange(change);
}

// Turns half-open ranges into a first index and a count: {4, 7} becomes 4 and 3. It checks nothing
// and leaves `touched_` to its callers.
void Proposer::Record(const Change& change) {
    agent_.AddObjFromRes(change.target.first, change.target.Count(), change.source.first, change.source.Count(),
                         change.kind, change.from == Source::kThird);
}

bool Proposer::RecordPoint(const Change& change) {
    const UINT position = change.target.first;
    // The object at the position is taken even if nothing is recorded below, and later deletions
    // go around it.
    touched_[position] = true;
    if (change.source.IsEmpty()) {
        // With no source, all that a point can do is toggle a mark, which needs a kind and an
        // object at the position.
        if (change.kind == kNoToggle || position >= page_.first.GetObjNum()) return false;
        Toggle(position, change.kind, change.from);
    } else {
        if (IsInsertedFromOther(change.source, change.from)) return false;
        Record(change);
    }
    return true;
}

Outcome Proposer::RecordRange(Change change) {
    const ObjectRange target = change.target;
    // The proposal on the object before the last has settled that blank.
    if (change.IsDeletion() && target.end >= 2 && IsTouched(target.end - 2)) change.kind &= ~kToggleBlank;

    // Where earlier proposals hold some of the target, the whole source goes to its free objects; if the other engine's
    // reading of some of that source has been brought in already, or some of the source spells objects that they keep
    // or replace, that text would stand twice.
    const bool partlyTaken = std::ranges::any_of(target.Indexes(), [&](UINT object) { return touched_[object]; });
    // Must run before TouchLeadingFree, or the change would take its own touches for those of
    // earlier proposals. Deletions bring no text that could stand twice, so they go on and take
    // what is free.
    if (partlyTaken && change.IsExchange() &&
        (RepeatsOtherSource(change.source, change.from) || SpellsTakenObjects(change))) {
        return {true, false};
    }

    const UINT firstTaken = TouchLeadingFree(target);
    // A deletion that covers the decimal point is not split around it.
    const bool keepsPoint = target.Contains(splitPos) && !change.IsDeletion();
    const bool recorded = keepsPoint ? RecordAroundPoint(change) : RecordOnFreeObjects(change, firstTaken);
    if (!recorded) return {true, false};
    if (!LosesLineEnd(change)) return {true, true};
    // The source's last object has no line end at this point, so the toggle in front of the next
    // object adds one.
    Toggle(target.end, kToggleLineEnd);
    return {false, true};
}

/// Takes the objects up to the first that is taken already, and returns that one.
UINT Proposer::TouchLeadingFree(ObjectRange range) {
    // For {3, 8} with 5 taken, this takes 3 and 4 and returns 5. With nothing taken it returns the
    // end, 8.
    UINT object = range.first;
    while (object < range.end && !touched_[object]) touched_[object++] = true;
    return object;
}

/// The first free stretch gets the whole source, and later free objects are deleted.
bool Proposer::RecordOnFreeObjects(const Change& change, UINT firstTaken) {
    // With target {3, 8} and 5 taken, the source goes to {3, 5}, and 6 and 7 are deleted one by
    // one. If 3 itself is taken, the first free object after it gets the source. The kind goes
    // with the first record alone, because later ranges have a different object before them, whose
    // marks should stay.
    bool recorded = firstTaken > change.target.first;
    if (recorded) Record({{change.target.first, firstTaken}, change.source, change.kind, change.from});
    for (UINT object = firstTaken; object < change.target.end; ++object) {
        if (touched_[object]) continue;
        touched_[object] = true;
        Record({Run(object, 1), recorded ? kNoSource : change.source, recorded ? kNoToggle : change.kind, change.from});
        recorded = true;
    }
    return recorded;
}

/// Replaces what stands before and after the decimal point.
bool Proposer::RecordAroundPoint(const Change& change) {
    constexpr UINT kMostObjects = 2;
    const auto inSource = page_.LinksTo(change.from).GetSyncObjs(Run(splitPos, 1));
    const auto kept = inSource ? page_.LinksFrom(change.from).GetSyncObjs(*inSource) : std::nullopt;
    // The point is followed into the source's engine and back. If that leads nowhere, covers more
    // than two objects on either side or leaves the ranges of the change, there is no clear place
    // to cut, and nothing is recorded.
    if (!kept || kept->Count() > kMostObjects || inSource->Count() > kMostObjects) return false;
    if (!change.target.Contains(*kept) || !change.source.Contains(*inSource)) return false;

    // With target {10, 15}, source {20, 25} and the point at 12 answering to 22, {20, 22} replaces
    // {10, 12} and {23, 25} replaces {13, 15}. Object 12 stays.
    Record({{change.target.first, kept->first}, {change.source.first, inSource->first}, kNoToggle, change.from});
    Record({{kept->end, change.target.end}, {inSource->end, change.source.end}, change.kind, change.from});
    return true;
}

void Proposer::AddObjFromResIns(ObjectRange target, ObjectRange source, DWORD kind) {
    const CVoteRes& first = page_.first;
    const Links& links = page_.partners12;
    const UINT position = target.first;
    if (target.IsEmpty() && !source.IsEmpty() && position > 0 && position + 1 < first.GetObjNum()) {
        // The object at the position belongs to the stretch whether or not it has a partner; its
        // neighbours join while they have none.
        ObjectRange stretch = Run(position, 1);
        while (stretch.first > 0 && links.IsUnpaired(stretch.first - 1)) --stretch.first;
        while (stretch.end < first.GetObjNum() && links.IsUnpaired(stretch.end)) ++stretch.end;
        // Spreading needs at least two objects, and the source's ends must lie at the height of
        // the stretch's ends. Otherwise the source goes in as one piece.
        if (stretch.Count() > 1 && OverlapVertically(page_.second[source.first], first[stretch.first]) &&
            OverlapVertically(page_.second[source.end - 1], first[stretch.end - 1])) {
            return Spread(stretch, source);
        }
    }
    AddObjFromRes(target, source, kind);
}

/// Inserts each run of source objects into the gap of the stretch in which it lies. Those that lie in no gap are left.
void Proposer::Spread(ObjectRange stretch, ObjectRange source) {
    const CVoteRes& first = page_.first;
    const CVoteRes& second = page_.second;
    UINT place = stretch.first;
    // Say the stretch has boxes from 0 to 10 and from 30 to 40, and the source has boxes from 12
    // to 20 and from 50 to 60. The first source object goes in before the second box, the other
    // after it. `place` never moves back, so both sides have to run from left to right.
    for (UINT start = source.first; start < source.end;) {
        while (place < stretch.end && first[place].Right() < second[start].left) ++place;
        UINT end = start;
        while (end < source.end && (place == stretch.end || second[end].Right() < first[place].left)) ++end;
        if (end > start) {
            // The kind acts on the object before `place`, so the toggle makes its line end agree
            // with that of the source object before the run.
            const bool lineEndsDiffer =
                start > 0 && place > 0 && second[start - 1].EndsLine() != first[place - 1].EndsLine();
            Insert(place, {start, end}, lineEndsDiffer ? kToggleLineEnd : kNoToggle);
        }
        // A source object that fits no gap leaves `end` at `start`; the step of one skips it and
        // keeps the loop from standing still.
        start = std::max(end, start + 1);
    }
}

// ---- Text, breaks and deletions ----

bool Proposer::AddObj(ObjectRange target, Codes text, const CVoteObj& model, DWORD kind) {
    if (!IsWithin(target, page_.first)) return false;
    // All or nothing: a text is not shared out among free objects as a source range is. An empty
    // target passes and touches nothing, so inserting a text does not protect the object at its
    // position.
    if (std::ranges::any_of(target.Indexes(), [this](UINT object) { return IsTouched(object); })) return false;
    TouchLeadingFree(target);
    agent_.AddObj(target.first, target.Count(), text.data(), text.size(), model, kind);
    return true;
}

void Proposer::InheritFlags(ObjectRange target, ObjectRange source) {
    if (target.IsEmpty() || source.IsEmpty() || target.end >= page_.first.GetObjNum()) return;
    const CVoteObj& oldLast = page_.first[target.end - 1];
    const CVoteObj& newLast = page_.second[source.end - 1];
    // A toggle flips a mark, so it is recorded just where the old and the new end differ.
    if (oldLast.EndsWord() != newLast.EndsWord() && page_.partners12.IsUnpaired(target.end)) {
        Toggle(target.end, kToggleBlank);
    }
    if (oldLast.EndsLine() != newLast.EndsLine()) Toggle(target.end, kToggleLineEnd);
}

UINT Proposer::DelSyncObjs(const Links& toFirst, ObjectRange range) {
    // Partners are deleted one at a time, so objects that stand between them are left alone.
    for (UINT partner : toFirst.Table().Partners(range.first, range.Count())) Delete(Run(partner, 1));
    return *toFirst.Table().GetFirstItem(range.first + range.Count());
}

void Proposer::DelGarbObjs(const Phrase& phrase) {
    const CVChrExpert chars;
    const CVoteRes& result = *phrase.result;
    // Starts at the phrase, so if no letter is kept, the breaks pass to the object before the
    // phrase.
    UINT afterKept = phrase.first;
    const CVoteObj* deleted = nullptr;
    for (UINT object : phrase.Indexes()) {
        if (chars.IsAlpha(CodeAt(phrase.TextOnward(), object - phrase.first))) {
            afterKept = object + 1;
        } else {
            Delete(Run(object, 1));
            deleted = &result[object];
        }
    }
    if (!deleted || afterKept == 0 || afterKept >= result.GetObjNum()) return;
    const CVoteObj& kept = result[afterKept - 1];
    // If letters 4 and 5 are followed by a deleted 6 that ended the line, `afterKept` is 6 and the
    // toggle gives the line end to 5.
    if (deleted->EndsLine() && !kept.EndsLine()) Toggle(afterKept, kToggleLineEnd);
    if (deleted->EndsWord() && !kept.EndsWord()) Toggle(afterKept, kToggleBlank);
}

void Proposer::Toggle(UINT position, DWORD kind, Source from) { Record({{position, position}, {}, kind, from}); }

void Proposer::Mark(ObjectRange target) { Record({target, {}, kNoToggle, Source::kSecond}); }

void Proposer::NoteUndecided(ObjectRange target, ObjectRange second) {
    agent_.AddDNObjFromRes(target.first, target.Count(), second.first, second.Count());
}

// ---- Searches ----

std::optional<Proposer::Match> Proposer::FindAgentObj(const CVAgentObj& wanted) const {
    const CVArray<CVAgentObj>& proposals = agent_.GetAgentArray();
    const auto endsRunOfPoints = [&](UINT last) {
        // There are too few proposals up to here for a full run, and the subtraction below would
        // wrap around.
        if (last + 1 < wanted.count) return false;
        return std::ranges::all_of(Run(0, wanted.count).Indexes(), [&](UINT step) {
            const CVAgentObj& point = proposals[last + 1 - wanted.count + step];
            return point.count == 0 && point.position == wanted.position + step;
        });
    };
    for (UINT index = 0; index < proposals.GetSize(); ++index) {
        const CVAgentObj& proposal = proposals[index];
        if (proposal.sourceIndex != wanted.sourceIndex || proposal.sourceCount != wanted.sourceCount) continue;
        if (proposal.position == wanted.position && proposal.count == wanted.count) return Match{index, true};
        // For a range at 4 with three objects, the points must stand at 4, 5 and 6 in successive
        // proposals. The last of them carries the wanted source; the earlier ones are checked for
        // their positions alone.
        if (endsRunOfPoints(index)) return Match{index, false};
    }
    return std::nullopt;
}

bool Proposer::FindAgentObj2(ObjectRange source, Source from) const {
    return !source.IsEmpty() && std::ranges::any_of(agent_.GetAgentArray(), [&](const CVAgentObj& proposal) {
        // Sharing one object is enough: a proposal that uses {10, 14} also blocks {13, 16}.
        return SourceOf(proposal) == from && Overlap(SourceObjects(proposal), source);
    });
}

bool Proposer::FindAgentObj3(UINT object, Source from) const {
    const CVoteObj& wanted = page_.Result(from)[object];
    const auto hasSameCorner = [&](const CVoteObj& other) {
        return other.left == wanted.left && other.top == wanted.top;
    };
    return std::ranges::any_of(agent_.GetAgentArray(), [&](const CVAgentObj& proposal) {
        const ObjectRange used = SourceObjects(proposal);
        if (!used.Contains(object)) return false;
        if (SourceOf(proposal) == from) return true;
        return std::ranges::any_of(Phrase(page_.Result(SourceOf(proposal)), used).Objects(), hasSameCorner);
    });
}

}  // namespace tav::spell
