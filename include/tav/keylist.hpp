// An intrusive list that groups its elements by an integer key. The elements belong to the caller.
#pragma once

#include <tav/export.h>

#include <array>
#include <vector>

class TAV_API KEYLIST_PTR {
    friend class KEYLIST;
    friend class KEYLIST_ITERATOR;
    KEYLIST_PTR* next_ = nullptr;  ///< The next element with the same key.
};

class TAV_API KEYLIST {
public:
    /// Throws through `global_log` unless every element has been removed.
    ~KEYLIST() noexcept(false);

    /// The element goes behind the others of its key.
    void add(int key, KEYLIST_PTR* element);
    /// The number of elements ever added: removals do not lower it.
    unsigned size() const { return addedCount_; }

private:
    friend class KEYLIST_ITERATOR;
    static constexpr unsigned kBucketCount = 256;

    struct KeyRecord {
        int key;
        KEYLIST_PTR* first;
        KEYLIST_PTR* last;
    };
    using Bucket = std::vector<KeyRecord>;  ///< In ascending order of key.

    static unsigned BucketOf(int key) { return static_cast<unsigned>(key) % kBucketCount; }

    std::array<Bucket, kBucketCount> buckets_;
    unsigned addedCount_ = 0;
};

/// Visits the keys by their low byte, then by value, and the elements of a key in the order of their addition.
class TAV_API KEYLIST_ITERATOR {
public:
    KEYLIST_ITERATOR(KEYLIST* list) : list_(list) { begin(); }

    void begin() { MoveToRecord(0, 0); }
    /// To the first element of a key, or to the end when it has none.
    void set_at(int key);
    void next();
    /// To the next element of the same key, without checks.
    void smallnext() {
        previous_ = current_;
        current_ = current_->next_;
    }

    KEYLIST_PTR* operator*() const { return current_; }
    bool at_end() const { return !current_; }
    /// Unlinks and returns the current element, null at the end; its successor becomes current.
    KEYLIST_PTR* remove();

private:
    void MoveToRecord(unsigned bucket, unsigned record);

    KEYLIST* list_;
    unsigned bucket_ = 0;
    unsigned record_ = 0;
    KEYLIST_PTR* previous_ = nullptr;  ///< Null at the first element of a key.
    KEYLIST_PTR* current_ = nullptr;
};
