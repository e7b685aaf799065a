// The numbers of TIFF revision 6.0 that the library uses.
#pragma once

#include <cstdint>

namespace tav::tiff {

enum Tag : uint16_t {
    kTagNewSubfileType = 254,
    kTagImageWidth = 256,
    kTagImageLength = 257,
    kTagBitsPerSample = 258,
    kTagCompression = 259,
    kTagPhotometric = 262,
    kTagFillOrder = 266,
    kTagImageDescription = 270,
    kTagStripOffsets = 273,
    kTagSamplesPerPixel = 277,
    kTagRowsPerStrip = 278,
    kTagStripByteCounts = 279,
    kTagXResolution = 282,
    kTagYResolution = 283,
    kTagPlanarConfiguration = 284,
    kTagT4Options = 292,
    kTagT6Options = 293,
    kTagResolutionUnit = 296,
    kTagPredictor = 317,
    kTagTileOffsets = 324,
    kTagColorMap = 320,
    kTagInkSet = 332,
    kTagExtraSamples = 338,
    kTagJpegTables = 347,
    kTagJpegProc = 512,
    kTagJpegInterchangeFormat = 513,
    kTagJpegInterchangeFormatLength = 514,
    kTagJpegRestartInterval = 515,
    kTagJpegQTables = 519,
    kTagJpegDcTables = 520,
    kTagJpegAcTables = 521,
    kTagYCbCrCoefficients = 529,
    kTagYCbCrSubSampling = 530,
    kTagYCbCrPositioning = 531,
    kTagReferenceBlackWhite = 532,
    kTagImageLayer = 34732
};

enum FieldType : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

enum Compression : uint32_t {
    kUncompressed = 1,
    kHuffman = 2,
    kGroup3 = 3,
    kGroup4 = 4,
    kLzw = 5,
    kOldJpeg = 6,
    kJpeg = 7,
    kPackBits = 32773
};

/// A compression of ordinary TIFF pages. A page of another is taken for a mixed-raster page, which a module reads.
constexpr bool IsPlainCompression(uint32_t compression) {
    return (compression >= kUncompressed && compression <= kJpeg) || compression == kPackBits;
}

enum Interpretation : uint32_t {
    kWhiteIsZero = 0,
    kBlackIsZero = 1,
    kRgb = 2,
    kPalette = 3,
    kCmyk = 5,
    kYCbCr = 6,
    kItuLab = 10
};

/// Bits of NewSubfileType. The two lowest mark reduced copies and pages of a document.
enum SubfileType : uint32_t { kSubfilePlainBits = 0x03, kSubfileMixedRaster = 0x10 };

enum ResolutionUnit : uint32_t { kInch = 2, kCentimetre = 3 };

inline constexpr uint32_t kChunky = 1;
inline constexpr uint32_t kHorizontalDifferencing = 2;
inline constexpr uint32_t kBaselineJpegProcess = 1;

inline constexpr int kHeaderSize = 8;
inline constexpr uint16_t kVersion = 42;
inline constexpr int kEntrySize = 12;

/// The bytes of each number of a field; 0 for the types that are not used.
constexpr int NumberSize(uint16_t type) {
    if (type == kByte || type == kAscii || type == kUndefined) return 1;
    if (type == kShort) return 2;
    return type == kLong || type == kRational ? 4 : 0;
}

/// A rational is two numbers.
constexpr int NumbersPerValue(uint16_t type) { return type == kRational ? 2 : 1; }

}  // namespace tav::tiff
