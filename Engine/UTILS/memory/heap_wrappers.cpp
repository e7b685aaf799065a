#include <tav/memory.hpp>

#include <algorithm>
#include <cstdlib>

#include "UTILS/log/report.h"

namespace {

void* OrHalt(void* block) {
    if (!block) i_halt(tav::kLogNoMemory);
    return block;
}

/// The C library may answer a size of 0 with null, and `realloc` then frees the block.
size_t AtLeastOne(size_t size) { return std::max<size_t>(size, 1); }

}  // namespace

void* ocr_malloc(size_t size) { return OrHalt(std::malloc(AtLeastOne(size))); }
void* malloc_or_reset(size_t size) { return ocr_malloc(size); }
void* malloc_or_fail(size_t size) { return ocr_malloc(size); }

void* ocr_calloc(size_t count, size_t size) {
    size_t total = 0;
    return OrHalt(__builtin_mul_overflow(count, size, &total) ? nullptr : std::calloc(AtLeastOne(total), 1));
}

void* ocr_realloc(void* block, size_t size) {
    void* resized = std::realloc(block, AtLeastOne(size));
    return resized ? resized : std::realloc(block, AtLeastOne(size));
}

void* realloc_or_reset(void* block, size_t size) {
    if (void* resized = ocr_realloc(block, size)) return resized;
    tav::LogAndContinue(tav::kLogMisuse);
    signalapp_lowmem();
}

void ocr_free(void* block) { std::free(block); }
