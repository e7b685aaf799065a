/*
 * Offers a PNG file as a page that is read line by line. ReadPageHeader must come first: it
 * decodes just the description, sets the geometry and rewinds nextRow_. The first ReadLine then
 * decodes the whole image into bitmap_, and later calls hand out its rows. Both ways go through
 * Decode, which turns the decoder's exceptions into result codes.
 */
#include "imagefile/png/png_reader.h"

#include <algorithm>
#include <new>

#include "imagefile/codecs/least_coded_bytes.h"
#include "imagefile/png/png_decoder.h"
#include "imagefile/png/png_error.h"

namespace tav {
namespace {

/// An interlaced two-colour image has a byte for each pixel in the bitmap.
int PageDepth(const PngBitmap& bitmap) { return bitmap.ColorCount() == 2 ? 1 : bitmap.BitsPerPixel(); }

void PackBytesToBits(std::span<const uint8_t> bytes, uint8_t* bits) {
    std::fill_n(bits, (bytes.size() + 7) / 8, 0);
    // The leftmost pixel goes to the highest bit, so the bytes 0, 1, 1 become 0x60.
    for (size_t x = 0; x < bytes.size(); ++x) bits[x / 8] |= (bytes[x] != 0) << (7 - x % 8);
}

}  // namespace

/// Runs a read of the decoder; gives `failure` for its exceptions, recorded with their text if they have one.
tagTAVERR CPngReader::Decode(void (PngDecoder::*read)(), PngBitmap& bitmap, tagTAVERR failure) {
    try {
        (PngDecoder(file_, bitmap).*read)();
        return TAV_OK;
    } catch (const EPngError& error) {
        // This handler has to precede the one for its base class, which would otherwise catch the
        // exception and lose the text.
        failureText_ = error.Text();
        return RecordFailure(failure, 0, FailureText());
    } catch (const EGraphicsException&) {
        return failure;
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

tagTAVERR CPngReader::ReadPageHeader(int, tagIMAGE& header) {
    bitmap_.reset();
    nextRow_ = 0;
    PngBitmap described;
    if (const tagTAVERR result = Decode(&PngDecoder::ReadHeader, described, TAV_ERR_FILE_READ)) return result;

    pageFormat_ = FF_PNG;
    const bool bilevel = PageDepth(described) == 1;
    photometric_ = bilevel ? BilevelSense(described.Palette(), described.PaletteEntries()) : Photometric::ZeroIsBlack;
    if (described.ColorCount() > 2) palette_ = described.Palette();
    if (const tagTAVERR result =
            SetGeometry(described.Width(), described.Height(), PageDepth(described), described.Dpi(), header)) {
        return result;
    }
    NoteDataBytes(file_.ReadableSize(), least_bytes::Deflate(described.CodedBytes()));
    return TAV_OK;
}

tagTAVERR CPngReader::DecodeImage() {
    // ReadImage starts at the current position, which need not be the start of the file any more.
    if (!file_.Seek(0)) return TAV_ERR_IMF_CODEC;
    PngBitmap decoded;
    if (const tagTAVERR result = Decode(&PngDecoder::ReadImage, decoded, TAV_ERR_IMF_CODEC)) return result;
    const bool fileHasChanged = decoded.Width() != static_cast<uint32_t>(width_) ||
                                decoded.Height() != static_cast<uint32_t>(height_) ||
                                PageDepth(decoded) != bitsPerPixel_;
    // ReadLine relies on the geometry announced with the header, so a decoded image that differs
    // from it is refused.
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
    // Frees the pixels with the last row; the test of nextRow_ at the top keeps a further call
    // from decoding again.
    if (++nextRow_ == height_) bitmap_.reset();
    return TAV_OK;
}

}  // namespace tav
