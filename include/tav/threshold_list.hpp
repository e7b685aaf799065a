// Tunable parameters that hold a list of arrays of one size. See <tav/thresholds.hpp>.
#pragma once

#include <tav/lists.hpp>
#include <tav/thresholds.hpp>

class ARRAY_LIST_THRESHOLD;

/// The elements of an ARRAY_LIST_THRESHOLD, which owns them. Walk them with ARRAY_IT.
class TAV_API ARRAY_LIST : public SLIST {
public:
    ARRAY_LIST(const ARRAY_LIST&) = delete;
    ARRAY_LIST& operator=(const ARRAY_LIST&) = delete;

    unsigned element_size() const { return elementSize_; }

private:
    friend class ARRAY_LIST_THRESHOLD;
    friend class ARRAY_IT;

    ARRAY_LIST(ARRAY_LIST_THRESHOLD* owner, unsigned elementSize) : elementSize_(elementSize), owner_(owner) {}
    ~ARRAY_LIST() { DeleteElements(); }
    void DeleteElements();

    unsigned elementSize_;
    tav::ArrayFormat format_;
    ARRAY_LIST_THRESHOLD* owner_;
};

/// Every change calls the callbacks. Contents and texts are those of ARRAY_THRESHOLD, for one element.
class TAV_API ARRAY_LIST_THRESHOLD : public THRESHOLD<ARRAY_LIST_THRESHOLD, void (*)(ARRAY_LIST_THRESHOLD*)> {
public:
    /// `initial` must be null: a list starts empty.
    ARRAY_LIST_THRESHOLD(const char* name, const ARRAY_LIST* initial, unsigned elementSize,
                         const char* comment = nullptr, const char* type = nullptr);
    ~ARRAY_LIST_THRESHOLD();

    ARRAY_LIST* operator&();
    operator ARRAY_LIST&() { return *operator&(); }
    /// Takes only null, which clears the list.
    ARRAY_LIST_THRESHOLD& operator=(const ARRAY_LIST* list);

    void clear();
    void add_raw(const void* contents);
    /// Null calls the callbacks, an empty text clears the list, and any other appends an element.
    bool add_value(const char* text);
    bool set_value(const char* text) { return add_value(text); }
    /// Always null: only elements have a text.
    char* get_value() { return nullptr; }
    bool match_default() const { return list_.empty(); }

private:
    void ParseType();

    ARRAY_LIST list_;
};

class TAV_API ARRAY_IT : private SLIST_ITERATOR {
public:
    ARRAY_IT(ARRAY_LIST* list) : SLIST_ITERATOR(list), elements_(list) {}

    using SLIST_ITERATOR::at_end;
    using SLIST_ITERATOR::at_first;
    using SLIST_ITERATOR::at_last;
    using SLIST_ITERATOR::begin;
    using SLIST_ITERATOR::empty;
    using SLIST_ITERATOR::next;

    /// The bytes of the current element; null at the end.
    void* operator*() const;
    /// Its text, released with `free_value`; null at the end.
    char* get_value() const;
    /// Replaces the current element; null removes it.
    void set_raw(const void* contents);
    /// Replaces the current element; an empty text removes it, and null only calls the callbacks.
    bool set_value(const char* text);

private:
    ARRAY_LIST* elements_;
};
