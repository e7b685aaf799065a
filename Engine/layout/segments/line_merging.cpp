/*
 * Turns rough groups of glyphs into text lines. It first takes in what lies inside or overlaps a
 * group, then lets groups grow sideways until nothing changes, and after that joins accents,
 * splits lines that ran across a column edge, and adds the tiny glyphs left over. What does not
 * have the shape of text is dropped last, when the groups have their final size. Steps work on
 * indices into the shared table, and a merger may leave either of its two groups as the survivor,
 * so a step stops once its own group is dead.
 */
#include "layout/segments/line_merging.h"

#include <algorithm>
#include <cstdlib>

#include "layout/segments/line_clusters.h"
#include "platform/rect.h"

namespace tav {
namespace {

class LineMerger {
public:
    LineMerger(GroupTable& groups, GlyphTable& glyphs) : groups_(groups), glyphs_(glyphs), dpi_(glyphs.Dpi()) {}

    void Run() {
        ForEachGroup(&LineMerger::AdoptEnclosedGlyphs);
        ForEachGroup(&LineMerger::MergeEnclosedGroups);
        AdoptOverlappingStrays(groups_, glyphs_);
        ResolveOverlaps(groups_, dpi_);
        // A stray adopted or two words merged can open the way for more. The loop ends because
        // each such change uses up a free glyph or a live group.
        do {
            grown_ = false;
            AdoptAdjacentStrays();
            ForEachGroup(&LineMerger::MergeWordsToTheRight);
        } while (grown_);
        ForEachGroup(&LineMerger::MergeAccents);
        ForEachGroup(&LineMerger::SplitNeighboursAtColumn);
        ResolveOverlaps(groups_, dpi_);
        AdoptTinyGlyphs();
        ForEachGroup(&LineMerger::DropUnlessText);
    }

private:
    /// Groups that the rule appends are visited too.
    void ForEachGroup(void (LineMerger::*rule)(int)) {
        // Goes by index and reads the count afresh, as an append may move the groups in memory.
        for (int i = 0; i < groups_.Count(); ++i)
            if (groups_[i].alive) (this->*rule)(i);
    }

    void AdoptEnclosedGlyphs(int host) {
        SEGMGROUP& group = groups_[host];
        // Glyphs come by bottom edge, so the search can stop at the group's own bottom. What is
        // enclosed leaves the box, and with it the order of the table, unchanged.
        for (SEGMCOMP& glyph : glyphs_.Ahead()) {
            if (glyph.box.bottom >= group.box.bottom) break;
            if (glyph.IsFree() && Contains(group.box, glyph.box)) group.Add(glyph);
        }
    }

    void MergeEnclosedGroups(int host) {
        // An enclosed group reaches no lower than the host, so the host survives and this copy of
        // its box stays right.
        const RECT box = groups_[host].box;
        for (int i = host - 1; i >= 0 && groups_[i].box.bottom > box.top; --i)
            if (groups_[i].alive && Contains(box, groups_[i].box)) groups_.Merge(host, i);
    }

    /// An accent above the group, or punctuation at one of its ends.
    bool IsAdjacent(const RECT& glyph, const RECT& group) const {
        // The gap must be smaller than the glyph's own height: one in rows 10 to 16 suits a group
        // that begins at 20, but not one that begins at 22.
        if (group.top > glyph.bottom) {
            return group.top < glyph.bottom + Height(glyph) && Height(group) > Height(glyph) / 4 &&
                   group.left < glyph.left && glyph.right < group.right;
        }
        const int reach = dpi_.cx / 20;
        const bool follows = group.right < glyph.right && glyph.left - reach < group.right;
        const bool precedes = glyph.left < group.left && group.left < glyph.right + reach;
        // That the glyph does not lie wholly below the group is left to the caller's loop.
        return group.top < glyph.bottom && (follows || precedes);
    }

    void AdoptAdjacentStrays() {
        for (SEGMCOMP& glyph : glyphs_.All()) {
            if (!IsStray(glyph, dpi_)) continue;
            std::vector<int> hosts;
            for (int i = groups_.Count() - 1; i >= 0 && glyph.box.top < groups_[i].box.bottom; --i)
                if (groups_[i].alive && IsAdjacent(glyph.box, groups_[i].box)) hosts.push_back(i);
            // A glyph next to two words waits; once they have merged, a later round may give it to
            // them.
            if (hosts.size() != 1 || !groups_.AddIfRoom(hosts.front(), glyph)) continue;
            grown_ = true;
            // The glyph may reach below its group, and the searches from the end need the order of bottoms.
            groups_.Tidy();
        }
    }

    void MergeWordsToTheRight(int host) {
        // A reference, so the word grows as others join it, while the slack and the widest gap
        // stay those of its first height.
        const RECT& word = groups_[host].box;
        const int slack = std::min(Height(word) / 3, dpi_.cy / 10);
        const int widestGap = std::min(Height(word) / 2, dpi_.cx / 10);
        for (int i = 0; i < groups_.Count(); ++i) {
            const RECT& next = groups_[i].box;
            const bool isLevel = std::abs(next.top - word.top) <= slack && std::abs(next.bottom - word.bottom) <= slack;
            if (!groups_[i].alive || next.left <= word.left || !isLevel || next.left - word.right > widestGap) continue;
            const RECT both = Union(word, next);
            // A tenth of the height is cut off above and below, so that a neighbouring line that
            // merely brushes the box does not forbid the merger. The two allowed are the words
            // themselves.
            if (!groups_.OverlapsAtMost(Inflated(both, 0, -(Height(both) / 10)), 2)) continue;
            grown_ = true;
            // The host is dead when the other word survives, and its box no longer counts.
            if (groups_.Merge(host, i) == i) return;
        }
    }

