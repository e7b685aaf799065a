/*
 * Sorts out groups whose boxes overlap. Overlapping groups are first linked into rings, each a
 * closed chain of indices. Pairs are then merged if they stand on one line; larger rings are
 * merged around the one member that overlaps all the others, or dropped if they have no such
 * single member and are big enough. The rings are built once, so a ring is dissolved as soon as it
 * has been dealt with.
 */
#include "layout/segments/line_clusters.h"

#include <algorithm>
#include <numeric>

#include "platform/rect.h"

namespace tav {
namespace {

// Rings of three to eight groups without a single hub are left as they are.
constexpr int kSmallestTangle = 9;

/// Links the groups that hang together by overlaps into rings.
class Rings {
public:
    explicit Rings(const GroupTable& groups) : next_(groups.Count()), overlapCount_(groups.Count()) {
        std::iota(next_.begin(), next_.end(), 0);
        for (int j = 0; j < groups.Count(); ++j) {
            if (!groups[j].alive) continue;
            for (int k = j - 1; k >= 0 && groups[k].box.bottom >= groups[j].box.top; --k)
                if (groups[k].alive && Overlaps(groups[j].box, groups[k].box)) Link(j, k);
        }
    }

    /// The members of a group's ring, beginning with it.
    std::vector<int> From(int first) const {
        std::vector<int> members = {first};
        while (next_[members.back()] != first) members.push_back(next_[members.back()]);
        return members;
    }

    /// The members that overlap all the others.
    std::vector<int> Hubs(std::vector<int> members) const {
        // A pair is linked once, so the count is the number of different groups that a member
        // overlaps.
        const int others = static_cast<int>(members.size()) - 1;
        std::erase_if(members, [&](int member) { return overlapCount_[member] != others; });
        return members;
    }

    void Dissolve(const std::vector<int>& members) {
        for (const int member : members) next_[member] = member;
    }

private:
    void Link(int a, int b) {
        ++overlapCount_[a];
        ++overlapCount_[b];
        // Swapping the successors of two separate rings joins them, but within one ring it would
        // split it, hence the check. With 0 and 1 in a ring and 2 alone, linking 2 and 1 gives 0,
        // 1, 2 and back to 0.
        if (std::ranges::count(From(a), b) == 0) std::swap(next_[a], next_[b]);
    }

    std::vector<int> next_;
    std::vector<int> overlapCount_;
};

bool AreOnOneLine(RECT upper, RECT lower) {
    if (lower.top < upper.top) std::swap(upper, lower);
    // The shared rows must exceed a third of the mean height. Rows 0 to 30 and 20 to 50 share 10,
    // which is not enough; 19 to 49 share 11, which is.
    return lower.bottom < upper.bottom || upper.bottom - lower.top > (Height(upper) + Height(lower)) / 6 ||
           3 * Height(upper) < Height(lower);  // less than a third, counted exactly
}

/// A piece that bridges two lines goes to the one that it reaches deeper into.
bool MergeBridge(GroupTable& groups, int bridge, int upper, int lower, SIZE dpi) {
    if (groups[lower].box.top < groups[upper].box.top) std::swap(upper, lower);
    const RECT box = groups[bridge].box, above = groups[upper].box, below = groups[lower].box;
    const RECT between = {std::max(above.left, below.left), above.top, std::min(above.right, below.right),
                          below.bottom};
    if (!Contains(Inflated(between, dpi.cx / 50, dpi.cy / 50), box)) return false;
    // With lines in rows 0 to 30 and 40 to 70, a bridge from 20 to 45 reaches 10 into the upper
    // and 5 into the lower, so the upper gets it. A tie goes to the lower.
    groups.Merge(box.bottom - below.top < above.bottom - box.top ? upper : lower, bridge);
    return true;
}

/// The hub comes first in `members`. It takes the others when none of them sticks out far above or below it.
void MergeAroundHub(GroupTable& groups, const std::vector<int>& members, SIZE dpi) {
    int survivor = members.front();
    if (members.size() == 3 && MergeBridge(groups, survivor, members[1], members[2], dpi)) return;

    const RECT hub = groups[survivor].box;
    RECT all = hub;
    for (const int member : members) all = Union(all, groups[member].box);
    // For a hub 60 pixels high at 300 dpi this is the smaller of 30 and 40.
    const int slack = std::min(dpi.cy / 10, 2 * Height(hub) / 3);
    if (all.top <= hub.top - slack || all.bottom >= hub.bottom + slack) return;
    // The survivor may change with each merger, so its index is carried along.
    for (const int member : std::span(members).subspan(1)) survivor = groups.Merge(survivor, member);
}

}  // namespace

void ResolveOverlaps(GroupTable& groups, SIZE dpi) {
    Rings rings(groups);
    for (int i = 0; i < groups.Count(); ++i) {
        const std::vector<int> pair = rings.From(i);
        if (pair.size() != 2) continue;
        // The rings are not rebuilt after a merger, so the joint box must not touch a third group.
        // A pair that fails here is left alone by the second pass too.
        if (!groups.HaveRoomToMerge(i, pair[1]) || !AreOnOneLine(groups[i].box, groups[pair[1]].box)) continue;
        groups.Merge(i, pair[1]);
        rings.Dissolve(pair);
    }
    for (int i = 0; i < groups.Count(); ++i) {
        const std::vector<int> members = rings.From(i);
        if (members.size() < 3) continue;
        if (const std::vector<int> hubs = rings.Hubs(members); hubs.size() == 1)
            MergeAroundHub(groups, rings.From(hubs.front()), dpi);
        else if (members.size() >= kSmallestTangle)
            for (const int member : members) groups[member].alive = false;
        // Keeps the ring from being handled again when the loop reaches its other members.
        rings.Dissolve(members);
    }
}

}  // namespace tav
