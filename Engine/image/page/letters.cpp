// The recognised letters of an image. Their array crosses the interface, so it is the diagnostics allocator's.
#include <tav/diagnostics.h>

#include <algorithm>
#include <utility>

#include "image/page/image_support.h"

using namespace tav;

namespace {

constexpr LONG kLetterBlock = 1024;

tagLETTER* Resized(tagLETTER* letters, LONG capacity) {
    return static_cast<tagLETTER*>(TavDiagRealloc(letters, capacity * sizeof(tagLETTER), TAV_MEM_DEFAULT));
}

}  // namespace

tagLETTER* CImage::GetText(LONG* count) const {
    if (count) *count = letterCount_;
    return letters_;
}

void CImage::Attach(tagLETTER* letters, LONG count) {
    if (letters != letters_) TavDiagFree(letters_);
    letters_ = letters;
    letterCapacity_ = letterCount_ = letters ? std::max(count, 0) : 0;
}

tagLETTER* CImage::Detach(LONG* count) {
    if (count) *count = letterCount_;
    letterCapacity_ = letterCount_ = 0;
    return std::exchange(letters_, nullptr);
}

tagLETTER* CImage::InsertLetter(LONG index, const tagLETTER* letter) {
    if (!letter || index < 0 || index > letterCount_) return FailWithNull(TAV_ERR_ARGUMENT);
    const tagLETTER inserted = *letter;  // it may be one of ours, and those are about to move
    if (letterCount_ >= letterCapacity_) {
        const LONG capacity = (letterCount_ / kLetterBlock + 1) * kLetterBlock;
        tagLETTER* const grown = Resized(letters_, capacity);
        if (!grown) return FailWithNull(TAV_ERR_MEMORY);
        letters_ = grown;
        letterCapacity_ = capacity;
    }
    std::copy_backward(letters_ + index, letters_ + letterCount_, letters_ + letterCount_ + 1);
    letters_[index] = inserted;
    ++letterCount_;
    return letters_;
}

tagLETTER* CImage::DeleteLetter(LONG index) { return DeleteLetters(index, 1); }

tagLETTER* CImage::DeleteLetters(LONG first, LONG count) {
    if (first < 0 || first >= letterCount_ || count < 0) return FailWithNull(TAV_ERR_ARGUMENT);
    count = std::min(count, letterCount_ - first);
    if (count > 0) std::copy(letters_ + first + count, letters_ + letterCount_, letters_ + first);
    letterCount_ -= count;
    ShrinkLetters();
    return letters_;
}

/// Gives back one block at most, and only when more than a block lies unused.
void CImage::ShrinkLetters() {
    if (letterCapacity_ <= letterCount_ + kLetterBlock) return;
    letterCapacity_ -= kLetterBlock;
    if (tagLETTER* const shrunk = Resized(letters_, letterCapacity_)) letters_ = shrunk;
}
