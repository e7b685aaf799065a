#include "salt.h"

#include <algorithm>
#include <bit>
#include <tav/locked_bitmap.hpp>
#include <vector>

namespace tav::zoning {
namespace {

/// A page is salted when most squares of this side have so many lone pixels. Dithered pictures cover less of it.
constexpr int kSquareSide = 128;
constexpr int kLonePixelsInSaltedSquare = 4;

/// Calls `visit(y, byteIndex, bits)` for the black pixels without a black neighbour, away from the page's edges.
template <typename Visit>
void ForLonePixels(const LockedBitmap& page, Visit visit) {
    for (int y = 1; y + 1 < page.Height(); ++y) {
        const BYTE* const row = page.Row(y);
        for (int i = 1; i + 1 < page.Width() / 8; ++i) {
            if (!row[i]) continue;
            const auto window = [i](const BYTE* line) { return line[i - 1] << 16 | line[i] << 8 | line[i + 1]; };
            const int aboveOrBelow = window(page.Row(y - 1)) | window(page.Row(y + 1));
            const int columns = aboveOrBelow | window(row);
            const int neighbours = aboveOrBelow | columns << 1 | columns >> 1;
            if (const auto lone = static_cast<BYTE>(row[i] & ~(neighbours >> 8))) visit(y, i, lone);
        }
    }
}

bool IsSalted(CImage& page) {
    const LockedBitmap bitmap(page);
    if (!bitmap) return false;
    const int across = page.Width() / kSquareSide + 1;
    std::vector<int> counts(static_cast<std::size_t>(across) * (page.Height() / kSquareSide + 1));
    ForLonePixels(bitmap, [&](int y, int byte, BYTE lone) {
        counts[y / kSquareSide * across + byte * 8 / kSquareSide] += std::popcount(lone);
    });
    const auto isSalted = [](int count) { return count >= kLonePixelsInSaltedSquare; };
    return 3 * std::ranges::count_if(counts, isSalted) > 2 * std::ssize(counts);
}

}  // namespace

std::unique_ptr<CImage> WithoutSalt(CImage& page) {
    if (page.BitsPerPixel() != 1 || !IsSalted(page)) return nullptr;
    std::unique_ptr<CImage> copy(ImageNew(0));
    if (!copy || !copy->ConvertImageArea(&page, 1, nullptr)) return nullptr;
    const LockedBitmap bitmap(*copy);
    if (!bitmap) return nullptr;
    ForLonePixels(bitmap, [&](int y, int byte, BYTE lone) { bitmap.Row(y)[byte] ^= lone; });
    return copy;
}

}  // namespace tav::zoning
