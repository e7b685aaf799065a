/*
 * Collects a page in a bitmap and encodes it in one go at the end. WriteHeader sizes the bitmap
 * and decides how the palette is treated, WriteLines copies and converts the rows in the order
 * they come, and WriteEnd hands the bitmap to the encoder.
 */
#include "imagefile/png/png_writer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "imagefile/codecs/pixel_lines.h"
#include "imagefile/png/png_encoder.h"
#include "imagefile/png/png_error.h"

namespace tav {

tagTAVERR CPngWriter::WriteHeader(const tagIMAGE& header, bool, IMF_FORMAT) {
    if (height_ == 0) return TAV_ERR_IMF_UNSUPPORTED;
    const bool hasPalette = bitsPerPixel_ == 8 && palette_;
    grayPalette_ = hasPalette && PaletteIsGray(*palette_);
    nextRow_ = 0;
    try {
        // Eight bits give 256 colors and one bit gives 2; deeper pixels have no palette.
        bitmap_.Create(bitsPerPixel_ <= 8 ? 1 << bitsPerPixel_ : 0, bitsPerPixel_, width_, height_);
        bitmap_.AllocatePixels();
    } catch (const EInvalidBitCount&) {
        return TAV_ERR_IMF_UNSUPPORTED;
    } catch (const std::bad_alloc&) {
        return TAV_ERR_IMF_MEMORY;
    }
    bitmap_.SetDpi(header.dpi);
    // A gray palette is not stored, because ConvertRow replaces the indexes by their levels.
    if (hasPalette && !grayPalette_)
        for (int index = 0; index < bitmap_.ColorCount(); ++index)
            bitmap_.SetPaletteEntry(index, &(*palette_)[3 * index]);
    return TAV_OK;
}

tagTAVERR CPngWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    for (; count > 0; --count, lines += header.lineSize) {
        if (nextRow_ >= bitmap_.Height()) return TAV_ERR_IMF_WRITE;
        const std::span<uint8_t> row = bitmap_.Row(nextRow_++);
        // The row's own length is copied, while lineSize sets the distance between source lines.
        std::copy_n(lines, row.size(), row.data());
        ConvertRow(row);
    }
    return TAV_OK;
}

void CPngWriter::ConvertRow(std::span<uint8_t> row) const {
    if (grayPalette_) {
        IndexesToLevels(row, *palette_);
    } else if (bitsPerPixel_ == 1) {
        InvertBytes(row);  // black is 0 in the file
    } else if (bitsPerPixel_ == 24) {
        SwapRedAndBlue(row);
    }
}

tagTAVERR CPngWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) {
    // Emptying the member first means that the pixels are freed on return, even when encoding
    // throws.
    const PngBitmap bitmap = std::exchange(bitmap_, {});
    try {
        PngEncoder(file_, bitmap).WriteImage();
        return TAV_OK;
    } catch (const EGraphicsException&) {
        return TAV_ERR_FILE_WRITE;
    } catch (const std::bad_alloc&) {
        return TAV_ERR_FILE_WRITE;
    }
}

}  // namespace tav
