#include "voting/alignment/linked_group.h"

#include <ranges>

#include "platform/stop.h"

namespace tav {
namespace {

/// Adds the partners of `members`, the last member's first, and tells whether one of them was new.
bool AddPartners(CVArray<UINT>& partners, const CVArray<UINT>& members, const CVSyncArray& links) {
    const UINT sizeBefore = partners.GetSize();
    for (UINT member : members | std::views::reverse) {
        for (UINT partner : links.Partners(member)) partners.Add(partner);
    }
    RemoveDuplicates(partners);
    return partners.GetSize() > sizeBefore;
}

}  // namespace

std::vector<LinkedPair> PairLinkedGroup(const CVoteSync& sync, UINT object) {
    CVArray<UINT> first;
    CVArray<UINT> second;
    first.Add(object);
    while (AddPartners(second, first, sync.Links(VOTE_SIDE_FIRST)) &&
           AddPartners(first, second, sync.Links(VOTE_SIDE_SECOND))) {
        ThrowIfStopped();
    }

    std::vector<LinkedPair> pairs;
    for (UINT i = 0; i < second.GetSize(); ++i) pairs.push_back({first[std::min(i, first.GetSize() - 1)], second[i]});
    return pairs;
}

}  // namespace tav
