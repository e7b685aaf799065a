// The published Compound File Binary format: a header, then sectors that an allocation table links into chains. Small
// streams share the "mini stream", which has a table of its own. Each storage keeps its elements in a red-black tree of
// directory entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tav::compound {

constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kHeaderSize = 512;
constexpr uint16_t kByteOrderMark = 0xFFFE;
constexpr uint16_t kMinorVersion = 0x3E;
/// The header lists this many sectors of the allocation table; a chain of further sectors lists the rest.
constexpr uint32_t kTableSectorsInHeader = 109;

/// Version 3 is written; version 4, with large sectors, is read too.
constexpr uint16_t kVersion3 = 3;
constexpr uint16_t kVersion3SectorShift = 9;
constexpr uint16_t kVersion4SectorShift = 12;
constexpr uint16_t kMiniSectorShift = 6;
constexpr uint32_t kMiniSectorSize = 1 << kMiniSectorShift;
/// Smaller streams lie in the mini stream.
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr uint32_t kMaxStreamSize = 0x80000000;

/// What an allocation table holds in place of the number of the next sector.
constexpr uint32_t kTableListSector = 0xFFFFFFFC;
constexpr uint32_t kTableSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;

constexpr uint32_t kEntrySize = 128;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr size_t kMaxNameLength = 31;
constexpr size_t kNameFieldSize = 64;
constexpr size_t kClassIdSize = 16;
/// Class id, state bits, and the times of creation and change.
constexpr size_t kAttributesSize = kClassIdSize + 4 + 8 + 8;

enum class EntryType : uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };
enum class Colour : uint8_t { Red = 0, Black = 1 };

/// How many units it takes to hold `size`.
constexpr uint64_t UnitsFor(uint64_t size, uint64_t unit) { return (size + unit - 1) / unit; }

}  // namespace tav::compound
