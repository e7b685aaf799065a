// CFragment: a run of objects of one result that belong together on the page. The link expert moves these about.
#pragma once

#include <tav/vote_links.hpp>

#include "voting/alignment/object_range.h"
#include "voting/ordering/geometry.h"

namespace tav {

enum FragmentState {
    FRAG_OPEN,       ///< not yet judged
    FRAG_KEPT,       ///< judged, and in its place
    FRAG_HYPHEN,     ///< begins a good word, and is left alone
    FRAG_STRETCHED,  ///< its box has been changed
    FRAG_UNDECIDED,
    FRAG_IGNORED,  ///< noise, which belongs to no line
    FRAG_DELETED,
    FRAG_INSERTED,  ///< stands for objects of the other result
};

struct CFragment {
    UINT End() const { return first + count; }
    ObjectRange Objects() const { return {first, End()}; }

    bool StartsLine() const { return flagsBefore & VOTE_MARK_LINE_END; }
    bool EndsLine() const { return flagsLast & VOTE_MARK_LINE_END; }

    bool IsOpen() const { return state == FRAG_OPEN; }
    bool IsDeleted() const { return state == FRAG_DELETED; }
    bool IsInserted() const { return state == FRAG_INSERTED; }
    bool IsDiscarded() const { return state == FRAG_IGNORED || IsDeleted(); }
    /// Whether it has objects of its own in the new order.
    bool Remains() const { return !IsDeleted() && !IsInserted(); }
    /// Gives it a state, unless it has one.
    void Settle(FragmentState verdict) {
        if (IsOpen()) state = verdict;
    }

    CVRect box;
    UINT first = 0;
    UINT count = 0;
    UINT srcFirst = 0;  ///< of an inserted fragment, whose own count is 0
    UINT srcCount = 0;
    UINT flagsBefore = 0;  ///< the breaks on both sides, as VOTE_MARK_BORDERS bits
    UINT flagsLast = 0;
    differin_t diff = DIFF_NONE;
    FragmentState state = FRAG_OPEN;
};

/// Sets the break between two neighbours, on both of them.
inline void SetBreak(CFragment& earlier, CFragment& later, UINT marks) {
    earlier.flagsLast = later.flagsBefore = marks;
}

}  // namespace tav
