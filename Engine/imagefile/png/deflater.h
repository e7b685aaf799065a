// Compresses data into a zlib stream: greedy matching along hash chains, and a dynamic Huffman code for every block.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "imagefile/png/checksums.h"
#include "imagefile/png/huffman_tables.h"

namespace tav {

class Deflater {
public:
    using Sink = std::function<void(std::span<const uint8_t>)>;

    explicit Deflater(Sink sink);

    /// The stream does not depend on how the input is cut into calls.
    void Write(std::span<const uint8_t> bytes);

    /// Writes the last block and the checksum.
    void Finish();

private:
    /// A literal when the distance is 0.
    struct Item {
        uint16_t lengthOrByte;
        uint16_t distance;
    };

    const uint8_t* At(int64_t position) const { return input_.data() + (position - inputStart_); }
    int64_t InputEnd() const { return inputStart_ + static_cast<int64_t>(input_.size()); }

    void Parse(int64_t bytesToKeep);
    Item FindItem() const;
    void Record(Item item);
    void Advance(int count);

    void WriteBlock(bool last);
    void WriteCodeLengths();
    void WriteItem(Item item);
    void PutSymbol(const HuffmanEncodeTable& table, int symbol) { PutBits(table.Code(symbol), table.Length(symbol)); }
    void PutBits(uint32_t value, int count);
    void FlushOutput();

    Sink sink_;
    uint32_t adler_ = kAdler32Start;

    // Positions count from the start of the stream.
    std::vector<uint8_t> input_;  ///< The window and the bytes not yet parsed.
    int64_t inputStart_ = 0;
    int64_t position_ = 0;
    std::vector<int64_t> newestWithHash_;
    std::vector<int64_t> olderWithSameHash_;  ///< By position within the window.

    std::vector<Item> items_;
    int blockEntries_ = 0;
    HuffmanEncodeTable literals_;
    HuffmanEncodeTable distances_;

    std::vector<uint8_t> output_;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

}  // namespace tav
