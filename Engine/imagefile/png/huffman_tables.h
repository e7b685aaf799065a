// Canonical Huffman codes for deflate streams, for reading and for writing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imagefile/png/deflate_format.h"

namespace tav {

class HuffmanDecodeTable {
public:
    static constexpr int kMaxSymbols = 288;

    struct Entry {
        uint16_t symbol;
        uint16_t length;  ///< 0 when the bits are no code.
    };

    /// Takes the code length of each symbol. Over-subscribed and incomplete sets are accepted: they show, if at all,
    /// when a code is not found.
    void Build(std::span<const uint8_t> lengths);

    /// The symbol whose code the lowest bits begin with.
    Entry Find(uint64_t bits) const {
        const Entry entry = shortCodes_[bits & (shortCodes_.size() - 1)];
        if (entry.length != 0) [[likely]]
            return entry;
        return FindLongCode(static_cast<uint32_t>(bits));
    }

private:
    static constexpr int kShortCodeBits = 11;

    /// The codes of one length.
    struct Run {
        int firstCode;
        int count;
        int firstIndex;  ///< In `symbols_`.
    };

    Entry FindLongCode(uint32_t bits) const;

    std::array<Entry, 1 << kShortCodeBits> shortCodes_;
    std::array<Run, deflate::kMaxCodeLength + 1> runs_;
    std::array<uint16_t, kMaxSymbols> symbols_;  ///< By code length, then by value.
};

class HuffmanEncodeTable {
public:
    static constexpr int kMaxSymbols = 286;

    void ClearFrequencies() { frequencies_.fill(0); }
    void Count(int symbol) { ++frequencies_[symbol]; }

    /// Gives each counted symbol a code of at most `maxLength` bits.
    void Build(int maxLength);

    /// The code, reversed for a writer that sends the lowest bit first.
    uint16_t Code(int symbol) const { return codes_[symbol]; }
    int Length(int symbol) const { return lengths_[symbol]; }

    /// The code lengths up to the last symbol in use; at least one.
    std::span<const uint8_t> UsedLengths() const;

private:
    void FindOptimalLengths();
    void LimitLengths(int maxLength);
    void AssignCodes(int maxLength);
    void CheckLengths(int maxLength) const;

    std::array<uint32_t, kMaxSymbols> frequencies_{};
    std::array<uint8_t, kMaxSymbols> lengths_{};
    std::array<uint16_t, kMaxSymbols> codes_{};
};

}  // namespace tav
