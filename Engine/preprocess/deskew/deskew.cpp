// Sets a page straight by its skew vector.
#include <tav/preprocess.h>

#include <algorithm>
#include <optional>
#include <tav/deskew.hpp>

#include "image/binarise/image_errors.h"
#include "image/page/image_support.h"
#include "platform/float_mode.h"
#include "platform/trace.h"
#include "preprocess/deskew/interpolated_shear.h"
#include "preprocess/deskew/seam_repair.h"

using namespace tav;

namespace {

int CanDeskew(const CImage& image, Slope slope) {
    if (slope.run == 0) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (!IsCommonDepth(image.BitsPerPixel())) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    return slope.CanBeSheared() || SetImgErrorCode(TAV_ERR_ARGUMENT);
}

/// On a steep page the seams lie so close that letters are better off turned with the page.
bool RepairsSeams(const CImage& image, Slope slope) {
    // reconstAngle is compared in thousandths: at 50, a slope of 49 is repaired and one of 50 is
    // not.
    return image.BitsPerPixel() == 1 && std::abs(slope.PerThousand()) < TavGetImgTLS()->reconstAngle;
}

tagTAVERR Shear(CImage& image, int left, int right, Slope slope) {
    const LockedBitmap bitmap(image);
    if (!bitmap) return GetImgErrorCode();
    // An empty strip counts as done, as when ImageDeskew2 splits at 0, but only after the bitmap
    // could be locked.
    if (left == right) return TAV_OK;
    return CatchOutOfMemory([&] {
        const ShearArea area = {bitmap, left, right, static_cast<BYTE>(ImgGetDeskewPadding(&image))};
        std::optional<SeamRepair> repair;
        // The repair is set up before any pixel moves, and it takes the column seams before the
        // rows shift.
        if (RepairsSeams(image, slope)) repair.emplace(area, slope);

        const Seams columnSeams = ShearColumns(area, slope);
        if (repair) repair->SeamRepairColumns(columnSeams);
        const Seams rowSeams = ShearRows(area, slope);
        if (repair) repair->SeamRepairRows(rowSeams);
        return TAV_OK;
    });
}

int DeskewColumns(CImage& image, int left, int right, POINT vector, int minimumSlope) {
    // Only the slope is used. A quarter turn in the vector is not made, and a slope too small to
    // remove counts as success.
    const Slope slope = VectorToOrientation(vector).slope;
    if (!CanDeskew(image, slope)) return 0;
    return !slope.IsWorthRemoving(minimumSlope) || Shear(image, left, right, slope) == TAV_OK;
}

}  // namespace

int ImageDeskew(CImage* image, const POINT* vector, int minimumSlope) {
    ResetFpuControl();
    const auto [rotation, slope] = VectorToOrientation(*vector);
    // The check comes before the rotation, so that a refused depth or slope leaves the page
    // unturned.
    if (!CanDeskew(*image, slope) || !ImageRotate(image, rotation)) return 0;
    PreprocCallback();

    const bool interpolated = IsInterpolated(*image);
    // The quarter turn stands even when the slope that remains is too small to remove.
    if (slope.IsWorthRemoving(MinimumSlopeOrDefault(minimumSlope, interpolated))) {
        if (interpolated ? InterpolatedShear(*image, slope.Tangent()) : Shear(*image, 0, image->Width(), slope))
            return 0;
        // A black-and-white image gets its zones from the image that it was made from.
        if (!image->GetGray()) image->DeskewZones(vector, minimumSlope);
        Trace(" - ImageDeskew: slope = %d\n", slope.PerThousand());
        image->AdjustSlope(slope.PerThousand());
        image->SetActSlope(0);
    }
    PreprocCallback();
    return 1;
}

int ImageDeskew2(CImage* image, int split, const POINT* leftVector, const POINT* rightVector, int minimumSlope) {
    ResetFpuControl();
    // Shear moves whole pixels at any depth, so both strips take the default for images without
    // interpolation.
    minimumSlope = MinimumSlopeOrDefault(minimumSlope, /*interpolated=*/false);
    const int pixelsPerByte = image->BitsPerPixel() == 1 ? 8 : image->BitsPerPixel() == 4 ? 2 : 1;
    // Cut down to a whole byte, so that the two strips share none: 1003 becomes 1000 at 1 bit and
    // 1002 at 4 bits, and stays 1003 at 8.
    split = std::clamp(split, 0, image->Width()) / pixelsPerByte * pixelsPerByte;
    return DeskewColumns(*image, 0, split, *leftVector, minimumSlope) &&
           DeskewColumns(*image, split, image->Width(), *rightVector, minimumSlope);
}
