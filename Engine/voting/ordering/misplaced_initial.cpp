// An initial that both engines have read, in different places of the reading order.
#include <tav/vote_spell_expert.hpp>

#include "voting/ordering/initials.h"
#include "voting/ordering/placement.h"

namespace tav {
namespace {

constexpr int kInNextLinePercent = 51;
constexpr int kBesideLinePercent = 70;
constexpr UINT kObjectsIntoLine = 9;
constexpr size_t kShortestJoinedWord = 3;
constexpr size_t kLongestJoinedWord = 62;

/// The fragments that reach well into the line above or below their own.
FragmentGroup TallFragments(LinkSide& side) {
    // Positions are added in rising order, so the members are sorted.
    FragmentGroup tall(side);
    for (int position = 0; position < side.Count(); ++position) {
        const auto reachesInto = [&](int line) {
            const std::optional<CVRect> box = side.ReadLineBox(line);
            return box && CoversHeight(side[position].box, *box, kInNextLinePercent);
        };
        const int line = side.InnerReadLineOf(side[position].first);
        if (reachesInto(line - 1) || reachesInto(line + 1)) tall.members.Add(position);
    }
    return tall;
}

/// The box of an object some words into a line, which shows where the line runs, initial or not.
CVRect lefthalfside_linerect(UINT start, const CVoteRes& result) {
    for (UINT index = start; index < result.GetObjNum(); ++index) {
        const CVoteObj& object = result[index];
        // With a start of 100, a word end at 109 is still too early and one at 110 is taken. A
        // line end is taken wherever it comes.
        if (object.EndsLine() || (object.EndsWord() && index > start + kObjectsIntoLine)) return object;
    }
    return {};
}

// True when the initial was read after a line that it stands beside, so it comes late in the
// order. Lines that start at or after the initial are not looked at, which needs the group's first
// member to be its earliest.
bool StandsBesideEarlierLine(const FragmentGroup& initial) {
    const LinkSide& side = initial.side;
    for (int line = side.firstLine; line <= side.lastLine; ++line) {
        const UINT start = side.ReadLineObjects(line).first;
        if (start >= initial.Member(0).first) break;
        if (CoversHeight(initial.Box(), lefthalfside_linerect(start, side.result), kBesideLinePercent)) return true;
    }
    return false;
}

// Finds the place through the other side: the nearest paired object before the reference initial
// leads to its partner here, and the initial goes after the fragment that holds it. If the initial
// starts at 40, object 39 is unpaired and 38 is tied to 52, that is the fragment holding 52.
// Without such a partner the search starts at the front.
int PlaceOfInitial(const FragmentGroup& late, const FragmentGroup& reference) {
    const UINT referenceStart = reference.Member(0).first;
    if (referenceStart == 0) return kFront;
    const std::optional<UINT> predecessor = reference.side.LastPartnerBefore(referenceStart);
    const CVRect& box = late.Member(0).box;
    return SkipUnpairedAbove(late.side, predecessor ? late.side.PositionHolding(*predecessor) : kFront, box,
                             Extent{box.left} + 1);
}

/// Takes out the break after an initial that makes a good word with what follows.
void JoinToWord(LinkSide& side, int position) {
    CFragment& initial = side[position];
    if (!(initial.flagsLast & VOTE_MARK_BORDERS) || position + 1 == side.Count()) return;
    CFragment& next = side[position + 1];
    const ObjectRange word = side.WordOf(next);
    // The whole word around the next fragment's first object is taken, which may run over several
    // fragments.
    const std::u16string joined = std::u16string(side.Text(initial)).append(side.Text(word));
    if (joined.size() < kShortestJoinedWord || joined.size() > kLongestJoinedWord) return;
    if (!CVSpellExpert(side.result).CheckHyphenWord(&side.result, next.first, joined.data(), joined.size())) return;

    SetBreak(initial, next, 0);
    UINT expected = next.first;
    // The fragments that carry on the word are settled along with it. For a word of objects 20 to
    // 25, fragments 20 to 22 and 23 to 25 are kept; one starting at 26, or out of sequence, ends
    // the loop.
    for (CFragment& fragment : std::span(side.fragments).subspan(position + 1)) {
        if (fragment.first != expected || !word.Contains(expected)) break;
        fragment.Settle(FRAG_KEPT);
        expected = fragment.End();
    }
}

/// Both groups are sorted runs.
void MoveInitial(const FragmentGroup& late, const FragmentGroup& reference) {
    LinkSide& side = late.side;
    // As the members are a sorted run, the first position and the size describe them all. The move
    // makes the positions stored in the group stale, so the code below uses the returned one.
    const int first = side.MoveAfter(late.members[0], late.Size(), PlaceOfInitial(late, reference));
    const int last = first + late.Size() - 1;
    // The initial's outer breaks belonged to its old place, so they are taken from the side that
    // has it in the right place. The neighbours' facing breaks are then made to match, and
    // JoinToWord must come last because it reads the result.
    side[first].flagsBefore = reference.Member(0).flagsBefore;
    side[last].flagsLast = reference.Member(reference.Size() - 1).flagsLast;
    if (first > 0) side[first - 1].flagsLast = side[first].flagsBefore;
    if (last + 1 < side.Count()) side[last + 1].flagsBefore = side[last].flagsLast;
    JoinToWord(side, first);
}

bool puzzleSimpleLinkInitials(const FragmentGroup& firstTall, int start, const FragmentGroup& secondTall) {
    FragmentGroup first(firstTall.side);
    for (int position = start; firstTall.Has(position); ++position) first.members.Add(position);
    FragmentGroup second(secondTall.side);
    second.ConnectTo(first);
    second.Sort();
    // Going back from the second side must lead to the same number of fragments. If the initial's
    // partner is also tied to another fragment, two come back instead of one and nothing is moved.
    // An empty second group fails here too, before its first member is read.
    FragmentGroup tiedBack(first.side);
    tiedBack.ConnectTo(second);
    const bool allTall = std::ranges::all_of(second.members, [&](int position) { return secondTall.Has(position); });
    if (!allTall || tiedBack.Size() != first.Size() || !second.IsOneRun()) return false;

    const bool firstIsLate = StandsBesideEarlierLine(first);
    // One side must be late and the other not; otherwise neither can serve as the reference.
    if (firstIsLate == StandsBesideEarlierLine(second)) return false;
    // Settled before the move, while the positions in the groups still hold.
    first.Settle(FRAG_KEPT);
    second.Settle(FRAG_KEPT);
    MoveInitial(firstIsLate ? first : second, firstIsLate ? second : first);
    return true;
}

}  // namespace

void puzzleInitials(LinkPart& part) {
    const FragmentGroup firstTall = TallFragments(part.first);
    const FragmentGroup secondTall = TallFragments(part.second);
    if (secondTall.members.IsEmpty()) return;
    for (int position : firstTall.members) {
        // Only the first tall fragment that starts a read line is tried, whether or not it can be
        // placed.
        if (!part.first.StartsReadLine(part.first[position].first)) continue;
        puzzleSimpleLinkInitials(firstTall, position, secondTall);
        return;
    }
}

}  // namespace tav
