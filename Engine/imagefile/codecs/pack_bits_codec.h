// PackBits as TIFF files hold it, line by line. A control byte n from 0 to 127 is followed by n + 1 literal bytes,
// one from -127 to -1 by a byte that stands 1 - n times.
#pragma once

#include <tav/line_codec.hpp>

#include <array>
#include <span>

namespace tav {

class CPackBitsCodec : public CDecodeBase {
public:
    static constexpr size_t MaxPackedSize(size_t lineBytes) { return lineBytes + lineBytes / 128 + 1; }
    /// Returns the packed size.
    static size_t Encode(std::span<const uint8_t> line, uint8_t* packed);

    CPackBitsCodec(CodecReadFn read, void* context, int fillOrder)
        : read_(read), context_(context), lowBitFirst_(fillOrder & TAV_FILL_LOW_BIT_FIRST) {}

    /// TAV_ERR_IMF_READ when the input ends first, TAV_ERR_IMF_CODEC when a packet runs past the end of the line.
    tagTAVERR Decode(std::span<uint8_t> line);
    /// Forgets the input that was read ahead, for the next strip.
    void Restart() { position_ = filled_ = 0; }

private:
    bool Take(uint8_t* bytes, size_t count);

    CodecReadFn read_;
    void* context_;
    bool lowBitFirst_;
    std::array<uint8_t, 1024> input_;
    size_t position_ = 0;
    size_t filled_ = 0;
};

}  // namespace tav
