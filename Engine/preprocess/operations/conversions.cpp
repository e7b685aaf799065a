// Conversions of an image, or of a rectangle of it, into a new black-and-white or gray one.
#include <algorithm>
#include <tav/binarise.hpp>
#include <tav/histograms.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/raster/depth_lines.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

/// Makes `view` show a rectangle of the locked image without copying it.
tagTAVERR AttachImageRect(CImage& view, const LockedBitmap& source, const RECT* rect) {
    const CImage& image = source.Image();
    RECT area;
    if (!GetRectOrImage(&image, rect, &area)) return GetImgErrorCode();
    // The view can begin only at a whole byte. In a 1-bit image a left edge of 16 gives bit 16,
    // which is byte 2, while a left edge of 3 is refused; at 8 or 24 bits every left edge passes,
    // for example 3 * 24 = 72 bits, which is byte 9.
    const int leftBit = area.left * image.BitsPerPixel();
    if (leftBit % 8 != 0) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);

    // Rows may be stored top-down or bottom-up, so the first stored row of the rectangle is
    // whichever of its top and bottom rows has the lower address. The view keeps the line size of
    // the whole image, so that stepping from row to row still lands in the same columns.
    BYTE* const firstStored = std::min(source.Row(area.top), source.Row(area.bottom - 1)) + leftBit / 8;
    const SIZE size = {area.right - area.left, area.bottom - area.top};
    if (!view.Attach(tagIMAGE{firstStored, size, image.LineSize(), image.Resolution(), image.BitsPerPixel()}))
        return GetImgErrorCode();
    view.SetFormat(image.GetFormat());
    view.SetCameraDPI(image.GetCameraDPI());  // so that it is enlarged just as the whole page is
    // A palette is set just when the source has one; without it the view is complete at this
    // point.
    return ResultOf(!image.IsPalette() || view.SetPalette(image.GetPaletteAddress()));
}

// Fills `gray` with an 8-bit copy of a 24-bit or palette image. Any other depth, including 8 bits
// without a palette, is refused before `gray` is created.
tagTAVERR ConvertToGray(CImage& color, CImage& gray) {
    if (color.BitsPerPixel() != 24 && !color.IsPalette()) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const LockedBitmap source(color);
    if (!source || !gray.Create(color.Size(), color.Resolution(), 8)) return GetImgErrorCode();
    // The target can be locked only after Create has given it pixels, hence the second lock apart
    // from the first.
    const LockedBitmap target(gray);
    if (!target) return GetImgErrorCode();

    // The gray value of each palette entry is worked out once here, so the loop needs one lookup
    // per pixel. For 24-bit sources the table stays zeroed and is not read.
    const ByteTable grays = color.IsPalette() ? PaletteGrayTable(color.GetPaletteAddress()) : ByteTable{};
    for (int y = 0; y < color.Height(); ++y) {
        if (color.IsPalette()) {
            LineLookup8(target.Row(y), source.Row(y), color.Width(), grays);
        } else {
            LineRGB24ToGray(target.Row(y), source.Row(y), color.Width());
        }
    }
    return TAV_OK;
}

}  // namespace

tagTAVERR ImgConvert2BW(HIMG image, IMG_CONVERSION conversion, int brightness, int threshold, IMG_RESENH enhancement,
                        HIMG* result) {
    // The caller bit is a flag mixed into the conversion value. It is cleared so that the CImage
    // overload called below receives the bare conversion.
    const auto plainConversion = static_cast<IMG_CONVERSION>(conversion & ~IMG_CONVERSION_CALLER_BIT);
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(NewImageLike(source), result, [&](CImage& output) {
            return ImgConvert2BW(&source, plainConversion, brightness, threshold, enhancement, &output);
        });
    });
}

tagTAVERR ImgBinarizeRect(HIMG image, const RECT* rect, IMG_CONVERSION conversion, WORD brightness, WORD threshold,
                          IMG_RESENH enhancement, HIMG* result) {
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(NewImageLike(source), result, [&](CImage& output) {
            // The lock has to be declared before the view: the view points into the locked pixels,
            // and locals are destroyed in reverse order, so the view goes before the pixels are
            // unlocked.
            const LockedBitmap bitmap(source);
            if (!bitmap) return GetImgErrorCode();
            CImage view;
            if (const tagTAVERR error = AttachImageRect(view, bitmap, rect)) return error;
            return ImgConvert2BW(&view, conversion, brightness, threshold, enhancement, &output);
        });
    });
}

tagTAVERR ImgCamera2BW(HIMG image, int /*reserved*/, IMG_RESENH enhancement, HIMG* result) {
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(NewImageLike(source), result, [&](CImage& output) {
            // An image that already has 1 bit per pixel has no gray levels to cut, so it is
            // reported as a wrong depth.
            if (source.BitsPerPixel() == 1) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
            return Img3DCut(&source, enhancement, &output);
        });
    });
}

tagTAVERR ImgConvert2Gray(HIMG image, HIMG* result) {
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(NewImageLike(source), result, [&](CImage& gray) { return ConvertToGray(source, gray); });
    });
}

tagTAVERR ImgDetectThreshold(HIMG image, const RECT* rect, WORD* threshold) {
    // No output image is passed, so this call yields the threshold alone and leaves no converted
    // image behind.
    return WithImage(image,
                     [&](CImage& source) { return ResultOf(ImageCutGlobal(nullptr, &source, threshold, rect)); });
}
