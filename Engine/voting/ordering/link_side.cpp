// A side's list of fragments, and how its objects are cut into them.
#include "voting/ordering/link_side.h"

#include <tav/vote_chr_expert.hpp>
#include <tav/vote_spell_expert.hpp>

namespace tav {
namespace {

// The bits that a fragment stores. DIFF_ORDER_GROUP also separates fragments, in DifferAlike, but
// is not kept.
constexpr differin_t kFragmentBits = DIFF_ORDER | DIFF_ORDER_SPAN | DIFF_MISSING;

// The shapes of objects up to these heights say nothing.
constexpr int kTallestWithoutWidthRule = 7;
constexpr int kTallestWithoutHeightRule = 6;

// More than 1.8 times as wide as high: at height 20, a width of 37 is wide and 36 is not.
bool IsWide(const CVoteObj& object) { return object.height * 18 < object.width * 10; }

bool FollowsClosely(const CVoteObj& object, const CVoteObj& next) {
    // The last of the three conditions refuses a next object whose middle lies left of this one's
    // left edge, as at a jump back to a new line.
    return GapAfter(object, next) <= next.height / 4 && -OverlapY(object, next) <= TallerHeight(object, next) / 2 &&
           next.Right() >= object.left + next.width / 2;
}

/// A narrow object beside a much wider one, near or apart, is another character; only one that lies mostly within the
/// wide one belongs with it.
bool WidthsClash(const CVoteObj& a, const CVoteObj& b) {
    if (std::min(a.height, b.height) <= kTallestWithoutWidthRule) return false;
    const auto [narrow, wide] = std::minmax(a.width, b.width);
    const Extent overlap = OverlapX(a, b);
    // Widths 10 and 22 pass the first test, 210 < 220. Without overlap they clash, 220 > 120; with
    // the narrow one wholly covered they do not, as 120 is not above 120.
    return narrow * 21 < wide * 10 && overlap < wide && (wide - overlap) * 10 > narrow * 12;
}

bool HeightsClash(const CVoteObj& a, const CVoteObj& b) {
    const auto [low, tall] = std::minmax(a.height, b.height);
    // Clashes below two thirds: heights 19 and 30 clash, 20 and 30 do not.
    return low > kTallestWithoutHeightRule && low * 3 < tall * 2;
}

bool BelongTogether(const CVoteObj& object, const CVoteObj& next) {
    return object.dropCap == next.dropCap && !object.EndsWordOrLine() && !IsWide(object) && !IsWide(next) &&
           FollowsClosely(object, next) && !WidthsClash(object, next) && !HeightsClash(object, next);
}

bool DifferAlike(const CVSyncArray& links, UINT a, UINT b) {
    // Three yes-or-no answers are compared, not the bits, so an object with only DIFF_ORDER and
    // one with only DIFF_MISSING are alike.
    const auto kindOf = [&](UINT object) {
        return std::array{links.HasAny(object, DIFF_ORDER | DIFF_MISSING), links.HasAny(object, DIFF_ORDER_SPAN),
                          links.HasAll(object, DIFF_ORDER | DIFF_ORDER_GROUP)};
    };
    return kindOf(a) == kindOf(b);
}

}  // namespace

LinkSide::LinkSide(const CVoteSync& sync, VoteSide side, ObjectRange objects)
    : result(sync.Result(side)),
      links(sync.Links(side)),
      part(objects),
      lineStarts_(sync.GetLineStart(&result)),
      lineBoxes_(sync.GetLineRects(&result)) {
    // For an empty part, part.end - 1 could wrap below zero. The line numbers then stay 0 and
    // there are no part lines.
    if (part.IsEmpty()) return;
    firstLine = ReadLineOf(part.first);
    lastLine = ReadLineOf(part.end - 1);
    partLineBoxes_.assign(lineBoxes_.begin() + firstLine, lineBoxes_.begin() + lastLine + 1);
}

void LinkSide::collectLinkFragmentsP() {
    fragments.clear();
    for (UINT index : part.Indexes()) {
        const CVoteObj& object = result[index];
        // The test for an empty list comes first, so result[index - 1] is read only within the
        // part. The kind is compared with the fragment's first object, whose bits stand for the
        // whole fragment.
        const bool joins = !fragments.empty() && BelongTogether(result[index - 1], object) &&
                           DifferAlike(links, fragments.back().first, index);
        if (!joins) {
            const UINT breakBefore = index > 0 ? result[index - 1].marks & VOTE_MARK_BORDERS : 0;
            const differin_t diff = links.GetDiff(index) & kFragmentBits;
            fragments.push_back({.box = object, .first = index, .flagsBefore = breakBefore, .diff = diff});
        }
        CFragment& fragment = fragments.back();
        Enclose(fragment.box, object);
        ++fragment.count;
        fragment.flagsLast = object.marks & VOTE_MARK_BORDERS;
    }
}

// From A B C D E, moving D after A gives A D B C E and returns 1; moving A B after D gives C D A B
// E and returns 2. With kFront as the target, the fragments go to the front.
int LinkSide::MoveAfter(int start, int count, int target) {
    const auto at = [&](int position) { return fragments.begin() + position; };
    if (target < start) {
        std::rotate(at(target + 1), at(start), at(start + count));
        return target + 1;
    }
    if (target < start + count) return start;
    std::rotate(at(start), at(start + count), at(target + 1));
    return target + 1 - count;
}

int LinkSide::PositionHolding(UINT object) const {
    int position = Count() - 1;
    while (position > kFront && !fragments[position].Objects().Contains(object)) --position;
    return position;
}

UINT LinkSide::LetterCount(ObjectRange objects) const { return CVChrExpert().MapWord(Text(objects)).letters; }

bool LinkSide::IsGoodWord(ObjectRange objects) const {
    return CVSpellExpert(result).CheckHyphenWord(&result, objects.first, nullptr, objects.Count());
}

std::optional<UINT> LinkSide::LastPartnerBefore(UINT object) const {
    // The arguments are a start and a count, so this covers the objects from 0 to object - 1.
    const std::span<const UINT> earlier = links.Partners(0, object);
    return earlier.empty() ? std::nullopt : std::optional(earlier.back());
}

}  // namespace tav
