// Where the pixels of a PIXELS come from, and who releases them.
#include <tav/image_ops.h>
#include <tav/kernel.h>
#include <tav/image.hpp>

#include <algorithm>
#include <exception>
#include <functional>
#include <new>
#include <utility>

#include "UTILS/pixels/image_calls.h"

using namespace tav;

namespace {

constexpr int kMonochromeRowBits = 32;
constexpr int kErrorTextSize = 512;
constexpr char kAssignFailed[] = "PIXELS::assign: TavAPI error (0x%x, 0x%x): %s\n";

// The sides of a layout are kept in 16 bits, so a larger size is refused rather than cut short.
int16_t CheckedSide(int pixels) {
    if (pixels < 0 || pixels > INT16_MAX) LogFatal(kLogFailure, "PIXELS: Unsupported size of %d\n", pixels);
    return static_cast<int16_t>(pixels);
}

int CheckedDepth(int bitsPerPixel) {
    if (!IsPixelsDepth(bitsPerPixel)) LogFatal(kLogFailure, "Unsupported bitdepth of %d\n", bitsPerPixel);
    return bitsPerPixel;
}

int OwnLineSize(int16_t width, int bitsPerPixel) {
    if (bitsPerPixel > 1) return width * (bitsPerPixel / 8);
    // Rows of single bits are padded to whole groups of 32: a width of 33 takes (33 + 31) / 32 * 4
    // = 8 bytes. Deeper rows have no padding.
    return (width + kMonochromeRowBits - 1) / kMonochromeRowBits * (kMonochromeRowBits / 8);
}

}  // namespace

void tav::FailWithLastError(LogSite site, const char* format) {
    int value = 0;
    char text[kErrorTextSize] = {};
    // One byte less than the array holds is offered, so its last zero ends the text even when the
    // rest is filled.
    const tagTAVERR code = TavGetLastError(&value, text, kErrorTextSize - 1);
    LogFatal(site, format, code, value, text);
}

void ImageFreer::operator()(HIMG image) const { ImgFree(image); }

OwnedImage tav::ImageOver(const PIXELS& pixels) {
    HIMG image = nullptr;
    // The image works on the buffer of `pixels`, which must therefore outlive it.
    ImgCreateFromBuffer(pixels.x_size(), pixels.y_size(), pixels.x_resolution(), pixels.y_resolution(),
                        pixels.bits_per_pixel(), pixels.image_data(0, 0), pixels.bytes_per_line(), nullptr, &image);
    return OwnedImage(image);
}

PIXELS::PIXELS(const PIXELS& other, bool owned) { ShareWith(other, owned); }

PIXELS::~PIXELS() noexcept(false) {
    if (std::uncaught_exceptions() > 0) {
        Release();  // A second exception in flight would end the process.
    } else {
        detach();
    }
}

// Takes the ownership away from `other`, which goes on using the same pixels as a mere sharer.
PIXELS& PIXELS::operator=(PIXELS& other) {
    // Detaching first would give up the very pixels that are to be shared.
    if (this == &other) return *this;
    detach();
    ShareWith(other, std::exchange(other.owned_, false));
    return *this;
}

// Overwrites the members without releasing anything, so the object must be new or detached.
void PIXELS::ShareWith(const PIXELS& other, bool owned) {
    palette_ = other.palette_;
    layout_ = other.layout_;
    owned_ = owned;
    buffer_ = other.buffer_;
    image_ = other.image_;
    share_ = other.share_;
    // Each PIXELS holds a lock of its own on the bitmap, which its Release gives back.
    if (CImage* image = image_ ? CImage::CheckHandle(image_) : nullptr) image->LockBitmap();
}

// Pixels are freed once an owner has left and no other PIXELS shares them. A sharer may outlast
// the owner and then frees them itself; pixels that never had an owner are left alone.
tagTAVERR PIXELS::Release() {
    const std::shared_ptr<Share> share = std::move(share_);
    if (share) share->ownerHasLeft |= owned_;
    // The pointer was moved out of share_, so a count of 1 means that only this local one is left.
    const bool isLastUser = share && share->ownerHasLeft && share.use_count() == 1;

    tagTAVERR result = TAV_OK;
    if (image_) {
        if (CImage* image = CImage::CheckHandle(image_)) image->UnlockBitmap();
        if (isLastUser) result = ImgFree(image_);
    } else if (isLastUser) {
        delete[] buffer_;
    }
    // Cleared even when ImgFree fails, so that a later call does not try to free the same image
    // again.
    layout_ = {};
    owned_ = false;
    buffer_ = nullptr;
    image_ = nullptr;
    palette_.clear();
    return result;
}

