// The conversions of a whole image that run through the line converter.
#include <tav/binarise.hpp>
#include <tav/histograms.hpp>

#include <algorithm>

#include "image/binarise/image_errors.h"
#include "image/binarise/line_converter.h"

namespace tav {
namespace {

constexpr WORD kHighestThreshold = 255;

tagIMG_CONVERSION Without(tagIMG_CONVERSION conversion, int options) {
    return static_cast<tagIMG_CONVERSION>(conversion & ~options);
}

/// The plain adaptive conversion of an image.
ConversionRequest RequestFor(const CImage& source) {
    // The palette is borrowed from the source, not copied here. Fields not named keep their
    // defaults, among them IMG_CONVERSION_AUTO and kEvenBrightness.
    return {.size = source.Size(),
            .bitsPerPixel = source.BitsPerPixel(),
            .dpi = source.Resolution(),
            .palette = source.GetPaletteAddress()};
}

/// Turns what a conversion value says beyond the converter's own five conversions into flags.
void SetConversion(ConversionRequest& request, tagIMG_CONVERSION conversion) {
    // This bit has to be read before the next line clears it, because the comparisons further down
    // are with plain values.
    if (conversion & IMG_CONVERSION_EVERY_PIXEL) request.flags |= CONV_EVERY_PIXEL;
    conversion = Without(conversion, IMG_CONVERSION_EVERY_PIXEL | IMG_CONVERSION_CALLER_BIT);
    if (conversion == IMG_CONVERSION_AUTO_UPWARD) request.flags |= CONV_SPLIT_UPWARD;
    if (conversion == IMG_CONVERSION_AUTO_DOWNWARD) request.flags |= CONV_SPLIT_DOWNWARD;
    // Both split directions are the adaptive conversion with a flag. IMG_CONVERSION_AUTO_UPWARD
    // with the bit for every pixel becomes IMG_CONVERSION_AUTO with CONV_SPLIT_UPWARD and
    // CONV_EVERY_PIXEL.
    request.conversion = request.flags & (CONV_SPLIT_UPWARD | CONV_SPLIT_DOWNWARD) ? IMG_CONVERSION_AUTO : conversion;
}

/// Feeds the lines from the top of the page down, whichever way the bitmap stores them.
tagTAVERR FeedLines(LineConverter& converter, CImage& source) {
    // The lock lasts only as long as this function, so the source is no longer held here when a
    // caller goes on to Finish(). The first line that fails ends the feeding.
    const LockedBitmap bitmap(source);
    if (!bitmap) return GetImgErrorCode();
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (const tagTAVERR error = converter.Convert(bitmap.Row(y))) return error;
    }
    return TAV_OK;
}

// Compares whole values, so option bits must be taken off first. IMG_CONVERSION_NO and
// IMG_CONVERSION_GRAY are not in the list, as they do not give black and white.
bool MakesBlackAndWhite(tagIMG_CONVERSION conversion) {
    constexpr tagIMG_CONVERSION kAccepted[] = {IMG_CONVERSION_AUTO,          IMG_CONVERSION_SET,
                                               IMG_CONVERSION_GLOBAL,        IMG_CONVERSION_AUTO_UPWARD,
                                               IMG_CONVERSION_AUTO_DOWNWARD, IMG_CONVERSION_AUTO_GLOBAL};
    return std::ranges::count(kAccepted, conversion) != 0;
}

// Builds the result in an image of its own and attaches it to `output` last. So `output` may be
// the source, whose lines and zones are still needed until then.
tagTAVERR CutAdaptively(CImage& output, CImage& source, LineConverter& converter) {
    if (const tagTAVERR error = FeedLines(converter, source)) return error;
    const std::unique_ptr<CImage> cut(output.ImageConstructor(0));
    if (!cut) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    if (const tagTAVERR error = converter.Finish(cut.get())) return error;
    cut->CopyZones(&source, 1.0f);
    return ResultOf(output.Attach(*cut));
}

}  // namespace

tagTAVERR ConvertImage2BW(CImage& source, tagIMG_CONVERSION conversion, WORD brightness, WORD threshold,
                          tagIMG_RESENH enhancement, CImage& output, int fallback, const cinf3* colorCells,
                          bool progress) {
    // A page from a camera at low resolution is enlarged as if IMG_RESENH_YES had been asked for,
    // but only when the choice was left to IMG_RESENH_AUTO.
    const bool hasSmallPrint = enhancement == IMG_RESENH_AUTO && source.GetCameraDPI() == CAMERA_DPI_LOW;
    ConversionRequest request = RequestFor(source);
    SetConversion(request, conversion);
    request.threshold = threshold;
    request.brightness = brightness;
    request.enhancement = hasSmallPrint ? IMG_RESENH_YES : enhancement;
    request.progress = progress;
    request.colorCells = colorCells;
    request.fallback = fallback;
    // Read before Finish() writes the output, which may be the source itself.
    const int slope = source.GetActSlope();

    LineConverter converter;
    if (const tagTAVERR error = converter.Start(request)) return error;
    if (const tagTAVERR error = FeedLines(converter, source)) return error;
    if (const tagTAVERR error = converter.Finish(&output)) return error;

    output.SetActSlope(slope);
    // Records the enlargement in percent, rounded to the nearest whole number: a ratio of 1.5
    // gives 150. The old resolution comes from the request, since the source may have been
    // overwritten by now.
    output.SetResEnh(static_cast<int>(100.0 * SnapDpiRatio(output.XResolution(), request.dpi.cx) + 0.5));
    return TAV_OK;
}

}  // namespace tav

