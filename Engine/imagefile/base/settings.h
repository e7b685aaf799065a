// The process-wide settings of the image-file functions. Any thread may read and change them at any time.
#pragma once

#include <tav/imagefile_types.h>
#include <tav/line_codec.hpp>

#include <atomic>
#include <mutex>
#include <string>

#include "imagefile/base/page_limit.h"

namespace tav {

class SharedText {
public:
    std::string Get() const;
    void Set(std::string text);

private:
    mutable std::mutex mutex_;
    std::string text_;
};

struct IMFGLOBALDATA {
    std::atomic<bool> objectEngine = true;
    std::atomic<bool> lzwEnabled = true;
    std::atomic<bool> bmpPaletteEnabled = true;
    /// Of the fax-coded page that the single-file engine is reading.
    std::atomic<int> singleFileFillOrder = TAV_FILL_HIGH_BIT_FIRST;
    SharedText readDescription;
    SharedText writeDescription;
};

IMFGLOBALDATA& ImfGlobals();

/// Whether the format needs LZW while that is switched off.
bool IsLzwRefused(IMF_FORMAT format);

/// Whether a page is larger than `size_limit_x` and `size_limit_y` allow.
bool ExceedsSizeLimits(UINT width, UINT height);
/// The refusal of such a page, with the limits in its text; none for a page within them.
PageRefusal SizeLimitRefusal(int64_t width, int64_t height);
/// Why a page is wider or taller than any that is read; empty when it is not.
std::string SideLimitCause(int64_t width, int64_t height);
/// The refusal, with TAV_ERR_IMF_MEMORY, of a page whose bitmap no image could hold, whoever loads it.
PageRefusal BitmapLimitRefusal(int64_t width, int64_t height, int bitsPerPixel);

}  // namespace tav
