// Keeps the last error, and the image error code, through clean-up work that may record errors of its own.
#pragma once

#include <tav/image_settings.h>
#include <tav/kernel.h>

namespace tav {

class [[nodiscard]] KeptError {
public:
    KeptError() : imageError_(GetImgErrorCode()) { code_ = TavGetLastError(&value_, text_, sizeof text_ - 1); }
    KeptError(const KeptError&) = delete;
    KeptError& operator=(const KeptError&) = delete;
    ~KeptError() {
        TavGetImgTLS()->errorCode = imageError_;
        TavSetError(code_, value_, text_);
    }

private:
    tagTAVERR imageError_;
    tagTAVERR code_;
    int value_ = 0;
    char text_[512] = {};
};

}  // namespace tav
