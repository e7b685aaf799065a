// Decompresses a zlib stream. It decodes no symbol and fetches no input before a byte that depends on it is asked
// for, so whatever follows the wanted data does not matter. Every failure is an EPngError.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "imagefile/png/huffman_tables.h"

namespace tav {

class Inflater {
public:
    /// Gives the next piece of the stream, which may be empty and stays valid until the next call; or throws.
    using Source = std::function<std::span<const uint8_t>()>;

    /// Checks the stream's header and reads that of the first block.
    Inflater(std::span<const uint8_t> firstPiece, Source source);

    void Read(std::span<uint8_t> bytes);

    /// Expects the end of a block, and the checksum of all that the stream held.
    void EndStream();

private:
    /// The unread input, lowest bit first.
    struct Input {
        const uint8_t* next;
        const uint8_t* end;
        uint64_t bits = 0;
        int bitCount = 0;

        void Drop(int count) {
            bits >>= count;
            bitCount -= count;
        }
    };
    class CarefulReader;
    class FastReader;

    void ReadStreamHeader();
    void ReadBlockHeader();
    void ReadStoredHeader();
    void UseFixedCodes();
    void ReadDynamicCodes();

    void Produce(size_t wanted);
    bool CopyStored(size_t goal);
    bool DecodeSymbols(size_t goal);
    template <typename Reader>
    bool DecodeItem(Reader& reader, uint8_t*& out) const;

    Input input_;
    Source source_;
    HuffmanDecodeTable literals_;
    HuffmanDecodeTable distances_;
    bool lastBlock_ = false;
    bool storedBlock_ = false;
    size_t storedBytesLeft_ = 0;

    /// The window and the bytes made since. It starts as zeros, which a distance that reaches too far back yields.
    std::vector<uint8_t> output_;
    size_t delivered_;
    size_t produced_;
    uint32_t adler_;  ///< Of the bytes delivered.
};

}  // namespace tav
