// Makes the large allocations of one stretch of a test fail, as they do when memory runs out.
#pragma once

#include <cstddef>

namespace tav::test {

/// While it lives, every allocation through `operator new` of at least `bytes` on this thread throws
/// `std::bad_alloc`; smaller ones, and those of other threads, go on as usual.
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t bytes);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace tav::test
