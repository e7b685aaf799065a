/*
 * Finds runs and single pixels of ink or background in rows, up to 64 pixels at a time, and in
 * gray rows or bitmap columns one pixel at a time. An exclusive or first turns the wanted colour
 * into set bits, so that one search serves both colours. The end of a run is one past its last
 * pixel, and each finished list closes with kEndOfRuns. The word-wise lists return -1 when the
 * room runs out; the others take no capacity and rely on the caller's buffer.
 */
#include "preprocess/raster/runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "image/raster/pixel_words.h"

namespace tav {
namespace {

/// What to combine the pixels with, by exclusive or, so that the wanted ones become set bits.
constexpr PixelWord kWantInk = 0;
constexpr PixelWord kWantBackground = kAllPixels;

/// The wanted pixels among the 64 from `x`, a multiple of 8, that lie in [from, to).
PixelWord WantedPixels(const BYTE* row, int x, int from, int to, PixelWord wanted) {
    const int count = std::min(to - x, kWordPixels);
    // Without the mask, the cleared or inverted bits behind `to` could pass for wanted pixels.
    // Only the first word can begin before `from`: for from = 13 it starts at 8 and loses its
    // first 5 pixels.
    const PixelWord pixels = (LoadPixels(row + x / 8, count) ^ wanted) & FirstPixels(count);
    return x < from ? pixels & ~FirstPixels(from - x) : pixels;
}

int FindNext(const BYTE* row, int from, int length, PixelWord wanted) {
    if (from >= length) return length;
    for (int x = from & ~7; x < length; x += kWordPixels) {
        if (const PixelWord pixels = WantedPixels(row, x, from, length, wanted)) return x + std::countl_zero(pixels);
    }
    return length;
}

int ListRuns(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to, PixelWord wanted) {
    if (capacity < 1) return -1;
    int count = 0;
    int start = 0;
    bool inRun = false;
    for (int x = from < to ? from & ~7 : to; x < to; x += kWordPixels) {
        const PixelWord pixels = WantedPixels(row, x, from, to, wanted);
        // A set bit for each pixel that differs from the one before it.
        PixelWord changes = pixels ^ (pixels >> 1 | (inRun ? FirstPixels(1) : 0));
        while (changes) {
            const int offset = std::countl_zero(changes);
            changes ^= FirstPixels(1) >> offset;
            // Changes open and close runs by turns: ink in pixels 2 to 4 changes at 2 and 5 and
            // gives {2, 5}. A run still open at the end of a word is carried on by `start` and
            // `inRun`.
            if (inRun) {
                runs[count++] = {start, x + offset};
                if (count == capacity) return -1;
            }
            start = x + offset;
            inRun = !inRun;
        }
    }
    // The cleared bits behind `to` close a last run inside the loop, unless the last word is full;
    // then it is still open here. There is room for it, as the loop returns once the list is full.
    if (inRun) runs[count++] = {start, to};
    if (count == capacity) return -1;
    runs[count] = kEndOfRuns;
    return count;
}

template <class IsInk>
int ListRunsWhere(TAV_RUN* runs, int from, int to, IsInk isInk) {
    int count = 0;
    for (int position = from; position < to; ++position) {
        if (!isInk(position)) continue;
        const int start = position;
        while (position + 1 < to && isInk(position + 1)) ++position;
        // The pixel at the end of the run is known not to be wanted, so the loop may step over it.
        runs[count++] = {start, ++position};
    }
    runs[count] = kEndOfRuns;
    return count;
}

}  // namespace

int FindNextSetBit(const BYTE* row, int from, int length) { return FindNext(row, from, length, kWantInk); }

int FindNextClearBit(const BYTE* row, int from, int length) { return FindNext(row, from, length, kWantBackground); }

TAV_RUN FindNextSetBitPair(const BYTE* row, int from, int length) {
    const int first = FindNextSetBit(row, from, length);
    return {first, FindNextSetBit(row, first + 1, length)};
}

int FindRunStartLeft(const BYTE* row, int x, int leftmost) {
    while (x > leftmost && IsBitSet(row, x - 1)) {
        // Steps over eight pixels at once, but only from a byte boundary and not past `leftmost`.
        const bool wholeByte = x % 8 == 0 && x - 8 >= leftmost && row[x / 8 - 1] == 0xFF;
        x -= wholeByte ? 8 : 1;
    }
    return x;
}

int GetGrayRuns(const BYTE* row, TAV_RUN* runs, int from, int to, BYTE level) {
    return ListRunsWhere(runs, from, to, [=](int x) { return row[x] < level; });
}

int GetColumnRuns(const BYTE* bits, int x, std::ptrdiff_t bytesPerLine, TAV_RUN* runs, int from, int to) {
    return ListRunsWhere(runs, from, to, [=](int y) { return IsBitSet(bits + y * bytesPerLine, x); });
}

}  // namespace tav

int GetRuns(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to) {
    return tav::ListRuns(row, runs, capacity, from, to, tav::kWantInk);
}

int GetRuns0(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to) {
    return tav::ListRuns(row, runs, capacity, from, to, tav::kWantBackground);
}

int GetRuns(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to, int gap, int minimum, int* joins) {
    const int count = GetRuns(row, runs, capacity, from, to);
    if (count < 0) return count;
    int kept = 0;
    // Joins runs over gaps of up to `gap` and drops results no longer than `minimum`. With 2 and
    // 1, {0, 3}, {5, 9}, {20, 21} become {0, 9}. Writing in place is possible because `kept` never
    // passes `first`.
    for (int first = 0, last = 0; first < count; first = ++last) {
        while (last + 1 < count && runs[last + 1].start - runs[last].end <= gap) ++last;
        if (runs[last].end - runs[first].start <= minimum) continue;
        // The number of gaps bridged; the odd entries of `joins` are not touched.
        if (joins) joins[2 * kept] = last - first;
        runs[kept++] = {runs[first].start, runs[last].end};
    }
    runs[kept] = tav::kEndOfRuns;
    return kept;
}

int Right1(const BYTE* row, int from, int length) { return tav::FindNextSetBit(row, from, length); }

int Right0(const BYTE* row, int from, int length) { return tav::FindNextClearBit(row, from, length); }

int Right2(const BYTE* row, int from, int length) {
    const TAV_RUN pair = tav::FindNextSetBitPair(row, from, length);
    // Both positions have to stay below 65536, or the start would run into the bits of the end.
    return static_cast<int>(static_cast<UINT>(pair.end) << 16 | static_cast<UINT>(pair.start));
}
