// Ownership of memory from the diagnostics allocator, until it is handed across the interface with release().
#pragma once

#include <tav/diagnostics.h>

#include <cstddef>
#include <memory>
#include <type_traits>

namespace tav {

struct DiagDeleter {
    void operator()(const void* block) const noexcept { TavDiagFree(const_cast<void*>(block)); }
};

/// Owns one record (`DiagPtr<T>`) or an array (`DiagPtr<T[]>`). No destructor is run.
template <class T>
using DiagPtr = std::unique_ptr<T, DiagDeleter>;

/// A zero-filled record; null when memory is exhausted.
template <class T>
DiagPtr<T> AllocateRecord() {
    static_assert(std::is_trivially_copyable_v<T>);
    return DiagPtr<T>(static_cast<T*>(TavDiagAlloc(TAV_MEM_ZEROED, sizeof(T))));
}

/// Resizes an array, which may be null, and zero-fills what it gains. On failure it is left as it was.
template <class T>
[[nodiscard]] bool ResizeArray(DiagPtr<T[]>& array, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > SIZE_MAX / sizeof(T)) return false;
    void* resized = TavDiagRealloc(array.get(), count * sizeof(T), TAV_MEM_ZEROED);
    if (!resized) return false;
    (void)array.release();
    array.reset(static_cast<T*>(resized));
    return true;
}

/// A zero-filled array; null when memory is exhausted or the size overflows.
template <class T>
DiagPtr<T[]> AllocateArray(std::size_t count) {
    DiagPtr<T[]> array;
    (void)ResizeArray(array, count);
    return array;
}

/// A copy of `count` items; null when memory is exhausted.
template <class T>
DiagPtr<T[]> CopyArray(const T* items, std::size_t count) {
    DiagPtr<T[]> copy = AllocateArray<T>(count);
    if (copy) std::uninitialized_copy_n(items, count, copy.get());
    return copy;
}

}  // namespace tav
