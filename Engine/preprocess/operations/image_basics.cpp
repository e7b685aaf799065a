// Making and freeing images, asking them about themselves, and the simple edits.
#include <tav/diagnostics.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tav/inversion.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "platform/worker.h"
#include "preprocess/deskew/skew_vector.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

// Paints the rectangle with the padding value of the image and gives 0 on failure. Below 8 bits
// pixels share bytes, so the bit-wise SetRect or ClearRect does it; from 8 bits on, whole bytes
// can be filled.
int FillWithPadding(CImage& image, const RECT* rect) {
    const BYTE padding = image.GetPaddingValue();
    if (image.BitsPerPixel() < 8) return padding ? image.SetRect(rect) : image.ClearRect(rect);

    RECT area;
    const LockedBitmap bitmap(image);
    if (!bitmap || !GetRectOrImage(&image, rect, &area)) return 0;
    // Offsets and widths are counted in bytes from here on: at 24 bits a left edge of 10 starts at
    // byte 30.
    const int pixelBytes = image.BitsPerPixel() / 8;
    for (int y = area.top; y < area.bottom; ++y)
        std::memset(bitmap.Row(y) + area.left * pixelBytes, padding, Width(area) * pixelBytes);
    return 1;
}

void CopyOrigin(const char* storedPath, int storedPage, char* path, int size, int* page) {
    // string_view::copy writes at most size - 1 characters, adds no terminator and returns how
    // many it wrote, which is where the zero goes. With size 4, "page.tif" becomes "pag". An unset
    // path gives an empty string.
    if (path && size > 0) path[std::string_view(storedPath ? storedPath : "").copy(path, size - 1)] = '\0';
    // The page number means something only together with a path, so without one it is given as 0.
    if (page) *page = storedPath ? storedPage : 0;
}

}  // namespace

ImagePtr tav::CopyOf(CImage& image) {
    // The copy is owned from the start, so it is freed if GetImageArea fails.
    ImagePtr copy(image.ImageConstructor(false));
    if (!copy) return FailWithNull(TAV_ERR_MEMORY);
    return copy->GetImageArea(&image, nullptr, nullptr, IMG_STRETCH_DELETE) ? std::move(copy) : nullptr;
}

// ---- Making and freeing ----

tagTAVERR ImgNew(int width, int height, int xDpi, int yDpi, WORD bitsPerPixel, HIMG* image) {
    // The image is owned by the ImagePtr while it is being filled, so the error returns below need
    // no cleanup of their own.
    return HandOutFilled(ImagePtr(ImageNew(true)), image, [&](CImage& page) {
        if (height <= 0) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        if (!page.Create({width, height}, {xDpi, yDpi}, bitsPerPixel)) return GetImgErrorCode();
        // With a padding value of zero nothing is painted; any other value has to be set over the
        // whole page.
        return ResultOf(page.GetPaddingValue() == 0 || page.SetRect(nullptr));
    });
}

tagTAVERR ImgCreateFromBuffer(int width, int height, int xDpi, int yDpi, WORD bitsPerPixel, BYTE* bitmap,
                              int bytesPerLine, BYTE* palette, HIMG* image) {
    // The pixels are attached, not copied, as in AttachImageRect. The caller's buffer must
    // therefore stay valid for as long as the image uses it.
    return HandOutFilled(ImagePtr(ImageNew(false)), image, [&](CImage& page) {
        if (width <= 0 || height <= 0) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        if (!IsCommonDepth(bitsPerPixel)) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
        if (!bitmap) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        if (!page.Attach(tagIMAGE{bitmap, {width, height}, bytesPerLine, {xDpi, yDpi}, bitsPerPixel}))
            return GetImgErrorCode();
        // The palette argument counts at 8 bits alone; at other depths it is ignored.
        return ResultOf(bitsPerPixel != 8 || page.SetPalette(palette));
    });
}

tagTAVERR ImgFree(HIMG image) {
    return WithImage(image, [](CImage& page) {
        // The deletion is handed over as a callback, so that ReleaseAfterAbandonedWork can deal
        // with work on this page before the object goes.
        ReleaseAfterAbandonedWork(&page, [&page] {
            // A remaining lock is recorded as an error but does not stop the deletion, so bits
            // obtained through ImgLockBitmap must not be used afterwards.
            if (page.GetLockCounter() != 0) SetImgErrorCode(TAV_ERR_IMG_LOCKED);
            delete &page;
        });
    });
}

// Takes memory that came from TavDiagAlloc, such as the pixels that ImgReadLine hands out. The two
// calls belong together, so such a block must not go to another deallocator.
tagTAVERR ImgFreeArea(BYTE* bits) {
    TavDiagFree(bits);
    return TAV_OK;
}

