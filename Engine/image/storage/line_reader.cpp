// Reading the lines of a bitmap, packed or plain, from any line on.
#include <algorithm>
#include <cstring>

#include "image/page/image_support.h"
#include "image/storage/pack_bits.h"
#include "image/storage/row_source.h"
#include "platform/section_lock.h"

using namespace tav;

// `line` is the next line to be read and `position` the place of its first byte, in packed or
// plain data. Both mean something only while IsValidFor holds.
struct CImage::LineReader {
    int line = -1;
    const BYTE* position = nullptr;
    bool holdsLock = false;
    /// The bitmap as it was at the last seek. A packed one may be unpacked between two calls.
    const BYTE* bits = nullptr;
    bool packed = false;

    bool IsValidFor(const Bitmap& bitmap) const { return bits == bitmap.bits && packed == bitmap.packed; }
};

CImage::LineReader* CImage::StartReadLines(int y) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    if (!bitmap_.bits) return FailWithNull(TAV_ERR_IMG_NO_BITMAP);
    std::unique_ptr<LineReader> reader(new (std::nothrow) LineReader);
    if (!reader) return FailWithNull(TAV_ERR_MEMORY);
    if (!SeekToLine(reader.get(), y)) return nullptr;
    // Only a plain bitmap is locked, because LockBitmap would unpack a packed one. The lock keeps
    // Compress from packing the bitmap under the reader.
    reader->holdsLock = !bitmap_.packed;
    if (reader->holdsLock && !LockBitmap()) return nullptr;
    // Counted only after every step that can fail, so that the early returns have nothing to undo.
    ++openStreams_;
    return reader.release();
}

int CImage::SeekToLine(LineReader* reader, int y) {
    if (!reader) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Reading on in sequence ends here. After the bitmap was unpacked the same line number falls
    // through, and the position is worked out anew.
    if (y == reader->line && reader->IsValidFor(bitmap_)) return 1;
    if (y < 0 || y >= Height()) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (!bitmap_.bits) return SetImgErrorCode(TAV_ERR_IMG_NO_BITMAP);

    const std::size_t lineSize = LineSize();
    if (bitmap_.packed) {
        const BYTE* const indexed = bitmap_.bits + bitmap_.lineIndex[y / kLinesPerIndexEntry];
        reader->position = indexed + PackedSpan(y % kLinesPerIndexEntry * lineSize, indexed);
    } else {
        reader->position = bitmap_.bits + y * lineSize;
    }
    reader->line = y;
    reader->bits = bitmap_.bits;
    reader->packed = bitmap_.packed;
    return 1;
}

/// Without `lines` it only moves on.
int CImage::ReadLines(LineReader* reader, int count, BYTE* lines) {
    if (!reader) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    if (count == 0) return 1;
    if (count < 0 || count > Height() - reader->line) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Seeks to the line where the reader already stands, which renews a position that pointed into
    // the packed form if the bitmap was unpacked since the last call.
    if (!SeekToLine(reader, reader->line)) return 0;

    const std::size_t bytes = static_cast<std::size_t>(count) * LineSize();
    if (bitmap_.packed) {
        // The position moves by the packed bytes consumed, not by the plain bytes produced.
        reader->position +=
            lines ? UnpackBitsLines(lines, bytes, reader->position) : PackedSpan(bytes, reader->position);
    } else {
        if (lines) std::memcpy(lines, reader->position, bytes);
        reader->position += bytes;
    }
    reader->line += count;
    return 1;
}

int CImage::SkipLines(LineReader* reader, int count) { return ReadLines(reader, count, nullptr); }

int CImage::StopReadLines(LineReader* reader) {
    if (!reader) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    CloseStream(reader->holdsLock);
    delete reader;
    return 1;
}

void CImage::CloseStream(bool holdsLock) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Never falls below 0, even when closed more often than opened.
    openStreams_ = std::max(openStreams_ - 1, 0);
    if (holdsLock) UnlockBitmap();
}

// The buffer is allocated before reading starts, so that an exception there leaves no stream open.
CImage::RowSource::RowSource(CImage& image)
    : image_(image), unpacked_(image.LineSize()), reader_(image.StartReadLines(0)) {}

CImage::RowSource::~RowSource() {
    if (reader_) image_.StopReadLines(reader_);
}

const BYTE* CImage::RowSource::Row(int y) {
    const int line = image_.GetFormat() & IMAGE_BOTTOM_UP ? image_.Height() - 1 - y : y;
    // The reader must exist here. Under its lock the row is returned straight from the bitmap,
    // without a copy.
    if (reader_->holdsLock) return reader_->bits + static_cast<std::size_t>(line) * image_.LineSize();
    // Reading moves the reader on by one, so going down a top-down image needs no walk from the
    // index, while a bottom-up one seeks for each row.
    if (image_.SeekToLine(reader_, line)) image_.ReadLines(reader_, 1, unpacked_.data());
    return unpacked_.data();
}
