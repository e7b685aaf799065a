// What the members of CImage share.
#pragma once

#include <tav/image_settings.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <tav/image.hpp>

#include "platform/rect.h"

namespace tav {

/// Offsets into a bitmap, and bit positions in a line, must fit an int.
constexpr int64_t kMaxBitmapBytes = INT32_MAX;
constexpr int64_t kMaxLineBytes = INT32_MAX / 8;

/// The preprocessing flags that a 1-bit copy inherits.
constexpr DWORD kDespeckleFlags = PREPROC_SPECKLE_MASK | PREPROC_DESPECKLED;

/// Records the code, for an operation that answers null on failure.
inline std::nullptr_t FailWithNull(tagTAVERR code) {
    SetImgErrorCode(code);
    return nullptr;
}

/// The depths that can be turned, scaled and converted.
constexpr bool IsCommonDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24;
}

inline bool DifferInByteOrder(const CImage& a, const CImage& b) { return (a.GetFormat() ^ b.GetFormat()) & IMAGE_BGR; }

/// Whether `source` is an image that outlives the emptying of `target`.
inline bool CanFillFrom(const CImage& target, const CImage* source) {
    return source && source != &target && source != target.GetBin();
}

/// Gives `copy` the measured slope of `source` and its preprocessing flags within `mask`.
inline void InheritFindings(CImage& copy, const CImage& source, DWORD mask) {
    copy.SetPreprocFlags(mask, source.GetPreprocFlags(mask));
    copy.SetActSlope(source.GetActSlope());
}

/// The index of the first of the brightest entries.
DWORD BrightestEntry(const BYTE* palette);

}  // namespace tav
