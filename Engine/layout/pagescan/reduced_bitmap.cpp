#include "layout/pagescan/reduced_bitmap.h"

#include <algorithm>
#include <bit>

#include "platform/rect.h"

namespace tav {
namespace {

/// The bits of a byte from column `x` on.
constexpr BYTE FromColumn(int x) { return 0xFF >> (x & 7); }
/// The bits of a byte up to and including column `x`.
constexpr BYTE ThroughColumn(int x) { return static_cast<BYTE>(0xFF80 >> (x & 7)); }

/// Calls `visit(byte, mask)` for each byte under a rectangle, with the mask of the bits inside it.
template <class Bitmap, class Visit>
void ForEachByte(Bitmap& bitmap, const RECT& rect, Visit visit) {
    if (IsEmpty(rect)) return;
    const int first = rect.left >> 3;
    const int last = (rect.right - 1) >> 3;
    const BYTE firstMask = FromColumn(rect.left);
    const BYTE lastMask = ThroughColumn(rect.right - 1);
    for (int y = rect.top; y < rect.bottom; ++y) {
        auto* row = bitmap.Row(y);
        if (first == last) {
            visit(row[first], BYTE(firstMask & lastMask));
            continue;
        }
        visit(row[first], firstMask);
        for (int i = first + 1; i < last; ++i) visit(row[i], BYTE{0xFF});
        visit(row[last], lastMask);
    }
}

/// The first bit from `x` up to `end` that differs from the bits of `skipped`.
int NextOtherBit(const BYTE* row, int x, int end, BYTE skipped) {
    if (x >= end) return end;
    const int last = (end - 1) >> 3;
    int i = x >> 3;
    BYTE found = (row[i] ^ skipped) & FromColumn(x);
    while (!found && i < last) found = row[++i] ^ skipped;
    return found ? std::min(i * 8 + std::countl_zero(found), end) : end;
}

template <class Combine>
void CombineBytes(const ReducedBitmap& source, ReducedBitmap& target, const RECT& rect, Combine combine) {
    if (IsEmpty(rect)) return;
    const int first = rect.left >> 3;
    const int end = (rect.right + 7) >> 3;
    for (int y = rect.top; y < rect.bottom; ++y) {
        BYTE* into = target.Row(y) + first;
        std::transform(source.Row(y) + first, source.Row(y) + end, into, into, combine);
    }
}

}  // namespace

ReducedBitmap::ReducedBitmap(SIZE size)
    : size_(size), rowBytes_((size.cx + 16) / 16 * 2), bytes_(Offset(size.cy + 1) + kGuardBytes) {}

RECT ReducedBitmap::Clipped(const RECT& rect) const { return Intersection(rect, {0, 0, rowBytes_ * 8, size_.cy}); }

int ReducedBitmap::NextSet(int y, int x, int end) const {
    const int limit = std::min(end, rowBytes_ * 8);
    const int found = NextOtherBit(Row(y), std::max(x, 0), limit, 0x00);
    return found < limit ? found : end;
}

int ReducedBitmap::NextClear(int y, int x, int end) const {
    return NextOtherBit(Row(y), std::max(x, 0), std::min(end, rowBytes_ * 8), 0xFF);
}

int ReducedBitmap::LastSet(int y, int x, int end) const {
    end = std::min(end, rowBytes_ * 8);
    if (x >= end) return -1;
    const BYTE* row = Row(y);
    int i = (end - 1) >> 3;
    BYTE found = row[i] & ThroughColumn(end - 1);
    while (!found && i > (x >> 3)) found = row[--i];
    const int column = i * 8 + 7 - std::countr_zero(found);
    return found && column >= x ? column : -1;
}

bool ReducedBitmap::AnyInkInRect(const RECT& rect) const {
    const RECT inside = Clipped(rect);
    for (int y = inside.top; y < inside.bottom; ++y) {
        if (NextSet(y, inside.left, inside.right) < inside.right) return true;
    }
    return false;
}

int ReducedBitmap::CountInkInRect(const RECT& rect) const {
    int count = 0;
    ForEachByte(*this, Clipped(rect), [&](BYTE byte, BYTE mask) { count += std::popcount(BYTE(byte & mask)); });
    return count;
}

void ReducedBitmap::ClearRect(const RECT& rect) {
    ForEachByte(*this, Clipped(rect), [](BYTE& byte, BYTE mask) { byte &= ~mask; });
}

void ReducedBitmap::ClearBitmapBorders() { ClearRect({size_.cx, 0, rowBytes_ * 8, size_.cy}); }

void ReducedBitmap::OrRectInto(ReducedBitmap& target, const RECT& rect) const {
    CombineBytes(*this, target, Clipped(rect), [](BYTE a, BYTE b) { return a | b; });
}

void ReducedBitmap::AndRectInto(ReducedBitmap& target, const RECT& rect) const {
    CombineBytes(*this, target, Clipped(rect), [](BYTE a, BYTE b) { return a & b; });
}

void ReducedBitmap::DilateReduced(ReducedBitmap& target) const {
    // The rows are taken as one long one: what spills from a row into the next comes from, or lands on, a spare bit.
    const BYTE* from = Row(0);
    BYTE* to = target.Row(0);
    const std::ptrdiff_t stride = rowBytes_;
    for (std::ptrdiff_t i = 0, count = stride * size_.cy; i < count; ++i) {
        const unsigned sideways = from[i] << 1 | from[i] >> 1 | from[i - 1] << 7 | from[i + 1] >> 7;
        to[i] = static_cast<BYTE>(from[i] | sideways | from[i - stride] | from[i + stride]);
    }
    target.ClearBitmapBorders();
}

}  // namespace tav
