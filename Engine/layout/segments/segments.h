// DecompSegment() for callers inside the library, which want a container.
#pragma once

#include <tav/text_segments.hpp>
#include <vector>

namespace tav {

struct Segmentation {
    tagTAVERR error = TAV_OK;
    std::vector<DECOMPSEGM> segments = {};
    bool fixedPitch = false;
    int texture = 0;
};

/// Has no segments on failure.
Segmentation FindSegments(CImage& image, const RECT& area, bool measureTexture = false);

}  // namespace tav
