// What the line converter is asked to do, and the way it will go about it.
#pragma once

#include <tav/binarise.hpp>
#include <tav/image.hpp>

#include "image/binarise/level_search.h"
#include "image/binarise/line_enlarger.h"

namespace tav {

/// The arguments of StartConv().
struct ConversionRequest {
    SIZE size = {0, 0};
    WORD bitsPerPixel = 8;
    SIZE dpi = {0, 0};
    int flags = 0;
    tagIMG_CONVERSION conversion = IMG_CONVERSION_AUTO;
    WORD threshold = 0;
    WORD brightness = kEvenBrightness;
    tagIMG_RESENH enhancement = IMG_RESENH_NO;
    const BYTE* palette = nullptr;
    bool progress = false;
    const cinf3* colorCells = nullptr;
    int fallback = kMidGray;  ///< the adaptive threshold for as long as no print has been seen
};

/// What happens to each source line first.
enum class PreConversion {
    None,
    ColorToGray,
    PaletteToGray,
    NibblesToGray,
    PaletteNibblesToGray,
    NibblesToIndices,
    DropFirstByte,  ///< 32 bits to 24
};

/// The road of a line: pre-conversion, enlargement, `onLines`, the output image. What needs the whole page, or the
/// lines in their order, is left for `atEnd`, and the page is collected as gray meanwhile.
struct ConversionPlan {
    PreConversion preConversion = PreConversion::None;
    bool blueFirst = false;  ///< for ColorToGray
    Enlargement enlargement = Enlargement::None;
    SIZE size = {0, 0};  ///< after enlargement
    SIZE dpi = {0, 0};
    WORD workingDepth = 8;                          ///< of the lines that `onLines` gets
    tagIMG_CONVERSION onLines = IMG_CONVERSION_NO;  ///< Auto, Set or No
    tagIMG_CONVERSION atEnd = IMG_CONVERSION_NO;
    bool doubleAtEnd = false;
    int writerLayout = LINES_RGB;
    bool writerMakesGray = false;
    bool interlaced = false;
    bool keepsPalette = false;

    WORD OutputDepth() const { return onLines == IMG_CONVERSION_NO ? workingDepth : 1; }
    bool IsPlanar() const { return writerLayout == LINES_PLANES_BY_LINE || writerLayout == LINES_WHOLE_PLANES; }
};

/// The enlargement that a setting asks for at a resolution.
Enlargement EnlargementFor(tagIMG_RESENH enhancement, SIZE dpi);

/// Returns TAV_ERR_ARGUMENT or TAV_ERR_IMG_DEPTH for a request that cannot be met; records nothing.
tagTAVERR PlanConversion(const ConversionRequest& request, ConversionPlan& plan);

}  // namespace tav
