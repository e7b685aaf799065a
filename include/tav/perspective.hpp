// Straightening a page that was photographed at an angle. Its text lines meet in one vanishing point and the edges of
// its columns in another; the two give a CTransform, through which the picture is resampled.
#pragma once

#include <tav/baselines.hpp>

/// Bits of IMG3D::options, for looking into the search. A table that stays is the caller's, to be released with
/// TavDiagFree(). The pointers to all other tables are null afterwards, though their counts remain.
enum Img3DOption : int32_t {
    IMG3D_KEEP_MARKS = 0x01,            ///< Stops once the text angle is known.
    IMG3D_KEEP_COMPONENTS = 0x02,       ///< Stops once the lines are found; their point pool stays too.
    IMG3D_KEEP_SECTIONS = 0x04,         ///< Stops there too.
    IMG3D_KEEP_FITTED_SECTIONS = 0x08,  ///< Stops after their fit; `p1.infinite` marks those that it refused.
    IMG3D_KEEP_EDGES = 0x10,            ///< The transform then ignores the column edges.
    IMG3D_SHOW_SMEAR = 0x20             ///< The source image is replaced by the smeared quarter-size one.
};

/// The values of PosMark::kind.
enum PosMarkKind : int32_t { POSMARK_EXCLUDED = 1, POSMARK_LINKED = 4 };

/// The values of EdgeVector::side.
enum EdgeSide : int32_t { EDGE_LEFT = 0, EDGE_RIGHT = 1 };

/// A straight piece of the left or right edge of a text column.
struct EdgeVector {
    int32_t support;  ///< The line ends that lie on it.
    double angle;     ///< From the downward vertical towards the right; the largest double when it was dropped.
    EdgeSide side;
    CTPoint p1;  ///< In image coordinates once a line end supports it; until then in page coordinates.
    CTPoint p2;
    CTLine line;
    double measure;    ///< In the end, how badly it suits the vanishing point; the table is sorted by that.
    CTPoint fitPoint;  ///< Its offset across the columns, and its slope against their direction.
};

// ---- Resampling. These give 1, or 0 with the image error code set. ----

/// Fills `rect` (null: all) of the destination, whose pixel `offset` is the object origin, by bilinear interpolation.
/// Both images have 1, 8 or 24 bits per pixel and the source has no palette, or it is TAV_ERR_IMG_DEPTH. Pixels that
/// fall outside the source, on its last row or column, or beyond the horizon keep their values.
TAV_API int Image3DTransform(HIMG source, HIMG destination, const RECT* rect, POINT offset,
                             const CTransform* transform);
/// The object origin is the corner of `rect`.
TAV_API int Image3DTransform(HIMG source, HIMG destination, const RECT* rect, const CTransform* transform);
/// The same through the transform that CTransform::SetAnchorCoords() fits to the points.
TAV_API int Image3DTransform(HIMG source, HIMG destination, const RECT* rect, int count, const POINT* destinationPoints,
                             const POINT* sourcePoints);

extern "C" {

/// Measures the record's 1-bit image and sets its transform. The caller fills in `image`, `sourceImage`, `transform`
/// and `options`, and zeroes the rest. A page without usable text is no error: it sets `noCorrection`.
TAV_API tagTAVERR SearchPosMark(IMG3D& page);

/// Makes `destination` the straightened source, just large enough for all of it, unless the record has options or
/// comes back with `noCorrection`. Only `options` is read of the record. Palettes and 4 bits are TAV_ERR_IMG_DEPTH.
TAV_API tagTAVERR Img3DDeskew(CImage* source, CImage* destination, IMG3D* record);

/// The same into a new image, which is null when there is nothing to correct.
TAV_API tagTAVERR _Img3DDeskew(HIMG image, HIMG* straightened);
}
