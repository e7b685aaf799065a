// The two shears that level a page by moving whole pixels: bands of columns up or down, then rows left or right.
// Their integer arithmetic is mirrored by the functions that move points, and must not change without them.
#pragma once

#include <tav/locked_bitmap.hpp>

#include <vector>

#include "preprocess/deskew/skew_vector.h"

namespace tav {

/// The columns of a bitmap that are sheared. `left` lies on a byte boundary.
struct ShearArea {
    const LockedBitmap& bitmap;
    int left, right;
    BYTE fill;  ///< for what the shear uncovers
};

/// The start of the area, and the columns or rows at which the shift changes by one pixel; ascending.
using Seams = std::vector<int>;

/// The column that stays in place, counted from the left of an area `width` pixels wide.
int ShearMiddle(int width, int bitsPerPixel);

Seams ShearColumns(const ShearArea& area, Slope slope);
Seams ShearRows(const ShearArea& area, Slope slope);

}  // namespace tav
