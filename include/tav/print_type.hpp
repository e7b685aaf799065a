// Tells the kind of print in a page's zones from the shapes of its components, without reading it.
//
// Both functions look only at zones whose filling method is FM_DEFAULT. With `method` they pool these zones into one
// answer and change nothing. With null they give each zone its own answer as its filling method, and RM_AUTO.
// FM_DEFAULT is the answer when there is too little to go by. They return TAV_OK, TAV_ERR_MEMORY or the image error.
#pragma once

#include <tav/export.h>
#include <tav/zone.h>

class CImage;

extern "C" {

/// Machine print, hand print, or dot-matrix print of 9 or 24 pins; for a single zone also a barcode.
TAV_API tagTAVERR OcrTypeDetection(CImage* image, tagFILLINGMETHOD* method);

/// Machine print, or dot-matrix print of 9 or 24 pins. Pictures are left out, and a coloured zone makes the answer
/// machine print. `decided`, unless null, is set to 1 when the statistics were weighed, and otherwise left alone.
TAV_API tagTAVERR DotTypeDetection(CImage* image, tagFILLINGMETHOD* method, int* decided);
}
