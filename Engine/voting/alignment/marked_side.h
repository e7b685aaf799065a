// One side of an alignment, as the marking of differences works on it.
#pragma once

#include <array>
#include <tav/vote_sync.hpp>

#include "voting/alignment/object_range.h"

namespace tav {

/// Lets a rule be written once for both directions.
struct MarkedSide {
    MarkedSide(CVoteSync& sync, VoteSide side, ObjectRange objects)
        : result(sync.Result(side)),
          links(sync.Links(side)),
          otherResult(sync.Result(OtherSide(side))),
          otherLinks(sync.Links(OtherSide(side))),
          range(objects) {}
    /// With all the objects of the side.
    MarkedSide(CVoteSync& sync, VoteSide side) : MarkedSide(sync, side, {0, sync.Result(side).GetObjNum()}) {}

    void MarkPartners(UINT object, differin_t bits) const {
        for (UINT partner : links.Partners(object)) otherLinks.Mark(partner, bits);
    }

    const CVoteRes& result;
    CVSyncArray& links;
    const CVoteRes& otherResult;
    CVSyncArray& otherLinks;
    ObjectRange range;  ///< the objects to be marked
};

inline std::array<MarkedSide, 2> BothSides(CVoteSync& sync, ObjectRange first, ObjectRange second) {
    return {MarkedSide(sync, VOTE_SIDE_FIRST, first), MarkedSide(sync, VOTE_SIDE_SECOND, second)};
}

}  // namespace tav
