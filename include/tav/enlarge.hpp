// Enlargement of gray and colour pages by interpolation, so that small print survives binarisation.
// Each function re-creates `target` from `area` of `source` (null: all of it), with the resolution scaled alike.
#pragma once

#include <tav/image.hpp>

extern "C" {

/// By 2, with four taps; 8 or 24 bits per pixel.
TAV_API tagTAVERR ImgDup(CImage* target, CImage* source, const RECT* area);
/// By 1.5, with four taps; 8 or 24 bits per pixel.
TAV_API tagTAVERR Img3_2_Res(CImage* target, CImage* source, const RECT* area);
/// By 2, linear; 8 bits per pixel.
TAV_API tagTAVERR ImgDup_Old(CImage* target, CImage* source, const RECT* area);
/// By 1.5, linear; 8 bits per pixel.
TAV_API tagTAVERR Img3_2_Res_Old(CImage* target, CImage* source, const RECT* area);
}
