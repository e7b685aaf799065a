// What the directory of a TIFF page says, checked against what the library can read.
#pragma once

#include <string>

#include "imagefile/base/buffered_input.h"
#include "imagefile/base/imf_file.h"
#include "imagefile/tiff/tiff_directory.h"

namespace tav::tiff {

struct Page {
    uint32_t width = 0;
    uint32_t height = 0;
    SIZE dpi{};
    int samples = 1;
    int sampleBits = 1;
    bool planar = false;
    uint32_t interpretation = kBlackIsZero;
    std::optional<RgbPalette> palette;
    size_t paletteEntries = 0;
    std::optional<std::string> description;

    IMF_FORMAT format = FF_TIFNO;
    uint32_t compression = kUncompressed;
    int fillOrder = TAV_FILL_HIGH_BIT_FIRST;
    int t4Options = 0;
    bool differenced = false;
    std::vector<uint8_t> jpegTables;

    /// Why the page is refused, where that says more than the code: a compression or a layout that is not read.
    std::string refusal;

    uint32_t rowsPerStrip = 0;  ///< 0 when the file does not say.
    /// A single strip has a byte count of 0 when the file does not say.
    std::vector<Strip> strips;

    /// Alpha is dropped and CMYK becomes RGB.
    int DeliveredBits() const { return (samples >= 3 ? 3 : 1) * sampleBits; }
};

/// "compression N", with the name of the compression where it is known.
std::string CompressionName(uint32_t compression);

/// The single-file engine reads fewer kinds of page than the object engine.
tagTAVERR ReadPage(const Directory& directory, ImfEngine engine, Page& page);

}  // namespace tav::tiff
