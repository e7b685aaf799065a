// Searches along the rows and columns of a raw bitmap. See <tav/runs.hpp> for the conventions.
#pragma once

#include <tav/runs.hpp>

#include <cstddef>

namespace tav {

constexpr TAV_RUN kEndOfRuns = {-1, -1};

/// The room that the runs of any `length` pixels need, with their terminator and one to spare.
constexpr int RunCapacity(int length) { return length / 2 + length % 2 + 2; }

constexpr BYTE PixelMask(int x) { return 0x80 >> (x & 7); }
constexpr bool IsBitSet(const BYTE* row, int x) { return row[x >> 3] & PixelMask(x); }
constexpr void SetBit(BYTE* row, int x) { row[x >> 3] |= PixelMask(x); }

/// The first set (clear) bit at or after `from`, or `length` when there is none before it.
int FindNextSetBit(const BYTE* row, int from, int length);
int FindNextClearBit(const BYTE* row, int from, int length);

/// The next two set bits, as the ends of the span that a pair of contour marks stands for. A missing one is `length`.
TAV_RUN FindNextSetBitPair(const BYTE* row, int from, int length);

/// The first pixel of the stretch of ink that ends at `x`, which itself counts as ink; not less than `leftmost`.
int FindRunStartLeft(const BYTE* row, int x, int leftmost = 0);

/// The runs of bytes below `level` in [from, to). `runs` has RunCapacity(to - from) entries. Returns their number.
int GetGrayRuns(const BYTE* row, TAV_RUN* runs, int from, int to, BYTE level);

/// The runs of ink down column `x` in the rows [from, to). `runs` has RunCapacity(to - from) entries.
int GetColumnRuns(const BYTE* bits, int x, std::ptrdiff_t bytesPerLine, TAV_RUN* runs, int from, int to);

}  // namespace tav
