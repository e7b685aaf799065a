// Exhausted memory as a result of the dictionary functions.
#pragma once

#include <tav/errors.h>

#include <new>

namespace tav {

/// Runs the work of an exported function that may run out of memory.
template <class Work>
tagTAVERR CatchingNoMemory(const Work& work) try {
    return work();
} catch (const std::bad_alloc&) {
    return TAV_ERR_SPELL_MEMORY;
}

}  // namespace tav
