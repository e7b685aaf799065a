// What the grid needs of the image model.
#pragma once

#include <tav/table.hpp>

// TODO(SetImgErrorCode, ImgSetErrorReturn, RotateRect): include <tav/image_settings.h> and <tav/image.hpp> instead.
static inline int SetImgErrorCode(tagTAVERR) { return 0; }
static inline tagTAVERR ImgSetErrorReturn(tagTAVERR code) { return code; }
static inline void RotateRect(int, int, RECT*, tagIMG_ROTATE) {}
constexpr tagIMG_ROTATE IMG_ROTATE_NO{1}, IMG_ROTATE_RIGHT{2}, IMG_ROTATE_DOWN{3}, IMG_ROTATE_LEFT{4},
    IMG_ROTATE_MIRROR_NO{129}, IMG_ROTATE_MIRROR_RIGHT{130}, IMG_ROTATE_MIRROR_DOWN{131}, IMG_ROTATE_MIRROR_LEFT{132};
