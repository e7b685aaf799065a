// Intrusive lists. An element derives from the list's link class and belongs to the caller: a list never frees one.
//
// The lists are circular through a sentinel, which stands both before the first element and after the last. Inserting
// an element that is still in a list throws through `global_log`; reading or removing at the sentinel logs and gives
// null. A copy of a list shares its sentinel, so only one of the two may be destroyed. The comparison of a `sort` is
// given the addresses of two pointers: to elements, or for ISLIST to the data. Nothing is locked.
#pragma once

#include <tav/export.h>
#include <tav/sort.hpp>

#include <cstddef>

// ---- Singly linked ----

class TAV_API SLIST_PTR {
public:
    SLIST_PTR* get_next() const { return next_; }

private:
    friend class SLIST;
    friend class SLIST_ITERATOR;
    SLIST_PTR* next_ = nullptr;
};

class TAV_API SLIST {
public:
    SLIST();
    ~SLIST();

    bool empty() const { return sentinel_->next_ == sentinel_; }
    /// Counts by walking.
    int size() const;
    SLIST_PTR* front() const { return ElementOrNull(sentinel_->next_); }
    SLIST_PTR* back() const { return ElementOrNull(sentinel_->last); }
    void sort(ITEM_COMPARE compare);

private:
    friend class SLIST_ITERATOR;
    struct Sentinel : SLIST_PTR {
        SLIST_PTR* last;
    };

    SLIST_PTR* ElementOrNull(SLIST_PTR* link) const { return link == sentinel_ ? nullptr : link; }
    void Forget() { sentinel_->next_ = sentinel_->last = sentinel_; }
    void LinkAfter(SLIST_PTR* place, SLIST_PTR* first, SLIST_PTR* last);

    Sentinel* sentinel_;
};

class TAV_API SLIST_ITERATOR {
public:
    SLIST_ITERATOR() = default;
    SLIST_ITERATOR(SLIST* list) { *this = list; }
    SLIST_ITERATOR& operator=(SLIST* list);

    void begin() { MoveAfter(list_->sentinel_); }
    void end() { MoveAfter(list_->sentinel_->last); }
    void next() {
        previous_ = current_;
        current_ = next_;
        next_ = current_->next_;
    }

    SLIST_PTR* operator*() const;
    /// The element `offset` places on, from -1 upward; null for the sentinel.
    SLIST_PTR* operator[](int offset) const;

    bool at_first() const { return current_ == list_->sentinel_->next_; }
    bool at_last() const { return current_ == list_->sentinel_->last; }
    bool at_end() const { return current_ == list_->sentinel_; }
    bool empty() const { return list_->empty(); }

    /// Before the current element, which stays current.
    void insert_before(SLIST_PTR* element);
    /// Before the current element; the new one becomes current.
    void insert(SLIST_PTR* element);
    /// After the current element, which stays current.
    void append_after(SLIST_PTR* element);
    /// After the current element; the new one becomes current.
    void append(SLIST_PTR* element);
    void append_at_end(SLIST_PTR* element);
    /// Moves all elements of `other` before, or after, the current one.
    void insert_list(SLIST* other);
    void append_list(SLIST* other);
    /// Unlinks and returns the current element; its successor becomes current.
    SLIST_PTR* remove();

private:
    void MoveAfter(SLIST_PTR* previous) {
        previous_ = previous;
        current_ = previous->next_;
        next_ = current_->next_;
    }
    void Link(SLIST_PTR* place, SLIST_PTR* first, SLIST_PTR* last);
    void LinkElement(SLIST_PTR* place, SLIST_PTR* element);
    void LinkList(SLIST_PTR* place, SLIST* other);

    SLIST* list_ = nullptr;
    SLIST_PTR* previous_ = nullptr;
    SLIST_PTR* current_ = nullptr;
    SLIST_PTR* next_ = nullptr;
};

// ---- Untyped pointers, in cells that the list allocates ----

struct ISLIST_CELL : SLIST_PTR {
    void* data;
};

/// The destructor does not free the cells; `shallow_clear` does.
class TAV_API ISLIST : public SLIST {
public:
    void* front() const { return DataOf(SLIST::front()); }
    void* back() const { return DataOf(SLIST::back()); }
    /// Frees every cell, but not the data.
    void shallow_clear();
    /// The cells stay in place and exchange their data.
    void sort(ITEM_COMPARE compare);

