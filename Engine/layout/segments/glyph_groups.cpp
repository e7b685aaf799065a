/*
 * Keeps groups of glyphs in a table ordered by bottom edge, so that a search for overlaps can run
 * from the end and stop early. Adding a glyph widens the group's box and marks the glyph as
 * assigned, but does not move the group; when a bottom edge has moved down, Tidy() restores the
 * order. Groups are addressed by index, and an index holds only until the next Insert() or Tidy().
 */
#include "layout/segments/glyph_groups.h"

#include <algorithm>

#include "platform/rect.h"
#include "platform/stop.h"

namespace tav {
namespace {

int BottomOf(const SEGMGROUP& group) { return group.box.bottom; }

}  // namespace

void SEGMGROUP::Add(SEGMCOMP& glyph) {
    const auto leftOf = [](const SEGMCOMP* member) { return member->box.left; };
    glyphs.insert(std::ranges::upper_bound(glyphs, glyph.box.left, {}, leftOf), &glyph);
    glyph.state = SEGMCOMP::State::Assigned;
    box = Union(box, glyph.box);
}

SEGMGROUP& GroupTable::Insert(Chain chain) {
    for (SEGMCOMP* glyph : chain) glyph->state = SEGMCOMP::State::Assigned;
    // The chain must not be empty, and its box is taken before the chain is moved away.
    const RECT box = BoxAround(chain);
    return *groups_.insert(std::ranges::upper_bound(groups_, box.bottom, {}, BottomOf), {box, std::move(chain)});
}

void GroupTable::Tidy() {
    std::erase_if(groups_, [](const SEGMGROUP& group) { return !group.alive; });
    std::ranges::stable_sort(groups_, {}, BottomOf);
}

int GroupTable::Merge(int first, int second) {
    if (groups_[first].box.bottom < groups_[second].box.bottom) std::swap(first, second);
    for (SEGMCOMP* glyph : groups_[second].glyphs) groups_[first].Add(*glyph);
    groups_[second].alive = false;
    return first;
}

std::vector<int> GroupTable::Overlapping(const RECT& box, int limit, int end) const {
    std::vector<int> found;
    for (int i = std::min(end, Count()) - 1; i >= 0 && groups_[i].box.bottom > box.top; --i) {
        if (groups_[i].box.top >= box.bottom || !groups_[i].alive || !Overlaps(groups_[i].box, box)) continue;
        found.push_back(i);
        if (std::ssize(found) == limit) break;
    }
    return found;
}

bool GroupTable::OverlapsAtMost(const RECT& box, int count) const {
    // One more than the allowed number is enough to settle the question, so the search stops
    // there.
    return std::ssize(Overlapping(box, count + 1)) <= count;
}

bool GroupTable::HaveRoomToMerge(int first, int second) const {
    // The two are the groups themselves, which lie in the joint box.
    return OverlapsAtMost(Union(groups_[first].box, groups_[second].box), 2);
}

bool GroupTable::AddIfRoom(int index, SEGMCOMP& glyph) {
    if (!OverlapsAtMost(Union(groups_[index].box, glyph.box), 1)) return false;
    groups_[index].Add(glyph);
    return true;
}

// A glyph that was set aside counts as well, since only assigned ones are ruled out.
bool IsStray(const SEGMCOMP& glyph, SIZE dpi) {
    return !glyph.IsAssigned() && Width(glyph.box) <= dpi.cx / 4 && Height(glyph.box) <= dpi.cy / 4;
}

void AdoptOverlappingStrays(GroupTable& groups, GlyphTable& glyphs) {
    for (SEGMCOMP& glyph : glyphs.All()) {
        if (!IsStray(glyph, glyphs.Dpi())) continue;
        ThrowIfStopped();
        // Two hosts are enough to know that the choice is not clear.
        const std::vector<int> hosts = groups.Overlapping(glyph.box, 2);
        if (hosts.size() == 1) groups.AddIfRoom(hosts.front(), glyph);
    }
    groups.Tidy();
}

}  // namespace tav
