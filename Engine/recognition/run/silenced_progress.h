// Switches the calling thread's image progress reports off for a scope, so that the client hears nothing of the files
// that recognition saves for its own ends.
#pragma once

#include <tav/image_settings.h>

namespace tav {

class SilencedProgress {
public:
    SilencedProgress() { ImgSetCallback(nullptr); }
    SilencedProgress(const SilencedProgress&) = delete;
    SilencedProgress& operator=(const SilencedProgress&) = delete;
    ~SilencedProgress() { second_ ? ImgSetCallback2(second_, context_) : ImgSetCallback(first_); }

private:
    const LPCALLBACKFN first_ = TavGetImgTLS()->callback;
    const LPCALLBACKFN2 second_ = TavGetImgTLS()->callback2;
    void* const context_ = TavGetImgTLS()->callbackContext;
};

}  // namespace tav
