/*
 * Makes the copies that the page tools work on and hands each to the caller in an ImagePtr.
 */
#include "layout/pagetools/page_copies.h"

namespace tav {

ImagePtr CopyOfArea(CImage& source, const RECT* area, const SIZE* size) {
    ImagePtr copy = NewImageLike(source);
    if (!copy)
        SetImgErrorCode(TAV_ERR_MEMORY);
    else if (!copy->GetImageArea(&source, area, size, IMG_STRETCH_DELETE))
        copy.reset();
    return copy;
}

tagTAVERR BinariseCopy(CImage& page, ImagePtr& copy) {
    constexpr int kNeutralBrightness = 50;
    HIMG result = nullptr;
    const tagTAVERR error =
        ImgConvert2BW(page.Handle(), IMG_CONVERSION_AUTO, kNeutralBrightness, 0, IMG_RESENH_NO, &result);
    // On an error `copy` keeps what it held before.
    if (!error) copy = Adopt(result);
    return error;
}

}  // namespace tav
