// The link experts' cache, and what they tell of the ordered fragments.
#include <tav/vote_experts.hpp>
#include <tuple>

#include "voting/ordering/link_side.h"

using namespace tav;

namespace {

using Fragments = std::span<const CFragment>;

/// The shares of long words on the two sides must differ by more than this, and the better exceed the second figure.
constexpr int kClearLeadPercent = 31;
constexpr int kLeastLongWordsPercent = 20;

const LinkSide& SideOf(const LinkPart& part, int side) { return side == VOTE_SIDE_FIRST ? part.first : part.second; }
const LinkSide& OtherSideOf(const LinkPart& part, int side) {
    return side == VOTE_SIDE_FIRST ? part.second : part.first;
}

/// None for an expert that has been freed.
Fragments FragmentsOf(const std::unique_ptr<LinkPart>& part, int side) {
    return part ? Fragments(SideOf(*part, side).fragments) : Fragments();
}

// A list of one fragment cannot be out of order, so it counts as unbroken whatever its state. With
// more, one changed fragment is enough, and so is a start that falls: starts 5, 9, 7 are broken,
// 5, 7, 9 are not.
bool IsBroken(Fragments fragments) {
    const auto isChanged = [](const CFragment& fragment) {
        return fragment.state == FRAG_STRETCHED || fragment.IsDiscarded() || fragment.IsInserted();
    };
    return fragments.size() > 1 &&
           (std::ranges::any_of(fragments, isChanged) || !std::ranges::is_sorted(fragments, {}, &CFragment::first));
}

/// The break bits that differ between what an object has and what it should have. Its doubts are no break: flipping
/// them would make a change of an object that the new order leaves alone.
UINT BreakChange(UINT wanted, const CVoteObj& object) { return (wanted ^ object.marks) & VOTE_MARK_BORDERS; }

/// The mark bits to flip on the object before the part.
UINT ChangeBeforePart(const LinkSide& side) {
    // The search result is dereferenced without a test, so at least one fragment must not be
    // deleted. GetPrevFlag calls this only after it has found one that remains.
    const CFragment& head = *std::ranges::find_if_not(side.fragments, &CFragment::IsDeleted);
    // The list may have been reordered, so the part's start is the smallest first object, not that
    // of the front fragment. With starts 12, 8, 15 the object before the part is 7; with a start
    // of 0 there is none.
    const UINT start = std::ranges::min(side.fragments, {}, &CFragment::first).first;
    return head.IsInserted() || start == 0 ? 0 : BreakChange(head.flagsBefore, side.result[start - 1]);
}

/// A fragment's own break, joined with that before the next, unless it is the last to remain.
UINT BreakAfter(Fragments fragments, size_t position) {
    const Fragments rest = fragments.subspan(position + 1);
    if (std::ranges::none_of(rest, &CFragment::Remains)) return fragments[position].flagsLast;
    return fragments[position].flagsLast | std::ranges::find_if_not(rest, &CFragment::IsDeleted)->flagsBefore;
}

/// Insertions at the end of the list go behind the fragment before them.
UINT InsertionPoint(Fragments fragments, size_t position) {
    // Takes effect when nothing but insertions follows. After a kept fragment of objects 10 to 13,
    // two closing insertions both get 14. If the whole list is insertions, the loop finds nothing
    // and the fragment's own first object is used.
    if (std::ranges::all_of(fragments.subspan(position), &CFragment::IsInserted)) {
        for (const CFragment& earlier : fragments.first(position) | std::views::reverse) {
            if (!earlier.IsInserted()) return earlier.End();
        }
    }
    return fragments[position].first;
}

/// Whether the words of one side are clearly better than the other's.
bool AreBetter(const CVSpellExpert::CVChrStat& own, const CVSpellExpert::CVChrStat& other) {
    // Numbers are added to the good words and to the long ones alike, so a number weighs as a long
    // word.
    const Extent good = own.goodLetterWords + own.goodNumbers;
    const Extent goodLong = own.goodLetterLong + own.goodNumbers;
    const Extent otherGood = other.goodLetterWords + other.goodNumbers;
    const Extent otherGoodLong = other.goodLetterLong + other.goodNumbers;
    // The difference of the shares goodLong / good and otherGoodLong / otherGood, multiplied out
    // to avoid a division by zero. With 8 long of 10 good words against 4 of 10, the lead is 80 -
    // 40 = 40 out of 100, which is above 31 percent.
    const Extent lead = goodLong * otherGood - good * otherGoodLong;
    return ExceedsPercent(lead, good * otherGood, kClearLeadPercent) &&
           ExceedsPercent(goodLong, good, kLeastLongWordsPercent);
}

/// The index of the better side.
std::optional<int> BetterSide(const std::array<CVSpellExpert::CVChrStat, 2>& statistics) {
    const auto& [first, second] = statistics;
    if (AreBetter(first, second)) return 0;
    if (AreBetter(second, first)) return 1;
    // A good long word beside a bad one makes the product of the good counts 0, so neither test
    // above can pass. For one word against one word, the difference in long words decides instead.
    if (first.words != 1 || second.words != 1 || first.goodLetterLong == second.goodLetterLong) return std::nullopt;
    return second.goodLetterLong > first.goodLetterLong ? 1 : 0;
}

}  // namespace

