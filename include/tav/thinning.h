/* Single pixels and their neighbourhoods, the holes of a component, and thinning it to a skeleton.
 *
 * These work on a raw 1-bit bitmap in which a set bit is ink and bit 7 of a byte is its leftmost pixel. Where there is
 * a rectangle, all around it counts as background. A run start is an ink pixel with background on its left.
 *
 * `marks` is a second bitmap of the same geometry. On each row that an outline crosses, it gets the first pixel inside
 * and the first one after, so that its marks pair up into the spans that the outline encloses. */
#ifndef TAV_THINNING_H
#define TAV_THINNING_H

#include <tav/export.h>
#include <tav/types.h>

/** The spans of one row of marks, counted from the left edge of the rectangle. */
typedef struct TAV_ROW_SPANS {
    int32_t count;
    struct {
        int32_t start;
        int32_t end;
    } spans[5]; /**< The first five. */
} TAV_ROW_SPANS;

/** The results of the routines that can fail. */
enum { TAV_THIN_OK = 0, TAV_THIN_FAILED = 1, TAV_THIN_NO_INK = 2 };

TAV_BEGIN_C

/* ---- Pixels. Each of these returns -1 when the pixel was set before the call, and 0 when it was clear. ---- */

TAV_API int Bittest(const BYTE* bits, int bytesPerLine, int x, int y);
TAV_API int Bitset(BYTE* bits, int bytesPerLine, int x, int y);
TAV_API int Bitreset(BYTE* bits, int bytesPerLine, int x, int y);
/** Toggles the pixel. */
TAV_API int Bitcomp(BYTE* bits, int bytesPerLine, int x, int y);
TAV_API int pBittest(const BYTE* row, int x);
TAV_API int pBitcomp(BYTE* row, int x);

/* ---- Neighbourhoods, of a pixel that is not on the edge of the bitmap ---- */

/** Bits 0 to 7 are the neighbours, clockwise from north; bit 8 is the pixel itself. */
TAV_API int BBit9(const BYTE* bits, int bytesPerLine, int x, int y);
/** The same low byte, and above it the number of neighbours that are ink. */
TAV_API int NBit9(const BYTE* bits, int bytesPerLine, int x, int y);

/** Copies a block of bytes out of `source` to the start of `target`. */
TAV_API void ToAMap(BYTE* target, int targetBytesPerLine, const BYTE* source, int sourceBytesPerLine, int byteOffset,
                    int firstRow, int bytesPerRow, int rowCount);

/* ---- Marks and holes ---- */

/** Clears the rectangle in `marks` and marks the outline from the run start (x, y). TAV_THIN_NO_INK when that pixel is
 *  background or lies outside the rectangle. */
TAV_API int konturtkeszit(const BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, int x, int y);

/** For each row of the rectangle, the distance of the marked region from the left and from the right edge, and its
 *  spans; and the largest of each distance. A row without marks gets the coordinate of the opposite edge. Returns 0. */
TAV_API int arcot_keszit(const BYTE* marks, WORD bytesPerLine, const RECT* rect, int* leftProfile, int* rightProfile,
                         TAV_ROW_SPANS* rows, int* maxLeft, int* maxRight);

/** Lists the first pixel of each hole of the marked region and adds the holes to the marks. Holes of one pixel are
 *  filled instead, unless they are to be kept. TAV_THIN_FAILED when there are more than `capacity`. */
TAV_API int lyukelem(BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, POINT* holes, int capacity,
                     BOOL keepSmallHoles, int* count);

/** Fills the hole at (x, y), a background pixel with ink on its left. Returns 0. */
TAV_API int lyukattom(BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, int x, int y);

/* ---- Thinning ---- */

/** Thins the component at the run start (x, y) to an 8-connected skeleton, in place, and gives a run start of that and
 *  its holes. Holes of one pixel are filled; `prune` first takes the tips off the strokes. TAV_THIN_FAILED when there
 *  is no ink at the start, or the holes do not fit. */
TAV_API int Vekonyitas(BYTE* bits, BYTE* marks, WORD bytesPerLine, const RECT* rect, POINT* holes, int capacity,
                       int* holeCount, int x, int y, int* startX, int* startY, BOOL prune);

/** Peels one layer: round the outside from a run start, which is spared, or round a hole from a pixel with ink on its
 *  left. With `tipsOnly` just the tips of strokes go. Gives the start for the next walk, and whether a pixel went. */
TAV_API int Vekony(int x, int y, BOOL holeWalk, const RECT* rect, WORD bytesPerLine, BYTE* bits, BOOL tipsOnly,
                   int* startX, int* startY);

/** The first end point of a skeleton on the way round from the run start (x, y); without one, the pixel under the
 *  first move to the right. Returns 0. */
TAV_API int VKeres(int x, int y, const RECT* rect, WORD bytesPerLine, const BYTE* bits, int* endX, int* endY);
/** Lists all end points on the way round, as far as they fit, and returns their number. */
TAV_API int VKeres2(int x, int y, const RECT* rect, WORD bytesPerLine, const BYTE* bits, POINT* points, int capacity);

TAV_END_C

#ifdef __cplusplus
class CImage;

/** Vekony() on a 1-bit image (null rectangle: all of it), by the caller's table. A pixel goes when the entry of its
 *  neighbours is 255; from bit 7 down these are NW, N, NE, W, E, SW, S and SE. A failure gives 0 and records
 *  TAV_ERR_IMG_DEPTH, TAV_ERR_IMG_RECT, or TAV_ERR_ARGUMENT for a point that the walk cannot start from. */
extern "C" TAV_API int Thinning(CImage* image, int x, int y, BOOL holeWalk, const RECT* rect, const BYTE* table,
                                int* startX, int* startY);
#endif

#endif
