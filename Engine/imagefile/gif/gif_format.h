// The layout of a GIF file, as far as both the reader and the writer need it.
#pragma once

#include <cstdint>

namespace tav::gif {

// The bytes that introduce a block.
constexpr uint8_t kExtension = '!';
constexpr uint8_t kImageDescriptor = ',';
constexpr uint8_t kTrailer = ';';

// The labels of extensions.
constexpr uint8_t kPlainText = 0x01;
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint8_t kComment = 0xFE;
constexpr uint8_t kApplication = 0xFF;
constexpr uint8_t kGraphicControlSize = 4;

// The flags of the screen and image descriptors.
constexpr uint8_t kHasColorTable = 0x80;
constexpr uint8_t kInterlaced = 0x40;         ///< Of an image.
constexpr uint8_t kEightBitPrimaries = 0x70;  ///< Of the screen.
constexpr uint8_t kTableSizeMask = 0x07;      ///< The bits of an index, less one.

}  // namespace tav::gif
