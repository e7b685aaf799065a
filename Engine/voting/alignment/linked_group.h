// The objects of both results that are linked to one object, however indirectly.
#pragma once

#include <tav/vote_sync.hpp>

namespace tav {

struct LinkedPair {
    UINT first;  ///< an object of the alignment's first result
    UINT second;
};

/// Pairs each object of the second result in the group around `object` with one of the first, in the order in which
/// they are found. Where the second has more, the rest share the last.
std::vector<LinkedPair> PairLinkedGroup(const CVoteSync& sync, UINT object);

}  // namespace tav
