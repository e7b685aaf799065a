#include "imagefile/tiff/jpeg_strips.h"

#include <algorithm>

#include "imagefile/base/page_limit.h"
#include "imagefile/jpeg/jpeg_reader.h"

namespace tav::tiff {
namespace {

constexpr std::array<uint8_t, 2> kStartOfImage = {0xFF, 0xD8};
constexpr int kMarkerSize = 2;

/// The directory holds over the markers of a strip.
CJpegReader::ColorSpaceOverride ColorSpaceOf(const Page& page) {
    using enum CJpegReader::ColorSpaceOverride;
    if (page.planar) return None;
    return page.interpretation == kYCbCr ? YCbCr : page.interpretation == kRgb ? Rgb : None;
}

}  // namespace

tagTAVERR JpegStrips::Extract(Strip strip) {
    std::array<uint8_t, kMarkerSize> marker;
    if (!file_.ReadAt(strip.offset, marker.data(), marker.size())) return TAV_ERR_IMF_READ;
    if (marker != kStartOfImage) return TAV_ERR_IMF_FORMAT;

    FileHandle stream = stream_.Open(TAV_OPEN_WRITE);
    if (!stream.IsOpen()) return TAV_ERR_IMF_MEMORY;
    // The tables begin with the same marker as the strip, and their end-of-image marker is left out.
    const std::span<const uint8_t> tables = page_.jpegTables;
    const auto opening = tables.size() > kMarkerSize ? tables.first(tables.size() - kMarkerSize) : kStartOfImage;
    if (!stream.WriteAll(opening.data(), opening.size())) return TAV_ERR_IMF_WRITE;

    // A file without an end that the library knows holds what the strip says.
    const int64_t restOfFile = file_.ReadsEndAtSize() ? file_.Size() - strip.offset : int64_t{strip.byteCount};
    const int64_t size = strip.byteCount == 0 ? restOfFile : std::min<int64_t>(strip.byteCount, restOfFile);
    return CopyBytes(file_, stream, size - kMarkerSize);
}

tagTAVERR JpegStrips::Open(size_t strip) {
    reader_.reset();
    linesLeft_ = 0;
    if (strip >= page_.strips.size()) return TAV_ERR_IMF_READ;
    if (const tagTAVERR error = Extract(page_.strips[strip])) return error;

    reader_ = std::make_unique<CJpegReader>(ColorSpaceOf(page_));
    reader_->Attach(stream_.Open(TAV_OPEN_READ), ImfEngine::Object);
    tagIMAGE header;
    // The page's header has answered for the size already. A strip larger than its page is refused before the strip
    // is decoded, which for a progressive one happens at its header; its resolution does not matter.
    const ScopedPageLimit withinPage([this](SIZE size, SIZE, int, PageResolution) -> PageRefusal {
        if (static_cast<uint32_t>(size.cx) <= page_.width && static_cast<uint32_t>(size.cy) <= page_.height) return {};
        return {TAV_ERR_IMF_FORMAT, "a JPEG strip of " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
                                        " pixels is larger than its page"};
    });
    if (const tagTAVERR error = reader_->LoadHeader(0, header)) return error;

    const int lineBits = page_.sampleBits * (page_.planar ? 1 : page_.samples);
    if (static_cast<uint32_t>(header.size.cx) > page_.width || header.bitsPerPixel != lineBits) {
        return TAV_ERR_IMF_FORMAT;
    }
    linesLeft_ = header.size.cy;
    return TAV_OK;
}

bool JpegStrips::ReadLine(std::span<uint8_t> line) {
    std::ranges::fill(line, 0);
    const bool read = linesLeft_ > 0 && reader_->LoadLine(line.data()) == TAV_OK;
    linesLeft_ = read ? linesLeft_ - 1 : 0;
    return read;
}

}  // namespace tav::tiff
