// Kumbo reads the lines much narrowed, and so makes other mistakes than Core.
#include <tav/engine_module.h>
#include <tav/kernel.h>

#include "reader/reader.h"

using namespace tav::engine;

namespace {

constexpr double kStretch = 0.78;

}  // namespace

tagTAVERR mKumboInit() { return TAV_OK; }
tagTAVERR mKumboQuit() { return QuitReader(); }

tagTAVERR mKumboRec(HIMG image, STATISTIC* statistics, LPCALLBACKFN progress, TAV_LETTER_CALLBACK deliver, BYTE mode,
                    tagCHR_FILTER filter, TAV_SEMAPHORE* semaphore) {
    // Taken before the copying, so that `engineTime` covers it too.
    const DWORD start = TavGetTimeMSec();
    Page page;
    const tagTAVERR copied = CopyPage(image, AnyZone, page);
    // From here on only the copy in `page` is read, so whoever waits may go on with the image. The
    // release comes before the check of `copied`, because a failed copy would otherwise leave the
    // waiting side blocked.
    if (semaphore) semaphore->release(semaphore);
    if (copied != TAV_OK) return copied;

    Delivery delivery(deliver, progress);
    const View view = {
        .engine = RM_KUMBO, .stretch = kStretch, .filter = filter, .dotted = mode == KUMBO_MODE_DOT_MATRIX};
    const tagTAVERR result = ReadPage(page, view, delivery);
    delivery.AddTo(*statistics);
    statistics->engineTime += static_cast<int32_t>(TavGetTimeMSec() - start);
    return result;
}
