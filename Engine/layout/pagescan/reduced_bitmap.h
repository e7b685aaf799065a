// The small 1-bit bitmaps of the page scan, in which a pixel stands for a block of page pixels.
//
// Every row has a spare bit to the right of its pixels, and a blank row lies above the first and below the last. So an
// outline can be walked, and marked just right of its edges, without a test for the bitmap's border. Rectangles are
// clipped, and columns beyond a row are blank.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <vector>

namespace tav {

constexpr RECT ToGrid(const RECT& r, const SIZE& reduction) {
    return {r.left / reduction.cx, r.top / reduction.cy, r.right / reduction.cx, r.bottom / reduction.cy};
}

constexpr RECT ToPage(const RECT& r, const SIZE& reduction) {
    return {r.left * reduction.cx, r.top * reduction.cy, r.right * reduction.cx, r.bottom * reduction.cy};
}

class ReducedBitmap {
public:
    /// Blank.
    explicit ReducedBitmap(SIZE size);

    int Width() const { return size_.cx; }
    int Height() const { return size_.cy; }
    RECT Bounds() const { return {0, 0, size_.cx, size_.cy}; }
    int RowBytes() const { return rowBytes_; }
    BYTE* Row(int y) { return bytes_.data() + Offset(y); }
    const BYTE* Row(int y) const { return bytes_.data() + Offset(y); }

    void Set(int x, int y) { Row(y)[x >> 3] |= 0x80 >> (x & 7); }
    void Toggle(int x, int y) { Row(y)[x >> 3] ^= 0x80 >> (x & 7); }

    /// The first set bit of row `y` from `x` up to `end`, which is the answer when there is none.
    int NextSet(int y, int x, int end) const;
    /// The same for a clear bit.
    int NextClear(int y, int x, int end) const;
    /// The last set bit of row `y` from `x` up to `end`; -1 when there is none.
    int LastSet(int y, int x, int end) const;

    bool AnyInkInRect(const RECT& rect) const;
    int CountInkInRect(const RECT& rect) const;
    void ClearRect(const RECT& rect);
    /// Clears the spare bits of the rows.
    void ClearBitmapBorders();

    /// These two combine the whole bytes that the columns of `rect` lie in, into a bitmap of the same size.
    void OrRectInto(ReducedBitmap& target, const RECT& rect) const;
    void AndRectInto(ReducedBitmap& target, const RECT& rect) const;

    /// Makes `target`, which has the same size, this bitmap grown by a pixel to the left, the right, up and down.
    void DilateReduced(ReducedBitmap& target) const;

private:
    std::size_t Offset(int y) const { return kGuardBytes + std::size_t(y + 1) * rowBytes_; }
    RECT Clipped(const RECT& rect) const;

    static constexpr std::size_t kGuardBytes = 4;

    SIZE size_;
    int rowBytes_;
    std::vector<BYTE> bytes_;
};

}  // namespace tav
