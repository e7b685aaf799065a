/*
 * Compresses a page through one JpegOutput, made in WriteHeader, fed line by line in WriteLines
 * and finished in WriteEnd. Lines of 4 bits or with a palette pass through `converted_` first;
 * others go to libjpeg as they are. A failure drops the record, so later calls fail too.
 */
#include "imagefile/jpeg/jpeg_writer.h"

#include <tav/image_settings.h>

#include <algorithm>

#include "imagefile/codecs/pixel_lines.h"
#include "imagefile/jpeg/jpeg_session.h"

namespace tav {
namespace {

constexpr int kQualityByFormat = -1;
constexpr UINT8 kDotsPerInch = 1;

// A quality that TavGetJPGQuality sets wins over the format; if it stays -1, the format decides.
int QualityFor(IMF_FORMAT format) {
    int quality = kQualityByFormat;
    TavGetJPGQuality(&quality);
    if (quality != kQualityByFormat) return quality;
    return format == FF_JPG_LOSLESS ? 100 : format == FF_JPG_MIN ? 50 : 75;
}

// Clamped before the cast, which would wrap: 70000 gives 65535, not 4464.
UINT16 DensityOf(int dpi) { return static_cast<UINT16>(std::clamp(dpi, 0, UINT16_MAX)); }

}  // namespace

CJpegWriter::CJpegWriter() = default;
CJpegWriter::~CJpegWriter() = default;

tagTAVERR CJpegWriter::WriteHeader(const tagIMAGE& header, bool, IMF_FORMAT format) {
    if (bitsPerPixel_ != 4 && bitsPerPixel_ != 8 && bitsPerPixel_ != 24) return TAV_ERR_IMF_UNSUPPORTED;
    if (width_ > JPEG_MAX_DIMENSION || height_ > JPEG_MAX_DIMENSION) return TAV_ERR_IMF_UNSUPPORTED;
    // Enough for the widest case, a palette index of one byte that becomes three: 100 bytes need
    // 300.
    converted_.resize(3 * static_cast<size_t>(lineBytes_));
    const bool color = bitsPerPixel_ == 24 || HasPalettePixels();
    const int quality = QualityFor(format);

    jpeg_ = std::make_unique<JpegOutput>(file_);
    jpeg_compress_struct& record = jpeg_->record;
    const auto start = [&] {
        record.image_width = width_;
        record.image_height = height_;
        record.input_components = color ? 3 : 1;
        record.in_color_space = color ? JCS_RGB : JCS_GRAYSCALE;
        // Reads `in_color_space`, so that is set before; it also resets density and quality, so
        // those come after.
        jpeg_set_defaults(&record);
        record.density_unit = kDotsPerInch;
        record.X_density = DensityOf(header.dpi.cx);
        record.Y_density = DensityOf(header.dpi.cy);
        jpeg_set_quality(&record, quality, /*force_baseline=*/TRUE);
        jpeg_start_compress(&record, /*write_all_tables=*/TRUE);
    };
    return jpeg_->Open() && jpeg_->Run(start) ? TAV_OK : Fail();
}

const uint8_t* CJpegWriter::SamplesOf(const uint8_t* line) {
    const std::span<const uint8_t> pixels(line, lineBytes_);
    if (bitsPerPixel_ == 4) {
        WidenNibbles(pixels, converted_.data());
    } else if (HasPalettePixels()) {
        IndexesToColors(pixels, *palette_, converted_.data());
    } else {
        return line;
    }
    return converted_.data();
}

tagTAVERR CJpegWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    for (; count > 0; --count, lines += header.lineSize) {
        // The library's row type is not const, though compression only reads the samples.
        JSAMPROW samples = const_cast<uint8_t*>(SamplesOf(lines));
        JDIMENSION accepted = 0;
        const auto write = [&] { accepted = jpeg_write_scanlines(&jpeg_->record, &samples, 1); };
        if (!jpeg_ || !jpeg_->Run(write) || accepted != 1) return Fail();
    }
    return TAV_OK;
}

tagTAVERR CJpegWriter::WriteEnd(const tagIMAGE&, IMF_FORMAT) {
    // The record is destroyed on return, whether or not finishing succeeds; finishing fails if
    // fewer than `image_height` lines were written.
    const std::unique_ptr<JpegOutput> jpeg = std::move(jpeg_);
    return jpeg && jpeg->Run([&] { jpeg_finish_compress(&jpeg->record); }) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR CJpegWriter::Fail() {
    jpeg_.reset();
    return TAV_ERR_IMF_WRITE;
}

}  // namespace tav
