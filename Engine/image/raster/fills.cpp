// Changes to the pixels of an image in place: fills, inversion, single pixels and flips.
#include <algorithm>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "image/raster/turn_lines.h"

using namespace tav;

namespace {

using BitRectChange = void(BYTE* bits, std::ptrdiff_t stride, int64_t left, int top, int64_t width, int height);

int ChangeArea(CImage& image, const RECT& area, BitRectChange change) {
    const LockedBitmap bitmap(image);
    if (!bitmap) return 0;
    const int64_t depth = image.BitsPerPixel();
    // Columns are scaled from pixels to bits while rows stay as they are: at 24 bits a left edge
    // of 10 becomes bit 240. The 64-bit `depth` makes the products 64-bit too.
    change(bitmap.Row(0), bitmap.Stride(), area.left * depth, area.top, Width(area) * depth, Height(area));
    return 1;
}

int FillArea(CImage& image, const RECT* rect, BitRectChange fill) {
    RECT area;
    if (!GetRectOrImage(&image, rect, &area)) return 0;
    image.SetModifiedFlag(true);
    return ChangeArea(image, area, fill);
}

/// One pixel of any depth, under a lock.
class Pixel {
public:
    Pixel(CImage& image, int x, int y) : bitmap_(image), depth_(image.BitsPerPixel()) {
        // Returning early leaves `bytes_` empty, which is how the other methods recognise a pixel
        // outside the image. The row is judged by the line address below.
        if (!bitmap_ || x < 0 || x >= image.Width()) return;
        BYTE* const line = image.GetLineAddress(y);
        if (!line) return;
        const int offset = x * depth_;
        const int bits = (offset & 7) + depth_;
        bytes_ = {line + (offset >> 3), static_cast<std::size_t>(BytesForBits(bits))};
        // The number of bits between the pixel's end and the end of its last byte. Pixel 10 of a
        // 1-bit line ends after 3 bits of its byte, so the shift is 5.
        shift_ = -bits & 7;
    }

    /// Outside the image there are no bytes: the value is 0 and nothing is stored.
    int Value() const { return Bytes() >> shift_ & Mask(); }

    void Store(int value) {
        // Only the pixel's own bits are replaced, and surplus bits of `value` are cut off: storing
        // 0xC at shift 4 turns 0x5A into 0xCA.
        DWORD word = (Bytes() & ~(Mask() << shift_)) | (value & Mask()) << shift_;
        // Bytes() puts the first byte highest, so the word is given back from the last byte to the
        // first.
        for (auto byte = bytes_.rbegin(); byte != bytes_.rend(); ++byte, word >>= 8) *byte = word;
    }

private:
    DWORD Mask() const { return (1u << depth_) - 1; }
    DWORD Bytes() const {
        DWORD word = 0;
        for (const BYTE byte : bytes_) word = word << 8 | byte;
        return word;
    }

    LockedBitmap bitmap_;
    int depth_;
    std::span<BYTE> bytes_;
    int shift_ = 0;
};

}  // namespace

int CImage::ClearRect(const RECT* rect) { return FillArea(*this, rect, ClearBitRect); }

int CImage::SetRect(const RECT* rect) { return FillArea(*this, rect, SetBitRect); }

int CImage::InvertRect(const RECT* rect) {
    RECT area;
    if (!GetRectOrImage(this, rect, &area)) return 0;
    const bool wholeImage = area == Bounds();
    // Inverting the entries inverts all pixels without touching the bitmap. A part of the image
    // cannot be done so, as pixels outside it share the entries.
    if (wholeImage && palette_) {
        for (BYTE& component : *palette_) component = 255 - component;
        // The entry that was brightest is now among the darkest, so the padding value has to be
        // found again.
        paddingValue_ = BrightestEntry(palette_->data());
    } else if (!ChangeArea(*this, area, InvertBitRect)) {
        return 0;
    }
    if (wholeImage) {
        // Toggled, not set, so that a second inversion of the whole image cancels the first.
        SetInversion(!GetInversion());
    } else {
        SetModifiedFlag(true);
    }
    return 1;
}

int CImage::GetPixel(int x, int y) { return Pixel(*this, x, y).Value(); }

int CImage::SetPixel(int x, int y, int value) {
    // One object, and so one lock, covers both reading the old value and storing the new one.
    Pixel pixel(*this, x, y);
    const int previous = pixel.Value();
    pixel.Store(value);
    return previous;
}

int CImage::FlipVertical() {
    const LockedBitmap bitmap(*this);
    if (!bitmap) return 0;
    const int bytes = BytesForBits(Width() * BitsPerPixel());
    // With 5 rows, 0 and 4 then 1 and 3 change places; the middle row stays.
    for (int upper = 0, lower = Height() - 1; upper < lower; ++upper, --lower)
        std::swap_ranges(bitmap.Row(upper), bitmap.Row(upper) + bytes, bitmap.Row(lower));
    return 1;
}

int CImage::FlipHorizontal() try {
    if (!IsCommonDepth(BitsPerPixel())) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    const LockedBitmap bitmap(*this);
    if (!bitmap) return 0;
    // Allocated before the first row is changed, so a lack of memory here leaves the image as it
    // was.
    std::vector<BYTE> reversed(BytesForBits(Width() * BitsPerPixel()));
    for (int y = 0; y < Height(); ++y) {
        ReverseLine(reversed.data(), bitmap.Row(y), 0, Width(), BitsPerPixel());
        std::ranges::copy(reversed, bitmap.Row(y));
    }
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}
