// The fewest bytes in which each coding can hold a page's lines: bounds on the best compression that the coding
// allows, so that data too short for the lines that a header claims are known before a bitmap is made for them.
// Each bound holds for any data, however they were written, that the decoders of this library read whole. The pages
// have passed the bounds of their headers, so that no product comes near 64 bits; Deflate takes any count.
#pragma once

#include <cstdint>

namespace tav::least_bytes {

constexpr int64_t PiecesOf(int64_t size, int64_t piece) { return size / piece + (size % piece != 0); }
constexpr int64_t BitsToBytes(int64_t bits) { return PiecesOf(bits, 8); }

/// Stored as they are.
constexpr int64_t Uncompressed(int64_t lines, int64_t lineBytes) { return lines * lineBytes; }

/// A packet of two bytes repeats a byte at most 128 times, and no packet runs on into the next line.
constexpr int64_t PackBits(int64_t lines, int64_t lineBytes) {
    constexpr int kLongestRun = 128;
    return lines * 2 * PiecesOf(lineBytes, kLongestRun);
}

/// A byte count and a value repeat a byte at most 63 times, and no run goes on into the next line.
constexpr int64_t PcxRuns(int64_t lines, int64_t lineBytes) {
    constexpr int kLongestRun = 63;
    return lines * PiecesOf(2 * lineBytes, kLongestRun);
}

/// Every fax coding spends at least a bit on a line, as a white line below a white line does in two dimensions.
/// Only a line of no more pixels than the uncompressed mode carries over from the line before may take none.
constexpr int64_t Fax(int64_t lines, int64_t width) {
    constexpr int kLongestCarriedRun = 6;
    return width > kLongestCarriedRun ? BitsToBytes(lines) : 0;
}

/// Each code, of at least `firstCodeBits` bits, stands for a string of the table, which has 4,096 entries and so no
/// string longer than that. `symbols` counts all the samples of the page.
constexpr int64_t Lzw(int64_t symbols, int firstCodeBits) {
    constexpr int kLongestString = 4096;
    return BitsToBytes(PiecesOf(symbols, kLongestString) * firstCodeBits);
}

/// A copy of 258 bytes takes two bits at the least, when its length and distance codes are a bit each.
constexpr int64_t Deflate(int64_t bytes) {
    constexpr int kBytesPerTwoBits = 258;
    return BitsToBytes(2 * PiecesOf(bytes, kBytesPerTwoBits));
}

/// With Huffman coding every block of samples of a component has a code of at least a bit for its first coefficient.
/// `blocks` are those of the component that has the most; arithmetic coding has no such bound. No component need
/// have the full resolution in both directions, so the blocks are not those of the pixels.
constexpr int64_t HuffmanJpeg(int64_t blocks) { return BitsToBytes(blocks); }

}  // namespace tav::least_bytes
