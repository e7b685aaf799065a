/*
 * Keeps one shared set of switches for the process and judges page sizes against two separate sets
 * of limits. The adjustable limits give TAV_ERR_IMG_TOO_LARGE, while the fixed ones, on each side
 * and on the bytes of the bitmap, give TAV_ERR_IMF_MEMORY. An empty refusal or an empty cause
 * means that the page passes.
 */
#include "imagefile/base/settings.h"

#include <tav/imagefile.h>

#include <algorithm>
#include <string>

#include "imagefile/base/imf_file.h"

// Zero leaves a side unlimited, and a side equal to its limit still passes.
UINT size_limit_x = 0;
UINT size_limit_y = 0;

namespace tav {
namespace {

/// Far beyond any page. They keep a damaged header from asking for gigabytes of line buffers or hours of lines.
constexpr int64_t kMaxWidth = 1 << 20;
constexpr int64_t kMaxHeight = 1 << 24;
constexpr int64_t kMaxBitmapBytes = INT32_MAX;

}  // namespace

std::string SharedText::Get() const {
    const std::lock_guard lock(mutex_);
    return text_;
}

void SharedText::Set(std::string text) {
    const std::lock_guard lock(mutex_);
    // The swap leaves the old text in the parameter, so it is freed after the lock is released.
    text_.swap(text);
}

IMFGLOBALDATA& ImfGlobals() {
    // Never destroyed: a client may call TavQuit from its own exit handlers.
    static auto& globals = *new IMFGLOBALDATA;
    return globals;
}

bool IsLzwRefused(IMF_FORMAT format) { return (format == FF_TIFLZW || format == FF_GIF) && !ImfGlobals().lzwEnabled; }

bool ExceedsSizeLimits(UINT width, UINT height) {
    return (size_limit_x != 0 && width > size_limit_x) || (size_limit_y != 0 && height > size_limit_y);
}

PageRefusal SizeLimitRefusal(int64_t width, int64_t height) {
    // A plain cast would wrap: a width of 2^32 + 10 would become 10 and pass. Clamped, it stays at
    // the top of the range; a negative side counts as 0.
    const auto clamped = [](int64_t side) { return static_cast<UINT>(std::clamp<int64_t>(side, 0, UINT32_MAX)); };
    if (!ExceedsSizeLimits(clamped(width), clamped(height))) return {};
    return {TAV_ERR_IMG_TOO_LARGE, "the page of " + std::to_string(width) + " x " + std::to_string(height) +
                                       " pixels is beyond the limits size_limit_x and size_limit_y, " +
                                       std::to_string(size_limit_x) + " x " + std::to_string(size_limit_y)};
}

std::string SideLimitCause(int64_t width, int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > kMaxWidth) {
        return "the page of " + size + " is wider than the limit of " + std::to_string(kMaxWidth) + " pixels";
    }
    if (height > kMaxHeight) {
        return "the page of " + size + " is taller than the limit of " + std::to_string(kMaxHeight) + " pixels";
    }
    return {};
}

PageRefusal BitmapLimitRefusal(int64_t width, int64_t height, int bitsPerPixel) {
    // The sides go first, since bounding them keeps the product below within 64 bits.
    if (std::string cause = SideLimitCause(width, height); !cause.empty())
        return {TAV_ERR_IMF_MEMORY, std::move(cause)};
    // For example, 30000 x 30000 pixels at 24 bits take 90000 bytes a line, 2,700,000,000 in all,
    // and are refused as 2574 MB.
    if (const int64_t bytes = WordAlignedLineBytes(width, bitsPerPixel) * height; bytes > kMaxBitmapBytes) {
        return {TAV_ERR_IMF_MEMORY, "the page of " + std::to_string(width) + " x " + std::to_string(height) +
                                        " pixels at " + std::to_string(bitsPerPixel) + " bits would take " +
                                        std::to_string(bytes >> 20) + " MB, beyond the limit of 2 GB for a page"};
    }
    return {};
}

}  // namespace tav