    static void* DataOf(SLIST_PTR* cell) { return cell ? static_cast<ISLIST_CELL*>(cell)->data : nullptr; }
};

/// As SLIST_ITERATOR, with data pointers in place of elements.
class TAV_API ISLIST_ITERATOR {
public:
    ISLIST_ITERATOR() = default;
    ISLIST_ITERATOR(ISLIST* list) : cells_(list) {}
    ISLIST_ITERATOR& operator=(ISLIST* list) {
        cells_ = list;
        return *this;
    }

    void begin() { cells_.begin(); }
    void end() { cells_.end(); }
    void next() { cells_.next(); }
    void* operator*() const { return ISLIST::DataOf(*cells_); }
    void* operator[](int offset) const { return ISLIST::DataOf(cells_[offset]); }

    bool at_first() const { return cells_.at_first(); }
    bool at_last() const { return cells_.at_last(); }
    bool at_end() const { return cells_.at_end(); }
    bool empty() const { return cells_.empty(); }

    void insert_before(void* data);
    void insert(void* data);
    void append_after(void* data);
    void append(void* data);
    void append_at_end(void* data);
    void* remove();

private:
    SLIST_ITERATOR cells_;
};

// ---- Doubly linked ----

class TAV_API DLIST_PTR {
public:
    DLIST_PTR* get_next() const { return next_; }
    DLIST_PTR* get_prev() const { return previous_; }

private:
    friend class DLIST;
    friend class DLIST_ITERATOR;
    DLIST_PTR* next_ = nullptr;
    DLIST_PTR* previous_ = nullptr;
};

/// The sentinel of a DLIST.
class TAV_API DLIST_END : public DLIST_PTR {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size);
};

class TAV_API DLIST {
public:
    DLIST();
    ~DLIST();

    bool empty() const { return sentinel_->next_ == sentinel_; }
    /// Counts by walking.
    int size() const;
    DLIST_PTR* front() const { return ElementOrNull(sentinel_->next_); }
    DLIST_PTR* back() const { return ElementOrNull(sentinel_->previous_); }
    void sort(ITEM_COMPARE compare);
    /// Orders by `major`; its ties keep the order that `minor` gives them.
    void sort(ITEM_COMPARE minor, ITEM_COMPARE major);

private:
    friend class DLIST_ITERATOR;

    DLIST_PTR* ElementOrNull(DLIST_PTR* link) const { return link == sentinel_ ? nullptr : link; }
    void Forget() { sentinel_->next_ = sentinel_->previous_ = sentinel_; }
    static void LinkBefore(DLIST_PTR* place, DLIST_PTR* first, DLIST_PTR* last);

    DLIST_END* sentinel_;
};

/// The operations mean the same as those of SLIST_ITERATOR.
class TAV_API DLIST_ITERATOR {
public:
    DLIST_ITERATOR() = default;
    DLIST_ITERATOR(DLIST* list) { *this = list; }
    DLIST_ITERATOR& operator=(DLIST* list) {
        list_ = list;
        begin();
        return *this;
    }

    void begin() { current_ = list_->sentinel_->next_; }
    void end() { current_ = list_->sentinel_; }
    void set_at(DLIST_PTR* element) { current_ = element; }
    void set_at(DLIST* list, DLIST_PTR* element) {
        list_ = list;
        current_ = element;
    }
    void next() { current_ = current_->next_; }
    void prev() { current_ = current_->previous_; }

    DLIST_PTR* operator*() const;
    /// The element `offset` places on, or back when negative; null for the sentinel.
    DLIST_PTR* operator[](int offset) const;

    bool at_first() const { return current_ == list_->sentinel_->next_; }
    bool at_last() const { return current_ == list_->sentinel_->previous_; }
    bool at_end() const { return current_ == list_->sentinel_; }
    bool empty() const { return list_->empty(); }

    void insert_before(DLIST_PTR* element);
    void insert(DLIST_PTR* element);
    void append_after(DLIST_PTR* element);
    void append(DLIST_PTR* element);
    void append_at_end(DLIST_PTR* element);
    void insert_list(DLIST* other);
    void append_list(DLIST* other);
    DLIST_PTR* remove();

private:
    static void LinkElement(DLIST_PTR* place, DLIST_PTR* element);
    static void LinkList(DLIST_PTR* place, DLIST* other);

    DLIST* list_ = nullptr;
    DLIST_PTR* current_ = nullptr;
};
