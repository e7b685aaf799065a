// Building a bitmap line by line, from whole pixels or colour planes, packing it on the way when asked.
#include <algorithm>
#include <cstring>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "image/raster/depth_lines.h"
#include "image/storage/pack_bits.h"
#include "platform/section_lock.h"

using namespace tav;

namespace {

constexpr int kPlanes = 3;
constexpr int64_t kStorageStep = 0x40000;
constexpr int64_t kStorageGranule = 0x10000;
/// A page of text is expected to pack to a quarter.
constexpr int kExpectedPacking = 4;

}  // namespace

// The state of one bitmap while it is written. `position` is the byte offset at which the next
// line goes, and `capacity` the size last asked for, which `position` plus the next line may
// exceed until GrowStorage has run.
struct CImage::LineWriter {
    int width = 0;
    int lineSize = 0;
    int sourceBytes = 0;
    int expectedHeight = 0;
    bool packs = false;
    int layout = LINES_RGB;
    bool mixesGray = false;
    std::array<UINT, kPlanes> weights{};

    std::vector<BYTE> work;  ///< a padded line, followed by its packed form
    int linesWritten = 0;    ///< a line of each plane counts
    int plane = 0;
    int64_t position = 0;
    int64_t capacity = 0;
    bool failed = false;

    bool IsPlanar() const { return layout & (LINES_PLANES_BY_LINE | LINES_WHOLE_PLANES); }
    // When both planar flags are set, planes by line wins.
    bool HasWholePlanes() const { return IsPlanar() && !(layout & LINES_PLANES_BY_LINE); }
    // Whole planes need the height in advance, since it tells where the next plane starts over at
    // the top; this also keeps Advance from dividing by 0. After the third plane `plane` is 3 and
    // further lines are refused.
    bool TakesAnotherLine() const { return !HasWholePlanes() || (expectedHeight > 0 && plane < kPlanes); }

    // The line is copied first so that its padding is packed as zeros: `work` starts zeroed, and
    // nothing writes between `sourceBytes` and `lineSize`. The result points into `work` and lasts
    // until the next call.
    std::span<const BYTE> Pack(const BYTE* line) {
        std::memcpy(work.data(), line, sourceBytes);
        BYTE* const packed = work.data() + lineSize;
        return {packed, packed + PackBitsLine(work.data(), packed, lineSize)};
    }

    void StorePlane(BYTE* target, const BYTE* line) const {
        // The first plane clears the whole line, padding included, because gray mixing adds to
        // what is there.
        if (plane == 0) std::memset(target, 0, lineSize);
        if (mixesGray) {
            // Weights count in 256ths: a value of 200 with weight 128 adds 100.
            for (int x = 0; x < width; ++x) target[x] += line[x] * weights[plane] >> 8;
        } else {
            for (int x = 0; x < width; ++x) target[kPlanes * x + plane] = line[x];
        }
    }

    void StorePixels(BYTE* target, const BYTE* line) const {
        const bool blueFirst = layout & LINES_BGR;
        if (mixesGray) {
            // The weights are given as red, green, blue and are reordered to match the bytes of
            // the source, so that in BGR the first byte takes the blue one.
            const UINT first = weights[blueFirst ? 2 : 0], second = weights[1], third = weights[blueFirst ? 0 : 2];
            for (int x = 0; x < width; ++x, line += 3)
                target[x] = (line[0] * first + line[1] * second + line[2] * third) >> 8;
        } else if (blueFirst) {
            SwapRB24(target, line, width);
        } else {
            std::memcpy(target, line, sourceBytes);
        }
        std::memset(target + sourceBytes, 0, lineSize - sourceBytes);
    }

    // Planar lines are never packed, so `bytes` is the same for each and positions can be
    // multiplied. With height 100, after 100 lines of whole planes the next goes to plane 1 at
    // position 0; by line, after 4 lines it goes to plane 1 of row 1.
    void Advance(int64_t bytes) {
        ++linesWritten;
        if (HasWholePlanes()) {
            plane = linesWritten / expectedHeight;
            position = linesWritten % expectedHeight * bytes;
        } else if (IsPlanar()) {
            plane = linesWritten % kPlanes;
            position = linesWritten / kPlanes * bytes;
        } else {
            position += bytes;
        }
    }

    // The first request covers the whole expected height, or a quarter of it when packing; later
    // ones add 256 KiB. If that is still too little, the need is rounded up to 64 KiB: 700000
    // bytes become 720896.
    int64_t CapacityFor(int64_t needed) const {
        int64_t grown = capacity + kStorageStep;
        if (capacity == 0) {
            const int64_t plainBytes = int64_t{std::max(expectedHeight, 1)} * lineSize;
            grown =
                packs ? std::max(plainBytes / kExpectedPacking, kStorageGranule) : std::max(plainBytes, kStorageStep);
        }
        return grown >= needed ? grown : (needed + kStorageGranule - 1) / kStorageGranule * kStorageGranule;
    }
};

