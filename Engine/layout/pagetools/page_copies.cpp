#include "layout/pagetools/page_copies.h"

#include <tav/image_ops.h>
#include <tav/image_settings.h>

namespace tav {

std::unique_ptr<CImage> CopyOfArea(CImage& source, const RECT* area, const SIZE* size) {
    std::unique_ptr<CImage> copy(source.ImageConstructor(source.GetAutoCompress()));
    if (!copy)
        SetImgErrorCode(TAV_ERR_MEMORY);
    else if (!copy->GetImageArea(&source, area, size, IMG_STRETCH_DELETE))
        copy.reset();
    return copy;
}

tagTAVERR BinariseCopy(CImage& page, std::unique_ptr<CImage>& copy) {
    constexpr int kNeutralBrightness = 50;
    HIMG result = nullptr;
    const tagTAVERR error =
        ImgConvert2BW(page.Handle(), IMG_CONVERSION_AUTO, kNeutralBrightness, 0, IMG_RESENH_NO, &result);
    if (!error) copy.reset(CImage::CheckHandle(result));
    return error;
}

}  // namespace tav
