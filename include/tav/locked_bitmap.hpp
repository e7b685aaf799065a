// The way to an image's pixels: a lock that lasts as long as its scope, with access by rows.
//
//     const tav::LockedBitmap bitmap(image);
//     if (!bitmap) return GetImgErrorCode();
//     for (int y = 0; y < bitmap.Height(); ++y) Use(bitmap.Row(y));
#pragma once

#include <tav/image.hpp>

#include <cstddef>
#include <utility>

namespace tav {

class LockedBitmap {
public:
    explicit LockedBitmap(CImage& image) : image_(&image), bits_(image.LockBitmap()) {
        const bool bottomUp = bits_ && (image.GetFormat() & IMAGE_BOTTOM_UP);
        stride_ = bottomUp ? -image.LineSize() : image.LineSize();
        top_ = bottomUp ? bits_ - (image.Height() - 1) * stride_ : bits_;
    }
    LockedBitmap(LockedBitmap&& other) noexcept
        : image_(other.image_), bits_(std::exchange(other.bits_, nullptr)), top_(other.top_), stride_(other.stride_) {}
    LockedBitmap& operator=(LockedBitmap&&) = delete;
    ~LockedBitmap() { Unlock(); }

    /// False when the image could not be locked; the image error code says why.
    explicit operator bool() const { return bits_ != nullptr; }

    /// Ends the lock early, for instance before the image is re-created.
    void Unlock() {
        if (std::exchange(bits_, nullptr)) image_->UnlockBitmap();
    }

    /// Row `y` counted from the top of the page, however the lines are stored. The index is not checked.
    BYTE* Row(int y) const { return top_ + y * stride_; }
    /// Bytes from a row to the one below it: negative in a bottom-up image.
    std::ptrdiff_t Stride() const { return stride_; }
    /// The first line in storage.
    BYTE* Bits() const { return bits_; }
    /// A pixel of a 1-bit image.
    bool IsBlack(int x, int y) const { return Row(y)[x >> 3] & (0x80 >> (x & 7)); }

    CImage& Image() const { return *image_; }
    int Width() const { return image_->Width(); }
    int Height() const { return image_->Height(); }
    int LineSize() const { return image_->LineSize(); }

private:
    CImage* image_;
    BYTE* bits_;
    BYTE* top_;
    std::ptrdiff_t stride_;
};

}  // namespace tav
