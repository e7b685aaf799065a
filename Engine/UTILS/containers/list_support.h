// What the singly and the doubly linked lists share.
#pragma once

#include <tav/memory.hpp>
#include <tav/sort.hpp>

#include <memory>
#include <new>
#include <span>

#include "UTILS/log/report.h"

namespace tav {

inline void* AllocateSentinel(size_t size) {
    void* cell = _alloc_small(static_cast<int>(size));
    if (!cell) LogFatal(kLogListMemory, "No memory for new list\n");
    return cell;
}

template <class Link>
void RequireUnlinked(const Link* element) {
    if (element->get_next()) LogFatal(kLogListMisuse, "List element next pointer not NULL\n");
}

/// The answer to a request for an element where there is none.
inline std::nullptr_t NoElement(LogSite site = kLogMisuse) {
    LogAndContinue(site);
    return nullptr;
}

template <class Link>
int CountElements(const Link* sentinel) {
    int count = 0;
    for (const Link* link = sentinel->get_next(); link != sentinel; link = link->get_next()) ++count;
    return count;
}

/// One pointer for each element of a list, in the order of `q_sort`. Short lists need no heap.
template <class Pointer>
class SortedPointers {
public:
    /// `pointerOf(element)` gives what the comparison is to see.
    template <class List, class PointerOf>
    SortedPointers(const List& list, ITEM_COMPARE compare, PointerOf pointerOf) {
        const size_t count = list.size();
        if (count >= std::size(local_)) {
            heap_.reset(new (std::nothrow) Pointer[count]);
            if (!heap_) LogFatal(kLogListMemory, "No memory to sort list\n");
        }
        pointers_ = {heap_ ? heap_.get() : local_, count};
        auto* element = list.front();
        for (Pointer& pointer : pointers_) {
            pointer = pointerOf(element);
            element = element->get_next();
        }
        q_sort(pointers_.data(), count, sizeof(Pointer), compare);
    }

    auto begin() const { return pointers_.begin(); }
    auto end() const { return pointers_.end(); }

private:
    Pointer local_[64];
    std::unique_ptr<Pointer[]> heap_;
    std::span<Pointer> pointers_;
};

}  // namespace tav
