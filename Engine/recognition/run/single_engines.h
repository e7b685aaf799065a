// One engine alone on an image, outside a recognition.
#pragma once

#include <tav/types.h>

class CImage;

namespace tav {

class OModule;

/// Has a loaded module read the image, and releases it. On success the letters are attached as the engine gave them,
/// and its figures become those of the last page.
tagTAVERR RecognizeWith(OModule& engine, CImage& image);

}  // namespace tav
