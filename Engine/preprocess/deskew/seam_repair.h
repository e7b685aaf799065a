// A shear leaves a step of one pixel in every letter that straddles a seam. The repair moves the part beyond the seam
// back, so that the letter has its shape again.
#pragma once

#include "preprocess/deskew/shears.h"
#include "preprocess/raster/boundary_walk.h"

namespace tav {

class SeamRepair {
public:
    /// For a 1-bit image. Takes its memory here, so that a lack of it shows before the page is touched.
    SeamRepair(const ShearArea& area, Slope slope);

    void SeamRepairColumns(const Seams& seams);
    void SeamRepairRows(const Seams& seams);

private:
    template <class Axis>
    void Repair(const Seams& seams, int direction);
    template <class Axis>
    void RepairComponent(const RECT& box, POINT start, const Seams& seams, int index, int direction);
    template <class Axis>
    void ShiftSegment(int line, int first, int end, int direction);

    RawBitmap Unrepaired() const { return {unrepaired_.data(), bitmap_.LineSize()}; }

    const LockedBitmap& bitmap_;
    const RECT clip_;
    const bool falls_;
    /// Components are found in this copy, where no correction can yet have joined or parted them.
    std::vector<BYTE> unrepaired_;
};

}  // namespace tav
