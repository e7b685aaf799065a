// The LZW coder of TIFF and GIF. One object is either a decoder or an encoder, of one strip or image at a time.
#pragma once

#include <tav/line_codec.hpp>

#include <cstdint>
#include <vector>

namespace tav {

class CLzwCodec {
public:
    enum class Mode {
        Gif,         ///< Codes fill bytes from the low end. The encoder writes length-prefixed blocks.
        Tiff,        ///< Codes fill bytes from the high end and widen one code early. A full table resets itself.
        TiffNoReset  ///< For decoding only: as Tiff, but a full table stays as it is.
    };

    /// Both are false for a root size outside 2 to 8 bits.
    bool InitDecoder(CodecReadFn read, void* context, Mode mode, int rootBits);
    bool InitEncoder(CodecWriteFn write, void* context, Mode mode, int rootBits);

    /// The bits of a symbol in a line: 1, 4 or 8 (the default). The decoder packs only 1-bit symbols, in GIF mode.
    void SetSymbolBits(int bits) { symbolBits_ = bits; }

    /// Clears `bytes` bytes of the line and decodes `symbols` symbols into it. Returns `bytes`, or the number of
    /// symbols delivered when the data end first.
    int Decode(uint8_t* line, int symbols, int bytes);
    /// Whether the last Decode had all of its symbols.
    bool LastLineWhole() const { return lastLineWhole_; }
    /// After the last symbol of an image: whether its data end there, with the end code or with no further code. A
    /// string that runs past the image, or codes after it, mean that the codes were damaged.
    bool EndsAfterLastSymbol();
    /// Forgets the table and all input, for the next strip.
    void Restart();

    /// Adds a line to the stream. Both are false once a write has come short.
    bool Encode(const uint8_t* line, int symbols);
    bool Finish();
    int64_t BytesWritten() const { return bytesWritten_; }

private:
    /// A string is a chain of 8-byte pieces, so that it is delivered eight symbols at a time.
    struct String {
        uint64_t tail;  ///< The last 1 to 8 symbols, the first of them in the low byte.
        uint16_t head;  ///< The code of all that comes before the tail.
        uint16_t length;
        uint8_t first;
    };

    static constexpr int kNoCode = -1;

    bool Init(void* context, Mode mode, int rootBits);
    void ResetTable();
    int EndCode() const { return clearCode_ + 1; }

    template <bool kLowBitFirst>
    void DecodeStrings(size_t wanted);
    bool FillInput();
    template <bool kLowBitFirst>
    int NextCode();
    void AddString(int prefix, uint8_t symbol);

    void EncodeSymbols(const uint8_t* symbols, int count);
    void CountEncoderCode();
    void PutBits(int value, int count);
    void PutCode(int code) { PutBits(code, codeBits_); }
    void Flush(bool all);

    Mode mode_ = Mode::Tiff;
    int rootBits_ = 8;
    int symbolBits_ = 8;
    int clearCode_ = 0;
    int nextCode_ = 0;
    int codeBits_ = 0;
    int previousCode_ = kNoCode;  ///< The decoder's last code; the encoder's prefix.

    CodecReadFn read_ = nullptr;
    CodecWriteFn write_ = nullptr;
    void* context_ = nullptr;
    uint64_t bits_ = 0;
    int bitCount_ = 0;
    std::vector<uint8_t> bytes_;  ///< Coded bytes on their way in or out.
    size_t bytePosition_ = 0;
    size_t byteCount_ = 0;

    std::vector<String> strings_;
    std::vector<uint8_t> symbols_;  ///< One a byte. In the decoder, what a line leaves over waits here for the next.
    size_t symbolPosition_ = 0;
    size_t symbolCount_ = 0;
    bool ended_ = false;
    bool lastLineWhole_ = false;

    std::vector<uint32_t> slots_;  ///< The encoder's hash table of (prefix, symbol, code); 0 is empty.
    int64_t bytesWritten_ = 0;
    bool writeFailed_ = false;
};

}  // namespace tav
