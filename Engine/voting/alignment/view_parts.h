// The difference parts of a view, as ranges of objects.
#pragma once

#include <tav/vote_views.hpp>

#include "voting/alignment/object_range.h"

namespace tav {

/// The objects that one result has in a part.
inline ObjectRange ObjectsOfPart(const CGetVSync& view, UINT part, const CVoteRes& result) {
    UINT count = 0;
    const UINT first = view.GetDiff(part, result, count);
    return {first, first + count};
}

}  // namespace tav
