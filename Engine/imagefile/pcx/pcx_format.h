// The layout of PCX pages, and of DCX files, which are a table of offsets followed by PCX pages.
#pragma once

#include <span>
#include <vector>

#include "imagefile/base/file_handle.h"

namespace tav::pcx {

inline constexpr size_t kHeaderSize = 128;

/// The offsets of the header's fields.
enum Field {
    kManufacturerField = 0,
    kVersionField = 1,
    kEncodingField = 2,
    kPlaneDepthField = 3,
    kLeftField = 4,
    kTopField = 6,
    kRightField = 8,  ///< Right and bottom lie inside the page.
    kBottomField = 10,
    kXResolutionField = 12,
    kYResolutionField = 14,
    kSmallPaletteField = 16,
    kPlanesField = 65,
    kPlaneBytesField = 66,
    kPaletteKindField = 68
};

inline constexpr uint8_t kManufacturer = 10;
inline constexpr uint8_t kRunLengthEncoding = 1;
inline constexpr uint8_t kBilevelVersion = 3;
/// The newest version, whose 8-bit pages may end with the marker and 256 colours.
inline constexpr uint8_t kPaletteVersion = 5;
inline constexpr uint8_t kPaletteMarker = 12;

inline constexpr uint32_t kDcxMagic = 987654321;

bool IsHeader(std::span<const uint8_t> head);
/// The offsets of the pages of a DCX file.
tagTAVERR ReadPageTable(FileHandle& file, std::vector<uint32_t>& offsets);

}  // namespace tav::pcx
