// Reduces the view image of a load.
#pragma once

#include <tav/types.h>

class CImage;

namespace tav {

/// The factor that brings the view down to 150 dpi or so, or 1 when the flags or the tunables keep it whole.
int GetViewDownSampleFactor(const CImage& view, DWORD loadFlags);

/// Replaces each block of `factor` by `factor` pixels of a gray or colour image by its mean.
tagTAVERR DownSampleImage(CImage& image, int factor);

/// Replaces the indices of an image with a palette by their colours.
tagTAVERR ExpandPalette(CImage& image);

}  // namespace tav
