/*
 * Settles fragments that read the same spot of the page more than once. The entry points look for
 * one pattern each, such as a repeat, a large box over smaller ones, a letter split from its
 * accent or a tall fragment against two halves, and record the finding in the fragments' states.
 * The accent test also fixes the pair, and the test for halves also trims a box. A last step
 * brings the deleted fragments into the order of their objects.
 */
#include "voting/ordering/readings.h"

#include <tav/vote_chr_expert.hpp>

#include "voting/ordering/characters.h"

namespace tav {
namespace {

constexpr int kSamePlacePercent = 80;
constexpr int kOverlaidPercent = 40;
constexpr int kMostLigatureFragments = 3;
constexpr size_t kLongestTextAroundLigature = 5;
constexpr int kFewestForMeanArea = 4;
constexpr int kWidestGapToAccent = 3;

// Four places leave room for a terminating zero behind three letters, which ends an entry when it
// is read as a string.
constexpr WCHAR kLigatures[][4] = {
    {'f'_chr, 'i'_chr}, {'r'_chr, 'i'_chr}, {'f'_chr, 'f'_chr}, {'f'_chr, 'l'_chr}, {'a'_chr, 'e'_chr},
    {'o'_chr, 'e'_chr}, {'i'_chr, 'j'_chr}, {'f'_chr, 't'_chr}, {'V'_chr, 'i'_chr}, {'f'_chr, 'f'_chr, 'i'_chr},
};

/// The letters that an engine may read as a letter and a mark.
std::u16string_view SplittableLetters(int language) {
    switch (language) {
        case LANG_GERMAN:
            return u"iIj";
        case LANG_FRENCH:
            return u"iIjJàÀâÂçÇéÉèÈîÎôÔûÛùÙ";
        case LANG_PORTUGUESE:
            return u"iIjJáÁàÀâÂãÃçÇéÉèÈêÊíÍìÌóÓôÔòÒõÕúÚ";
        case LANG_SPANISH:
            return u"iIjJáÁéÉíÍñÑóÓúÚ";
        case LANG_ITALIAN:
            return u"iIjJàÀéÉèÈíÍìÌîÎóÓòÒúÚùÙ";
        default:
            return u"iIjJ";
    }
}

bool Contains(std::u16string_view text, std::u16string_view piece) { return text.find(piece) != text.npos; }

bool IsRepeatOf(const LinkSide& side, const CFragment& fragment, const CFragment& earlier) {
    // Coverage is asked both ways, so a small box inside a large one is no repeat even with the
    // same text.
    return (earlier.diff & DIFF_ORDER_GROUP) && CoversArea(earlier.box, fragment.box, kSamePlacePercent) &&
           CoversArea(fragment.box, earlier.box, kSamePlacePercent) && side.Text(earlier) == side.Text(fragment);
}

// ---- Big fragments ----

/// Characters that touch or are kerned overlap of their own accord. The group is sorted.
bool IsSplitLigature(const FragmentGroup& group) {
    if (group.Size() > kMostLigatureFragments || !group.IsOneRun()) return false;
    const std::u16string_view text = group.side.Text({group.Member(0).first, group.Member(group.Size() - 1).End()});
    if (text.size() == 2) {
        const CVChrExpert characters;
        if (characters.IsAlphaNumeric(text[0]) && IsQuoteOrStop(text[1])) return true;
        if (IsQuoteOrStop(text[0]) && characters.IsAlphaNumeric(text[1])) return true;
    }
    // The limit keeps longer words out: "find" with its "fi" passes, "finder" with six characters
    // does not.
    return text.size() <= kLongestTextAroundLigature &&
           std::ranges::any_of(kLigatures, [&](const WCHAR* ligature) { return Contains(text, ligature); });
}

Extent UsualArea(const FragmentGroup& group) {
    Extent sum = 0;
    Extent smallest = INT64_MAX;
    Extent largest = 0;
    for (const CFragment& fragment : group.Fragments()) {
        sum += AreaOf(fragment.box);
        smallest = std::min(smallest, AreaOf(fragment.box));
        largest = std::max(largest, AreaOf(fragment.box));
    }
    // Small groups go by the smallest area, since one big box would distort a mean. Areas 10, 12,
    // 14 and 60 give 36 / 3 = 12; without the 14 the result is 10.
    return group.Size() < kFewestForMeanArea ? smallest : (sum - largest) / (group.Size() - 1);
}

/// The last member still in question that more than doubles the largest area before it; null when there is none.
CFragment* NextBigFragment(const FragmentGroup& group, Extent area) {
    CFragment* big = nullptr;
    int inQuestion = 0;
    for (CFragment& fragment : group.Fragments()) {
        // A fragment already judged undecided is passed over, which lets the loop in
        // deleteBigOverlappingFragments come to an end.
        if (fragment.state == FRAG_UNDECIDED || fragment.IsDiscarded()) continue;
        ++inQuestion;
        // The bar rises with each find: from a usual 12, areas 30 and 70 both pass and 70 is
        // returned, while of 30 and 50 it is 30.
        if (AreaOf(fragment.box) > 2 * area) {
            big = &fragment;
            area = AreaOf(fragment.box);
        }
    }
    return inQuestion >= 2 ? big : nullptr;
}

bool OverhangsAround(const CVoteRes& result, UINT object, ObjectRange word) {
    return (object > word.first && IsOverhanging(result.LastCode(object - 1))) ||
           IsOverhanging(result.FirstCode(object)) || IsOverhanging(result.LastCode(object)) ||
           (object + 1 < word.end && IsOverhanging(result.FirstCode(object + 1)));
}

FragmentState JudgeBigFragment(const FragmentGroup& group, const CFragment& big) {
    const auto liesUnderIt = [&](const CFragment& other) {
        return &other != &big && CoversArea(big.box, other.box, kOverlaidPercent);
    };
    if (std::ranges::none_of(group.Fragments(), liesUnderIt)) return FRAG_UNDECIDED;

    const LinkSide& side = group.side;
    const std::u16string_view head = side.result.Text(big.first);
    const ObjectRange word = side.WordOf(big);
    const bool slants = side.FirstObject(big).IsItalic() && !IsLoneReject(head);
    if (slants || OverhangsAround(side.result, big.first, word)) return FRAG_UNDECIDED;
    // A lone character or mark has no word to vouch for it and is deleted; a longer word is spared
    // if it is good and otherwise ignored.
    if (side.Text(word).size() == 1 || (head.size() == 1 && isPunctuationOnly(head))) return FRAG_DELETED;
    return side.IsGoodWord(word) ? FRAG_UNDECIDED : FRAG_IGNORED;
}

bool HasSingleObjects(const FragmentGroup& group, int count) {
    return group.Size() == count &&
           std::ranges::all_of(group.Fragments(), [](const CFragment& fragment) { return fragment.count == 1; });
}

}  // namespace

void deleteSameFragments(LinkSide& side) {
    for (int position = side.Count() - 1; position > 0; --position) {
        CFragment& fragment = side[position];
        if (!(fragment.diff & DIFF_ORDER_GROUP)) continue;
        const auto isRepeated = [&](const CFragment& earlier) { return IsRepeatOf(side, fragment, earlier); };
        if (std::ranges::any_of(std::span(side.fragments).first(position), isRepeated)) fragment.state = FRAG_DELETED;
    }
}

void deleteBigOverlappingFragments(FragmentGroup& group) {
    group.Sort();
    if (IsSplitLigature(group)) return;
    const Extent usualArea = UsualArea(group);
    while (CFragment* big = NextBigFragment(group, usualArea)) big->state = JudgeBigFragment(group, *big);
}

bool isAccentOmission(FragmentGroup& whole, FragmentGroup& split) {
    // The caller has to know which side is whole, as the roles are not tried the other way round.
    // Until the last test has passed nothing is changed.
    if (!HasSingleObjects(whole, 1) || !HasSingleObjects(split, 2)) return false;
    const WCHAR accented = whole.side.result.FirstCode(whole.Member(0).first);
    if (!IsAmong(accented, SplittableLetters(whole.side.FirstObject(whole.Member(0)).language))) return false;

    const CVRect a = split.side.FirstObject(split.Member(0));
    const CVRect b = split.side.FirstObject(split.Member(1));
    // A negative overlap is a gap: sideways a gap of 3 is allowed and 4 is not, while up and down
    // it may reach the taller height.
    if (-OverlapX(a, b) > kWidestGapToAccent || -OverlapY(a, b) > TallerHeight(a, b)) return false;
    const int letter = AreaOf(a) > AreaOf(b) ? 0 : 1;
    if (BaseOf(split.side.result.FirstCode(split.Member(letter).first)) != BaseOf(accented)) return false;

    split.Member(1 - letter).state = FRAG_DELETED;
    split.chosen = split.members[letter];
    whole.chosen = whole.members[0];
    return true;
}

bool halfoverstep(const FragmentGroup& first, const FragmentGroup& second) {
    const FragmentGroup& single = first.Size() == 1 ? first : second;
    const FragmentGroup& halves = first.Size() == 1 ? second : first;
    if (single.Size() != 1 || halves.Size() != 2) return false;
    CFragment& tall = single.Member(0);
    const CFragment& a = halves.Member(0);
    CFragment& b = halves.Member(1);
    // The halves must lie one above the other: for a tall height of 100 they may share 9 but not
    // 10.
    if (HeightOf(tall.box) <= WidthOf(tall.box) || OverlapY(a.box, b.box) * 10 >= HeightOf(tall.box)) return false;

    const auto readsIt = [&](const CFragment& half) {
        return Contains(halves.side.Text(half), single.side.Text(tall));
    };
    // The tall fragment shrinks to the height of the half that contains its text, the first if
    // both do. Otherwise it takes the larger top and the larger bottom, so that halves at 0 to 40
    // and 45 to 90 give 45 to 90.
    if (readsIt(a) || readsIt(b)) {
        const CVRect& half = readsIt(a) ? a.box : b.box;
        tall.box.top = half.top;
        tall.box.bottom = half.bottom;
    } else {
        tall.box.top = std::max(a.box.top, b.box.top);
        tall.box.bottom = std::max(a.box.bottom, b.box.bottom);
    }
    b.state = FRAG_KEPT;
    tall.state = FRAG_STRETCHED;
    return true;
}

void adjustDeletedFragments(LinkSide& side) {
    for (int position = 0; position < side.Count(); ++position) {
        if (!side[position].IsDeleted()) continue;
        int earliest = position;
        // The deleted fragment with the smallest first object is brought to this position and
        // those in between move back by one, so the others keep their order among themselves.
        // Deleted 7, a kept one and deleted 3 become 3, 7 and the kept one.
        for (int later = position + 1; later < side.Count(); ++later) {
            if (side[later].IsDeleted() && side[later].first < side[earliest].first) earliest = later;
        }
        side.MoveAfter(earliest, 1, position - 1);
    }
}

}  // namespace tav
