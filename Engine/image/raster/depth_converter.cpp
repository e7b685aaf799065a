/*
 * Converts an area of an image to another depth, row by row. ConvertImageArea() first passes on
 * the cases that need no converter, then creates the target and gives every row of the area to one
 * DepthConverter. That object brings the wanted pixels to the start of a byte and picks a line
 * kernel by the two depths. Its scratch line is overwritten from row to row, so it can serve only
 * one row at a time.
 */
#include "image/raster/depth_converter.h"

#include <cstring>
#include <tav/histograms.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/binarise/level_search.h"
#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "image/storage/row_source.h"

namespace tav {

// The palette is kept as a pointer into the source, which must hold it as long as the converter is
// used. One scratch byte per pixel is enough for both uses: gray values of 8-bit pixels, and
// realigned pixels of 1 or 4 bits.
DepthConverter::DepthConverter(const CImage& source, int first, int count, int targetDepth)
    : sourceDepth_(source.BitsPerPixel()),
      targetDepth_(targetDepth),
      first_(first),
      count_(count),
      palette_(source.GetPaletteAddress()),
      work_(count) {
    if (palette_) grayOfEntry_ = PaletteGrayTable(palette_);
}

void DepthConverter::Convert(BYTE* target, const BYTE* sourceRow) {
    const BYTE* const span = SpanOf(sourceRow);
    // With a palette, an equal depth is still a conversion: 8-bit indices become 8-bit grays.
    if (targetDepth_ == sourceDepth_ && !palette_) {
        std::memcpy(target, span, BytesForBits(count_ * sourceDepth_));
    } else if (targetDepth_ == 4) {
        ToNibbles(target, span);
    } else if (targetDepth_ == 8) {
        ToGray(target, span);
    } else {
        ToColor(target, span);
    }
}

/// The wanted pixels, moved to the start of a byte if they begin inside one.
const BYTE* DepthConverter::SpanOf(const BYTE* row) {
    const int offset = first_ * sourceDepth_;
    // Only 1 and 4 bits can begin inside a byte: pixel 5 of a 4-bit row is at bit 20, so the span
    // is copied. At 8 and 24 bits the row itself is used.
    if (offset % 8 == 0) return row + offset / 8;
    CopyBits(work_.data(), row, offset, count_ * sourceDepth_);
    return work_.data();
}

void DepthConverter::ToNibbles(BYTE* target, const BYTE* span) {
    if (sourceDepth_ == 1) return Line1To4(target, span, count_);
    if (sourceDepth_ == 24) return LineRGB24To4(target, span, count_);
    if (!palette_) return Line8To4(target, span, count_);
    // The indices must become grays first, since packing keeps the high half of a value, and that
    // half of an index tells nothing about brightness.
    LineLookup8(work_.data(), span, count_, grayOfEntry_);
    Line8To4(target, work_.data(), count_);
}

void DepthConverter::ToGray(BYTE* target, const BYTE* span) const {
    if (sourceDepth_ == 1) return Line1To8(target, span, count_);
    if (sourceDepth_ == 4) return Line4To8(target, span, count_);
    if (sourceDepth_ == 24) return LineRGB24ToGray(target, span, count_);
    // 8-bit pixels get here only with a palette, so the table has been filled; without one
    // Convert() has copied them.
    LineLookup8(target, span, count_, grayOfEntry_);
}

void DepthConverter::ToColor(BYTE* target, const BYTE* span) const {
    if (sourceDepth_ == 1) return Line1To24(target, span, count_);
    if (sourceDepth_ == 4) return Line4To24(target, span, count_);
    LineIdx8To24(target, span, count_, palette_);
}

}  // namespace tav

using namespace tav;

int CImage::ConvertImageArea(CImage* source, WORD bitsPerPixel, const RECT* rect) try {
    if (!CanFillFrom(*this, source)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (bitsPerPixel == source->BitsPerPixel() && !source->IsPalette())
        return GetImageArea(source, rect, nullptr, IMG_STRETCH_DELETE);
    // Comes after the test for equal depths, so that a 1-bit source without a palette is copied
    // and not thresholded.
    if (bitsPerPixel == 1) return ImageCutThreshold(this, source, kMidGray, rect);

    const RECT area = rect ? *rect : source->Bounds();
    if (!source->RectValidate(&area)) return 0;
    if (!IsCommonDepth(source->BitsPerPixel()) || !IsCommonDepth(bitsPerPixel))
        return SetImgErrorCode(TAV_ERR_IMG_DEPTH);

    RowSource rows(*source);
    if (!rows || !Create(SizeOf(area), source->Resolution(), bitsPerPixel)) return 0;
    const LockedBitmap target(*this);
    if (!target) return 0;
    DepthConverter converter(*source, area.left, Width(), bitsPerPixel);
    // Palette entries are copied in their stored order, red first, so a target with blue first
    // needs the exchange. Gray sources give three equal bytes and need none.
    const bool swapsBytes = bitsPerPixel == 24 && source->IsPalette() && (GetFormat() & IMAGE_BGR);
    for (int y = 0; y < Height(); ++y) {
        converter.Convert(target.Row(y), rows.Row(area.top + y));
        if (swapsBytes) SwapRB24(target.Row(y), target.Row(y), Width());
    }
    InheritFindings(*this, *source, PREPROC_PDF_PAGE);
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}