// ---- The cache ----

CLinkExp::CLinkExp() = default;
// Defined here, where link_side.h makes LinkPart a complete type, which the unique_ptr needs to
// delete it.
CLinkExp::~CLinkExp() = default;

// Sets just the key, which is all that a cache lookup needs; CVLinkExpert adds the fragments when
// no cached expert matches. The key holds plain pointers to the view and both results, so these
// must outlive the use of the expert.
CLinkExp::CLinkExp(const CGetVSync& view, UINT part) {
    const CVoteSync& sync = view.GetVoteSync();
    const char* engine = sync.Result(VOTE_SIDE_FIRST).GetEngine();
    key_ = {&view, part, sync.GetResult(VOTE_SIDE_FIRST), sync.GetResult(VOTE_SIDE_SECOND), engine ? engine : ""};
}

// The expert keeps its key and its place in the cache, so the indexes in other handles stay right.
// From then on it reports no fragments, and WhichIndexOrderGood gives VOTE_ORDER_BOTH_GOOD.
void CLinkExp::Free() {
    part_.reset();
    wordChecks_.RemoveAll();
}

// A handle holds an index, not a pointer, so it is checked against the present size of the cache
// at each access.
CLinkExp& CLinkExp::ElementData(const CVLinkExpert& handle) {
    CLinkExpArray& cache = CVExpertsHolder::GetExperts();
    if (handle.index_ >= cache.GetSize()) throw VOTE_ARRAYINDEX_INVALID;
    return *cache[handle.index_];
}

// The fields are compared in turn and the first difference decides: with the same view, part 2
// against part 3 gives -1. Views and results are told apart by address, not by content.
int CLinkExpArray::Compare(const CLinkExp* key, const CLinkExp* value) const {
    const auto fieldsOf = [](const CLinkExp::Key& k) { return std::tie(k.view, k.part, k.first, k.second, k.engine); };
    const auto order = fieldsOf(key->key_) <=> fieldsOf(value->key_);
    return (order > 0) - (order < 0);
}

CVLinkExpert::CVLinkExpert(const CGetVSync& view, UINT part) {
    CLinkExpArray& cache = CVExpertsHolder::GetExperts();
    std::unique_ptr<CLinkExp> expert(new CLinkExp(view, part));
    // The condition also steps the index down, so inside the loop index_ is already the position
    // of the element compared, and a match returns with it set. Without a match, Add below
    // overwrites it.
    for (index_ = cache.GetSize(); index_-- > 0;) {
        if (cache.Compare(expert.get(), cache.GetCompare(cache.ElementAt(index_))) == 0) return;
    }
    if (part > view.GetDiffPartNum()) throw VOTE_ARRAYINDEX_INVALID;
    expert->part_ = std::make_unique<LinkPart>(view.GetVoteSync(), view.Part(part));
    // The fragments must be collected before they can be ordered. If either step throws, the cache
    // has not been touched and the unique_ptr deletes the expert.
    expert->CollectFragments();
    expert->OrderFragments();
    // Released after Add, so that the expert is still deleted if Add throws.
    index_ = cache.Add(expert.get());
    expert.release();
}

