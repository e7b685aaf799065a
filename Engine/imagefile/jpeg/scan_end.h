// Where the coded data of a JPEG scan end, by the lengths of their codes alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

// After <cstdio>, which it needs.
#include <jpeglib.h>

namespace tav {

/// Puts up to `count` of the next bytes of the file from the scan's first coded byte on at `buffer`, and gives how many
/// it put: 0 at the end of the file, -1 where it fails.
using ScanBytesReader = std::function<int64_t(uint8_t* buffer, size_t count)>;

/// Whether whole bytes of coded data stand between the last block of the one scan of a sequential Huffman-coded image
/// and the marker after it, as where a change to the data made the codes shorter. The library sees such bytes only
/// where its look-ahead has not taken them in already, so that it warns of them or not by how much of the file it is
/// given at a time. The record is that of the started decompression, before its end. Codes that no table has, and
/// markers amid the data, are left to the library: they answer false. The walk takes a step for each code, and at
/// most one for each bit of the file.
bool HasBytesAfterTheLastBlock(const jpeg_decompress_struct& record, const ScanBytesReader& read);

}  // namespace tav
