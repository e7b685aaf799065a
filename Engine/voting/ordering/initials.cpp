// An initial that one side of a component has read, where the other has something else.
#include "voting/ordering/initials.h"

#include <tav/vote_chr_expert.hpp>
#include <tav/vote_helpers.hpp>

#include "voting/ordering/characters.h"

namespace tav {
namespace {

// Used against the other side's fragments as well as against an object of the same side.
constexpr int kLeastAreaRatio = 3;
constexpr int kLeastHeightRatio = 2;
constexpr int kInNextLinePercent = 20;
// Measured against the width of the initial itself.
constexpr int kWidestGapPercent = 75;
constexpr UINT kMostObjectsToGap = 3;
/// Words of no more letters are too easily good by chance.
constexpr UINT kLettersOfShortWord = 3;

/// The suspicion that a group holds an initial.
struct Suspicion {
    bool holds = false;
    int initial = 0;      ///< its position
    int counterpart = 0;  ///< the position of what the other side read there
};

// ---- Grounds for suspicion ----

/// The last member with an object that its engine marked as an initial.
std::optional<int> searchInitialFlag(const FragmentGroup& group) {
    for (int position : group.members | std::views::reverse) {
        const CFragment& fragment = group.side[position];
        if (std::ranges::any_of(group.side.result.Objects(fragment.first, fragment.count), &CVoteObj::dropCap)) {
            return position;
        }
    }
    return std::nullopt;
}

// The group must not be empty. Because the members are walked in reverse, the last of several
// equally large ones wins.
int LargestMember(const FragmentGroup& group) {
    const auto areaAt = [&](int position) { return AreaOf(group.side[position].box); };
    return std::ranges::max(group.members | std::views::reverse, {}, areaAt);
}

Suspicion SuspectBySize(const FragmentGroup& group, const FragmentGroup& other) {
    const int largest = LargestMember(group);
    for (int position : other.members | std::views::reverse) {
        // With a largest area of 900, a fragment of 299 raises suspicion (897 is less), but one of
        // 300 does not.
        if (AreaOf(other.side[position].box) * kLeastAreaRatio < AreaOf(group.side[largest].box)) {
            return {true, largest, position};
        }
    }
    // The positions are filled in even without suspicion, since IsLargeAtLineStart takes the
    // largest from here and FindInitial may test the first side's candidate regardless.
    return {false, largest, static_cast<int>(other.members[0])};
}

/// Whether the members begin lines, and the largest dwarfs the text. Sorts the group.
bool IsLargeAtLineStart(FragmentGroup& group, int largest) {
    const LinkSide& side = group.side;
    // A lone fragment leaves no other text to compare with.
    if (side.Count() <= 1) return false;
    group.Sort();
    int sample = group.Size();
    for (int i = 0; i < group.Size(); ++i) {
        const CFragment& member = group.Member(i);
        const bool beginsStretch = i == 0 || group.members[i] == group.members[i - 1] + 1;
        if (beginsStretch ? member.first > 0 && !member.StartsLine() : member.StartsLine()) return false;
        if (beginsStretch && i > 0) sample = std::min(sample, i);
    }
    return sample < side.Count() &&
           AreaOf(side[largest].box) >= kLeastAreaRatio * AreaOf(side.FirstObject(side[sample]));
}

// Grounds are tried from strong to weak: an engine's mark, then size against the other side, then
// size at a line start. Later grounds are tried only if the earlier ones yield nothing for either
// side. Both groups must have members.
std::array<Suspicion, 2> Suspect(FragmentGroup& first, FragmentGroup& second) {
    const auto frontOf = [](const FragmentGroup& group) { return static_cast<int>(group.members[0]); };
    const std::optional<int> firstMarked = searchInitialFlag(first);
    if (const std::optional<int> secondMarked = searchInitialFlag(second)) {
        return {{{firstMarked.has_value(), frontOf(first), frontOf(second)}, {true, *secondMarked, frontOf(first)}}};
    }
    // The second suspicion stays at its defaults. Its positions mean nothing, which is harmless as
    // IsConfirmed checks holds first.
    if (firstMarked) return {{{true, *firstMarked, frontOf(second)}, {}}};

    std::array suspicions = {SuspectBySize(first, second), SuspectBySize(second, first)};
    if (suspicions[0].holds || suspicions[1].holds) return suspicions;

    suspicions[0].holds = IsLargeAtLineStart(first, suspicions[0].initial);
    suspicions[1].holds = IsLargeAtLineStart(second, suspicions[1].initial);
    // Taken only now, because IsLargeAtLineStart may have sorted the groups and so changed their
    // first members.
    suspicions[0].counterpart = frontOf(second);
    suspicions[1].counterpart = frontOf(first);
    return suspicions;
}

// ---- Proof ----

bool TowersOverText(const LinkSide& side, const CVRect& box) {
    // Averages over all the lines that the part touches, as read, including objects outside the
    // part. With an average height of 20, the box must be at least 40 high.
    const UINT first = side.ReadLineObjects(side.firstLine).first;
    const UINT end = side.ReadLineObjects(side.lastLine).end;
    UINT lowest = 0;
    UINT highest = 0;
    return HeightOf(box) >= kLeastHeightRatio * averageHeighinLine(lowest, highest, &side.result[first], end - first);
}

/// From an initial to the first word of some objects that it does not cover.
Extent GapToText(const CVoteRes& result, const CVRect& initial, ObjectRange objects) {
    // Passes objects that the initial covers by half their width or more, so 10 of 20 is enough,
    // then goes on to the next word start, as the rest of a word cut by the initial says nothing
    // about the gap.
    UINT index = objects.first;
    while (index < objects.end && 2 * OverlapX(initial, result[index]) >= result[index].width) ++index;
    while (index < objects.end && index > 0 && !result[index - 1].EndsWordOrLine()) ++index;
    // Without a word start among the first few objects the line adds no gap, which lowers the
    // average in sureInitial rather than ruling the initial out.
    if (index >= objects.end || index > objects.first + kMostObjectsToGap) return 0;
    return std::max<Extent>(GapAfter(initial, result[index]), 0);
}

bool ReadsAsInitial(const LinkSide& side, const CFragment& fragment) {
    const std::u16string_view text = side.Text(fragment);
    if (text.empty() || !CVChrExpert().IsAlphaNumeric(text[0])) return false;
    // Accepts "D" or "1.", and also a longer fragment if it is a good word as a whole.
    return text.size() == 1 || (text.size() == 2 && IsAmong(text[1], u"•:,;.")) || side.IsGoodWord(fragment.Objects());
}

/// `counterpart` is the first object of what the other side read in the fragment's place.
bool sureInitial(const LinkSide& side, const CFragment& fragment, const LinkSide& other, UINT counterpart) {
    // Every test here must pass: the fragment starts a line as read, at least one neighbouring
    // line runs beside it, it is tall, its text is near, and it reads like an initial. Lines are
    // those of the engine's reading, not those the fragments form now.
    if (!side.StartsReadLine(fragment.first)) return false;
    const CVRect& box = fragment.box;
    const int line = side.ReadLineOf(fragment.first);
    // On its own line the search starts behind the fragment, while on neighbouring lines it starts
    // at the first object.
    Extent gaps = GapToText(side.result, box, {fragment.End(), side.ReadLineObjects(line).end});
    int linesBeside = 1;
    for (int neighbour : {line - 1, line + 1}) {
        const std::optional<CVRect> lineBox = side.ReadLineBox(neighbour);
        // A neighbour 30 high counts only if the box overlaps it by more than 6. Above the first
        // line and below the last there is no box.
        if (!lineBox || !CoversHeight(box, *lineBox, kInNextLinePercent)) continue;
        gaps += GapToText(side.result, box, side.ReadLineObjects(neighbour));
        ++linesBeside;
    }
    if (linesBeside == 1 || !TowersOverText(side, box)) return false;

    // Half the initial's width is allowed: for a box at 100 and 40 wide, a line of the other side
    // that starts at 70 gives 90 and rejects it, while one at 85 gives 105 and does not.
    const bool indented = other.ReadLineBox(other.ReadLineOf(counterpart))->left + WidthOf(box) / 2 < box.left;
    // The mean gap counts, so one distant line can be offset by closer ones: gaps of 50 over 3
    // lines give 16, below the 30 allowed for a width of 40.
    const bool farFromText = ExceedsPercent(gaps / linesBeside, WidthOf(box), kWidestGapPercent);
    return !indented && !farFromText && ReadsAsInitial(side, fragment);
}

bool IsLongGoodWord(const LinkSide& side, ObjectRange objects) {
    return side.LetterCount(objects) > kLettersOfShortWord && side.IsGoodWord(objects);
}

bool IsConfirmed(const Suspicion& suspicion, const FragmentGroup& group, const FragmentGroup& other) {
    // If the other side has a member inside a long good word, that reading already makes sense and
    // the initial is not confirmed.
    const auto isInGoodWord = [&](const CFragment& member) {
        return IsLongGoodWord(other.side, other.side.WordOf(member));
    };
    return suspicion.holds &&
           sureInitial(group.side, group.side[suspicion.initial], other.side,
                       other.side[suspicion.counterpart].first) &&
           std::ranges::none_of(other.Fragments(), isInGoodWord);
}

void ReleaseWordBeginnings(FragmentGroup& group) {
    // Runs backwards so that RemoveAt does not shift members still to be visited.
    for (int i = group.Size() - 1; i >= 0; --i) {
        CFragment& member = group.Member(i);
        // The range starts at the member, not at its word, so a member in mid-word is judged by
        // the remainder of the word alone.
        if (!IsLongGoodWord(group.side, {member.first, group.side.WordOf(member).end})) continue;
        member.state = FRAG_HYPHEN;
        group.members.RemoveAt(i);
    }
}

}  // namespace

FragmentGroup* FindInitial(FragmentGroup& first, FragmentGroup& second) {
    auto [ofFirst, ofSecond] = Suspect(first, second);
    // The first side's candidate is put to the proof even without grounds for suspicion; the second side's only with.
    ofFirst.holds = true;
    const bool inFirst = IsConfirmed(ofFirst, first, second);
    // Equal answers mean that neither side or both sides have proof, and then there is no single
    // holder.
    if (inFirst == IsConfirmed(ofSecond, second, first)) return nullptr;

    FragmentGroup& holder = inFirst ? first : second;
    FragmentGroup& other = inFirst ? second : first;
    ReleaseWordBeginnings(other);
    // The released members keep their new state even when null is returned here.
    if (other.members.IsEmpty()) return nullptr;
    holder.chosen = (inFirst ? ofFirst : ofSecond).initial;
    other.chosen = other.members[0];
    return &holder;
}

}  // namespace tav
