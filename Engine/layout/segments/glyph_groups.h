// Groups of glyphs on their way to becoming words or lines.
#pragma once

#include <climits>
#include <vector>

#include "layout/segments/glyphs.h"

namespace tav {

struct SEGMGROUP {
    RECT box;
    Chain glyphs;       ///< Ordered by left edge.
    bool alive = true;  ///< False once it is merged into another group, or dropped.

    int Count() const { return static_cast<int>(glyphs.size()); }
    void Add(SEGMCOMP& glyph);
};

/// The groups in the order of their bottom edges. A search for what overlaps a box runs from the end and stops at the
/// first group that lies above the box. Dead groups keep their places until Tidy().
class GroupTable {
public:
    int Count() const { return static_cast<int>(groups_.size()); }
    SEGMGROUP& operator[](int index) { return groups_[index]; }
    const SEGMGROUP& operator[](int index) const { return groups_[index]; }
    auto begin() { return groups_.begin(); }
    auto end() { return groups_.end(); }
    auto begin() const { return groups_.begin(); }
    auto end() const { return groups_.end(); }

    /// Makes a group of a chain that is ordered by left edge, and puts it in its place.
    SEGMGROUP& Insert(Chain chain);
    /// Puts a group at the end, whatever its bottom.
    void Append(SEGMGROUP group) { groups_.push_back(std::move(group)); }
    /// Removes the dead groups and restores the order.
    void Tidy();

    /// Returns the survivor: the group that reaches lower, which keeps the table in order; `first` when neither does.
    int Merge(int first, int second);

    /// The live groups before index `end` that overlap the box, the last first, and no more than `limit` of them.
    std::vector<int> Overlapping(const RECT& box, int limit = INT_MAX, int end = INT_MAX) const;
    bool OverlapsAtMost(const RECT& box, int count) const;
    /// Whether the box around both groups would overlap no third one.
    bool HaveRoomToMerge(int first, int second) const;
    /// Adds the glyph unless the group would then overlap another one.
    bool AddIfRoom(int index, SEGMCOMP& glyph);

private:
    std::vector<SEGMGROUP> groups_;
};

/// Whether a glyph is in no group, and small enough to be offered to one.
bool IsStray(const SEGMCOMP& glyph, SIZE dpi);

/// Gives each stray glyph that overlaps exactly one group to that group, and tidies the table.
void AdoptOverlappingStrays(GroupTable& groups, GlyphTable& glyphs);

}  // namespace tav
