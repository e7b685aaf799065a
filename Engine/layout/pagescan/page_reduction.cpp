#include "layout/pagescan/page_reduction.h"

#include <algorithm>
#include <array>
#include <tav/locked_bitmap.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

constexpr int kPageBytesPerReducedByte = 4;

/// The two reduced pixels of a byte of the page.
constexpr std::array<BYTE, 256> kReducedPair = [] {
    std::array<BYTE, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = (byte & 0xF0 ? 2 : 0) | (byte & 0x0F ? 1 : 0);
    return table;
}();

/// More than a fifth of the bytes hold ink. The two at the ends, where any side border lies, do not count.
bool IsDark(const BYTE* line, int bytes) {
    return bytes > 2 && std::count_if(line + 1, line + bytes - 1, [](BYTE byte) { return byte != 0; }) > bytes / 5;
}

}  // namespace

std::optional<ReducedBitmap> BuildReducedBitmap(CDecomp& decomp) {
    const LockedBitmap page(*decomp.page);
    if (!page) return {};
    const int lineBytes = (page.Width() + 7) / 8;
    decomp.inkedTopEdge = IsDark(page.Row(0), lineBytes);
    decomp.inkedBottomEdge = IsDark(page.Row(page.Height() - 1), lineBytes);

    ReducedBitmap reduced(decomp.grid);
    const int reducedBytes = (decomp.grid.cx + 7) / 8;
    std::vector<BYTE> merged(lineBytes + kPageBytesPerReducedByte);
    for (int y = 0; y < decomp.grid.cy; ++y) {
        const int firstLine = y * decomp.reduction.cy;
        BYTE* const ink = merged.data();
        std::copy_n(page.Row(firstLine), lineBytes, ink);
        for (int line = firstLine + 1; line < firstLine + decomp.reduction.cy; ++line) {
            std::transform(ink, ink + lineBytes, page.Row(line), ink, std::bit_or<BYTE>());
        }
        BYTE* const row = reduced.Row(y);
        for (int i = 0; i < reducedBytes; ++i) {
            const BYTE* four = ink + i * kPageBytesPerReducedByte;
            row[i] = kReducedPair[four[0]] << 6 | kReducedPair[four[1]] << 4 | kReducedPair[four[2]] << 2 |
                     kReducedPair[four[3]];
        }
    }
    reduced.ClearBitmapBorders();
    return reduced;
}

}  // namespace tav
