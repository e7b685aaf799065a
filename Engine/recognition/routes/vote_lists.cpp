// The numbered lists that clients keep with the vote.
#include <tav/vote_routes.h>

#include <algorithm>
#include <new>

#include "recognition/modules/module_objects.h"

using namespace tav;

namespace {

bool IsList(int index) { return index >= 0 && index < TAV_VOTE_LIST_COUNT; }

}  // namespace

tagTAVERR OcrSetVote(int index, const int32_t* values, int count) try {
    if (!IsList(index) || count < 0) return TAV_ERR_ARGUMENT;
    // A null pointer is accepted with a count of 0, which empties the list.
    if (!values && count > 0) return TAV_ERR_POINTER;
    // Copies the values, so the client keeps its own array.
    Modules().voter.lists[index].assign(values, values + count);
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

tagTAVERR OcrGetVote(int index, int32_t** values, int* count) {
    if (!IsList(index)) return TAV_ERR_ARGUMENT;
    const std::vector<int32_t>& list = Modules().voter.lists[index];
    // The client supplies the array through `values`, with room for the whole list, since its size
    // is not asked for. Only an empty list can be fetched without one.
    if (!count || (!list.empty() && (!values || !*values))) return TAV_ERR_POINTER;
    if (!list.empty()) std::ranges::copy(list, *values);
    *count = static_cast<int>(list.size());
    return TAV_OK;
}
