// Copies between a rectangle of an image and a client's raw bitmap, which has the pixel format of the image settings.
#include "preprocess/operations/operation_support.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

// The two flags combine freely; with neither setting the result is 0.
BYTE ClientFormat() {
    const ImageSettings& settings = ThreadImageSettings();
    return (settings.lineOrder == IMG_LINEORDER_BOTTOMUP ? IMAGE_BOTTOM_UP : 0) |
           (settings.rgbOrder == IMG_RGBORDER_BGR ? IMAGE_BGR : 0);
}

/// `copy(area, page)` fills an empty image, whose bitmap then goes to the client.
template <class Copy>
tagTAVERR HandOutArea(HIMG image, IMG_INFO* info, BYTE** bits, const Copy& copy) {
    return WithImage(image, [&](CImage& page) {
        // From here on `*bits` is null until the copy has succeeded, so a failure leaves the
        // client no stale pointer.
        if (!info || !bits) return ImgSetErrorReturn(TAV_ERR_POINTER);
        *bits = nullptr;
        // The setting is multiplied by 8, so a padding of 4 gives 32. It holds while the area is
        // created, and the old alignment returns on every way out.
        const ScopedSetting alignment(TavGetImgTLS()->lineAlignment, 8 * ThreadImageSettings().linePadding);
        CImage area;
        area.SetFormat(ClientFormat());
        tagIMAGE bitmap;
        // Detaching takes the bitmap away from `area`, whose destructor would otherwise free what
        // the client is about to get. It is not tried if the copy failed.
        if (!copy(area, page) || !area.Detach(bitmap)) return GetImgErrorCode();
        *info = {bitmap.size, bitmap.dpi, bitmap.lineSize, bitmap.bitsPerPixel};
        *bits = bitmap.bits;
        return TAV_OK;
    });
}

}  // namespace

tagTAVERR ImgGetArea(HIMG image, const RECT* rect, const SIZE* size, IMG_INFO* info, BYTE** bits) {
    return HandOutArea(image, info, bits, [&](CImage& area, CImage& page) {
        return area.GetImageArea(&page, rect, size, ThreadImageSettings().stretchMode);
    });
}

tagTAVERR ImgRotateArea(HIMG image, const RECT* rect, IMG_ROTATE rotation, IMG_INFO* info, BYTE** bits) {
    return HandOutArea(image, info, bits,
                       [&](CImage& area, CImage& page) { return area.RotateImageArea(&page, rect, rotation); });
}

tagTAVERR ImgPutArea(const IMG_INFO* info, const BYTE* bits, HIMG image, int x, int y, const SIZE* size) {
    return WithImage(image, [&](CImage& page) {
        if (!info || !bits) return ImgSetErrorReturn(TAV_ERR_POINTER);
        // Without a size the bitmap is placed at its own size, unstretched.
        const auto [width, height] = size ? *size : info->Size;
        if (width <= 0 || height <= 0) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        // Subtracting from the page size avoids an overflow of x + width. On a page 1000 wide, a
        // width of 200 allows x up to 800.
        if (x > page.Width() - width || y > page.Height() - height) return ImgSetErrorReturn(TAV_ERR_IMG_RECT);

        CImage area;
        // The cast only suits the parameter's type: the client's bits serve as the source of the
        // copy below.
        if (!area.Attach({const_cast<BYTE*>(bits), info->Size, info->BytesPerLine, info->DPI, info->BitsPerPixel}))
            return GetImgErrorCode();
        area.SetFormat(ClientFormat());
        const RECT target = {x, y, x + width, y + height};
        if (!page.CopyRect(&target, &area, nullptr, IMG_STRETCH_DELETE)) return GetImgErrorCode();
        // The black-and-white companion shows the old pixels, so it has to be made anew on the
        // next demand.
        DiscardBinImage(page);
        return TAV_OK;
    });
}
