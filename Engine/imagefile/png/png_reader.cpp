#include "imagefile/png/png_reader.h"

#include <tav/kernel.h>

#include <algorithm>
#include <new>

#include "imagefile/png/png_decoder.h"
#include "imagefile/png/png_error.h"

namespace tav {
namespace {

/// Runs a read of the decoder; gives `failure` for its exceptions, recorded with their text if they have one.
tagTAVERR Decode(void (PngDecoder::*read)(), FileHandle& file, PngBitmap& bitmap, tagTAVERR failure) {
    try {
        (PngDecoder(file, bitmap).*read)();
        return TAV_OK;
    } catch (const EPngError& error) {
        return TavSetError(failure, 0, error.Text());
    } catch (const EGraphicsException&) {
        return failure;
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

/// An interlaced two-colour image has a byte for each pixel in the bitmap.
int PageDepth(const PngBitmap& bitmap) { return bitmap.ColorCount() == 2 ? 1 : bitmap.BitsPerPixel(); }

void PackBytesToBits(std::span<const uint8_t> bytes, uint8_t* bits) {
    std::fill_n(bits, (bytes.size() + 7) / 8, 0);
    for (size_t x = 0; x < bytes.size(); ++x) bits[x / 8] |= (bytes[x] != 0) << (7 - x % 8);
}

}  // namespace

tagTAVERR CPngReader::ReadPageHeader(int, tagIMAGE& header) {
    bitmap_.reset();
    nextRow_ = 0;
    PngBitmap described;
    if (const tagTAVERR result = Decode(&PngDecoder::ReadHeader, file_, described, TAV_ERR_FILE_READ)) return result;

    pageFormat_ = FF_PNG;
    photometric_ = PageDepth(described) == 1 ? BilevelSense(described.Palette()) : Photometric::ZeroIsBlack;
    if (described.ColorCount() > 2) palette_ = described.Palette();
    return SetGeometry(described.Width(), described.Height(), PageDepth(described), described.Dpi(), header);
}

tagTAVERR CPngReader::DecodeImage() {
    if (!file_.Seek(0)) return TAV_ERR_IMF_CODEC;
    PngBitmap decoded;
    if (const tagTAVERR result = Decode(&PngDecoder::ReadImage, file_, decoded, TAV_ERR_IMF_CODEC)) return result;
    const bool fileHasChanged = decoded.Width() != static_cast<uint32_t>(width_) ||
                                decoded.Height() != static_cast<uint32_t>(height_) ||
                                PageDepth(decoded) != bitsPerPixel_;
    if (fileHasChanged) return TAV_ERR_IMF_CODEC;
    bitmap_ = std::move(decoded);
    return TAV_OK;
}

tagTAVERR CPngReader::ReadLine(uint8_t* line) {
    if (nextRow_ >= height_) return TAV_ERR_IMF_CODEC;
    if (!bitmap_) {
        if (const tagTAVERR result = DecodeImage()) return result;
    }
    const std::span<const uint8_t> row = bitmap_->Row(nextRow_);
    if (bitmap_->BitsPerPixel() == bitsPerPixel_) {
        std::ranges::copy(row, line);
    } else {
        PackBytesToBits(row, line);
    }
    if (++nextRow_ == height_) bitmap_.reset();
    return TAV_OK;
}

}  // namespace tav
