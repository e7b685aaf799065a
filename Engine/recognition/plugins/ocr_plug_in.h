// The pass of the recognition plug-ins.
#pragma once

#include <tav/types.h>

class CImage;

namespace tav {

/// Each registered plug-in that some zone names reads its zones. TAV_ERR_CANCELLED ends the pass; after any other
/// failure the others still run, and the result is TAV_WARN_ZONE_SKIPPED.
tagTAVERR RunPlugInPass(CImage& image, STATISTIC& statistics, LPCALLBACKFN progress);

}  // namespace tav
