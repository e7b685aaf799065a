// Text blocks from the reduced bitmap. It is dilated again and again until letters have run together into few enough
// components, and the box around each becomes a text piece.
#pragma once

#include "layout/pagescan/reduced_bitmap.h"

namespace tav {

class CDecomp;

/// Appends the pieces to the text partition, and leaves the undilated ink in CDecomp::marks. Gives the number of
/// dilations: the margin, in reduced pixels, that every piece has around its ink.
int FindTextPieces(CDecomp& decomp, ReducedBitmap ink);

}  // namespace tav