// ---- The new order ----

int CVLinkExpert::WhichIndexOrderGood(CVArray<UINT>& order, CVArray<UINT>& marks, CVArray<UINT>& references,
                                      CVArray<CVRect>& boxes) const {
    // Only the order is cleared in every case. When both sides or neither are good, marks,
    // references and boxes keep what the caller had in them.
    order.RemoveAll();
    const int good = Expert().WhichIndexOrderGood();
    if (good == VOTE_ORDER_FIRST_GOOD || good == VOTE_ORDER_SECOND_GOOD) {
        // The cast relies on the good side having the same number in both enumerations.
        const VoteSide broken = OtherSide(static_cast<VoteSide>(good));
        GetIndex(broken, order);
        GetPrevFlag(broken, marks);
        GetChangedRects(broken, references, boxes);
    }
    return good;
}

int CLinkExp::WhichIndexOrderGood() const {
    const bool secondBroken = IsBroken(FragmentsOf(part_, VOTE_SIDE_SECOND));
    if (IsBroken(FragmentsOf(part_, VOTE_SIDE_FIRST)))
        return secondBroken ? VOTE_ORDER_NEITHER_GOOD : VOTE_ORDER_SECOND_GOOD;
    return secondBroken ? VOTE_ORDER_FIRST_GOOD : VOTE_ORDER_BOTH_GOOD;
}

// Lists the objects in their new order: if fragments of objects 5 to 6 and then 3 to 4 remain, the
// result is 5, 6, 3, 4.
void CLinkExp::GetIndex(int side, CVArray<UINT>& order) const {
    order.RemoveAll();
    for (const CFragment& fragment : FragmentsOf(part_, side)) {
        if (!fragment.Remains()) continue;
        for (UINT object : fragment.Objects().Indexes()) order.Add(object);
    }
}

// Gives one entry more than GetIndex. The first holds bits to flip on the object before the part;
// the others are complete marks, one for each object in the new order. Without fragments, the
// caller's array is left as it was.
void CLinkExp::GetPrevFlag(int side, CVArray<UINT>& marks) const {
    const Fragments fragments = FragmentsOf(part_, side);
    if (fragments.empty()) return;
    const LinkSide& own = SideOf(*part_, side);
    marks.RemoveAll();
    marks.Add(std::ranges::any_of(fragments, &CFragment::Remains) ? ChangeBeforePart(own) : 0);
    for (size_t position = 0; position < fragments.size(); ++position) {
        const CFragment& fragment = fragments[position];
        if (!fragment.Remains()) continue;
        for (const CVoteObj& object : own.result.Objects(fragment.first, fragment.count - 1)) marks.Add(object.marks);
        // The last object may have a new neighbour, so its border bits are worked out afresh while
        // its other bits stay. The objects before it keep their marks, since their neighbours
        // within the fragment are the same.
        const UINT doubts = own.LastObject(fragment).marks & ~UINT{VOTE_MARK_BORDERS};
        marks.Add(doubts | BreakAfter(fragments, position));
    }
}

// The references run parallel to the objects of GetIndex. A 0 means no changed box, and other
// values are box indexes plus one: the second stretched fragment, with three objects, adds 2, 2,
// 2.
void CLinkExp::GetChangedRects(int side, CVArray<UINT>& references, CVArray<CVRect>& boxes) const {
    const Fragments fragments = FragmentsOf(part_, side);
    if (fragments.empty()) return;
    references.RemoveAll();
    boxes.RemoveAll();
    for (const CFragment& fragment : fragments) {
        if (!fragment.Remains()) continue;
        const UINT reference = fragment.state == FRAG_STRETCHED ? boxes.Add(fragment.box) + 1 : 0;
        references.InsertAt(references.GetSize(), reference, fragment.count);
    }
}

// ---- Insertions and deletions ----

UINT CLinkExp::GetInsertNum(int side) const {
    return std::ranges::count_if(FragmentsOf(part_, side), &CFragment::IsInserted);
}

