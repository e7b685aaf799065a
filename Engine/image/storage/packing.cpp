// Packing and unpacking of a whole bitmap. Both work in place, so that a page never needs a second full-size copy.
#include <algorithm>
#include <cstring>
#include <utility>

#include "image/page/image_support.h"
#include "image/storage/pack_bits.h"
#include "platform/section_lock.h"

using namespace tav;

namespace {

constexpr int kMinPackedHeight = 256;

/// Packs the lines of a bitmap towards its start.
class InPlacePacker {
public:
    InPlacePacker(BYTE* bits, int lineSize, int height)
        : bits_(bits),
          lineSize_(lineSize),
          height_(height),
          work_(MaxPackedSize(lineSize)),
          index_((height + kLinesPerIndexEntry - 1) / kLinesPerIndexEntry),
          offsets_(height + 1) {}

    /// False, with the bitmap as it was, when packed lines would overrun lines that are still to be read.
    bool Pack() {
        for (std::size_t y = 0; y < height_; ++y) {
            if (!PackLine(y)) {
                Restore(y);
                return false;
            }
            if (y % kLinesPerIndexEntry == 0) index_[y / kLinesPerIndexEntry] = offsets_[y];
        }
        return true;
    }

    DWORD PackedSize() const { return offsets_.back(); }
    std::vector<DWORD> TakeIndex() { return std::move(index_); }

private:
    bool PackLine(std::size_t y) {
        const BYTE* const plain = bits_ + y * lineSize_;
        BYTE* const packed = bits_ + offsets_[y];
        const std::size_t slack = plain - packed;
        const bool hasRoom = slack >= work_.size();
        const std::size_t length = PackBitsLine(plain, hasRoom ? packed : work_.data(), lineSize_);
        if (length > slack + lineSize_) return false;
        if (!hasRoom) std::memcpy(packed, work_.data(), length);
        offsets_[y + 1] = offsets_[y] + length;
        return true;
    }

    /// Backwards, because each packed line lies at or before its plain place.
    void Restore(std::size_t lines) {
        for (std::size_t y = lines; y-- > 0;) {
            UnpackBitsLines(work_.data(), lineSize_, bits_ + offsets_[y]);
            std::memcpy(bits_ + y * lineSize_, work_.data(), lineSize_);
        }
    }

    BYTE* bits_;
    std::size_t lineSize_;
    std::size_t height_;
    std::vector<BYTE> work_;
    std::vector<DWORD> index_;
    std::vector<DWORD> offsets_;  ///< where each packed line begins
};

}  // namespace

int CImage::Compress() try {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    if (lockCount_ != 0) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
    if (!bitmap_.bits) return SetImgErrorCode(TAV_ERR_IMG_NO_BITMAP);
    const bool worthPacking = BitsPerPixel() == 1 && LineSize() >= kMinPackedLineSize && Height() >= kMinPackedHeight;
    if (bitmap_.packed || !worthPacking || !bitmap_.owned) return 1;
    if (openStreams_ != 0) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);

    InPlacePacker packer(bitmap_.bits, LineSize(), Height());
    if (!packer.Pack()) return 0;
    bitmap_.lineIndex = packer.TakeIndex();
    bitmap_.packed = true;
    ReAllocBitmap(packer.PackedSize());  // a block that cannot shrink is merely too large
    bitmap_.allocatedBytes = packer.PackedSize();
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

int CImage::Decompress() {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    if (!bitmap_.bits) return SetImgErrorCode(TAV_ERR_IMG_NO_BITMAP);
    if (!bitmap_.packed) return 1;
    const bool stillBeingWritten = Height() == 0;
    if (stillBeingWritten) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);

    const int64_t plainBytes = int64_t{Height()} * LineSize();
    if (plainBytes > kMaxBitmapBytes) return SetImgErrorCode(TAV_ERR_MEMORY);
    if (!UnpackInPlace(plainBytes) && !UnpackIntoNewBitmap(plainBytes)) return 0;
    bitmap_.lineIndex = {};
    bitmap_.packed = false;
    return 1;
}

/// Moves the packed data to the end of the grown bitmap and unpacks it from the front. The last lines, where the
/// plain data could catch up with the packed, are set aside first.
bool CImage::UnpackInPlace(DWORD plainBytes) try {
    const DWORD packedBytes = bitmap_.allocatedBytes;
    if (!bitmap_.owned || packedBytes >= plainBytes) return false;

    const int64_t margin = int64_t{Height()} * PackingOverhead(LineSize()) + LineSize();
    const auto safeBytes = static_cast<DWORD>(std::max<int64_t>(0, packedBytes - margin));
    const auto split = std::ranges::upper_bound(bitmap_.lineIndex, safeBytes) - 1;
    const DWORD headBytes = *split;
    const std::size_t plainHeadBytes = (split - bitmap_.lineIndex.begin()) * kLinesPerIndexEntry * LineSize();
    const std::vector<BYTE> tail(bitmap_.bits + headBytes, bitmap_.bits + packedBytes);

    BYTE* const bits = ReAllocBitmap(plainBytes);
    if (!bits) return false;
    BYTE* const head = bits + plainBytes - headBytes;
    std::memmove(head, bits, headBytes);
    UnpackBitsLines(bits, plainHeadBytes, head);
    UnpackBitsLines(bits + plainHeadBytes, plainBytes - plainHeadBytes, tail.data());
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

/// Both blocks pass through the virtual allocation functions, which know of one bitmap at a time.
bool CImage::UnpackIntoNewBitmap(DWORD plainBytes) {
    BYTE* const packed = std::exchange(bitmap_.bits, nullptr);
    const bool ownedPacked = bitmap_.owned;
    BYTE* const plain = AllocBitmap(plainBytes);
    bitmap_.bits = packed;
    bitmap_.owned = ownedPacked;
    if (!plain) return SetImgErrorCode(TAV_ERR_MEMORY);

    UnpackBitsLines(plain, plainBytes, packed);
    FreeBitmap();
    bitmap_.bits = plain;
    bitmap_.owned = true;
    return true;
}
