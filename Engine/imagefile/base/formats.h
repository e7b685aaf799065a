// The families of format codes.
#pragma once

#include <tav/imagefile_types.h>

namespace tav {

// Sorts format codes into families by comparing them with the first and last code of a run, so the
// tests depend on the numeric order of the codes, and a code inserted within a run joins its
// family.
constexpr bool IsFaxTiff(IMF_FORMAT format) { return format >= FF_TIFHU && format <= FF_TIFG4; }
constexpr bool IsTiff(IMF_FORMAT format) { return (format >= FF_TIFNO && format <= FF_TIFLZW) || format == FF_TIFJPG; }
constexpr bool IsBmp(IMF_FORMAT format) { return format >= FF_BMP_NO && format <= FF_BMP_RLE4; }
constexpr bool IsJpeg(IMF_FORMAT format) { return format >= FF_JPG_LOSLESS && format <= FF_JPG_MIN; }
constexpr bool IsMax(IMF_FORMAT format) { return format >= FF_MAX_Q0 && format <= FF_MAX_Q60; }
constexpr bool IsMultiPage(IMF_FORMAT format) { return IsTiff(format) || format == FF_DCX || IsMax(format); }

// The first run spans from FF_TIFNO through FF_BMP_RLE4, including whatever codes lie between
// them.
constexpr bool IsSingleFileWritable(IMF_FORMAT format) {
    return (format >= FF_TIFNO && format <= FF_BMP_RLE4) || IsJpeg(format) || format == FF_PNG || format == FF_GIF ||
           IsMax(format);
}

}  // namespace tav
