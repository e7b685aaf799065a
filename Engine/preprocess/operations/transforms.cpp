// New images from rectangles of an old one, at another size and depth.
#include <tav/raster.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/raster/depth_lines.h"
#include "preprocess/operations/exact_palette.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

/// A rectangle of an image, and the size that it is to get.
struct Scaling {
    RECT area;
    SIZE size;

    // One growing side is enough: going from 100 x 100 to 200 x 50 counts as enlarging, so
    // Transform changes the depth before the size there.
    bool Enlarges() const { return size.cx > Width(area) || size.cy > Height(area); }
    bool KeepsSize() const { return size == SizeOf(area); }
};

// Fills in `scaling` for the transforms, which may use it only after a nonzero return. A null
// `size` keeps the size of the area; a width or height below 1 fails with TAV_ERR_ARGUMENT.
int PlanScaling(const CImage& source, const RECT* rect, const SIZE* size, Scaling& scaling) {
    if (!GetRectOrImage(&source, rect, &scaling.area)) return 0;
    scaling.size = size ? *size : SizeOf(scaling.area);
    return (scaling.size.cx >= 1 && scaling.size.cy >= 1) || SetImgErrorCode(TAV_ERR_ARGUMENT);
}

/// The depth is changed at the smaller of the two sizes. Shrinking averages, where the result can show levels.
int Transform(CImage& result, CImage& source, const Scaling& scaling, WORD depth) {
    const auto& [area, size] = scaling;
    // Palette pixels are indices and not levels, so such an image goes through the conversions
    // below even if the depth stays the same.
    if (depth == source.BitsPerPixel() && !source.IsPalette()) {
        // The thread's interpolation setting matters on this route only; the shrinking in two
        // steps below averages regardless of it.
        const bool averages = depth >= 8 && TavGetImgTLS()->interpolation && !scaling.Enlarges();
        return result.GetImageArea(&source, &area, &size, averages ? IMG_STRETCH_GRAY : IMG_STRETCH_DELETE);
    }
    if (scaling.KeepsSize()) return result.ConvertImageArea(&source, depth, &area);

    CImage between;
    if (scaling.Enlarges()) {
        // `between` holds just the area that was cut out, so the second step passes no rectangle.
        return between.ConvertImageArea(&source, depth, &area) &&
               result.GetImageArea(&between, nullptr, &size, IMG_STRETCH_DELETE);
    }
    // From 24 bits at 200 x 200 to 1 bit at 100 x 100, the colours are averaged down to 100 x 100
    // first, and only then reduced to black and white.
    return between.GetImageArea(&source, &area, &size, IMG_STRETCH_GRAY) &&
           result.ConvertImageArea(&between, depth, nullptr);
}

// A palette image is scaled without averaging, because a mean of two indices is an unrelated
// colour. Other sources below 24 bits become 8-bit gray with a gray ramp as palette, and 24-bit
// ones get a palette made from their colours.
int TransformToPalette(CImage& result, CImage& source, const Scaling& scaling) {
    if (!IsCommonDepth(source.BitsPerPixel())) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    if (source.IsPalette()) return result.GetImageArea(&source, &scaling.area, &scaling.size, IMG_STRETCH_DELETE);
    if (source.BitsPerPixel() != 24)
        return Transform(result, source, scaling, 8) && result.SetPalette(CImage::GrayRamp());
    if (scaling.KeepsSize()) return PaletteFromColours(source, scaling.area, result);
    // Scaled without averaging as well: blended pixels would bring in colours that the source does
    // not have, and each would need a place in the palette.
    CImage scaled;
    return scaled.GetImageArea(&source, &scaling.area, &scaling.size, IMG_STRETCH_DELETE) &&
           PaletteFromColours(scaled, scaled.Bounds(), result);
}

/// The byte that fills a line of fewer than 24 bits per pixel with the colour's gray.
BYTE GrayByte(TAV_COLOR color, WORD depth) {
    // In 256ths of a gray level: level 100 is 25600, and 0x8000 is level 128.
    const int gray = kRedWeight * color.red + kGreenWeight * color.green + kBlueWeight * color.blue;
    // A set bit is black, so the darker half gives 0xFF.
    if (depth == 1) return gray < 0x8000 ? 0xFF : 0x00;
    const int level = (gray + 128) >> 8;
    // Two pixels share a byte at 4 bits, so the upper half of the level is repeated: 200 is 0xC8,
    // which gives 0xCC.
    return depth == 4 ? (level >> 4) * 0x11 : level;
}

