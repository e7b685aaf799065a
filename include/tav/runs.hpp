// Runs of ink and background in a row of a 1-bit bitmap.
//
// Pixel x is bit 7 - x % 8 of byte x / 8, and a set bit is ink. Positions count from the start of the row, whatever
// range is searched, and no byte outside that range is read.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

/// The pixels from `start` up to, but without, `end`. A list of runs ascends and ends with the pair -1, -1.
struct TAV_RUN {
    int32_t start;
    int32_t end;
};

/// Lists the runs of ink in [from, to) and returns their number. `capacity` counts the terminator too: a row with
/// that many runs or more gives -1, with `capacity` runs written and no terminator.
TAV_API int GetRuns(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to);

/// The same, but runs at most `gap` apart are joined, and only runs longer than `minimum` are kept. `joins[2 * k]`
/// receives the number of gaps inside run k; `joins` may be null.
TAV_API int GetRuns(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to, int gap, int minimum, int* joins);

extern "C" {

/// GetRuns() for the background.
TAV_API int GetRuns0(const BYTE* row, TAV_RUN* runs, int capacity, int from, int to);

/// The first ink pixel at or after `from`, or `length` when there is none before it.
TAV_API int Right1(const BYTE* row, int from, int length);
/// The same for the background.
TAV_API int Right0(const BYTE* row, int from, int length);
/// The next two ink pixels, as Right1() finds them, in the low and the high 16 bits. `length` is below 65536.
TAV_API int Right2(const BYTE* row, int from, int length);
}
