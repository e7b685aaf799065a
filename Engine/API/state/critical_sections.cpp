#include "API/state/critical_sections.h"

#include <atomic>
#include <mutex>

#include "platform/fault_guard.h"
#include "platform/process_data.h"

namespace {

constinit std::mutex sections[TAV_SECTION_COUNT];

// Counting per thread makes the sections recursive, and keeps entering and leaving paired across a start or a quit.
thread_local int depths[TAV_SECTION_COUNT];

bool IsSection(int index) { return index >= 0 && index < TAV_SECTION_COUNT; }

}  // namespace

tagTAVERR tav::api_init_critical_sections() {
    api_set_se_translator();
    return TAV_OK;
}

tagTAVERR tav::api_delete_critical_sections() {
    for (int index = 0; index < TAV_SECTION_COUNT; ++index) {
        while (depths[index] > 0) TavLeaveCriticalSection(index);
    }
    return TAV_OK;
}

tagTAVERR TavEnterCriticalSection(int index) {
    if (!IsSection(index)) return TAV_ERR_ARGUMENT;
    // An abandoned worker may get here while the library quits.
    if (std::atomic_ref(tav::ProcessData().initialised) && depths[index]++ == 0) sections[index].lock();
    return TAV_OK;
}

tagTAVERR TavLeaveCriticalSection(int index) {
    if (!IsSection(index)) return TAV_ERR_ARGUMENT;
    if (depths[index] > 0 && --depths[index] == 0) sections[index].unlock();
    return TAV_OK;
}