// Builds the first line and copies it to all the others. A colour of another kind than
// TAV_COLOR_RGB selects the image's own padding value.
int FillBackground(CImage& image, TAV_COLOR color) {
    const LockedBitmap bitmap(image);
    if (!bitmap) return 0;
    const bool chosen = color.kind == TAV_COLOR_RGB;
    BYTE* const first = bitmap.Row(0);
    if (chosen && image.BitsPerPixel() == 24) {
        const BYTE pixel[] = {color.red, color.green, color.blue};
        for (int x = 0; x < image.Width(); ++x) std::memcpy(first + 3 * x, pixel, sizeof pixel);
    } else {
        std::memset(first, chosen ? GrayByte(color, image.BitsPerPixel()) : image.GetPaddingValue(), image.LineSize());
    }
    for (int y = 1; y < image.Height(); ++y) std::memcpy(bitmap.Row(y), first, image.LineSize());
    return 1;
}

// Halves go up, so 2.5 gives 3. The limit keeps the cast defined, as a double beyond the range of
// int has no valid conversion.
int Rounded(double value) { return static_cast<int>(std::min<double>(value + 0.5, INT32_MAX)); }

// Scales each rectangle by itself and puts it in its place within the box around them all. `size`
// is the size of that whole box; what no rectangle covers keeps the background. Empty rectangles
// are skipped.
int Assemble(CImage& result, CImage& source, std::span<const RECT> rects, const SIZE* size, WORD depth,
             TAV_COLOR background) {
    RECT whole = {};
    for (const RECT& rect : rects) {
        if (!IsEmpty(rect) && !source.RectValidate(&rect)) return 0;
        RUnionRect(&whole, &whole, &rect);
    }
    const SIZE target = size ? *size : SizeOf(whole);
    if (IsEmpty(whole) || target.cx <= 0 || target.cy <= 0) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (!IsCommonDepth(depth)) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);

    const double scaleX = static_cast<double>(target.cx) / Width(whole);
    const double scaleY = static_cast<double>(target.cy) / Height(whole);
    // The resolution follows the scale, so the physical size stays: 300 dpi at half the width
    // becomes 150.
    const SIZE dpi = {Rounded(source.XResolution() * scaleX), Rounded(source.YResolution() * scaleY)};
    if (!result.Create(target, dpi, depth) || !FillBackground(result, background)) return 0;

    for (const RECT& rect : rects) {
        if (IsEmpty(rect)) continue;
        const RECT from = Shifted(rect, -whole.left, -whole.top);
        // Edges are rounded, not widths, so that neighbours still meet. At half size, 0 to 5 and 5
        // to 10 become 0 to 3 and 3 to 5.
        const RECT to = {Rounded(from.left * scaleX), Rounded(from.top * scaleY), Rounded(from.right * scaleX),
                         Rounded(from.bottom * scaleY)};
        // A narrow rectangle can vanish: at a tenth of the size, 1 to 2 becomes 0 to 0.
        if (IsEmpty(to)) continue;
        CImage part;
        // The part is made at its final size and depth, which leaves CopyRect nothing to scale.
        if (!Transform(part, source, {rect, SizeOf(to)}, depth)) return 0;
        if (!result.CopyRect(&to, &part, nullptr, IMG_STRETCH_DELETE)) return 0;
    }
    return 1;
}

}  // namespace

tagTAVERR ImgTransform(HIMG image, const RECT* rect, const SIZE* size, WORD bitsPerPixel, HIMG* result) {
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(NewImageLike(source), result, [&](CImage& output) {
            // Zero asks for the depth of the source.
            const WORD depth = bitsPerPixel ? bitsPerPixel : source.BitsPerPixel();
            if (!IsCommonDepth(depth)) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
            Scaling scaling;
            return ResultOf(PlanScaling(source, rect, size, scaling) && Transform(output, source, scaling, depth));
        });
    });
}

tagTAVERR ImgTransformPalette(HIMG image, const RECT* rect, const SIZE* size, HIMG* result) {
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(NewImageLike(source), result, [&](CImage& output) {
            Scaling scaling;
            return ResultOf(PlanScaling(source, rect, size, scaling) && TransformToPalette(output, source, scaling));
        });
    });
}

tagTAVERR ImgTransformRegion(HIMG image, RECT* rects, int count, SIZE* size, WORD bitsPerPixel, TAV_COLOR background,
                             HIMG* result) {
    // Without rectangles the whole image is transformed, and `background` plays no part.
    if (count == 0 || !rects) return ImgTransform(image, nullptr, size, bitsPerPixel, result);
    return WithImage(image, [&](CImage& source) {
        return HandOutFilled(ImagePtr(ImageNew(true)), result, [&](CImage& output) {
            const WORD depth = bitsPerPixel ? bitsPerPixel : source.BitsPerPixel();
            // A negative count becomes an empty span instead of a huge one; Assemble then finds an
            // empty box and returns TAV_ERR_ARGUMENT.
            return ResultOf(Assemble(output, source, std::span(rects, std::max(count, 0)), size, depth, background));
        });
    });
}

tagTAVERR ImgTransformRegion(HIMG image, RECT* rects, int count, SIZE* size, WORD bitsPerPixel, HIMG* result) {
    return ImgTransformRegion(image, rects, count, size, bitsPerPixel, TAV_COLOR{}, result);
}
