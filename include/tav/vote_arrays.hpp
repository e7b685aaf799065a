// The arrays in the interfaces of the voting's classes. All are contiguous and work with range-for and <algorithm>.
#pragma once

#include <tav/vote_types.hpp>

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// A growable array. Indexes are unchecked, except where a member says that it throws.
template <class T>
class CVArray {
public:
    CVArray() = default;
    /// `growBy` is the least step of the storage, in elements; 0 leaves it to the size of an element.
    explicit CVArray(UINT growBy) : growBy_(growBy) {}

    UINT GetSize() const { return static_cast<UINT>(items_.size()); }
    UINT GetCapacity() const { return static_cast<UINT>(items_.capacity()); }
    bool IsEmpty() const { return items_.empty(); }
    void SetGrowBy(UINT growBy) { growBy_ = growBy; }

    /// New elements are zero. A size of 0 frees the storage.
    void SetSize(UINT size) {
        if (size == 0) return RemoveAll();
        Reserve(size);
        items_.resize(size);
    }
    void RemoveAll() { items_ = std::vector<T>(); }
    void FreeExtra() { items_.shrink_to_fit(); }

    T& operator[](UINT index) { return items_[index]; }
    const T& operator[](UINT index) const { return items_[index]; }
    T& Last() { return items_.back(); }
    const T& Last() const { return items_.back(); }
    T* GetData() { return items_.data(); }
    const T* GetData() const { return items_.data(); }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + items_.size(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }

    /// Returns the index of the new element.
    UINT Add(T item) {
        Reserve(GetSize() + 1);
        items_.push_back(std::move(item));
        return GetSize() - 1;
    }
    void SetAtGrow(UINT index, T item) {
        if (index >= GetSize()) SetSize(index + 1);
        items_[index] = std::move(item);
    }
    /// An index past the end grows the array up to it first.
    void InsertAt(UINT index, T item, UINT count = 1) {
        if (count == 0) return;
        if (index > GetSize()) SetSize(index);
        Reserve(GetSize() + count);
        const auto place = items_.insert(items_.begin() + index, std::move(item));
        if constexpr (std::is_copy_constructible_v<T>) items_.insert(place + 1, count - 1, *place);
    }
    /// Throws VOTE_ARRAYINDEX_INVALID for elements outside the array.
    void RemoveAt(UINT index, UINT count = 1) {
        if (index > GetSize() || count > GetSize() - index) throw VOTE_ARRAYINDEX_INVALID;
        items_.erase(items_.begin() + index, items_.begin() + index + count);
    }

private:
    static constexpr UINT kFirstBytes = 512;
    static constexpr UINT kStepBytes = 2048;

    void Reserve(UINT size) {
        const UINT capacity = GetCapacity();
        if (size <= capacity) return;
        const UINT step = growBy_ ? growBy_ : (capacity ? kStepBytes : kFirstBytes) / sizeof(T);
        // Growing copies the elements, so fixed steps would make a long array take quadratic time.
        items_.reserve(std::max({capacity + step, capacity + capacity / 2, size}));
    }

    std::vector<T> items_;
    UINT growBy_ = 0;
};

/// Removes repeated values, keeping the last occurrence of each.
TAV_API void RemoveDuplicates(CVArray<UINT>& values);

/// An array of pointers that owns what they point to: `CVPtrArray<Item*>`. RemoveAt() lets go without deleting.
template <class Pointer>
class CVPtrArray : public CVArray<Pointer> {
public:
    using CVArray<Pointer>::CVArray;
    CVPtrArray(const CVPtrArray&) = delete;
    CVPtrArray& operator=(const CVPtrArray&) = delete;
    ~CVPtrArray() { DeleteAll(); }

    void DeleteAll() {
        for (Pointer item : *this) delete item;
        this->RemoveAll();
    }
};

/// An array that its user keeps sorted by a key of the elements, by inserting where Find() says.
template <class T, class Key = T, class Base = CVArray<T>>
class CVSortArray : public Base {
public:
    using Base::Base;

    /// Negative, zero or positive as `key` sorts before, with or after `value`.
    virtual int Compare(Key key, Key value) const = 0;
    virtual const T* ElementAt(UINT index) const { return &(*this)[index]; }
    /// The key of an element.
    virtual Key GetCompare(const T* element) const = 0;
    virtual void Swap(UINT first, UINT second) { std::swap((*this)[first], (*this)[second]); }
    virtual ~CVSortArray() = default;

    /// Whether the key is among the elements from `low` to `high`, both included. `position` receives its index, or
    /// the index at which to insert it.
    bool Find(Key key, UINT& position, UINT low, UINT high) const {
        while (low <= high) {
            const UINT middle = (low + high) / 2;
            const int order = Compare(key, GetCompare(ElementAt(middle)));
            if (order == 0) {
                position = middle;
                return true;
            }
            if (order > 0) {
                low = middle + 1;
            } else if (middle > low) {
                high = middle - 1;
            } else {
                break;
            }
        }
        position = low;
        return false;
    }
    /// The same over the whole array.
    bool Find(Key key, UINT& position) const {
        position = 0;
        return !this->IsEmpty() && Find(key, position, 0, this->GetSize() - 1);
    }
};

/// An array that hands out new elements to be filled in. Failed growth throws TAV_ERR_MEMORY.
template <class T>
class CVChunkArray {
public:
    CVChunkArray() = default;
    CVChunkArray(CVChunkArray&&) noexcept = default;
    CVChunkArray& operator=(CVChunkArray&&) noexcept = default;
    virtual ~CVChunkArray() = default;

    /// Both return the first of the new elements.
    virtual T* Append(UINT count) { return Insert(GetSize(), count); }
    virtual T* Insert(UINT position, UINT count) {
        Reserve(items_.size() + count);
        items_.resize(items_.size() + count);
        std::rotate(begin() + position, end() - count, end());
        return begin() + position;
    }
    /// Shrinking keeps the storage.
    virtual void SetSize(UINT size) {
        if (size > GetSize()) Append(size - GetSize());
        items_.resize(size);
    }

    UINT GetSize() const { return static_cast<UINT>(items_.size()); }
    T& operator[](UINT index) { return items_[index]; }
    const T& operator[](UINT index) const { return items_[index]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + items_.size(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }

private:
    static constexpr size_t kChunk = 8;

    void Reserve(size_t size) {
        if (size <= items_.capacity()) return;
        try {
            items_.reserve((std::max(size, 2 * items_.capacity()) + kChunk - 1) / kChunk * kChunk);
        } catch (const std::bad_alloc&) {
            throw TAV_ERR_MEMORY;
        }
    }

    std::vector<T> items_;
};
