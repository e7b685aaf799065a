// Holds one of the process-wide critical sections for a scope: const SectionLock lock(TAV_SECTION_BITMAPS);
#pragma once

#include <tav/kernel.h>

namespace tav {

class [[nodiscard]] SectionLock {
public:
    explicit SectionLock(int index) : index_(index) { TavEnterCriticalSection(index); }
    SectionLock(const SectionLock&) = delete;
    SectionLock& operator=(const SectionLock&) = delete;
    ~SectionLock() { TavLeaveCriticalSection(index_); }

private:
    int index_;
};

}  // namespace tav