UINT CLinkExp::GetDeleteNum(int side) const {
    return std::ranges::count_if(FragmentsOf(part_, side), &CFragment::IsDeleted);
}

// Insertions are numbered from the back of the list, so number 0 is the last one; GetDelete
// numbers from the front. The outputs are written only when the result is true.
bool CLinkExp::GetInsert(int side, UINT number, UINT& position, UINT& count, UINT& sourceFirst, UINT& sourceCount,
                         UINT& markChange) const {
    const Fragments fragments = FragmentsOf(part_, side);
    for (size_t i = fragments.size(); i-- > 0;) {
        const CFragment& fragment = fragments[i];
        // The number goes down at insertions alone, because the first test skips the rest. Number
        // 1 passes over one insertion and stops at the next.
        if (!fragment.IsInserted() || number-- > 0) continue;
        position = InsertionPoint(fragments, i);
        count = fragment.count;
        sourceFirst = fragment.srcFirst;
        sourceCount = fragment.srcCount;
        const CVoteRes& source = OtherSideOf(*part_, side).result;
        // Without source objects there is no last one to compare with, and the index could fall
        // below zero.
        markChange = sourceCount > 0 ? BreakChange(fragment.flagsLast, source[sourceFirst + sourceCount - 1]) : 0;
        return true;
    }
    return false;
}

// A deletion has no source on the other side, hence VOTE_NO_INDEX and a count of 0.
bool CLinkExp::GetDelete(int side, UINT number, UINT& first, UINT& count, UINT& sourceFirst, UINT& sourceCount) const {
    for (const CFragment& fragment : FragmentsOf(part_, side)) {
        if (!fragment.IsDeleted() || number-- > 0) continue;
        first = fragment.first;
        count = fragment.count;
        sourceFirst = VOTE_NO_INDEX;
        sourceCount = 0;
        return true;
    }
    return false;
}

// ---- Words ----

UINT CLinkExp::CheckWordOn() {
    // A list that has been filled is reused. After Free the list is empty too, so the result is 0.
    if (!part_ || !wordChecks_.IsEmpty()) return wordChecks_.GetSize();
    const ObjectRange objects = part_->first.part;
    const CGetWSync& view = key_.view->GetVoteSync().WordView();
    for (UINT index = 0; view.GetDiffOr(DIFF_ORDER | DIFF_ORDER_SPAN, index); ++index) {
        const VoteDiffPart& words = view.Part(index);
        // For a part that starts at object 10, a word difference over 5 to 9 ends at 10 and is
        // skipped; one over 8 to 11 is taken.
        if (words.end[0] <= objects.first) continue;
        // A difference without objects on the first side does not end the scan, wherever it
        // stands. Stopping here relies on the differences coming in reading order.
        if (words.end[0] > words.start[0] && words.start[0] + 1 >= objects.end) break;
        WordCheck check{words, {}};
        check.statistics[0].DoChrStat(*key_.first, words.start[0], words.end[0] - words.start[0]);
        check.statistics[1].DoChrStat(*key_.second, words.start[1], words.end[1] - words.start[1]);
        wordChecks_.Add(check);
    }
    return wordChecks_.GetSize();
}

// CheckWordOn must have filled the list first. Without a clear winner the result is false, yet the
// outputs are still set, with the first side's words as the preferred ones.
bool CLinkExp::BetterWords(UINT number, const CVoteRes*& result, UINT& first, UINT& count, UINT& otherFirst,
                           UINT& otherCount) const {
    if (wordChecks_.IsEmpty()) throw VOTE_EMPTY_ARRAY;
    if (number >= wordChecks_.GetSize()) throw VOTE_ARRAYINDEX_INVALID;
    const auto& [words, statistics] = wordChecks_[number];
    const std::optional<int> better = BetterSide(statistics);
    const int side = better.value_or(0);
    result = side == 0 ? key_.first : key_.second;
    first = words.start[side];
    count = words.end[side] - first;
    otherFirst = words.start[1 - side];
    otherCount = words.end[1 - side] - otherFirst;
    return better.has_value();
}
