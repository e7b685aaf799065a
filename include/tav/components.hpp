// Connected components of an image, each reported to a callback with its bounding box.
//
// Ink is 8-connected and background 4-connected. A null rectangle is the whole image; components are cut at the
// rectangle's edges. The callbacks run on the calling thread while the bitmap is locked.
//
// All functions give 1 when every component was reported, and 0 when the callback stopped them or on failure. Only
// a failure records an image error code: TAV_ERR_IMG_DEPTH, TAV_ERR_IMG_RECT, TAV_ERR_IMG_NO_BITMAP, TAV_ERR_MEMORY.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CImage;

/// (x, y) is the pixel that the component was found from: the start of a run on its outline. 0 stops the search.
using ComponentCallback = int (*)(const RECT* box, int x, int y, void* user);
/// The same with the length of the outer boundary, in pixel edges.
using ComponentStepsCallback = int (*)(const RECT* box, int x, int y, int steps, void* user);

/// The ink of a 1-bit image. Each component is found from its first pixel in raster order, and in that order.
TAV_API int ImageSegmentation(CImage* image, const RECT* rect, ComponentCallback callback, void* user);
TAV_API int ImageSegmentation(CImage* image, const RECT* rect, ComponentStepsCallback callback, void* user);

/// The same for the background: the holes, and the paper around the ink.
TAV_API int ImageSegmentation0(CImage* image, const RECT* rect, ComponentCallback callback, void* user);
TAV_API int ImageSegmentation0(CImage* image, const RECT* rect, ComponentStepsCallback callback, void* user);

extern "C" {

/// The same for the pixels of an 8-bit image that lie below `level`.
TAV_API int ImageSegmentationGray(CImage* image, const RECT* rect, BYTE level, ComponentStepsCallback callback,
                                  void* user);

/// A quicker search that looks only at every `step`-th row, and misses the ink between them. It also leaves out
/// components whose outer boundary has `limit` edges or more; 0 stands for four times the sum of the resolutions.
/// A step below 1 is TAV_ERR_ARGUMENT.
TAV_API int ImageSegmentationStep(CImage* image, const RECT* rect, ComponentCallback callback, int step, UINT limit,
                                  void* user);
}

namespace tav {

/// ImageSegmentation() for a function object, `bool found(const RECT& box, POINT start, int steps)`.
template <class Found>
int ForEachComponent(CImage& image, const RECT* rect, Found found) {
    const ComponentStepsCallback forward = [](const RECT* box, int x, int y, int steps, void* user) -> int {
        return (*static_cast<Found*>(user))(*box, POINT{x, y}, steps);
    };
    return ImageSegmentation(&image, rect, forward, &found);
}

}  // namespace tav
