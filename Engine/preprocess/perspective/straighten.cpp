// The 3-D deskew: measures the perspective of a page and resamples it flat.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <tav/binarise.hpp>
#include <tav/locked_bitmap.hpp>
#include <tav/perspective.hpp>

#include "preprocess/geometry/plane.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

constexpr WORD kSearchBrightness = 75;

/// The bitmap that holds the corrected page.
struct Canvas {
    SIZE size;
    POINT origin;
};

// Works on a one-bit copy, since a source of any other depth is first thresholded. SearchPosMark
// gets pointers to the copy, the source and the transform, and `record` is overwritten only once
// it succeeds, so a failed call leaves the caller's record as it was.
tagTAVERR MeasurePerspective(CImage& source, CTransform& transform, IMG3D& record) {
    CImage bilevel;
    const tagTAVERR converted = source.BitsPerPixel() == 1
                                    ? ResultOf(bilevel.GetImageArea(&source, nullptr, nullptr, IMG_STRETCH_DELETE))
                                    : ImgConvert2BWX(&source, kSearchBrightness, IMG_RESENH_NO, &bilevel, nullptr);
    if (converted != TAV_OK) return converted;

    IMG3D page = {};
    page.image = &bilevel;
    page.sourceImage = &source;
    page.transform = &transform;
    page.options = record.options;
    if (const tagTAVERR result = SearchPosMark(page)) return result;
    record = page;
    // `bilevel` dies with this call and the transform belongs to the caller, so neither pointer
    // may stay in a record that outlives them.
    record.image = nullptr;
    record.transform = nullptr;
    return TAV_OK;
}

/// None when the picture reaches the vanishing line, or would grow or shrink beyond belief.
std::optional<Canvas> CanvasFor(SIZE picture, const CTransform& transform) {
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        // Counts through the corners as (0, 0), (cx, 0), (0, cy) and (cx, cy).
        const CTPoint corner(i % 2 * picture.cx, i / 2 * picture.cy);
        transform.UV2XY(corner.x, corner.y, xs[i], ys[i]);
        // Must come before the extremes are taken: a NaN would spoil the comparisons, and an
        // infinite value has no integer to truncate to.
        if (!transform.CheckUV(corner) || !std::isfinite(xs[i]) || !std::isfinite(ys[i])) return std::nullopt;
    }
    const auto [left, right] = std::ranges::minmax(xs);
    const auto [top, bottom] = std::ranges::minmax(ys);
    const double width = std::trunc(right - left), height = std::trunc(bottom - top);
    // A picture of 1000 by 1400 may give no side above 2800 and none below 500.
    const bool isTooLarge = std::max(width, height) > 2.0 * std::max(picture.cx, picture.cy);
    const bool isTooSmall = std::min(width, height) < std::min(picture.cx, picture.cy) / 2;
    if (isTooLarge || isTooSmall) return std::nullopt;
    // The origin is the shift that brings the leftmost and topmost corners to zero: a left edge at
    // -12.7 gives 12.
    return Canvas{{TruncatedToInt(width), TruncatedToInt(height)}, {TruncatedToInt(-left), TruncatedToInt(-top)}};
}

bool CreateBlank(CImage& image, SIZE size, const CImage& model) {
    if (!image.Create(size, model.Resolution(), model.BitsPerPixel())) return false;
    image.SetFormat(model.GetFormat() & IMAGE_BGR);
    const LockedBitmap bitmap(image);
    if (!bitmap) return false;
    const auto padding = static_cast<BYTE>(ImgGetDeskewPadding(&image));
    // Fills whole lines, with the bytes that pad them. The product is taken in size_t, as a large
    // page could overflow an int.
    std::memset(bitmap.Bits(), padding, static_cast<std::size_t>(bitmap.LineSize()) * bitmap.Height());
    return true;
}

}  // namespace

// TAV_OK alone does not mean that `destination` holds a page: it is also the answer when only the
// measures were asked for through `options`, or when `noCorrection` is set.
tagTAVERR Img3DDeskew(CImage* source, CImage* destination, IMG3D* record) {
    if (!source || !destination || !record) return ImgSetErrorReturn(TAV_ERR_POINTER);
    if (source->BitsPerPixel() == 4 || (source->BitsPerPixel() == 8 && source->IsPalette())) return TAV_ERR_IMG_DEPTH;

    CTransform transform;
    if (const tagTAVERR result = MeasurePerspective(*source, transform, *record)) return result;
    if (record->noCorrection || record->options) return TAV_OK;
    const std::optional<Canvas> canvas = CanvasFor(source->Size(), transform);
    if (!canvas) {
        record->noCorrection = 1;
        return TAV_OK;
    }

    // Clears what earlier calls left behind, so that a code found after a failure comes from the
    // two steps below.
    SetImgErrorCode(TAV_OK);
    if (CreateBlank(*destination, canvas->size, *source) &&
        Image3DTransform(source->Handle(), destination->Handle(), nullptr, canvas->origin, &transform))
        return TAV_OK;
    // A page that could not be resampled must not pass as straightened, even where no step said why.
    const tagTAVERR error = GetImgErrorCode() != TAV_OK ? GetImgErrorCode() : TAV_ERR_MEMORY;
    destination->Free();
    return error;
}

tagTAVERR _Img3DDeskew(HIMG image, HIMG* straightened) {
    if (!straightened) return ImgSetErrorReturn(TAV_ERR_POINTER);
    *straightened = nullptr;
    return WithImage(image, [&](CImage& source) {
        ImagePtr destination = NewImageLike(source);
        if (!destination) return ImgSetErrorReturn(TAV_ERR_MEMORY);
        IMG3D record = {};
        const tagTAVERR result = Img3DDeskew(&source, destination.get(), &record);
        // A page that needs no correction, or allows none, gives TAV_OK with a null handle, which
        // callers have to expect.
        if (result == TAV_OK && !record.noCorrection) *straightened = HandOut(destination);
        return result;
    });
}
