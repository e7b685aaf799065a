/* Rectangle routines, and the vertical runs of a caller's 1-bit bitmap. */
#ifndef TAV_RASTER_H
#define TAV_RASTER_H

#include <tav/export.h>
#include <tav/types.h>

TAV_BEGIN_C

/** Returns 1 when the two share a pixel; otherwise 0, and `common` is all zeros. */
TAV_API int RIntersectRect(RECT* common, const RECT* a, const RECT* b);
/** The box around both, where an empty one does not count; all zeros for two empty ones. Returns 1. */
TAV_API int RUnionRect(RECT* box, const RECT* a, const RECT* b);
TAV_API int RIsRectEmpty(const RECT* rect);
/** Whether the two share a pixel. */
TAV_API int RectsOverlap(const RECT* a, const RECT* b);

/** Clears a rectangle, given in bits, of a raw bitmap. Returns the line size. */
TAV_API int ClearRect(BYTE* bits, int lineSize, const RECT* bitRect);

/* The vertical runs serve one bitmap and one rectangle at a time, on one thread. */

/** The bitmap stays the caller's. */
TAV_API tagTAVERR VRunsInit(BYTE* bits, UINT lineBytes, UINT height);
TAV_API tagTAVERR VRunsOpenRect(const RECT* rect);
/** The black runs of the rectangle's next column, from the left: pairs of first line and line after the last, ended
 *  by the pair -1, -1. `capacity` counts pairs, that last one too. Returns the number of runs, or -1 when they do
 *  not fit or no column is left. */
TAV_API int VRuns(int* runs, int capacity);
TAV_API tagTAVERR VRunsCloseRect(void);
TAV_API tagTAVERR VRunsQuit(void);

TAV_END_C

#endif
