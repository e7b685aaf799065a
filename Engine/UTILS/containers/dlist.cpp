#include <tav/lists.hpp>

#include <functional>
#include <utility>

#include "UTILS/containers/list_support.h"

using namespace tav;

namespace {

template <class Iterator>
void BubbleSort(Iterator first, Iterator end, ITEM_COMPARE compare) {
    for (bool swapped = true; swapped && end - first > 1; --end) {
        swapped = false;
        for (Iterator item = first; item + 1 != end; ++item) {
            if (compare(&item[0], &item[1]) <= 0) continue;
            std::swap(item[0], item[1]);
            swapped = true;
        }
    }
}

}  // namespace

void* DLIST_END::operator new(size_t size) { return AllocateSentinel(size); }
void DLIST_END::operator delete(void* cell, size_t size) { free_small(cell, static_cast<int>(size)); }

DLIST::DLIST() : sentinel_(new DLIST_END) { Forget(); }

DLIST::~DLIST() { delete sentinel_; }

int DLIST::size() const { return CountElements<DLIST_PTR>(sentinel_); }

void DLIST::sort(ITEM_COMPARE compare) { sort(compare, nullptr); }

void DLIST::sort(ITEM_COMPARE minor, ITEM_COMPARE major) {
    const SortedPointers<DLIST_PTR*> sorted(*this, minor, std::identity());
    if (major) BubbleSort(sorted.begin(), sorted.end(), major);
    Forget();
    for (DLIST_PTR* element : sorted) LinkBefore(sentinel_, element, element);
}

void DLIST::LinkBefore(DLIST_PTR* place, DLIST_PTR* first, DLIST_PTR* last) {
    first->previous_ = std::exchange(place->previous_, last);
    first->previous_->next_ = first;
    last->next_ = place;
}

DLIST_PTR* DLIST_ITERATOR::operator*() const { return at_end() ? NoElement() : current_; }

DLIST_PTR* DLIST_ITERATOR::operator[](int offset) const {
    DLIST_PTR* link = current_;
    for (; offset > 0; --offset) link = link->next_;
    for (; offset < 0; ++offset) link = link->previous_;
    return list_->ElementOrNull(link);
}

void DLIST_ITERATOR::LinkElement(DLIST_PTR* place, DLIST_PTR* element) {
    RequireUnlinked(element);
    DLIST::LinkBefore(place, element, element);
}

void DLIST_ITERATOR::LinkList(DLIST_PTR* place, DLIST* other) {
    if (other->empty()) return;
    DLIST::LinkBefore(place, other->front(), other->back());
    other->Forget();
}

void DLIST_ITERATOR::insert_before(DLIST_PTR* element) { LinkElement(current_, element); }
void DLIST_ITERATOR::append_after(DLIST_PTR* element) { LinkElement(current_->next_, element); }
void DLIST_ITERATOR::append_at_end(DLIST_PTR* element) { LinkElement(list_->sentinel_, element); }
void DLIST_ITERATOR::insert_list(DLIST* other) { LinkList(current_, other); }
void DLIST_ITERATOR::append_list(DLIST* other) { LinkList(current_->next_, other); }

void DLIST_ITERATOR::insert(DLIST_PTR* element) {
    insert_before(element);
    prev();
}

void DLIST_ITERATOR::append(DLIST_PTR* element) {
    append_after(element);
    next();
}

DLIST_PTR* DLIST_ITERATOR::remove() {
    if (at_end()) return NoElement();
    DLIST_PTR* removed = current_;
    current_ = std::exchange(removed->next_, nullptr);
    current_->previous_ = std::exchange(removed->previous_, nullptr);
    current_->previous_->next_ = current_;
    return removed;
}