using namespace tav;

tagTAVERR ImgConvert2BW(CImage* source, tagIMG_CONVERSION conversion, WORD brightness, WORD threshold,
                        tagIMG_RESENH enhancement, CImage* output, const cinf3* colorCells, int progress) {
    if (!HasGrayLevels(*source)) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    // The option for every pixel is set aside while the method is checked and replaced, and is put
    // back before the conversion starts.
    tagIMG_CONVERSION method = Without(conversion, IMG_CONVERSION_EVERY_PIXEL);
    if (!MakesBlackAndWhite(method)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);

    tagTAVERR result = TAV_OK;
    WORD fallback = kMidGray;
    if (method == IMG_CONVERSION_GLOBAL) {
        // Without an output image, ImageCutGlobal() only finds the level. It replaces the caller's
        // threshold, and the page is then cut as with IMG_CONVERSION_SET.
        result = ResultOf(ImageCutGlobal(nullptr, source, &threshold, nullptr));
        method = IMG_CONVERSION_SET;
    } else if (method == IMG_CONVERSION_AUTO_GLOBAL) {
        // Here the level of the whole page serves only as the fallback, in place of kMidGray, and
        // the conversion itself stays adaptive.
        result = ResultOf(ImageCutGlobal(nullptr, source, &fallback, nullptr));
        method = IMG_CONVERSION_AUTO;
    }
    if (result == TAV_OK) {
        const auto withOption = static_cast<tagIMG_CONVERSION>(method | (conversion & IMG_CONVERSION_EVERY_PIXEL));
        // A threshold above 255 is lowered to 255, so 300 has the same effect as 255.
        result = ConvertImage2BW(*source, withOption, brightness, std::min(threshold, kHighestThreshold), enhancement,
                                 *output, fallback, colorCells, progress != 0);
    }
    // After a failure the output is emptied, unless it is the source, which the caller would lose
    // with it.
    if (result != TAV_OK && output != source) output->Free();
    return result;
}

tagTAVERR ImgConvert2BW(CImage* source, tagIMG_CONVERSION conversion, WORD brightness, WORD threshold,
                        tagIMG_RESENH enhancement, CImage* output) {
    return ImgConvert2BW(source, conversion, brightness, threshold, enhancement, output, nullptr, 0);
}

// Returns 1 on success and 0 on failure. If Start() refuses the request, the output has not been
// touched; a later failure empties it unless it is the source.
int ImageCutAuto(CImage* output, CImage* source, WORD brightness) {
    ConversionRequest request = RequestFor(*source);
    request.brightness = brightness;
    LineConverter converter;
    if (converter.Start(request) != TAV_OK) return 0;
    if (CutAdaptively(*output, *source, converter) == TAV_OK) return 1;
    if (output != source) output->Free();
    return 0;
}

// Lowers each pixel that is lighter than its adaptive threshold to that threshold: at a threshold
// of 128, 200 becomes 128 and 90 stays. Only 8-bit images are changed, as no other depth gets the
// observer.
int ImageCutT(CImage* image) {
    const LockedBitmap bitmap(*image);
    if (!bitmap) return 0;
    ConversionRequest request = RequestFor(*image);
    // Pixels are compared with the thresholds as they are stored, so the converter must not
    // translate them through a palette.
    request.palette = nullptr;

    // A line is cut only after the converter has taken its copy, so it can be clipped where it lies.
    LineConverter converter;
    // The observer is not told which line it gets. It counts for itself, and so relies on one call
    // for each line, from the top down.
    int y = 0;
    const auto clipLine = [&](std::span<const BYTE> thresholds) {
        BYTE* line = bitmap.Row(y++);
        for (std::size_t x = 0; x < thresholds.size(); ++x) line[x] = std::min(line[x], thresholds[x]);
    };
    if (image->BitsPerPixel() == 8) converter.ObserveThresholds(clipLine);
    if (converter.Start(request) != TAV_OK) return 0;
    if (image->GetBin()) image->AttachBin(nullptr, 1.0f, 0);  // it will no longer match
    // Finish() gets no image, because the clipped lines are the result and the black and white
    // page is not wanted.
    return FeedLines(converter, *image) == TAV_OK && converter.Finish(nullptr) == TAV_OK;
}
