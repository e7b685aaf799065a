// The letters that an engine delivers one by one, in an array of the diagnostics allocator that an image can take over.
#pragma once

#include <tav/letter.h>

#include <initializer_list>
#include <span>

class CImage;

namespace tav {

class LetterBuffer {
public:
    LetterBuffer() = default;
    LetterBuffer(LetterBuffer&& other) noexcept;
    LetterBuffer& operator=(LetterBuffer&& other) noexcept;
    ~LetterBuffer();

    /// Takes over an array of the diagnostics allocator.
    static LetterBuffer Adopt(tagLETTER* letters, size_t count);
    /// Takes the letters off an image.
    static LetterBuffer DetachFrom(CImage& image);

    /// TAV_ERR_MEMORY keeps the letters so far.
    tagTAVERR Append(const tagLETTER& letter);
    /// Replaces the letters by `count` zeroed ones.
    tagTAVERR Allocate(size_t count);
    /// Forgets the letters and keeps their memory.
    void Clear() { count_ = 0; }

    bool IsEmpty() const { return count_ == 0; }
    LONG Count() const { return static_cast<LONG>(count_); }
    std::span<tagLETTER> Letters() const { return {letters_, count_}; }

    /// These two leave the buffer empty. The image's own letters are freed.
    void AttachTo(CImage& image);
    [[nodiscard]] tagLETTER* Release();

private:
    tagLETTER* letters_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

/// Replaces a code in the character and in its alternatives.
constexpr void ReplaceCharacter(tagLETTER& letter, WCHAR from, WCHAR to) {
    for (WCHAR* code : {&letter.code, &letter.alternatives[0], &letter.alternatives[1]}) {
        if (*code == from) *code = to;
    }
}

}  // namespace tav