void PIXELS::detach() {
    if (Release() != TAV_OK) FailWithLastError(kLogFailure, "PIXELS::detach: TavAPI error (0x%x, 0x%x): %s\n");
}

int32_t PIXELS::allocate(int width, int height, int bitsPerPixel, int16_t xResolution, int16_t yResolution,
                         bool zeroIsBlack) {
    // Checked before anything is released, so a refused size or depth leaves the object as it was.
    const int lineSize = OwnLineSize(CheckedSide(width), CheckedDepth(bitsPerPixel));
    const Layout layout{CheckedSide(width), CheckedSide(height), lineSize,   bitsPerPixel,
                        xResolution,        yResolution,         zeroIsBlack};
    const int64_t size = layout.ByteCount();
    // An owned buffer with the right number of bytes is used again, along with its old contents
    // and palette. A new buffer starts out zeroed.
    if (!owned_ || image_ || size != layout_.ByteCount()) {
        detach();
        share_ = std::make_shared<Share>();
        // The size is returned in 32 bits, so anything larger is treated like a lack of memory.
        buffer_ = size <= INT32_MAX ? new (std::nothrow) uint8_t[size]() : nullptr;
        if (!buffer_) LogFatal(kLogFailure, "PIXELS::allocate: Memory error\n");
        owned_ = true;
    }
    layout_ = layout;
    return static_cast<int32_t>(size);
}

// An owned buffer is released with delete[], so it must come from new uint8_t[]. Until the checks
// have passed, it stays the caller's.
void PIXELS::assign(int width, int height, int bytesPerLine, int bitsPerPixel, uint8_t* buffer, bool owned,
                    int16_t xResolution, int16_t yResolution, bool zeroIsBlack) {
    detach();
    layout_ = {CheckedSide(width), CheckedSide(height), bytesPerLine, CheckedDepth(bitsPerPixel),
               xResolution,        yResolution,         zeroIsBlack};
    share_ = std::make_shared<Share>();
    buffer_ = buffer;
    owned_ = owned;
}

PIXELS::Layout PIXELS::LayoutOf(HIMG handle) {
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) FailWithLastError(kLogFailure, kAssignFailed);
    const int depth = image->BitsPerPixel();
    if (!IsPixelsDepth(depth)) LogFatal(kLogFailure, "PIXELS::assign: Unsupported bits per pixel of %d\n", depth);
    return {.width = CheckedSide(image->Width()),
            .height = CheckedSide(image->Height()),
            .bytesPerLine = image->LineSize(),
            .bitsPerPixel = depth,
            .xResolution = static_cast<int16_t>(image->XResolution()),
            .yResolution = static_cast<int16_t>(image->YResolution()),
            .zeroIsBlack = depth > 1};
}

void PIXELS::assign(HIMG image, bool owned) {
    // Frees an owned image if a step below throws; once the image is taken, that is up to Release.
    OwnedImage untilTaken(owned ? image : nullptr);
    if (image == image_) owned_ = false;  // Taken anew, so it must outlive the detaching.
    detach();
    const Layout layout = LayoutOf(image);
    CImage* page = CImage::CheckHandle(image);
    set_palette(page->GetPaletteAddress());
    share_ = std::make_shared<Share>();
    buffer_ = page->LockBitmap();
    if (!buffer_) FailWithLastError(kLogFailure, kAssignFailed);

    (void)untilTaken.release();
    // Set only after the lock has succeeded, since Release unlocks whatever image_ names.
    layout_ = layout;
    image_ = image;
    owned_ = owned;
}

// Copies kPaletteBytes bytes, so the palette must be at least that long; null clears the present
// one.
void PIXELS::set_palette(const uint8_t* palette) {
    palette_ = palette ? std::vector(palette, palette + kPaletteBytes) : std::vector<uint8_t>();
}

// Flips bytes and flag together, so the picture keeps its meaning in the opposite notation and a
// second call restores it.
void PIXELS::invert() {
    std::transform(buffer_, buffer_ + layout_.ByteCount(), buffer_, std::bit_not<uint8_t>());
    layout_.zeroIsBlack = !layout_.zeroIsBlack;
}
