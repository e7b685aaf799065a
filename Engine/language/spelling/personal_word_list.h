// PDWordList: the personal word list of a spelling instance, a sorted set of lower-case words in internal codes.
// docs/spelling.md describes its file.
#pragma once

#include <tav/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav {

class PDWordList {
public:
    /// Whether the first two lines are words of known characters. A null or empty path passes. A failure is recorded
    /// with a text that names the file, or the line too long to load.
    static tagTAVERR CheckFile(const char* path);

    /// A null or empty path, and a failure, leave the list empty.
    tagTAVERR Load(const char* path);
    tagTAVERR Save(const char* path);
    void Close() { words_.clear(); }
    bool IsModified() const { return modified_; }

    // These three ignore case.
    bool Contains(std::u16string_view word) const;
    /// Without the punctuation at its ends.
    tagTAVERR Add(std::u16string_view word);
    tagTAVERR Remove(std::u16string_view word);

    void Rewind() { cursor_ = 0; }
    /// `size` is in bytes, and `length` the word's whole length.
    tagTAVERR Next(WCHAR* buffer, UINT* length, UINT size);

private:
    std::vector<std::u16string> words_;
    size_t cursor_ = 0;
    bool modified_ = false;
};

}  // namespace tav
