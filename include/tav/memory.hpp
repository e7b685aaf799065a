// The base library's allocators. Failures go through `global_log` (<tav/log.hpp>), which throws the message.
#pragma once

#include <tav/export.h>

#include <cstddef>

extern "C" {

// ---- Small blocks: records of up to 128 bytes without a header, on 8-byte boundaries. Safe on any thread. ----

/// Larger sizes come from the diagnostics allocator. A size of 0 runs `check_structures` and gives null.
TAV_API void* _alloc_small(int size, const char* typeName = nullptr);
/// `size` is the one given to `_alloc_small`. A null cell or a size of 0 runs `check_structures`.
TAV_API void free_small(void* cell, int size, const char* typeName = nullptr);
/// A buffer of `length` bytes that remembers its size.
TAV_API char* alloc_str(int length);
TAV_API void free_str(char* text);

/// The leak check: a log entry for each size class that holds anything, and a closing one.
TAV_API void check_structures();
/// Returns wholly free blocks to the system.
TAV_API void tidyup_fastmem();
/// The bytes of the cells in use.
TAV_API int get_used_memory();
/// The bytes taken from the system.
TAV_API int get_total_memory();
/// Sets all present allocations aside, so that the leak check sees only newer ones.
TAV_API void isolate_static_structures();
/// Takes them back. Freeing one of them does so too.
TAV_API void reclaim_static_structures();

// ---- The C heap, halting with `i_halt(999)` instead of giving null. ----

TAV_API void* ocr_malloc(std::size_t size);
TAV_API void* malloc_or_reset(std::size_t size);
TAV_API void* malloc_or_fail(std::size_t size);
TAV_API void* ocr_calloc(std::size_t count, std::size_t size);
TAV_API void* realloc_or_reset(void* block, std::size_t size);
/// The exception: gives null, and keeps the block, when memory stays exhausted.
TAV_API void* ocr_realloc(void* block, std::size_t size);
TAV_API void ocr_free(void* block);
}
