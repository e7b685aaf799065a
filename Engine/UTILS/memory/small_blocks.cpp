// The exported face of the small-block allocator: the lock, the large sizes, tagged strings and the reports.
#include <tav/diagnostics.h>
#include <tav/memory.hpp>

#include <cstdint>
#include <functional>
#include <mutex>

#include "UTILS/log/report.h"
#include "UTILS/memory/cell_pool.h"

using namespace tav;

namespace {

constexpr uintptr_t kCellAlignment = 8;
constexpr unsigned char kLongStringTag = 0;

constinit std::mutex poolMutex;
constinit CellPool pool;

/// Reports are made outside this lock, because the log's callback may allocate.
template <class Operation, class... Arguments>
auto OnPool(Operation operation, Arguments... arguments) {
    const std::lock_guard lock(poolMutex);
    return std::invoke(operation, pool, arguments...);
}

}  // namespace

void* _alloc_small(int size, const char* /*typeName*/) {
    if (size < 0) LogFatal(kLogMisuse, "Negative struct size requested:%d", size);
    if (size == 0) {
        check_structures();
        return nullptr;
    }
    if (size > CellPool::kLargestCell) {
        void* block = TavDiagAlloc(TAV_MEM_DEFAULT, size);
        if (!block) LogFatal(kLogNoMemory, "Out of big memory in alloc_small");
        return block;
    }
    void* cell = OnPool(&CellPool::Allocate, size);
    if (!cell) LogFatal(kLogNoMemory, "Out of memory for block in alloc_small");
    return cell;
}

void free_small(void* cell, int size, const char* /*typeName*/) {
    if (!cell || size == 0) {
        check_structures();
    } else if (size < 0) {
        LogFatal(kLogMisuse, "Negative struct size freed:%d", size);
    } else if (size > CellPool::kLargestCell) {
        TavDiagFree(cell);
    } else if (!OnPool(&CellPool::Release, cell, size)) {
        LogFatal(kLogMisuse, "Negative number of structs of size %d in use", size);
    }
}

char* alloc_str(int length) {
    if (length < 0) LogFatal(kLogMisuse, "Negative string size requested:%d", length);
    if (length == 0) {
        check_structures();
        return nullptr;
    }
    const bool isShort = length < CellPool::kLargestCell;
    void* memory = isShort ? _alloc_small(length + 1) : TavDiagAlloc(TAV_MEM_DEFAULT, size_t{1} + length);
    if (!memory) LogFatal(kLogNoMemory, "Out of memory in alloc_str");
    auto* tag = static_cast<char*>(memory);
    *tag = static_cast<char>(isShort ? length : kLongStringTag);
    return tag + 1;
}

void free_str(char* text) {
    if (reinterpret_cast<uintptr_t>(text) % kCellAlignment != 1) LogFatal(kLogMisuse, "Bad pointer passed to free_str");
    auto* tag = reinterpret_cast<unsigned char*>(text - 1);
    if (*tag == kLongStringTag) {
        TavDiagFree(tag);
    } else {
        free_small(tag, *tag + 1);
    }
}

void check_structures() {
    for (int left = OnPool(&CellPool::CountOccupiedClasses); left > 0; --left) LogAndContinue(kLogMisuse);
    LogAndContinue(kLogMisuse);
}

void tidyup_fastmem() { OnPool(&CellPool::ReleaseFreeBlocks); }
int get_used_memory() { return OnPool(&CellPool::UsedBytes); }
int get_total_memory() { return OnPool(&CellPool::TotalBytes); }
void isolate_static_structures() { OnPool(&CellPool::SetAside); }
void reclaim_static_structures() { OnPool(&CellPool::TakeBack); }
