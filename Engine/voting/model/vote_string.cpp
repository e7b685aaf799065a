/*
 * Stores character codes in a buffer that has one place more than the capacity, while the length
 * is counted apart. Growth goes through resize_last, which Insert calls before it shifts codes.
 * Append is an Insert at the end that returns where the new codes start. The two conversions work
 * on codes already within the length and never change it.
 */
#include <cstring>
#include <tav/diagnostics.hpp>
#include <tav/vote_string.hpp>

CVoteString& CVoteString::operator=(const CVoteString& other) {
    if (this == &other) return *this;
    Empty();
    growBy_ = other.growBy_;
    if (other.length_ == 0) return *this;
    buffer_.assign(other.buffer_.begin(), other.buffer_.begin() + other.length_ + 1);
    capacity_ = length_ = other.length_;
    return *this;
}

WCHAR* CVoteString::resize_last(UINT count) {
    // Relies on length_ never exceeding capacity_. With both at 10, growBy_ 16 and count 3, the
    // capacity becomes 26 and the buffer 27.
    if (count > capacity_ - length_) {
        const size_t capacity = size_t{capacity_} + std::max(growBy_, count);
        if (capacity >= UINT32_MAX) throw VOTE_NOTENOUGH_MEM;
        buffer_.resize(capacity + 1);
        capacity_ = static_cast<UINT>(capacity);
    }
    return GetString() + length_;
}

UINT CVoteString::Append(const WCHAR* codes, UINT count) {
    const UINT start = length_;
    Insert(start, codes, count);
    return start;
}

void CVoteString::Insert(UINT position, const WCHAR* codes, UINT count) {
    if (count == 0) return;
    if (position > length_) throw VOTE_ARRAYINDEX_INVALID;
    // Copied first because codes may point into this very buffer, which resize_last can
    // reallocate. Null codes open the gap without filling it.
    const std::u16string aside = codes ? std::u16string(codes, count) : std::u16string();
    WCHAR* const end = resize_last(count);
    WCHAR* const gap = GetString() + position;
    std::copy_backward(gap, end, end + count);
    std::ranges::copy(aside, gap);
    length_ += count;
}

void CVoteString::Remove(UINT start, UINT count) {
    // Subtracting avoids the wrap that start + count could have: with length 10 and start 7, a
    // count of 4 exceeds 3 and throws.
    if (start > length_ || count > length_ - start) throw VOTE_ARRAYINDEX_INVALID;
    if (count == 0) return;
    std::copy(GetString() + start + count, GetString() + length_, GetString() + start);
    length_ -= count;
}

void CVoteString::Empty() {
    buffer_ = std::vector<WCHAR>();
    capacity_ = length_ = 0;
}

void CVoteString::ConvertCP2String(UINT position, const char* text, const EXPORTSET* set) {
    if (position + std::strlen(text) > length_) throw VOTE_ARRAYINDEX_INVALID;
    for (; *text; ++text) {
        // A failure partway leaves the codes converted so far in place.
        const tagTAVERR result = ChrConvTmpSetFromBit8(static_cast<BYTE>(*text), set, &buffer_[position++]);
        if (result != TAV_OK) throw result;
    }
}

char* CVoteString::ConvertString2CP(UINT start, UINT count, const EXPORTSET* set) const {
    if (start > length_ || count > length_ - start) throw VOTE_ARRAYINDEX_INVALID;
    tav::DiagPtr<BYTE[]> text(static_cast<BYTE*>(voteMallocEx(size_t{count} + 1)));
    for (UINT i = 0; i < count; ++i) {
        const tagTAVERR result = ChrConvTmpSet2Bit8(buffer_[start + i], set, &text[i]);
        if (result != TAV_OK) throw result;
    }
    text[count] = 0;
    // The caller owns the block from here on.
    return reinterpret_cast<char*>(text.release());
}
