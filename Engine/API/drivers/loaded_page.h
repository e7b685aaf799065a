// What the page drivers share.
#pragma once

#include <tav/image_load.h>
#include <tav/images.h>

#include <utility>

#include "preprocess/loading/kept_error.h"

namespace tav {

/// Of the names of image files and of temporary files.
constexpr int kFileNameSize = 512;

/// Whether a recognition has left letters on its page.
constexpr bool IsRecognised(tagTAVERR result) {
    return result == TAV_OK || result == TAV_WARN_ZONE_SKIPPED || result == TAV_WARN_NO_BARCODE ||
           result == TAV_WARN_BAD_BARCODE;
}

/// The next page of the calling thread's image source, freed with the object.
class LoadedPage {
public:
    LoadedPage() = default;
    LoadedPage(const LoadedPage&) = delete;
    LoadedPage& operator=(const LoadedPage&) = delete;
    ~LoadedPage() { Free(); }

    /// A page whose resolution is refused is there all the same.
    tagTAVERR Load() { return TavLoadImg(&image_); }
    /// Leaves the last error as it is.
    void Free() {
        if (!image_) return;
        const KeptError error;
        TavFreeImg(std::exchange(image_, nullptr));
    }

    HIMG Handle() const { return image_; }

private:
    HIMG image_ = nullptr;
};

}  // namespace tav
