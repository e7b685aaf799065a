#include <tav/lists.hpp>

#include <functional>
#include <utility>

#include "UTILS/containers/list_support.h"

using namespace tav;

SLIST::SLIST() : sentinel_(new (AllocateSentinel(sizeof(Sentinel))) Sentinel) { Forget(); }

SLIST::~SLIST() { free_small(sentinel_, sizeof(Sentinel)); }

int SLIST::size() const { return CountElements<SLIST_PTR>(sentinel_); }

void SLIST::sort(ITEM_COMPARE compare) {
    const SortedPointers<SLIST_PTR*> sorted(*this, compare, std::identity());
    Forget();
    for (SLIST_PTR* element : sorted) LinkAfter(sentinel_->last, element, element);
}

void SLIST::LinkAfter(SLIST_PTR* place, SLIST_PTR* first, SLIST_PTR* last) {
    last->next_ = std::exchange(place->next_, first);
    if (last->next_ == sentinel_) sentinel_->last = last;
}

SLIST_ITERATOR& SLIST_ITERATOR::operator=(SLIST* list) {
    list_ = list;
    begin();
    return *this;
}

SLIST_PTR* SLIST_ITERATOR::operator*() const { return at_end() ? NoElement() : current_; }

SLIST_PTR* SLIST_ITERATOR::operator[](int offset) const {
    if (offset < -1) return NoElement();
    if (offset <= 0) return list_->ElementOrNull(offset == 0 ? current_ : previous_);
    SLIST_PTR* link = next_;
    while (--offset > 0) link = link->next_;
    return list_->ElementOrNull(link);
}

/// Links a chain in after `place`; the current element stays current.
void SLIST_ITERATOR::Link(SLIST_PTR* place, SLIST_PTR* first, SLIST_PTR* last) {
    list_->LinkAfter(place, first, last);
    if (last->next_ == current_) previous_ = last;
    next_ = current_->next_;
}

void SLIST_ITERATOR::LinkElement(SLIST_PTR* place, SLIST_PTR* element) {
    RequireUnlinked(element);
    Link(place, element, element);
}

void SLIST_ITERATOR::LinkList(SLIST_PTR* place, SLIST* other) {
    if (other->empty()) return;
    Link(place, other->front(), other->back());
    other->Forget();
}

void SLIST_ITERATOR::insert_before(SLIST_PTR* element) { LinkElement(previous_, element); }
void SLIST_ITERATOR::append_after(SLIST_PTR* element) { LinkElement(current_, element); }
void SLIST_ITERATOR::append_at_end(SLIST_PTR* element) { LinkElement(list_->sentinel_->last, element); }
void SLIST_ITERATOR::insert_list(SLIST* other) { LinkList(previous_, other); }
void SLIST_ITERATOR::append_list(SLIST* other) { LinkList(current_, other); }

void SLIST_ITERATOR::insert(SLIST_PTR* element) {
    SLIST_PTR* place = previous_;
    LinkElement(place, element);
    MoveAfter(place);
}

void SLIST_ITERATOR::append(SLIST_PTR* element) {
    append_after(element);
    next();
}

SLIST_PTR* SLIST_ITERATOR::remove() {
    if (at_end()) return NoElement();
    SLIST_PTR* removed = current_;
    if (at_last()) list_->sentinel_->last = previous_;
    previous_->next_ = std::exchange(removed->next_, nullptr);
    MoveAfter(previous_);
    return removed;
}

namespace {

ISLIST_CELL* NewCell(void* data) {
    void* cell = _alloc_small(sizeof(ISLIST_CELL));
    if (!cell) LogFatal(kLogListMemory, "No memory for new list element\n");
    return new (cell) ISLIST_CELL{{}, data};
}

}  // namespace

void ISLIST::shallow_clear() {
    for (ISLIST_ITERATOR cell(this); !cell.at_end();) cell.remove();
}

void ISLIST::sort(ITEM_COMPARE compare) {
    const SLIST& cells = *this;
    SLIST_PTR* cell = cells.front();
    for (void* data : SortedPointers<void*>(cells, compare, DataOf)) {
        static_cast<ISLIST_CELL*>(cell)->data = data;
        cell = cell->get_next();
    }
}

void ISLIST_ITERATOR::insert_before(void* data) { cells_.insert_before(NewCell(data)); }
void ISLIST_ITERATOR::insert(void* data) { cells_.insert(NewCell(data)); }
void ISLIST_ITERATOR::append_after(void* data) { cells_.append_after(NewCell(data)); }
void ISLIST_ITERATOR::append(void* data) { cells_.append(NewCell(data)); }
void ISLIST_ITERATOR::append_at_end(void* data) { cells_.append_at_end(NewCell(data)); }

void* ISLIST_ITERATOR::remove() {
    SLIST_PTR* cell = cells_.remove();
    void* data = ISLIST::DataOf(cell);
    if (cell) free_small(cell, sizeof(ISLIST_CELL));
    return data;
}
