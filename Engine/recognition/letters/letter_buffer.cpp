/*
 * Owns a growing block of letters from the TavDiag allocator and passes it between callers and
 * images without copying. A block comes in through Adopt, DetachFrom, Allocate or Append, and
 * leaves through Release or AttachTo, after which the buffer is empty and can be filled again.
 * Whatever is still held at the end is freed by the destructor.
 */
#include "recognition/letters/letter_buffer.h"

#include <tav/diagnostics.h>

#include <tav/image.hpp>
#include <utility>

namespace tav {
namespace {

constexpr size_t kGrowth = 128;

}  // namespace

LetterBuffer::LetterBuffer(LetterBuffer&& other) noexcept { *this = std::move(other); }

LetterBuffer& LetterBuffer::operator=(LetterBuffer&& other) noexcept {
    if (this != &other) {
        TavDiagFree(letters_);
        // The counts are read before Release, which sets them to 0 in the other buffer.
        count_ = other.count_;
        capacity_ = other.capacity_;
        letters_ = other.Release();
    }
    return *this;
}

LetterBuffer::~LetterBuffer() { TavDiagFree(letters_); }

LetterBuffer LetterBuffer::Adopt(tagLETTER* letters, size_t count) {
    LetterBuffer buffer;
    buffer.letters_ = letters;
    buffer.count_ = buffer.capacity_ = count;
    return buffer;
}

LetterBuffer LetterBuffer::DetachFrom(CImage& image) {
    LONG count = 0;
    tagLETTER* const letters = image.Detach(&count);
    return Adopt(letters, count);
}

tagTAVERR LetterBuffer::Append(const tagLETTER& letter) {
    if (count_ == capacity_) {
        // The result goes into a separate pointer, so that on failure the buffer still owns its
        // old block and letters.
        void* grown = TavDiagRealloc(letters_, (capacity_ + kGrowth) * sizeof(tagLETTER), TAV_MEM_DEFAULT);
        if (!grown) return TAV_ERR_MEMORY;
        letters_ = static_cast<tagLETTER*>(grown);
        capacity_ += kGrowth;
    }
    letters_[count_++] = letter;
    return TAV_OK;
}

tagTAVERR LetterBuffer::Allocate(size_t count) {
    TavDiagFree(Release());
    letters_ = static_cast<tagLETTER*>(TavDiagAlloc(TAV_MEM_ZEROED, count * sizeof(tagLETTER)));
    if (!letters_) return TAV_ERR_MEMORY;
    count_ = capacity_ = count;
    return TAV_OK;
}

void LetterBuffer::AttachTo(CImage& image) {
    const LONG count = Count();
    // Without letters, a reserved block is freed and the image gets a null pointer with a count of
    // 0. Otherwise the spare room is cut off, and if that fails the larger block is attached as it
    // is.
    if (IsEmpty()) {
        TavDiagFree(Release());
    } else if (void* cut = TavDiagRealloc(letters_, count_ * sizeof(tagLETTER), TAV_MEM_DEFAULT)) {
        letters_ = static_cast<tagLETTER*>(cut);
    }
    image.Attach(Release(), count);
}

tagLETTER* LetterBuffer::Release() {
    count_ = capacity_ = 0;
    return std::exchange(letters_, nullptr);
}

}  // namespace tav
