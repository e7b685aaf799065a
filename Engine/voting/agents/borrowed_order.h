// The objects of one result in the order in which the other engine has read their partners.
#pragma once

#include <tav/vote_link_agent.hpp>
#include <vector>

#include "voting/alignment/object_range.h"

namespace tav {

struct BorrowedOrder {
    BYTE toggleBefore = 0;  ///< the marks to flip on the object before the range
    std::vector<CLinkAgent::Placed> objects;
};

/// Orders `range` of the alignment's other result as `model` has `modelRange`, with the breaks that this needs. Of
/// several objects in the place of one, the one that fits it best stays.
BorrowedOrder orderObjsIndexes(const CVoteSync& sync, const CVoteRes& model, ObjectRange modelRange, ObjectRange range);

}  // namespace tav
