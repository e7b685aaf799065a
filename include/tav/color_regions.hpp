// The regions of equal pixels of an 8-bit image, as a tree in which each lies below the region that surrounds it.
//
// Regions are 4-connected, and are cut at the edges of the rectangle (null: the whole image). They are reported depth
// first, and those with one parent in the order of their first pixels.
#pragma once

#include <tav/export.h>
#include <tav/image_types.h>

class CImage;

/// (x, y) is the region's first pixel. `parent` is what was returned for the surrounding region, or else the root.
/// Returning null stops the search.
using ColorRegionCallback = void* (*)(RECT* box, int x, int y, int value, void* parent, void* context);

/// Gives 1 when every region was reported, and 0 when the callback stopped it or on failure. Only a failure records an
/// image error code: TAV_ERR_IMG_DEPTH, TAV_ERR_IMG_RECT, TAV_ERR_IMG_NO_BITMAP, TAV_ERR_MEMORY.
TAV_API int ImageSegmentColor(CImage* image, const RECT* rect, void* root, ColorRegionCallback callback, void* context);
TAV_API int ImageSegmentColor(const tagIMAGE* image, const RECT* rect, void* root, ColorRegionCallback callback,
                              void* context);
