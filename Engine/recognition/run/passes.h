// The engine passes of one page: each module that some zone names reads the page in turn, on the recognition worker.
#pragma once

#include <tav/types.h>

class CImage;

namespace tav {

/// The progress that is reported for engines which have no measure of it.
constexpr int kAlmostDone = 99;

/// The callback data of a zone whose own word check takes none, while OcrmgrCheck stands in its place.
constexpr DWORD kNoCallbackData = 0xFFFFFFFF;

/// Runs the passes under the time-out, and leaves the letters in the manager's buffer. After TAV_ERR_TIMEOUT the
/// engines have been reloaded, and the zones may be as some pass had disguised them.
tagTAVERR RunPasses(CImage& image, STATISTIC& statistics);

/// The passes themselves, on the calling thread.
tagTAVERR PassDispatch(CImage& image, STATISTIC& statistics);

/// The next page starts a new worker.
void QuitRecognitionWorker();

/// A result of the passes after which the page is finished all the same.
constexpr bool IsPassWarning(tagTAVERR result) {
    return result == TAV_WARN_ZONE_SKIPPED || result == TAV_WARN_NO_BARCODE || result == TAV_WARN_BAD_BARCODE;
}

}  // namespace tav
