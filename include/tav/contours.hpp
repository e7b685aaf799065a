// Outlines of the 8-connected ink of a bitmap.
//
// An outline runs along pixel edges, from corner to corner; corner (x, y) is the top-left corner of pixel (x, y).
// There are two walks, named by the value of their start pixel:
//   1  starts at the first pixel of a run and keeps the ink on its right: clockwise round a component. Pixels outside
//      its clip rectangle are background.
//   0  starts at the background pixel just after a run and keeps the ink on its left. On a raw bitmap it has no clip,
//      so the component must not touch the bitmap's edge.
// Both begin at the top-left corner of the start pixel and end with the move up into it. From a point that is no such
// start, a walk makes no move.
#pragma once

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/types.h>

class CImage;

/// The direction of a move, and the byte that stands for it in a list of codes.
enum ContourCode : BYTE { CONTOUR_UP = 0, CONTOUR_RIGHT = 1, CONTOUR_DOWN = 2, CONTOUR_LEFT = 3, CONTOUR_END = 255 };

/// Told of each move: the corner reached, and the byte and bit of the ink pixel beside the edge just walked. An answer
/// other than 0 ends the walk and becomes its result.
using ContourMoveCallback = int (*)(int x, int y, BYTE* byte, int mask, int direction, int bytesPerLine, void* user);

/// An outline as ImageSegmentContour() reports it: of a component, or of a hole. The traced pixels are on its right.
struct Contour {
    int32_t x;  ///< With `bottom`, the corner where the codes start.
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t area;  ///< The pixels that it encloses.
    const BYTE* firstCode;
    const BYTE* lastCode;  ///< Inclusive.
    const Contour* firstChild;
    const Contour* nextSibling;
};

/// The record, its codes and its tree live until the callback returns. An answer other than 0 stops the search.
using ContourCallback = int (*)(const Contour* contour, void* user);

/// The modes of ImageSegmentContour().
enum ContourMode : int {
    CONTOUR_MODE_FLAT = 0,  ///< Every outline is reported on its own.
    CONTOUR_MODE_TREE = 1   ///< Only outermost ones are; their children are their holes, and so on inwards.
};

extern "C" {

// ---- Walks on a raw 1-bit bitmap ----

/// Hands each move to the callback. Gives 0 when the walk closes.
TAV_API int Kontur1x(BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, ContourMoveCallback callback,
                     void* user);
TAV_API int Kontur0x(BYTE* bits, int bytesPerLine, int x, int y, ContourMoveCallback callback, void* user);

/// Sets, in a bitmap of the same geometry, the pixel right of each vertical edge. The marks of a row then pair up into
/// the spans that the outline encloses; a last mark that would lie beyond the line's bytes is left out. Gives 0.
TAV_API int Kontur1k(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, BYTE* marks);
TAV_API int Kontur0k(const BYTE* bits, int bytesPerLine, int x, int y, BYTE* marks);

/// The same by columns: sets the pixel below each horizontal edge, so `marks` needs a row below the component.
TAV_API int Kontur1h(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, BYTE* marks);
TAV_API int Kontur0h(const BYTE* bits, int bytesPerLine, int x, int y, BYTE* marks);

/// The box around the outline. Gives 0.
TAV_API int Kontur0r(const BYTE* bits, int bytesPerLine, int x, int y, RECT* box);

/// The box around the component of any ink pixel. Gives the first column that the component has on row `y`.
TAV_API int Kontur1l(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, RECT* box);

/// Gives the enclosed area, negative for an outline walked counter-clockwise, and stores its centroid unless it is 0.
TAV_API int Kontur1ts(const BYTE* bits, int bytesPerLine, int x, int y, const RECT* clip, int* centerX, int* centerY);
TAV_API int Kontur0ts(const BYTE* bits, int bytesPerLine, int x, int y, int* centerX, int* centerY);

// ---- Walks on a 1-bit image ----
// A null clip is the whole image, and all around the image is background. A failure gives 0 and records
// TAV_ERR_IMG_DEPTH, TAV_ERR_IMG_RECT, or TAV_ERR_ARGUMENT for a point that the walk cannot start from.

/// The box around the outline. Gives 1.
TAV_API int ImageSegment1(CImage* image, POINT start, RECT* box, const RECT* clip);
TAV_API int ImageSegment0(CImage* image, POINT start, RECT* box);
/// As Kontur1l().
TAV_API int ImageSegment1l(CImage* image, POINT pixel, RECT* box, const RECT* clip);

/// Writes the codes of the walk and CONTOUR_END. Gives the number of codes, or -1 when not all of that fits.
TAV_API int ImageContur(CImage* image, POINT start, BYTE* codes, int capacity, const RECT* clip);
TAV_API int ImageContur0(CImage* image, POINT start, BYTE* codes, int capacity);
}

/// The clockwise codes, without an end mark, round the pixels of an 8-bit image that equal `value`. Gives their number,
/// negated when it is not below `capacity`; only so many are stored.
TAV_API int ImageConturC(CImage* image, BYTE value, POINT start, BYTE* codes, int capacity, const RECT* clip);
TAV_API int ImageConturC(const tagIMAGE& image, BYTE value, POINT start, BYTE* codes, int capacity, const RECT* clip);

/// Finds all outlines of a rectangle (null: the whole image) of a 1-bit image in one pass from the top, and reports
/// each when it closes. A component's codes start at the bottom-right corner of its last run, going left; a hole's at
/// the bottom-left corner of its last run, going right. `mode` is a ContourMode. Gives the number of outlines closed.
/// Throws the integer 0 when memory runs out.
TAV_API UINT ImageSegmentContour(CImage* image, const RECT* rect, int mode, ContourCallback callback, void* user);
/// The same on a raw bitmap. A `value` of 0 traces the background as if it were the ink.
TAV_API UINT ImageSegmentContour(const tagIMAGE& image, int value, const RECT* rect, int mode, ContourCallback callback,
                                 void* user);
