// Judging an area of a 1-bit image by the number of black pixels in each of its rows, where text lines show as peaks.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CImage;

/// Bits of PEEK::flags: the ways in which a peak is unlike a line of text.
enum PeekFlag : int32_t {
    PEEK_FULL_WIDTH = 0x01,  ///< Black from side to side, and thicker than a rule.
    PEEK_GAP = 0x02,         ///< A row inside it is much lighter than its core.
    PEEK_TALL = 0x04,        ///< More than an inch.
    PEEK_HOLLOW = 0x08       ///< The rows at both ends of its core are light.
};

/// A peak of the profile. Rows count from the top of the area.
struct PEEK {
    int32_t topValley;
    int32_t lineTop;  ///< The first row that is darker than the average from valley to valley.
    int32_t peakRow;
    int32_t lineBottom;  ///< The last such row.
    int32_t bottomValley;
    int32_t flags;
};

/// What HistAnal() has to say beside its score.
enum ProfileKind : int {
    PROFILE_NORMAL = 0,
    PROFILE_EMPTY = 1,
    PROFILE_THICK_LINES = 2,  ///< More than a quarter of an inch on average.
    PROFILE_SINGLE_LINE = 3
};

/// Scores an area from 5 (evenly set lines) down to -5 (solid or irregular, like a picture); 0 also on failure.
/// `profile` has room for every row and receives their counts, `peaks` receives `count` records of at most `capacity`,
/// and `kind` a ProfileKind.
extern "C" TAV_API int HistAnal(CImage* image, const RECT* rect, DWORD* profile, PEEK* peaks, int capacity, int& count,
                                int& kind);
