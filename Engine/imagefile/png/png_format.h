// The layout of a PNG file (ISO/IEC 15948), as far as both the decoder and the encoder need it.
#pragma once

#include <array>
#include <cstdint>

namespace tav::png {

constexpr std::array<uint8_t, 8> kSignature = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr double kMetresPerInch = 0.0254;
constexpr uint8_t kUnitMetre = 1;

/// The four letters of a chunk's type as a big-endian number.
constexpr uint32_t ChunkType(const char (&name)[5]) { return name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3]; }

enum class ColorType : uint8_t { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgbAlpha = 6 };
enum class Filter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

/// What the IHDR chunk says.
struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;  ///< The bits of a sample.
    ColorType colorType = ColorType::kGray;
    bool interlaced = false;

    bool IsGray() const { return colorType == ColorType::kGray || colorType == ColorType::kGrayAlpha; }
    bool IsRgb() const { return colorType == ColorType::kRgb || colorType == ColorType::kRgbAlpha; }
    bool HasAlpha() const { return colorType == ColorType::kGrayAlpha || colorType == ColorType::kRgbAlpha; }
    int Channels() const { return (IsRgb() ? 3 : 1) + HasAlpha(); }
    uint64_t RowBytes(uint64_t pixels) const { return (pixels * Channels() * depth + 7) / 8; }
};

}  // namespace tav::png