    void MergeAccents(int host) {
        const RECT line = groups_[host].box;
        const int room = Height(line) / 3;
        for (int i = host - 1; i >= 0 && groups_[i].box.bottom >= line.top - room; --i) {
            const RECT& box = groups_[i].box;
            const bool sitsOnTop =
                box.top >= line.top - room && box.top <= line.top && box.left >= line.left && box.right <= line.right;
            const bool isSmall = Height(box) <= room && Width(box) <= 2 * Height(line);
            if (groups_[i].alive && sitsOnTop && isSmall && groups_.Merge(i, host) == i) return;
        }
    }

    /// A group may mark the left edge of a column that the lines above and below it have run into.
    void SplitNeighboursAtColumn(int index) {
        // A copy, because splitting appends to the table and may move this group.
        const RECT line = groups_[index].box;
        // These rows lie one line height above and below the group, where the next lines are
        // likely to run.
        for (const int y : {line.top - Height(line), line.bottom + Height(line)}) {
            const auto neighbour = std::ranges::find_if(groups_, [&](const SEGMGROUP& group) {
                const RECT& box = group.box;
                return group.alive && box.left <= line.left - dpi_.cx / 2 && box.top < y && y < box.bottom;
            });
            if (neighbour != groups_.end()) SplitAtColumn(*neighbour, line.left);
        }
    }

    void SplitAtColumn(SEGMGROUP& group, int column) {
        const int64_t narrowestGutter = int64_t{Height(group.box)} * 3 * dpi_.cx / std::max(4 * dpi_.cy, 1);
        for (int i = 1; i < group.Count(); ++i) {
            const int gapLeft = group.glyphs[i - 1]->box.right, gapRight = group.glyphs[i]->box.left;
            if (gapLeft > column) return;
            if (std::abs(gapRight - column) >= dpi_.cx / 20) continue;
            // The first glyph that begins near the column decides; if the gap before it is too
            // narrow, no other is tried.
            if (gapRight - gapLeft <= narrowestGutter || groups_.Count() >= kMostLineGroups) return;

            SEGMGROUP rest = {group.box, Chain(group.glyphs.begin() + i, group.glyphs.end())};
            rest.box.left = gapRight;
            group.box.right = gapLeft;
            group.glyphs.resize(i);
            // This may invalidate `group`, so it comes after the last use of it.
            groups_.Append(std::move(rest));
            return;
        }
    }

    /// The lower of the first two groups that overlap the box.
    SEGMGROUP* HostFor(const RECT& box) {
        SEGMGROUP* first = nullptr;
        for (SEGMGROUP& group : groups_) {
            if (!group.alive || !Overlaps(group.box, box)) continue;
            if (first) return group.box.top > first->box.top ? &group : first;
            first = &group;
        }
        return first;
    }

    void AdoptTinyGlyphs() {
        for (SEGMCOMP& glyph : glyphs_.All()) {
            const RECT& box = glyph.box;
            if (glyph.IsAssigned() || Width(box) > dpi_.cx / 25 || Height(box) > dpi_.cy / 25) continue;
            const RECT surroundings = {box.left - dpi_.cx / 50, box.top - dpi_.cy / 50, box.right + dpi_.cx / 50,
                                       box.bottom + dpi_.cy / 30};
            SEGMGROUP* host = HostFor(box);
            // The wider box is tried only when nothing overlaps the glyph itself.
            if (!host) host = HostFor(surroundings);
            if (!host) continue;
            const int fifth = Height(host->box) / 5;
            const RECT limit = Inflated(host->box, std::min(dpi_.cx / 10, fifth), std::min(dpi_.cy / 10, fifth));
            if (Contains(Inflated(limit, -1, -1), Union(host->box, box))) host->Add(glyph);
        }
    }

    void DropUnlessText(int index) {
        SEGMGROUP& group = groups_[index];
        const int width = Width(group.box), height = Height(group.box);
        // A single glyph is kept only in this shape, which at 300 dpi means at least 75 pixels
        // wide and 15 to 75 high.
        const bool couldBeJoinedLetters =
            width >= height && width >= dpi_.cx / 4 && height >= dpi_.cy / 20 && height <= dpi_.cy / 4;
        group.alive = width >= height / 2 && height <= dpi_.cy && (group.Count() >= 2 || couldBeJoinedLetters);
    }

    GroupTable& groups_;
    GlyphTable& glyphs_;
    const SIZE dpi_;
    bool grown_ = false;
};

}  // namespace

void MergeLineGroups(GroupTable& groups, GlyphTable& glyphs) { LineMerger(groups, glyphs).Run(); }

}  // namespace tav