CImage::LineWriter* CImage::StartWrite(SIZE size, SIZE dpi, WORD bitsPerPixel, int pack, int layout, int gray,
                                       UINT redWeight, UINT greenWeight, UINT blueWeight) {
    // The height stays 0 until writing stops; `size.cy` only serves as an estimate for the
    // storage, or as the plane height.
    if (!Create({size.cx, 0}, dpi, bitsPerPixel)) return nullptr;
    return StartWriteLines(pack, size.cy, nullptr, layout, gray, redWeight, greenWeight, blueWeight);
}

int CImage::LineWrite(LineWriter* writer, const BYTE* line) { return WriteLines(writer, line) ? LineSize() : 0; }

int CImage::StopWrite(LineWriter* writer) { return StopWriteLines(writer); }

CImage::LineWriter* CImage::StartWriteLines(int pack, int height, LineWriter* reused, int layout, int gray,
                                            UINT redWeight, UINT greenWeight, UINT blueWeight) try {
    // Owns `reused` from here on, so it is deleted on each failing return and the caller must not
    // use it again.
    std::unique_ptr<LineWriter> writer(reused);
    const SectionLock lock(TAV_SECTION_BITMAPS);
    if (lockCount_ != 0) return FailWithNull(TAV_ERR_IMG_LOCKED);

    const bool packs = pack && BitsPerPixel() == 1 && LineSize() >= kMinPackedLineSize;
    const bool mixesGray = gray && BitsPerPixel() == 8;
    if (!writer) writer = std::make_unique<LineWriter>();
    *writer = {.width = Width(),
               .lineSize = LineSize(),
               .sourceBytes = BytesForBits(int64_t{Width()} * BitsPerPixel()),
               .expectedHeight = height,
               .packs = packs,
               .layout = mixesGray || BitsPerPixel() == 24 ? layout : LINES_RGB,
               .mixesGray = mixesGray,
               .weights = {redWeight, greenWeight, blueWeight},
               .work = std::vector<BYTE>(packs ? LineSize() + MaxPackedSize(LineSize()) : 0)};

    // Comes after the work buffer is allocated, so that running out of memory there leaves the old
    // bitmap alone.
    Free();
    // A packed bitmap of height 0 is what Decompress recognises as still being written, and
    // refuses.
    bitmap_.size.cy = 0;
    bitmap_.owned = true;
    bitmap_.packed = packs;
    if (!packs) ++lockCount_;  // so that nobody packs the lines under the writer
    ++openStreams_;
    return writer.release();
} catch (const std::bad_alloc&) {
    return FailWithNull(TAV_ERR_MEMORY);
}

int CImage::WriteLines(LineWriter* writer, const BYTE* line) {
    if (!writer) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    if (writer->failed) return 0;
    if (!line || !writer->TakesAnotherLine()) return SetImgErrorCode(TAV_ERR_ARGUMENT);

    // Packed before storage grows, because only the packed size tells how much room is needed.
    const std::span<const BYTE> packed = writer->packs ? writer->Pack(line) : std::span<const BYTE>();
    const std::size_t bytes = writer->packs ? packed.size() : LineSize();
    if (!GrowStorage(*writer, bytes)) {
        const SectionLock lock(TAV_SECTION_BITMAPS);
        FreeBitmap();
        bitmap_.packed = false;
        // Later lines are refused without a new error code. The writer still has to go to
        // StopWriteLines, which closes the stream and deletes it.
        writer->failed = true;
        return SetImgErrorCode(TAV_ERR_MEMORY);
    }

    // Taken only after GrowStorage, which may have moved the bitmap.
    BYTE* const target = bitmap_.bits + writer->position;
    if (writer->packs) {
        std::ranges::copy(packed, target);
    } else if (writer->IsPlanar()) {
        writer->StorePlane(target, line);
    } else {
        writer->StorePixels(target, line);
    }
    writer->Advance(bytes);
    return 1;
}

/// Makes room for the next line, in the bitmap and in the line index.
bool CImage::GrowStorage(LineWriter& writer, std::size_t bytes) try {
    if (writer.packs && writer.linesWritten % kLinesPerIndexEntry == 0) bitmap_.lineIndex.push_back(writer.position);
    const int64_t needed = writer.position + bytes;
    // Also the way out for later planes, which go back to rows that already have room.
    if (needed <= writer.capacity) return true;
    writer.capacity = writer.CapacityFor(needed);
    return writer.capacity <= kMaxBitmapBytes && ReAllocBitmap(writer.capacity);
} catch (const std::bad_alloc&) {
    return false;
}

int CImage::StopWriteLines(LineWriter* writer) {
    if (!writer) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Nothing was written, or storage ran out and the bitmap was freed.
    if (!bitmap_.bits) {
        bitmap_.packed = false;
    } else if (writer->IsPlanar()) {
        // Rows without all three planes are dropped: 10 lines give 3 rows. The block is not shrunk
        // to `position`, which is back at 0 after whole planes are complete.
        bitmap_.size.cy = writer->linesWritten / kPlanes;
    } else {
        ReAllocBitmap(writer->position);  // a block that cannot shrink is merely too large
        // Set even if the block kept its size, because UnpackInPlace takes this as the length of
        // the packed data.
        bitmap_.allocatedBytes = writer->position;
        bitmap_.size.cy = writer->linesWritten;
    }
    // A plain writer raised the lock count at the start and gives it back here; a packing one
    // never did.
    CloseStream(!writer->packs);
    delete writer;
    return 1;
}
