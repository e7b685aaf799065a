// The PackBits form in which idle bitmaps are kept. A control byte c up to 127 is followed by c + 1 literal bytes,
// one from 129 on by a byte that stands 257 - c times. Runs never cross lines.
// The unpacking side trusts its input: it is not for data from files.
#pragma once

#include <tav/types.h>

#include <cstddef>

namespace tav {

/// The line index of a packed bitmap has the offset of one line in so many.
constexpr int kLinesPerIndexEntry = 8;
/// Shorter lines are not worth packing.
constexpr int kMinPackedLineSize = 32;

/// The most that packing can add to a line: a control byte for each literal, and one for a split-off end.
constexpr int PackingOverhead(int bytes) { return (bytes + 127) / 127; }
constexpr int MaxPackedSize(int bytes) { return bytes + PackingOverhead(bytes); }

/// Returns the packed size.
int PackBitsLine(const BYTE* source, BYTE* packed, int bytes);
/// Produces `bytes` bytes, which must be whole lines, and returns the packed bytes that this took.
std::size_t UnpackBitsLines(BYTE* target, std::size_t bytes, const BYTE* packed);
/// The same without writing.
std::size_t PackedSpan(std::size_t bytes, const BYTE* packed);

}  // namespace tav
