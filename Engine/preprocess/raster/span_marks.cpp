// A component's outline as marks in a second bitmap, and what the marks tell: its profiles and its holes.
#include <tav/thinning.h>

#include <iterator>

#include "image/raster/bit_lines.h"
#include "preprocess/raster/neighbourhoods.h"

using namespace tav;

static_assert(sizeof(TAV_ROW_SPANS) == 44);

namespace {

/// N, W, E and S in a raster code.
constexpr BYTE kDirectNeighbours = 0x5A;

// A mark in column rect.right is not cleared, and need not be: readers stop before it and take a
// missing end for rect.right.
void ClearMarks(BYTE* marks, int bytesPerLine, const RECT& rect) {
    ClearBitRect(marks, bytesPerLine, rect.left, rect.top, Width(rect), Height(rect));
}

template <class Visit>
void ForEachSpan(const BYTE* marksRow, const RECT& rect, const Visit& visit) {
    // Marks are taken in pairs, so 2, 5, 7 and 9 give [2, 5) and [7, 9). One stray mark would
    // shift all the pairs after it in the row.
    for (TAV_RUN span = FindNextSetBitPair(marksRow, rect.left, rect.right); span.start < rect.right;
         span = FindNextSetBitPair(marksRow, span.end + 1, rect.right)) {
        visit(span);
    }
}

}  // namespace

int konturtkeszit(const BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, int x, int y) {
    if (!PixelRegion<>{{bits, bytesPerLine}, *rect}.Has({x, y})) return TAV_THIN_NO_INK;
    // The walk only adds marks, so old ones have to go first.
    ClearMarks(marks, bytesPerLine, *rect);
    Kontur1k(bits, bytesPerLine, x, y, rect, marks);
    return TAV_THIN_OK;
}

int arcot_keszit(const BYTE* marks, WORD bytesPerLine, const RECT* rect, int* leftProfile, int* rightProfile,
                 TAV_ROW_SPANS* rows, int* maxLeft, int* maxRight) {
    *maxLeft = *maxRight = 0;
    for (int i = 0; i < Height(*rect); ++i) {
        TAV_ROW_SPANS& row = rows[i];
        row.count = 0;
        // These values stay for a row without spans, which is left out of the maxima.
        leftProfile[i] = rect->right;
        rightProfile[i] = rect->left;
        ForEachSpan(RawBitmap{marks, bytesPerLine}.Row(rect->top + i), *rect, [&](TAV_RUN span) {
            if (row.count == 0) leftProfile[i] = span.start - rect->left;
            // Overwritten by each span, so the last one counts, even when `row.spans` is full and
            // the span itself is dropped. In [10, 30), the spans [12, 15) and [20, 26) give 2 on
            // the left and 4 on the right.
            rightProfile[i] = rect->right - span.end;
            if (row.count < std::ssize(row.spans))
                row.spans[row.count++] = {span.start - rect->left, span.end - rect->left};
        });
        if (row.count == 0) continue;
        *maxLeft = std::max(*maxLeft, leftProfile[i]);
        *maxRight = std::max(*maxRight, rightProfile[i]);
    }
    return TAV_THIN_OK;
}

int lyukelem(BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, POINT* holes, int capacity,
             BOOL keepSmallHoles, int* count) {
    const RawBitmap bitmap = {bits, bytesPerLine};
    *count = 0;
    for (int y = rect->top; y < rect->bottom; ++y) {
        for (int from = rect->left; from < rect->right;) {
            const TAV_RUN span = FindNextSetBitPair(RawBitmap{marks, bytesPerLine}.Row(y), from, rect->right);
            // A clear pixel between two marks belongs to a hole not yet outlined. With marks at 2
            // and 12 and a hole in 5 and 6, x is 5; the walk adds marks at 5 and 7, and the search
            // from 6 finds the span [7, 12) next.
            const int x = FindNextClearBit(bitmap.Row(y), span.start + 1, span.end);
            from = x + 1;
            if (x == span.end) continue;

            // With its outline among the marks, the rest of the hole lies between spans and is not met again.
            Kontur0k(bits, bytesPerLine, x, y, marks);
            // With ink on all four direct sides, the hole is this pixel alone.
            const bool isOnePixel = (RawNeighbourCode(bitmap, {x, y}, *rect) & kDirectNeighbours) == kDirectNeighbours;
            if (isOnePixel && !keepSmallHoles) {
                Bitcomp(bits, bytesPerLine, x, y);
            } else if (*count < capacity) {
                holes[(*count)++] = {x, y};
            } else {
                // The holes found so far stay in `holes`, with their number in `*count`.
                return TAV_THIN_FAILED;
            }
        }
    }
    return TAV_THIN_OK;
}

int lyukattom(BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, int x, int y) {
    ClearMarks(marks, bytesPerLine, *rect);
    Kontur0k(bits, bytesPerLine, x, y, marks);
    for (int row = rect->top; row < rect->bottom; ++row) {
        ForEachSpan(RawBitmap{marks, bytesPerLine}.Row(row), *rect, [&](TAV_RUN span) {
            // Flips the whole span from side to side, including ink that stands inside the hole.
            InvertBitRect(bits, bytesPerLine, span.start, row, span.end - span.start, 1);
        });
    }
    return TAV_THIN_OK;
}
