// CVoteString: a growable string of internal character codes, without a terminating zero.
#pragma once

#include <tav/codepages.h>
#include <tav/vote_types.hpp>

#include <string_view>
#include <vector>

class TAV_API CVoteString {
public:
    CVoteString() = default;
    CVoteString(const WCHAR* codes, UINT count) { Append(codes, count); }
    CVoteString(const CVoteString& other) { *this = other; }
    CVoteString& operator=(const CVoteString& other);

    UINT GetLength() const { return length_; }
    /// Null while the string has never held a code.
    WCHAR* GetString() { return buffer_.data(); }
    const WCHAR* GetString() const { return buffer_.data(); }
    std::u16string_view View() const { return {GetString(), length_}; }
    std::u16string_view View(const CVStrI& run) const { return {GetString() + run.start, run.length}; }

    // Indexes are unchecked. A run stands for its first code.
    WCHAR GetAt(UINT index) const { return buffer_[index]; }
    WCHAR operator[](UINT index) const { return buffer_[index]; }
    WCHAR& ElementAt(UINT index) { return buffer_[index]; }
    WCHAR& operator[](UINT index) { return buffer_[index]; }
    WCHAR& ElementAt(const CVStrI& run) { return buffer_[run.start]; }
    WCHAR& operator[](const CVStrI& run) { return buffer_[run.start]; }

    /// Returns the length before. In both, `codes` may lie inside this string, and null only makes the room.
    UINT Append(const WCHAR* codes, UINT count);
    void Insert(UINT position, const WCHAR* codes, UINT count);
    /// Throws VOTE_ARRAYINDEX_INVALID for codes beyond the end.
    void Remove(UINT start, UINT count);
    /// Frees the buffer.
    void Empty();

    void setGrow(UINT growBy) { growBy_ = growBy; }
    /// Makes room for `count` more codes and returns where they would start. The length stays.
    WCHAR* resize_last(UINT count);

    /// Writes an 8-bit text over the codes from `position` on. Throws VOTE_ARRAYINDEX_INVALID when it does not fit,
    /// and the tagTAVERR of a failed conversion.
    void ConvertCP2String(UINT position, const char* text, const EXPORTSET* set);
    /// A new 8-bit text, to be freed with voteFreeEx. Throws the tagTAVERR of a failed or substituted conversion.
    char* ConvertString2CP(UINT start, UINT count, const EXPORTSET* set) const;

private:
    UINT capacity_ = 0;
    UINT growBy_ = 512;
    UINT length_ = 0;
    std::vector<WCHAR> buffer_;  ///< one code more than the capacity
};