// ---- What an image knows ----

tagTAVERR ImgSetPathName(HIMG image, const char* path, int page) {
    return WithImage(image, [&](CImage& target) { return ResultOf(target.SetPathName(path, page)); });
}

tagTAVERR ImgGetPathName(HIMG image, char* path, int size, int* page) {
    // Both outputs are optional: CopyOrigin skips a null path or a size of 0, and a null page.
    return WithImage(image, [&](CImage& own) { CopyOrigin(own.GetPathName(), own.GetPage(), path, size, page); });
}

tagTAVERR ImgGetGrayPathName(HIMG image, char* path, int size, int* page) {
    return WithImage(image,
                     [&](CImage& own) { CopyOrigin(own.GetGrayPathName(), own.GetGrayPage(), path, size, page); });
}

tagTAVERR ImgGetInfo(HIMG image, IMG_INFO* info) {
    return WithImage(image, [&](CImage& page) {
        // The structure is filled in one assignment after this test, so a null pointer leaves
        // nothing half written.
        if (!info) return ImgSetErrorReturn(TAV_ERR_POINTER);
        *info = {page.Size(), page.Resolution(), page.LineSize(), page.BitsPerPixel()};
        return TAV_OK;
    });
}

tagTAVERR ImgSetPalette(HIMG image, BYTE* palette) {
    return WithImage(image, [&](CImage& page) { return ResultOf(page.SetPalette(palette)); });
}

tagTAVERR ImgIsPalette(HIMG image, BOOL* hasPalette) {
    return WithImage(image, [&](CImage& page) { *hasPalette = page.IsPalette(); });
}

tagTAVERR ImgGetPalette(HIMG image, BYTE* palette) {
    return WithImage(image, [&](CImage& page) { return ResultOf(page.GetPalette(palette)); });
}

tagTAVERR ImgAttachText(HIMG image, tagLETTER* letters, int count) {
    return WithImage(image, [&](CImage& page) { page.Attach(letters, count); });
}

tagTAVERR ImgDetachText(HIMG image, tagLETTER** letters, LONG* count) {
    return WithImage(image, [&](CImage& page) { *letters = page.Detach(count); });
}

tagTAVERR ImgGetText(HIMG image, tagLETTER** letters, LONG* count) {
    return WithImage(image, [&](CImage& page) { *letters = page.GetText(count); });
}

tagTAVERR ImgFreeZoneBuffer(HIMG image) {
    return WithImage(image, [](CImage& page) { page.FreeZoneBuffer(); });
}

tagTAVERR ImgAskFaxCorrection(HIMG image, int* corrected) {
    return WithImage(image, [&](CImage& page) { *corrected = page.GetFaxCorrection(); });
}

tagTAVERR ImgAskInversion(HIMG image, int* inverted) {
    return WithImage(image, [&](CImage& page) { *inverted = page.GetInversion(); });
}

tagTAVERR ImgAskSlope(HIMG image, int* slope) {
    return WithImage(image, [&](CImage& page) { *slope = page.GetSlope(); });
}

tagTAVERR ImgAskResEnh(HIMG image, int* percent) {
    return WithImage(image, [&](CImage& page) { *percent = page.GetResEnh(); });
}

tagTAVERR ImgAskRotation(HIMG image, int* rotation) {
    // The stored rotation counts quarter turns and is translated for the caller, whereas the
    // queries above pass on their values as they are.
    return WithImage(image, [&](CImage& page) { *rotation = RotationByQuarterTurns(page.GetRotation()); });
}

// ---- Pixels ----

tagTAVERR ImgLockBitmap(HIMG image, BYTE** bits) {
    // The pointer is stored before it is tested, so on failure the caller is left with null. Each
    // successful lock needs its ImgUnlockBitmap, since ImgFree reports an image whose lock counter
    // is not zero.
    return WithImage(image, [&](CImage& page) { return ResultOf((*bits = page.LockBitmap()) != nullptr); });
}

tagTAVERR ImgUnlockBitmap(HIMG image) {
    return WithImage(image, [](CImage& page) { page.UnlockBitmap(); });
}

tagTAVERR ImgInvertArea(HIMG image, const RECT* rect) {
    return WithImage(image, [&](CImage& page) { return ResultOf(ImageInvert(&page, rect)); });
}

tagTAVERR ImgClearArea(HIMG image, const RECT* rect) {
    return WithImage(image, [&](CImage& page) {
        if (!FillWithPadding(page, rect)) return GetImgErrorCode();
        // The pixels have changed, so a black-and-white version derived from them would no longer
        // match. A failed fill returns earlier and keeps it.
        DiscardBinImage(page);
        return TAV_OK;
    });
}
