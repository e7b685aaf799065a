/*
 * Reads and writes the lines of a 1-bit image with one byte per pixel, through an untyped handle.
 * StartReadB() and StartWriteB() check their arguments and give out a ByteLineStream, ReadB() and
 * WriteB() pass each line to it, and StopB() destroys it. Lines go strictly in order, and a stream
 * cannot go back. It keeps a line reader or a locked bitmap of the image until StopB(), so the
 * image must outlive it.
 */
#include <algorithm>
#include <tav/byte_lines.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "image/raster/depth_lines.h"

using namespace tav;

namespace {

class ByteLineStream {
public:
    virtual ~ByteLineStream() = default;
    // The defaults answer a call in the wrong direction, such as ReadB() on a handle from
    // StartWriteB().
    virtual tagTAVERR Read(BYTE* /*line*/) { return ImgSetErrorReturn(TAV_ERR_IMG_HANDLE); }
    virtual tagTAVERR Write(const BYTE* /*line*/) { return ImgSetErrorReturn(TAV_ERR_IMG_HANDLE); }
    virtual bool IsOpen() const = 0;
};

class ByteLineReader final : public ByteLineStream {
public:
    ByteLineReader(CImage& image, const RECT& area, tagIMG_ROTATE rotation)
        : image_(image),
          pixels_(TurnedWidth(area, rotation)),
          bits_(BytesForBits(pixels_)),
          reader_(image.StartRead(&area, nullptr, rotation)) {}
    ~ByteLineReader() override {
        if (reader_) image_.StopRead(reader_);
    }

    bool IsOpen() const override { return reader_; }

    tagTAVERR Read(BYTE* line) override {
        if (!image_.LineRead(reader_, bits_.data())) return GetImgErrorCode();
        Line1To8(line, bits_.data(), pixels_);
        return TAV_OK;
    }

private:
    static int TurnedWidth(RECT area, tagIMG_ROTATE rotation) {
        // A size of 0 by 0 moves the turned rectangle but keeps its width: 30 by 20 at the origin,
        // turned right, runs from -20 to 0, which is 20 wide.
        RotateRect(0, 0, &area, rotation);
        return Width(area);
    }

    CImage& image_;
    // Stays declared before `bits_`, whose size is computed from it during construction.
    int pixels_;
    std::vector<BYTE> bits_;
    CImage::RotatedLineReader* reader_;
};

class ByteLineWriter final : public ByteLineStream {
public:
    ByteLineWriter(CImage& image, const RECT& area) : bitmap_(image), rest_(area), bits_(BytesForBits(Width(area))) {}

    bool IsOpen() const override { return static_cast<bool>(bitmap_); }

    tagTAVERR Write(const BYTE* line) override {
        // Each written line moves the top of `rest_` down by one, so the rectangle is empty once
        // the area is full.
        if (IsEmpty(rest_)) return ImgSetErrorReturn(TAV_ERR_IMG_NO_MORE);
        std::ranges::fill(bits_, 0);
        // Only the value 0 becomes a set bit; 1 to 255 all become white. Pixel 10 goes to bit 5 of
        // the second byte.
        for (int x = 0; x < Width(rest_); ++x) bits_[x >> 3] |= (line[x] == 0) << (7 - (x & 7));
        CopyBitsAt(bitmap_.Row(rest_.top++), rest_.left, bits_.data(), 0, Width(rest_));
        return TAV_OK;
    }

private:
    LockedBitmap bitmap_;
    RECT rest_;  ///< the lines that are still to be written
    std::vector<BYTE> bits_;
};

template <typename Stream, typename... Options>
tagTAVERR StartStream(CImage* image, const RECT* rect, void** handle, Options... options) try {
    if (!image || !handle) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    *handle = nullptr;
    const RECT area = rect ? *rect : image->Bounds();
    if (!image->RectValidate(&area)) return GetImgErrorCode();
    if (image->BitsPerPixel() != 1) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    // Held as the base type, because the void pointer made from it is cast back to ByteLineStream
    // and must have come from that very type.
    std::unique_ptr<ByteLineStream> stream = std::make_unique<Stream>(*image, area, options...);
    // A constructor returns no code, so a failed start shows here. The stream is then destroyed
    // and the handle stays null.
    if (!stream->IsOpen()) return GetImgErrorCode();
    *handle = stream.release();
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

}  // namespace

tagTAVERR StartReadB(CImage* image, const RECT* rect, tagIMG_ROTATE rotation, void** stream) {
    return StartStream<ByteLineReader>(image, rect, stream, rotation);
}

tagTAVERR StartWriteB(CImage* image, const RECT* rect, void** stream) {
    return StartStream<ByteLineWriter>(image, rect, stream);
}

tagTAVERR ReadB(void* stream, BYTE* line) {
    return stream ? static_cast<ByteLineStream*>(stream)->Read(line) : ImgSetErrorReturn(TAV_ERR_IMG_HANDLE);
}

tagTAVERR WriteB(void* stream, const BYTE* line) {
    return stream ? static_cast<ByteLineStream*>(stream)->Write(line) : ImgSetErrorReturn(TAV_ERR_IMG_HANDLE);
}

tagTAVERR StopB(void* stream) {
    delete static_cast<ByteLineStream*>(stream);
    return TAV_OK;
}
