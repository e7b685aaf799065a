/*
 * Shrinks an image by a whole factor, averaging each square block of pixels into one. The factor
 * is chosen separately, from the image's resolution and the load settings. Palette images are
 * expanded to 24 bits first, because averaging palette indices would give meaningless colours. The
 * reduced picture is built in a second image and attached to the first only when complete, so a
 * failed reduction leaves the original size in place.
 */
#include "preprocess/loading/down_sample.h"

#include <tav/image_load.h>

#include <algorithm>
#include <tav/locked_bitmap.hpp>
#include <vector>

#include "image/binarise/tunables.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/operations/operation_support.h"

namespace tav {
namespace {

constexpr int kViewDpi = 150;
constexpr int kLargestFactor = 4;

tagTAVERR AverageBlocks(CImage& image, CImage& reduced, int factor) {
    const LockedBitmap source(image), target(reduced);
    if (!source || !target) return GetImgErrorCode();
    const int channels = image.BitsPerPixel() / 8;
    const unsigned blockPixels = factor * factor;
    // Sixteen bits are enough: with the largest view factor, 4, a sum reaches at most 4 * 255 =
    // 1020. The length covers whole blocks only, so leftover columns at the right are dropped.
    std::vector<uint16_t> columnSums(reduced.Width() * factor * channels);

    for (int y = 0; y < reduced.Height(); ++y) {
        std::ranges::fill(columnSums, 0);
        for (int line = 0; line < factor; ++line) {
            const BYTE* const row = source.Row(y * factor + line);
            for (std::size_t i = 0; i < columnSums.size(); ++i) columnSums[i] += row[i];
        }
        BYTE* out = target.Row(y);
        for (std::size_t block = 0; block < columnSums.size(); block += factor * channels) {
            for (int channel = 0; channel < channels; ++channel) {
                // Starting at half the divisor rounds to nearest: for a factor of 2, a sum of 10
                // gives (10 + 2) / 4 = 3, where plain division gives 2.
                unsigned sum = blockPixels / 2;
                for (int column = 0; column < factor; ++column) sum += columnSums[block + column * channels + channel];
                *out++ = sum / blockPixels;
            }
        }
    }
    return TAV_OK;
}

}  // namespace

int GetViewDownSampleFactor(const CImage& view, DWORD loadFlags) {
    const bool keepsPalette = view.IsPalette() && img_load_usepaletteimg;
    if ((loadFlags & IMG_LOAD_FULL_VIEW) || img_load_downsampleoff || !img_bin_colorbinarization || keepsPalette)
        return 1;
    // The finer of the two resolutions decides, and the cap holds for very fine scans: 1200 dpi
    // would ask for 8 and gets 4.
    return std::min(PiecesOf(std::max(view.XResolution(), view.YResolution()), kViewDpi), kLargestFactor);
}

tagTAVERR DownSampleImage(CImage& image, int factor) {
    if (const tagTAVERR error = ExpandPalette(image)) return error;
    // Serves both size and resolution, so the page keeps its physical dimensions. The lower bound
    // of 1 keeps a small resolution from becoming zero.
    const auto reduce = [factor](SIZE size) {
        return SIZE{std::max(size.cx / factor, 1), std::max(size.cy / factor, 1)};
    };
    // Guarantees at least one full block in each direction, so AverageBlocks never reads past the
    // source.
    if (std::min(image.Width(), image.Height()) < factor) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);

    const ImagePtr reduced(image.ImageConstructor(false));
    if (!reduced) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    if (!reduced->Create(reduce(image.Size()), reduce(image.Resolution()), image.BitsPerPixel()))
        return GetImgErrorCode();
    if (const tagTAVERR error = AverageBlocks(image, *reduced, factor)) return error;
    DiscardBinImage(image);
    return ResultOf(image.AttachBitmap(*reduced));
}

tagTAVERR ExpandPalette(CImage& image) {
    if (!image.IsPalette()) return TAV_OK;
    const ImagePtr colors(image.ImageConstructor(false));
    if (!colors) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    // The converted image is attached only if the conversion succeeded.
    return ResultOf(colors->ConvertImageArea(&image, 24, nullptr) && image.Attach(*colors));
}

}  // namespace tav
